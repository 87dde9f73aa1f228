// The army dialogs and the turn's dialogs on the play screen, in the program's window (the map
// view at (0, 0), 19 x 15 cells): the board of an army's slots, the arrows around an army at the
// map's edge, the objectives of the current player, the end of turn between two human players
// with and without a game password.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/common/turn_services.h"
#include "app/shell_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report.h"
#include "army/battle/battle_report_manager.h"
#include "army/near_cell_orders.h"
#include "army/unit.h"
#include "built_dialogs.h"
#include "campaign/campaign.h"
#include "campaign/hook_params.h"
#include "play/army_dialogs.h"
#include "play/dialog_runner.h"
#include "play/diplomacy_dialogs.h"
#include "play/near_cell_dialogs.h"
#include "play/report_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_fixture.h"
#include "player_thread.h"
#include "sites/city.h"
#include "world/action_report.h"
#include "world/game_play_settings.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/message_log.h"
#include "zul/random.h"

namespace {

// A pixel's red, green and blue values, each read in the bitmap's own colour depth by rgb_at;
// operator<< lets a failed EXPECT print them.
struct Rgb {
    int r, g, b;
};
// The leading space lets the colour follow a streamed message directly, as in "a grey tile (r, g,
// b)".
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << " (" << c.r << ", " << c.g << ", " << c.b << ")";
}
// getpixel gives a packed value in the bitmap's depth, and the getr_depth family splits it for
// that same depth, so the reading works whatever depth the buffer has.
Rgb rgb_at(BITMAP* bitmap, int x, int y) {
    const int depth = bitmap_color_depth(bitmap);
    const int c = getpixel(bitmap, x, y);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

// The program's doors (a turn's offers and messages closed at once), but the list, the small
// question and the password answered here (their dialogs are other boards' work), each question
// recorded. The load list installs the draws of the shot right when the order asks for it, so
// that the frames before it take none of them.
class AnsweringScreen : public qvtest::UnattendedTurnsPlayScreen {
public:
    // Only the last list's entries are kept, while every title is appended. When draws are set,
    // each call builds a new script from them, so a second list starts the same draws over. The
    // remaining arguments are ignored and listAnswer is returned.
    int listDialog(const std::string& title, const std::vector<std::string>& entries, bool, int, int*) override {
        listTitles.push_back(title);
        listEntries = entries;
        if (!draws.empty())
            script = std::make_unique<zul::RandomScript>(draws);
        return listAnswer;
    }
    // Each yes/no text is recorded in call order, and the one fixed answer `yes` is returned.
    bool smallYesNoDialog(const std::string& text) override {
        questions.push_back(text);
        return yes;
    }
    // No password is compared here: the player's id is recorded and passwordAccepted alone decides
    // the answer.
    bool enterPasswordDialog(Player& player) override {
        passwordsAsked.push_back(player.getId());
        return passwordAccepted;
    }

    // The index every list returns; 0 picks the first entry.
    int listAnswer = 0;
    // An empty vector means listDialog installs no script.
    std::vector<std::int32_t> draws;
    // Holds the script made by the latest list until the next list replaces it or the screen is
    // destroyed.
    std::unique_ptr<zul::RandomScript> script;
    std::vector<std::string> listTitles;
    std::vector<std::string> listEntries;
    std::vector<std::string> questions;
    bool yes = true;
    std::vector<int> passwordsAsked;
    bool passwordAccepted = true;
};

using qvtest::BuiltDialogs;

// Keeps the components that dynamic_cast accepts as T, in the order getComponents gives them, so
// callers can rely on front and back. The result is empty when none match.
template <class T>
std::vector<T*> components_of(const alw::AllegroDialogBase& dialog) {
    std::vector<T*> found;
    for (alw::DialogComponent* c : dialog.getComponents())
        if (auto* typed = dynamic_cast<T*>(c))
            found.push_back(typed);
    return found;
}


// Each test runs the play screen with a recorder of built dialogs and counts the scene's frames
// through a ticker. Battle reports are cleared both before and after each test.
class OrderDialogs : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        dialogs_ = std::make_unique<BuiltDialogs>();
        battle::BattleReportManager::instance().clear();
        // The ticker is added under the scene's mutex, and TearDown removes it under the same
        // lock.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().addTicker(&frames_);
    }
    // answering_ is reset first, so the program's doors stop answering before the recorder goes.
    // The password flag and the campaign are global, so they are reset here; otherwise the next
    // test would begin with them set.
    void TearDown() override {
        answering_.reset();
        dialogs_.reset();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().removeTicker(&frames_);
        }
        battle::BattleReportManager::instance().clear();
        qvx::GamePlaySettings::instance.playerPassword = false;
        qvx::game_campaign().clear();
        qvtest::PlayScreen::TearDown();
    }
    // From here on the program's own doors answer (the game has begun its first turn).
    void answerHere() { answering_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_); }
    // The dialog's button at the point (or its key) pressed by the player's hand until the
    // dialog is gone: again while it stays (a press the dialog was not reading yet is lost on a
    // loaded machine).
    void clickUntilGone(const char* step, const QuorvaneInGameDialog* dialog, const zul::Point& at) {
        // The press goes through frame_click together with the counter's frames, and end_dialog_by
        // repeats it until the dialog is no longer alive.
        qvtest::end_dialog_by(step, [&] { qvtest::frame_click(at, frames_.frames); },
                              [&] { return !BuiltDialogs::alive(dialog); });
    }
    // Static because it needs no fixture state: the key goes through BuiltDialogs and the check is
    // the dialog's liveness.
    static void keyUntilGone(const char* step, const QuorvaneInGameDialog* dialog, const std::string& key) {
        qvtest::end_dialog_by(step, [&] { BuiltDialogs::key(key); }, [&] { return !BuiltDialogs::alive(dialog); });
    }

    // Answers only once answerHere has installed it as the play screen's service.
    AnsweringScreen screen_;
    std::unique_ptr<qvx::ScopedPlayScreenService> answering_;
    std::unique_ptr<BuiltDialogs> dialogs_;
    // The scene's frames (the dialogs' frames among them), counted.
    qvtest::FrameCounter frames_;
};

// Slots 0 to 10 are expected to be filled and slot 19 is sampled. If the 20th tile were occupied,
// the grey check would fail.
TEST_F(OrderDialogs, TheSlotsBoardOfTwelveUnitsAndTheArrowsAtTheMapsEdge) {
    startTwoFords();
    answerHere();
    Army* army = qvtest::make_swordsmen(5, 5, current_player, 12);
    std::atomic<bool> checked{false};
    Rgb emptySlot;
    std::vector<std::string> labels;
    zul::Point origin;
    std::thread player([&] {
        // With no running board, this thread presses nothing and only waits through end_dialog_by
        // for the last built dialog to go. It returns with checked still false, so the test's
        // ASSERT reports it.
        auto* dialog = BuiltDialogs::wait<ChangeWeaponDialog>();
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        if (dialog == nullptr)
            qvtest::end_dialog_by("OrderDialogs: the slots board", [] {}, [] { return !BuiltDialogs::lastAlive(); });
        if (dialog == nullptr)
            return;
        // Every read of a live dialog from this thread goes through under_dialog, including origin
        // and labels here.
        qvtest::under_dialog(*dialog, [&] {
            origin = zul::Point(dialog->getX(), dialog->getY());
            for (auto* label : components_of<alw::Label>(*dialog))
                labels.push_back(label->getText());
        });
        // Slot index 19 is the 20th slot, which is empty with 12 units. The sampled point lies 40
        // and 20 pixels inside its corner.
        const zul::Point slot20 = origin + ChangeWeaponDialog::slotCorner(19) + zul::Point(40, 20);
        // The dialog exists before its first frame is drawn: give the frames time to paint it.
        const auto grey = [](const Rgb& c) {
            return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30;
        };
        // The pixel is polled every 20 ms for up to 3 s. If it never turns grey, emptySlot keeps
        // the last colour read and the EXPECTs below print it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        do {
            emptySlot = rgb_at(buffer_, slot20.x, slot20.y);
            if (grey(emptySlot))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        // Set before the close is attempted, so the values read above are still checked if closing
        // is slow.
        checked = true;
        clickUntilGone("OrderDialogs: the slots board's Ok", dialog, origin + zul::Point(460, 440));
    });
    // The board runs on the test's thread while the player thread reads it and closes it. The join
    // comes after the board returns.
    run_change_weapon_dialog(*army);
    player.join();
    ASSERT_TRUE(checked);
    // slotCorner takes a 0-based index, so index 10 is the 11th slot. Its absolute corner is
    // expected at (412, 164).
    EXPECT_EQ(origin + ChangeWeaponDialog::slotCorner(10), zul::Point(412, 164)) << "slot 11";
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels.front(), "1.");
    EXPECT_EQ(labels.back(), "12.");
    EXPECT_LT(std::abs(emptySlot.r - emptySlot.g), 30) << "a grey tile" << emptySlot;
    EXPECT_LT(std::abs(emptySlot.g - emptySlot.b), 30) << emptySlot;

    struct Case {
        const char* name;
        zul::Point cell;
        std::size_t arrows;
    };
    // A cell has 8 neighbours. On the left edge the three western ones are missing, which leaves
    // 5. In the corner (0, 0) the northern ones are missing too, which leaves 3.
    const Case cases[] = {{"inland", {5, 5}, 8}, {"the left edge", {0, 5}, 5}, {"a corner", {0, 0}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog is built on the stack and never run; only its components are counted.
        MoveArmyDialog dialog(c.cell);
        // The arrows, and "Close".
        EXPECT_EQ(components_of<alw::ButtonBase>(dialog).size(), c.arrows + 1);
    }
    EXPECT_EQ(MoveArmyDialog::arrowFile("North-East"), "assets/images/arrow_North-East.bmp");
}

// The near-cell square's "X" above its corner, and inside the map view where the view, at the
// map's edge, cannot centre on the army (an army in the first rows or columns).
TEST_F(OrderDialogs, TheNearCellSquaresXStaysInTheMapViewByTheMapsEdges) {
    startTwoFords();
    answerHere();
    struct Case {
        const char* name;
        zul::Point cell;
        int distance;
        bool aboveTheCorner;
    };
    const Case cases[] = {
        {"inland", {9, 9}, 3, true},
        {"the top-left corner", {0, 0}, 1, false},
        {"the top edge, range 3", {9, 2}, 3, false},
        {"the left edge", {0, 9}, 3, false},
        {"the bottom-right corner", {map_width - 1, map_height - 1}, 3, true},
    };
    // The view's rectangle on the screen is read once and used for every case.
    const zul::Rect view = get_map_view_rect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Army* army = qvtest::make_swordsmen(c.cell.x, c.cell.y, current_player, 1);
        ASSERT_TRUE(army);
        // At the map's edges the view cannot centre on the cell, so the square stands off-centre.
        // In those cases only the containment below is checked.
        center_map_view_on(c.cell);
        IndirectFireDialog dialog(*army, c.distance, false);
        // Builds the components without running the dialog, so getRect can be read at once.
        dialog.construct();
        alw::ButtonBase* cancel = nullptr;
        // If several buttons read "X", the last one found is kept.
        for (auto* button : components_of<alw::ButtonBase>(dialog))
            if (button->getCaption() == "X")
                cancel = button;
        ASSERT_TRUE(cancel);
        const zul::Rect r = cancel->getRect();
        // x2 and y2 are treated as one past the last pixel, so the far corner checked is (x2 - 1,
        // y2 - 1).
        EXPECT_TRUE(view.contains(r.x1, r.y1) && view.contains(r.x2 - 1, r.y2 - 1))
            << "(" << r.x1 << ", " << r.y1 << ") - (" << r.x2 << ", " << r.y2 << ")";
        // Where the view has room, the X's top-left corner is 20 pixels above the square's
        // top-left corner.
        if (c.aboveTheCorner) {
            EXPECT_EQ(zul::Point(r.x1, r.y1), zul::Point(dialog.getX(), dialog.getY() - 20));
        }
        // Each case's army is removed before the next case places its own.
        del_army(army->id, true);
    }
}

TEST_F(OrderDialogs, TheObjectivesBoardListsWhatIsOpenAndDoneAndNoHiddenOne) {
    startTwoFords();
    answerHere();
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    const int player = current_player->getId();
    // The player's phase is 0. Per the assertions, the phase-0 Ritual is Current, Hold the ford
    // (phase -2) is Global, the hidden Secret is in no list, and the completed Scout is Completed.
    campaign.phases[player] = 0;
    auto add = [&](const std::string& name, int phase, bool completed) {
        auto o = std::make_shared<qvx::campaign::Objective>();
        o->name = name;
        o->description = name + ".";
        o->player = player;
        o->phase = phase;
        o->state = completed ? 1 : 0;
        campaign.addObjective(o);
        return o;
    };
    // The progress text given here becomes the "Progress: ..." line of Ritual's description.
    add("Ritual", 0, false)->progress = qvx::actionhook::make_progress_text(12, "12 of 40 (30%)");
    add("Hold the ford", -2, false);
    add("Secret", 0, false)->hidden = true;
    auto done = add("Scout", 0, true);
    // Finished three turns before the current one, so describe_objective reports "(3 turn(s)
    // ago)".
    done->finishTurn = turn_counter - 3;
    done->succeeded = true;

    std::atomic<bool> checked{false};
    std::vector<std::vector<std::string>> lists;
    std::string shown;
    std::thread reader([&] {
        auto* dialog = BuiltDialogs::wait<ObjectivesDialog>();
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        if (dialog == nullptr)
            qvtest::end_dialog_by("OrderDialogs: the objectives board", [] {}, [] { return !BuiltDialogs::lastAlive(); });
        if (dialog == nullptr)
            return;
        // The dynamic_casts assume the three lists and "Description" exist with these types. The
        // Close point is taken 550, 440 from the dialog's origin.
        const zul::Point close = qvtest::under_dialog(*dialog, [&] {
            for (const char* name : {"Current Objectives", "Global Objectives", "Completed Objectives"})
                lists.push_back(dynamic_cast<alw::ListProc*>(dialog->findComponent(name))->getItems());
            shown = dynamic_cast<alw::StaticText*>(dialog->findComponent("Description"))->getText();
            return zul::Point(dialog->getX() + 550, dialog->getY() + 440);
        });
        checked = true;
        clickUntilGone("OrderDialogs: the objectives board's Close", dialog, close);
    });
    // The board runs on the test's thread until the reader clicks Close.
    launch_objectives_dialog();
    reader.join();
    ASSERT_TRUE(checked);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], std::vector<std::string>{"Ritual"});
    EXPECT_EQ(lists[1], std::vector<std::string>{"Hold the ford"});
    EXPECT_EQ(lists[2], std::vector<std::string>{"Scout"});
    // The description shown is Ritual's, the first Current entry: its description, then its
    // progress line.
    EXPECT_EQ(shown, "Ritual.\nProgress: 12 of 40 (30%).");
    EXPECT_EQ(qvx::campaign::describe_objective(*done, turn_counter),
              "Scout.\n\nObjective completed with success on " + std::to_string(turn_counter - 3) +
                  " turn (3 turn(s) ago).");
}

TEST_F(OrderDialogs, TheEndOfTurnShowsTheComingTurnAndReturnBeginsTheNextHumansTurnUnlessHisPasswordIsRefused) {
    startTwoFords();
    answerHere();
    ASSERT_EQ(current_player->getId(), 1);
    Player* dwarves = PlayerUtil::getPlayerById(2);
    ASSERT_TRUE(dwarves);
    // Read before end_turn, so "Turn N" on the board is compared with the turn that was about to
    // come.
    const int coming = get_next_turn_number();

    std::atomic<bool> checked{false};
    zul::Point coat;
    std::vector<std::pair<std::string, int>> labels;
    bool saveEnabled = false;
    // The count is taken before the turn ends, so wait returns only a board built afterwards. It
    // is taken again before the second thread.
    std::size_t built = BuiltDialogs::count();
    std::thread player([&] {
        auto* dialog = BuiltDialogs::wait<EndTurnStateDialog>(built);
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        if (dialog == nullptr)
            qvtest::end_dialog_by("OrderDialogs: the end-of-turn board", [] {}, [] { return !BuiltDialogs::lastAlive(); });
        if (dialog == nullptr)
            return;
        qvtest::under_dialog(*dialog, [&] {
            for (auto* picture : components_of<alw::BitmapProc>(*dialog))
                coat = zul::Point(picture->x, picture->y);
            // Each label's colour is kept with its text; the coming player's name is expected in
            // color_red.
            for (auto* label : components_of<alw::Label>(*dialog))
                labels.emplace_back(label->getText(), label->fg);
            saveEnabled = dialog->findComponent("Save")->isEnabled();
        });
        checked = true;
        keyUntilGone("OrderDialogs: Return on the end-of-turn board", dialog, "Return");
    });
    // Player 1's turn ends and the board runs on this thread. The Return sent by the player thread
    // begins player 2's turn.
    end_turn(true);
    player.join();
    ASSERT_TRUE(checked);
    EXPECT_EQ(coat, zul::Point(230, 130));
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].first, "Turn " + std::to_string(coming));
    EXPECT_EQ(labels[1].first, dwarves->getName());
    EXPECT_EQ(labels[1].second, alw::color_red);
    EXPECT_TRUE(saveEnabled) << "a hotseat game may be saved from the board";
    EXPECT_EQ(current_player, dwarves) << "Return began player 2's turn";
    EXPECT_FALSE(end_turn_dialog_open);

    // A password game: the next human (Men again) has a password, which is refused; Exit
    // ("Exit without saving?" answered yes) then leaves for the menu.
    qvx::GamePlaySettings::instance.playerPassword = true;
    // Player 1 gets a password and screen_ refuses it. The Exit question is answered yes by
    // default.
    Player* men = PlayerUtil::getPlayerById(1);
    men->getSecurity().set({1, 2, 3});
    screen_.passwordAccepted = false;
    built = BuiltDialogs::count();
    std::thread second([&] {
        auto* dialog = BuiltDialogs::wait<EndTurnStateDialog>(built);
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        if (dialog == nullptr)
            qvtest::end_dialog_by("OrderDialogs: the second end-of-turn board", [] {}, [] { return !BuiltDialogs::lastAlive(); });
        if (dialog == nullptr)
            return;
        // Return again while the password is not asked (the door answers under the board's mutex,
        // from its Begin).
        const auto asked = [&] { return qvtest::under_dialog(*dialog, [&] { return !screen_.passwordsAsked.empty(); }); };
        // At most 4 Returns are sent, each followed by a bounded wait until the password door has
        // been asked.
        for (int attempt = 0; attempt < 4 && !asked(); ++attempt) {
            BuiltDialogs::key("Return");
            qvtest::wait_until(asked, 4000);
        }
        // The point lies 10 pixels inside the Exit button's corner, read under the dialog.
        const zul::Point exit = qvtest::under_dialog(*dialog, [&] {
            const alw::DialogComponent* button = dialog->findComponent("Exit");
            return zul::Point(button->x + 10, button->y + 10);
        });
        clickUntilGone("OrderDialogs: Exit on the end-of-turn board", dialog, exit);
    });
    // Returns whether a turn began; a refused password followed by Exit gives false.
    const bool begun = qvx::play_screen().endTurnDialog(true);
    second.join();
    EXPECT_FALSE(begun);
    EXPECT_EQ(screen_.passwordsAsked, std::vector<int>{1});
    EXPECT_EQ(screen_.questions, std::vector<std::string>{"Exit without saving?"});
    EXPECT_TRUE(end_turn_dialog_open) << "the screen stays hidden until a turn begins";
    // Removed here because TearDown does not clear player security.
    men->getSecurity().clear();
}

// Great Expanse with two humans (Men, the dark side) before two computers: the board after the
// dark side's turn of round 1 names the turn Men play next, round 2 (it read "Turn 1", as only
// a neutral player right after the dark side would have made it a new round). Exit leaves it.
TEST_F(OrderDialogs, TheEndOfTurnAfterTheRoundsLastHumanShowsTheNextRound) {
    ASSERT_TRUE(loadMap("maps/great_expanse.map", "hhcc"));
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(current_player);
    ASSERT_EQ(current_player->getId(), 1);
    ASSERT_EQ(turn_counter, 1);
    answerHere();
    // Both the index and the pointer are set, so the dark side's turn is entered without playing
    // player 1's.
    current_player_index = 2;
    current_player = PlayerUtil::getPlayerById(2);
    ASSERT_TRUE(current_player->isDark() && !current_player->isComputer());
    ASSERT_TRUE(PlayerUtil::getPlayerById(3)->isComputer());

    std::vector<std::string> labels;
    const std::size_t built = BuiltDialogs::count();
    std::thread player([&] {
        auto* dialog = BuiltDialogs::wait<EndTurnStateDialog>(built);
        if (dialog != nullptr && !qvtest::running(*dialog))
            dialog = nullptr;
        // Without a running board, this thread waits for the last built dialog to go and returns,
        // leaving labels empty for the ASSERT.
        if (dialog == nullptr) {
            qvtest::end_dialog_by("OrderDialogs: the dark side's end-of-turn board", [] {},
                                  [] { return !BuiltDialogs::lastAlive(); });
            return;
        }
        const zul::Point exit = qvtest::under_dialog(*dialog, [&] {
            for (auto* label : components_of<alw::Label>(*dialog))
                labels.push_back(label->getText());
            const alw::DialogComponent* button = dialog->findComponent("Exit");
            return zul::Point(button->x + 10, button->y + 10);
        });
        clickUntilGone("OrderDialogs: Exit on the dark side's end-of-turn board", dialog, exit);
    });
    const bool begun = qvx::play_screen().endTurnDialog(true);
    player.join();
    EXPECT_FALSE(begun);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "Turn 2");
    // The size check turns a missing second label into a failed EXPECT instead of an out-of-range
    // read.
    EXPECT_EQ(labels.size() > 1 ? labels[1] : std::string(), PlayerUtil::getPlayerById(1)->getName())
        << "Men play next";
}

}  // namespace
