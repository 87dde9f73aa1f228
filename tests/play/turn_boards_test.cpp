// The boards between two human players' turns on two_fords' play screen, by real clicks and keys
// in the program's window: the battle reports that Men's new turn opens after the dark side
// attacked (the defeat listed, its replay shown, the board still there afterwards), and the
// diplomacy board (an alliance offered by Men and accepted by the dark side, the table's
// pictures; a gift and a letter posted from the letter board, "Send" following what can go).
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/combo_box.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "app/battle_view.h"
#include "app/common/battle_screen.h"
#include "app/common/end_turn.h"
#include "app/scene.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_report_manager.h"
#include "play/dialog_runner.h"
#include "play/diplomacy_dialogs.h"
#include "play/map_sprites.h"
#include "play/report_dialogs.h"
#include "play_hands.h"
#include "world/diplomatic_draft.h"
#include "world/game_play_settings.h"
#include "world/player.h"

namespace turn_boards_test {

using qvtest::BuiltDialogs;

// The program's doors with the end-of-turn board answered "Begin", but every picture message
// kept (a letter's or a gift's arrival) with the gold of the player it came to, instead of
// shown. Turns are played on the test's thread only.
class RecordingScreen : public qvtest::BeginningPlayScreen {
public:
    struct Message {
        std::string title;
        std::string text;
        float gold;  // the current player's when it came
    };
    void pictureMessage(const std::string& title, const std::string& text, const qvx::DialogPicture&, int) override {
        messages.push_back({title, text, current_player != nullptr ? current_player->getGold() : -1.0f});
    }
    std::vector<Message> messages;
};

// The program's battle screen, counting the fights it has shown to their end; a key it waits
// for (a fight's last line) comes at once.
class CountingBattleScreen : public game::ShellBattleScreenService {
public:
    int readKey() override { return (KEY_SPACE << 8) | ' '; }
    void drawBackground(const battle::Battle& battle) override {
        ++begun;
        game::ShellBattleScreenService::drawBackground(battle);
    }
    void endBattle() override {
        game::ShellBattleScreenService::endBattle();
        ++ended;
    }
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
};

class TurnBoards : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        men_ = current_player;
        dark_ = PlayerUtil::getPlayerById(2);
        ASSERT_TRUE(dark_);
        ASSERT_FALSE(dark_->isComputer());
        battle::BattleReportManager::instance().clear();
        dialogs_ = std::make_unique<BuiltDialogs>();
        // A fight the turns bring (a site's ambush, a wandering army) is not shown: watched,
        // it would wait for a key at its end.
        unseenFights_ = std::make_unique<qvx::ScopedBattleScreenService>(unseen_);
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        dialogs_.reset();
        unseenFights_.reset();
        battle::BattleReportManager::instance().clear();
        qvx::GamePlaySettings::instance.teamVictory = true;
        PlayHands::TearDown();
    }

    // The current player's turn ends and the next human's begins (the neutral turn between).
    void nextTurn(Player* expected) {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            end_turn(true);
        }
        ASSERT_EQ(current_player, expected);
    }

    // On the hands' thread: clicks the point while the condition does not follow (at most four
    // times); false when it never did.
    bool clickUntil(const zul::Point& at, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            click(at);
            if (qvtest::wait_until(done, 3000))
                return true;
        }
        return false;
    }
    template <class T>
    static bool holds(T* dialog, const std::function<bool(T&)>& condition) {
        return BuiltDialogs::holds<T>(dialog, condition, 5);
    }
    // The condition once, under the dialog's mutex (false when the dialog is gone). The dialog
    // waits for the player meanwhile and cannot end on its own.
    template <class Condition>
    static bool peek(QuorvaneInGameDialog* dialog, Condition condition) {
        if (!BuiltDialogs::alive(dialog))
            return false;
        std::lock_guard<std::recursive_mutex> lock(dialog->getMutex());
        return condition();
    }
    // The middle of the dialog's button with the caption (the origin when there is none).
    static zul::Point buttonAt(QuorvaneInGameDialog* dialog, const std::string& caption) {
        zul::Point at;
        peek(dialog, [&] {
            for (alw::DialogComponent* component : dialog->getComponents())
                if (auto* button = dynamic_cast<alw::ButtonBase*>(component))
                    if (button->getCaption() == caption) {
                        const zul::Rect r = button->getRect();
                        at = zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
                    }
            return true;
        });
        return at;
    }
    static std::string caption(QuorvaneInGameDialog* dialog, const std::string& name) {
        std::string text;
        peek(dialog, [&] {
            if (auto* button = dynamic_cast<alw::ButtonBase*>(dialog->findComponent(name)))
                text = button->getCaption();
            return true;
        });
        return text;
    }
    // The dialog's button with the caption clicked until the dialog is gone.
    bool closeBy(QuorvaneInGameDialog* dialog, const std::string& caption) {
        return clickUntil(buttonAt(dialog, caption), [&] { return !BuiltDialogs::alive(dialog); });
    }
    bool choose(QuorvaneInGameDialog* dialog, alw::ComboBox* combo, int index);
    void loseTheSwordsman();

    // The letter board's widgets: its three combo boxes (the kind, "To", the gift) and its box.
    struct LetterBoard {
        std::vector<alw::ComboBox*> combos;
        alw::TextInputProc* input = nullptr;
    };
    static LetterBoard letterBoard(QuorvaneInGameDialog* board) {
        LetterBoard widgets;
        peek(board, [&] {
            for (alw::DialogComponent* component : board->getComponents()) {
                if (auto* combo = dynamic_cast<alw::ComboBox*>(component))
                    widgets.combos.push_back(combo);
                if (auto* field = dynamic_cast<alw::TextInputProc*>(component))
                    widgets.input = field;
            }
            return true;
        });
        return widgets;
    }
    // Types the keys with no click in the box first; true once the box holds the whole text.
    bool typedInto(QuorvaneInGameDialog* board, alw::TextInputProc* input, const std::string& keys,
                   const std::string& whole) {
        type(keys);
        return qvtest::wait_until([&] { return peek(board, [&] { return input->getText() == whole; }); }, 5000);
    }
    static bool sendOn(QuorvaneInGameDialog* board) {
        return peek(board, [&] { return board->findComponent("Send")->isEnabled(); });
    }

    RecordingScreen screen_;
    qvx::BattleScreenService unseen_;
    std::unique_ptr<qvx::ScopedBattleScreenService> unseenFights_;
    std::unique_ptr<BuiltDialogs> dialogs_;
    Player* men_ = nullptr;
    Player* dark_ = nullptr;
};

// Picks the item of a combo box by clicks: its field opens the list, the row chooses (each
// clicked again while the combo box does not follow). On the hands' thread.
bool TurnBoards::choose(QuorvaneInGameDialog* dialog, alw::ComboBox* combo, int index) {
    zul::Point field;
    zul::Point row;
    int rows = 0;
    peek(dialog, [&] {
        const int rh = combo->getFont()->getHeight();
        field = zul::Point(combo->getField()->getRect().x1 + 30, combo->getField()->getRect().y1 + rh / 2);
        row = zul::Point(combo->getList()->getRect().x1 + 30, combo->getList()->getRect().y1 + rh * index + rh / 2);
        rows = static_cast<int>(combo->getItems().size());
        return true;
    });
    if (index >= rows)
        return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!clickUntil(field, [&] { return peek(dialog, [&] { return combo->isOpen(); }); }))
            return false;
        const bool closed = clickUntil(row, [&] { return peek(dialog, [&] { return !combo->isOpen(); }); });
        if (closed && peek(dialog, [&] { return combo->getSelectedIndex() == index; }))
            return true;
    }
    return false;
}

// The dark side attacks Men's lone swordsman by their castle (4, 2) in its turn; Men's next
// turn opens the reports on their defeat.
void TurnBoards::loseTheSwordsman() {
    Army* defender = makeArmy(4, 2, men_, 1);
    nextTurn(dark_);
    Army* attacker = makeArmy(5, 2, dark_, 8);
    {
        battle::Battle fight;
        attacker->selectAll();
        fight.run_battle(attacker, defender, nullptr);
    }
    ASSERT_FALSE(defender->isInUse()) << "the lone swordsman fell";
}

TEST_F(TurnBoards, MensNewTurnOpensTheReportsOfTheDefeatAndItsReplayLeavesThemOpen) {
    ASSERT_NO_FATAL_FAILURE(loseTheSwordsman());

    CountingBattleScreen battleScreen;
    qvx::ScopedBattleScreenService shownFights(battleScreen);
    std::vector<std::string> titles;
    zul::Point replay;
    zul::Point close;
    bool replayOn = false;
    bool openAfterReplay = false;
    withHands(
        [&] {
            auto* board = dialogs_->wait<BattleReportsDialog>();
            ASSERT_TRUE(board) << "the reports at the new turn";
            ASSERT_TRUE(holds<BattleReportsDialog>(board, [&](BattleReportsDialog& d) {
                titles = dynamic_cast<alw::ListProc*>(d.findComponent("Reports"))->getItems();
                const alw::DialogComponent* button = d.findComponent("Replay");
                replayOn = button->isEnabled();
                replay = zul::Point(button->x + 10, button->y + 10);
                // Close's upper part, beside the casualties line.
                const alw::DialogComponent* exit = d.findComponent("Close");
                close = zul::Point(exit->x + 10, exit->y + 10);
                return true;
            }));
            // Counted from here: the turns before the board may have brought fights of their own.
            const int begun = battleScreen.begun;
            const int ended = battleScreen.ended;
            ASSERT_TRUE(clickUntil(replay, [&] { return battleScreen.begun > begun; })) << "the replay began";
            ASSERT_TRUE(qvtest::wait_until([&] { return battleScreen.ended > ended; }, 90000))
                << "the replay was shown to its end";
            settle(6);
            openAfterReplay = BuiltDialogs::alive(board);
            shot("reports_after_replay");
            ASSERT_TRUE(clickUntil(close, [&] { return !BuiltDialogs::alive(board); }))
                << "Close";
        },
        120000, [&] { end_turn(true); });
    EXPECT_EQ(current_player, men_);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Defeat from " + dark_->getName());
    EXPECT_TRUE(replayOn);
    EXPECT_TRUE(openAfterReplay) << "the board stays after the replay";
}

// The pointer resting on the aim picture shows where the battle was: the swords over its cell
// and the pulsing sign on the minimap, gone again once the pointer leaves.
TEST_F(TurnBoards, ShowLocationMarksTheBattlesCellWithSwordsAndItsSignOnTheMinimap) {
    ASSERT_NO_FATAL_FAILURE(loseTheSwordsman());
    struct Marks {
        std::atomic<bool> checked{false};
        int markers = 0;
        int kind = -1;
        zul::Point cell;
        bool minimapMarked = false;
    };
    const auto marks = std::make_shared<Marks>();
    std::size_t left = 0;
    withHands(
        [&] {
            auto* board = dialogs_->wait<BattleReportsDialog>();
            ASSERT_TRUE(board) << "the reports at the new turn";
            zul::Point aim;
            zul::Point away;
            ASSERT_TRUE(peek(board, [&] {
                const zul::Rect r = board->findComponent("TargetAim")->getRect();
                aim = zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
                away = zul::Point(r.x1 - 60, r.y2 + 60);
                return true;
            }));
            std::vector<int> ids;
            for (int attempt = 0; attempt < 4 && ids.empty(); ++attempt) {
                ASSERT_TRUE(qvtest::move_pointer(aim.x + attempt, aim.y));
                holds<BattleReportsDialog>(board, [&](BattleReportsDialog& d) {
                    ids = d.markerIds();
                    return !ids.empty();
                });
            }
            ASSERT_FALSE(ids.empty()) << "a marker posted";
            // The marks looked up on the render thread (into a copy of its own, should it come late).
            run_scene_work([marks, ids] {
                for (int id : ids)
                    if (auto* marker = dynamic_cast<game::MarkerEvent*>(find_display_event(static_cast<unsigned>(id)))) {
                        ++marks->markers;
                        marks->kind = marker->getKind();
                        marks->cell = marker->getCell();
                        marks->minimapMarked = find_display_event(marker->getMinimapMarkId()) != nullptr;
                    }
                marks->checked = true;
            });
            ASSERT_TRUE(qvtest::wait_until([&] { return marks->checked.load(); }, 10000));
            ASSERT_TRUE(qvtest::move_pointer(away.x, away.y));
            holds<BattleReportsDialog>(board, [&](BattleReportsDialog& d) {
                left = d.markerIds().size();
                return left == 0;
            });
            ASSERT_TRUE(closeBy(board, "Close"));
        },
        120000, [&] { end_turn(true); });
    EXPECT_EQ(1, marks->markers) << "the report's marker";
    EXPECT_EQ(1, marks->kind) << "the swords of a battle";
    EXPECT_EQ(zul::Point(4, 2), marks->cell);
    EXPECT_TRUE(marks->minimapMarked) << "its sign on the minimap";
    EXPECT_EQ(0u, left) << "taken away when the pointer leaves";
}

// Of the pixels where the two 50 x 50 pictures differ, those of the screen's cell at the point
// that are nearer to the first picture's than to the second's, and how many differ (the board
// is drawn translucent over the map).
std::pair<int, int> nearer_to_first(BITMAP* screenshot, const zul::Point& at, BITMAP* first, BITMAP* second) {
    const auto distance = [](const qvtest::Rgb& a, const qvtest::Rgb& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    int nearer = 0;
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const qvtest::Rgb a = qvtest::rgb_at(first, x, y);
            const qvtest::Rgb b = qvtest::rgb_at(second, x, y);
            if (distance(a, b) < 90)
                continue;
            ++differing;
            const qvtest::Rgb shown = qvtest::rgb_at(screenshot, at.x + x, at.y + y);
            nearer += distance(shown, a) < distance(shown, b);
        }
    return {nearer, differing};
}

// Men offer the alliance and the dark side accepts it at its turn; Men send a gift, try two
// they cannot pay, and write a letter too long; the dark side's next turn brings the gift and
// the letter.
TEST_F(TurnBoards, AnAllianceOfferedAndAcceptedAndAGiftAndALetterSentFromTheBoards) {
    qvx::GamePlaySettings::instance.teamVictory = false;
    std::string offered, withdraw;
    withHands(
        [&] {
            auto* board = dialogs_->wait<DiplomacyDialog>();
            ASSERT_TRUE(board);
            offered = caption(board, "Ally2");
            clickUntil(buttonAt(board, offered), [&] { return caption(board, "Ally2") == "Withdraw"; });
            withdraw = caption(board, "Ally2");
            ASSERT_TRUE(closeBy(board, "Close"));
        },
        90000, &launch_diplomacy_dialog);
    EXPECT_EQ(offered, "Offer");
    EXPECT_EQ(withdraw, "Withdraw");

    nextTurn(dark_);
    std::string accept, dissolve;
    zul::Point menOnDark, darkOnMen;
    std::pair<int, int> allianceLike[2];
    const alw::albitmap alliance("assets/images/alliance50x50.bmp");
    const alw::albitmap swords("assets/images/swords50x50.bmp");
    ASSERT_FALSE(alliance.empty());
    ASSERT_FALSE(swords.empty());
    withHands(
        [&] {
            auto* board = dialogs_->wait<DiplomacyDialog>();
            ASSERT_TRUE(board);
            accept = caption(board, "Ally1");
            clickUntil(buttonAt(board, accept), [&] { return caption(board, "Ally1") == "Dissolve"; });
            dissolve = caption(board, "Ally1");
            settle(4);
            peek(board, [&] {
                const zul::Rect a = board->findComponent(DiplomacyDialog::cellName(1, 2))->getRect();
                const zul::Rect b = board->findComponent(DiplomacyDialog::cellName(2, 1))->getRect();
                menOnDark = zul::Point(a.x1, a.y1);
                darkOnMen = zul::Point(b.x1, b.y1);
                return true;
            });
            const alw::albitmap screenshot = watch_->grab();
            ASSERT_TRUE(screenshot.get());
            shot("diplomacy_alliance");
            allianceLike[0] = nearer_to_first(screenshot.get(), menOnDark, alliance.get(), swords.get());
            allianceLike[1] = nearer_to_first(screenshot.get(), darkOnMen, alliance.get(), swords.get());
            ASSERT_TRUE(closeBy(board, "Close"));
        },
        90000, &launch_diplomacy_dialog);
    EXPECT_EQ(accept, "Accept");
    EXPECT_EQ(dissolve, "Dissolve");
    EXPECT_TRUE(men_->isAlliedWith(*dark_));
    EXPECT_EQ(menOnDark, zul::Point(317, 209));
    EXPECT_EQ(darkOnMen, zul::Point(257, 269));
    for (const auto& cell : allianceLike) {
        EXPECT_GT(cell.second, 100) << "the pictures differ";
        EXPECT_GT(cell.first, cell.second * 3 / 4) << "the alliance sign, not the swords";
    }

    // Men's letter board, opened from the diplomacy board's "Message" the first time. Each
    // step: the kind ("Letter" 0, "Gift" 1), a gift's amount (0: 100) or text typed.
    nextTurn(men_);
    struct Step {
        char what;  // 'k' kind, 'g' gift, 't' text
        int index;
        std::string text;
    };
    const std::string letter = "%s" + std::string(598, 'w');
    struct Case {
        const char* name;
        float gold;
        std::vector<Step> steps;
        bool sendOn;
        float goldAfter;
    };
    const Case cases[] = {
        {"a gift of 100 with 110 gold", 110.0f, {{'k', 1, ""}, {'g', 0, ""}}, true, 0.0f},
        {"a gift of 100 with 109.5 gold", 109.5f, {{'k', 1, ""}, {'g', 0, ""}}, false, 109.5f},
        {"a letter begun, then the gift again with 105 gold", 105.0f,
         {{'k', 1, ""}, {'g', 0, ""}, {'k', 0, ""}, {'t', 0, "x"}, {'k', 1, ""}}, false, 105.0f},
        {"a letter of 600 characters", 0.0f, {{'t', 0, letter}}, true, 0.0f},
    };
    bool first = true;
    std::string written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        men_->setGold(c.gold);
        bool sendOn = !c.sendOn;
        const std::size_t built = dialogs_->count();
        withHands(
            [&] {
                QuorvaneInGameDialog* board = nullptr;
                if (first) {
                    auto* diplomacy = dialogs_->wait<DiplomacyDialog>(built);
                    ASSERT_TRUE(diplomacy);
                    const std::size_t before = dialogs_->count();
                    ASSERT_TRUE(clickUntil(buttonAt(diplomacy, "Message"), [&] { return dialogs_->count() > before; }));
                    board = dialogs_->wait<SendDiplomaticMessageDialog>(before);
                } else {
                    board = dialogs_->wait<SendDiplomaticMessageDialog>(built);
                }
                ASSERT_TRUE(board);
                const LetterBoard widgets = letterBoard(board);
                const std::vector<alw::ComboBox*>& combos = widgets.combos;
                alw::TextInputProc* const input = widgets.input;
                ASSERT_EQ(combos.size(), 3u) << "the kind, the receiver, the gift";
                ASSERT_TRUE(input);
                for (const Step& step : c.steps) {
                    if (step.what != 't') {
                        ASSERT_TRUE(choose(board, combos[step.what == 'k' ? 0 : 2], step.index))
                            << step.what << " " << step.index;
                        continue;
                    }
                    zul::Rect r;
                    peek(board, [&] { return (r = input->getRect()).getWidth() > 0; });
                    const auto text = [&] {
                        std::string t;
                        peek(board, [&] { return !(t = input->getText()).empty(); });
                        return t;
                    };
                    // The first characters slowly and seen; the rest (one letter repeated)
                    // in runs, each typing what is still missing, as a key can be lost on a
                    // loaded machine, until the field holds all or as much as it takes.
                    const std::string head = step.text.substr(0, 2);
                    for (int attempt = 0; attempt < 4 && text() != head; ++attempt) {
                        click(zul::Point(r.x1 + 20, (r.y1 + r.y2) / 2));
                        key("End BackSpace BackSpace");
                        type(head);
                        qvtest::wait_until([&] { return text() == head; }, 2000);
                    }
                    ASSERT_EQ(text(), head);
                    const std::string rest = step.text.substr(head.size());
                    ASSERT_EQ(rest.find_first_not_of(rest.empty() ? ' ' : rest[0]), std::string::npos);
                    const std::size_t full = std::min(step.text.size(), DiplomaticDraft::kMaxLetter);
                    for (int run = 0; run < 60 && text().size() < full; ++run) {
                        const std::size_t before = text().size();
                        const std::size_t count = std::min<std::size_t>(40, step.text.size() - before);
                        ASSERT_TRUE(qvtest::xdo("type --delay 20 '" + std::string(count, rest[0]) + "'"));
                        qvtest::wait_until([&] { return text().size() >= before + count; }, 3000);
                    }
                    ASSERT_EQ(text().size(), full);
                    if (step.text.size() > full) {
                        // The characters past what the field takes, typed with the pointer
                        // resting on "Send" already: each key enables it again, and it must
                        // still take the click that follows.
                        const zul::Point send = buttonAt(board, "Send");
                        ASSERT_TRUE(qvtest::move_pointer(send.x, send.y));
                        settle(2);
                        ASSERT_TRUE(qvtest::xdo("type --delay 20 '" + std::string(step.text.size() - full, rest[0]) + "'"));
                        settle(10);
                    }
                    written = text();
                }
                settle(2);
                peek(board, [&] { return sendOn = board->findComponent("Send")->isEnabled(); });
                shot(std::string("letter_board_") + (c.sendOn ? "send" : "no_send"));
                ASSERT_TRUE(closeBy(board, c.sendOn ? "Send" : "Cancel"));
                if (first) {
                    auto* diplomacy = dialogs_->wait<DiplomacyDialog>(built, 1);
                    ASSERT_TRUE(diplomacy);
                    ASSERT_TRUE(closeBy(diplomacy, "Close"));
                }
            },
            90000, first ? std::function<void()>(&launch_diplomacy_dialog)
                         : std::function<void()>([] { launch_dialog(new SendDiplomaticMessageDialog()); }));
        first = false;
        EXPECT_EQ(sendOn, c.sendOn);
        EXPECT_FLOAT_EQ(men_->getGold(), c.goldAfter);
    }
    EXPECT_EQ(written.size(), DiplomaticDraft::kMaxLetter) << "the field takes no more";
    EXPECT_EQ(written.substr(0, 2), "%s");

    // The dark side's turn: the gift (its gold added after its message), then the letter cut
    // to 500 characters as written.
    screen_.messages.clear();
    nextTurn(dark_);
    std::vector<RecordingScreen::Message> fromMen;
    for (const RecordingScreen::Message& m : screen_.messages)
        if (m.title.find(men_->getName()) != std::string::npos)
            fromMen.push_back(m);
    ASSERT_EQ(fromMen.size(), 2u);
    EXPECT_EQ(fromMen[0].title, "Gift from " + men_->getName());
    EXPECT_EQ(fromMen[0].text, "100");
    EXPECT_EQ(fromMen[1].title, "Message from " + men_->getName());
    EXPECT_EQ(fromMen[1].text, written) << "as written";
    EXPECT_FLOAT_EQ(fromMen[1].gold - fromMen[0].gold, 100.0f) << "the gift reached the dark side";
}

// Men's letter board takes the keys as it opens: a letter typed at once is in its box, and so
// are the letters typed after a click on "To" (one receiver: no list opens) and after the kind
// chosen again from its list. Send posts it; the dark side reads it at his next turn.
TEST_F(TurnBoards, ALetterTypedAtOnceAndAfterClicksOnTheBoardIsSent) {
    const std::string letter = "hello there!";
    std::string typed;
    const std::size_t built = dialogs_->count();
    withHands(
        [&] {
            auto* diplomacy = dialogs_->wait<DiplomacyDialog>(built);
            ASSERT_TRUE(diplomacy);
            const std::size_t before = dialogs_->count();
            ASSERT_TRUE(clickUntil(buttonAt(diplomacy, "Message"), [&] { return dialogs_->count() > before; }));
            auto* board = dialogs_->wait<SendDiplomaticMessageDialog>(before);
            ASSERT_TRUE(board);
            const LetterBoard widgets = letterBoard(board);
            ASSERT_EQ(widgets.combos.size(), 3u) << "the kind, the receiver, the gift";
            ASSERT_TRUE(widgets.input);
            const auto text = [&] {
                std::string t;
                peek(board, [&] { return !(t = widgets.input->getText()).empty(); });
                return t;
            };
            EXPECT_TRUE(typedInto(board, widgets.input, "hello", "hello")) << "typed at once: \"" << text() << "\"";
            zul::Point to;
            peek(board, [&] {
                const zul::Rect r = widgets.combos[1]->getField()->getRect();
                to = zul::Point(r.x1 + 30, (r.y1 + r.y2) / 2);
                return true;
            });
            click(to);
            settle(2);
            EXPECT_TRUE(typedInto(board, widgets.input, " there", "hello there"))
                << "after a click on To: \"" << text() << "\"";
            ASSERT_TRUE(choose(board, widgets.combos[0], 0)) << "Letter again";
            EXPECT_TRUE(typedInto(board, widgets.input, "!", letter)) << "after the kind's list: \"" << text() << "\"";
            shot("letter_typed_at_once");
            typed = text();
            EXPECT_TRUE(sendOn(board));
            ASSERT_TRUE(closeBy(board, "Send"));
            auto* shown = dialogs_->wait<DiplomacyDialog>(built, 5);
            ASSERT_TRUE(shown);
            ASSERT_TRUE(closeBy(shown, "Close"));
        },
        90000, &launch_diplomacy_dialog);
    EXPECT_EQ(typed, letter);

    screen_.messages.clear();
    nextTurn(dark_);
    std::vector<std::string> fromMen;
    for (const RecordingScreen::Message& m : screen_.messages)
        if (m.title == "Message from " + men_->getName())
            fromMen.push_back(m.text);
    EXPECT_EQ(fromMen, std::vector<std::string>{letter});
}

// One human against the computers: "To" says there is nobody to write to, and Send stays
// disabled for a letter and for a gift he can pay, so nothing seems to go. With the dark side
// human again, both can be sent.
TEST_F(TurnBoards, NobodyToWriteToKeepsSendDisabled) {
    struct Case {
        const char* name;
        bool darkHuman;
    };
    const Case cases[] = {{"one human", false}, {"two humans", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dark_->setControl(c.darkHuman ? Player::kHuman : Player::kComputer);
        men_->setGold(1000.0f);
        std::string to;
        bool letterOn = !c.darkHuman;
        bool giftOn = !c.darkHuman;
        const std::size_t built = dialogs_->count();
        withHands(
            [&] {
                auto* board = dialogs_->wait<SendDiplomaticMessageDialog>(built);
                ASSERT_TRUE(board);
                const LetterBoard widgets = letterBoard(board);
                ASSERT_EQ(widgets.combos.size(), 3u);
                ASSERT_TRUE(widgets.input);
                peek(board, [&] {
                    const std::string* item = widgets.combos[1]->getSelectedItem();
                    to = item != nullptr ? *item : "(none)";
                    return true;
                });
                zul::Point box;
                peek(board, [&] {
                    const zul::Rect r = widgets.input->getRect();
                    box = zul::Point(r.x1 + 20, (r.y1 + r.y2) / 2);
                    return true;
                });
                click(box);
                ASSERT_TRUE(typedInto(board, widgets.input, "hi", "hi"));
                settle(2);
                letterOn = sendOn(board);
                shot(std::string("letter_to_") + (c.darkHuman ? "dark" : "nobody"));
                ASSERT_TRUE(choose(board, widgets.combos[0], 1)) << "Gift";
                ASSERT_TRUE(choose(board, widgets.combos[2], 0)) << "100";
                settle(2);
                giftOn = sendOn(board);
                ASSERT_TRUE(closeBy(board, "Cancel"));
            },
            90000, [] { launch_dialog(new SendDiplomaticMessageDialog()); });
        EXPECT_EQ(to, c.darkHuman ? dark_->getName() : std::string(SendDiplomaticMessageDialog::kNobody));
        EXPECT_EQ(letterOn, c.darkHuman) << "a letter";
        EXPECT_EQ(giftOn, c.darkHuman) << "a gift of 100 with 1000 gold";
        EXPECT_FLOAT_EQ(men_->getGold(), 1000.0f);
    }
    dark_->setControl(Player::kHuman);
}

}  // namespace turn_boards_test
