// A protected two-human game on two_fords with the program's own dialogs, played by keys in
// its window: at the end of Men's turn the board comes up and Enter (Begin) asks the Dwarves
// for their password; Escape in the field cancels the question and the board stays; Begin
// again and their password begins their turn. At the end of their turn Begin asks Men: a
// wrong password is refused in red, its field emptied, the dialog stays and no turn begins; a
// key clears the red line; the right password begins Men's turn. A player defeated as his turn comes hands it on
// through the board: after the defeat's picture the next human's board comes, and its Begin
// asks his password. A protected game loaded asks, before anything of it is drawn, the
// password of the human whose turn it shows or begins; one saved at the board asks it only at
// the board's Begin. A refused password leaves the field empty.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "alw/pointer_input.h"
#include "alw/resource_manager.h"
#include "alw/text_input.h"
#include "app/common/end_turn.h"
#include "app/game_saves.h"
#include "app/game_states.h"
#include "app/load_states.h"
#include "built_dialogs.h"
#include "play/map_cursor.h"
#include "play/outcome_dialogs.h"
#include "play/password_dialogs.h"
#include "play/play_screen_draw.h"
#include "play/turn_dialogs.h"
#include "play_fixture.h"
#include "player_thread.h"
#include "sites/city.h"
#include "world/game_play_settings.h"
#include "world/map_queries.h"
#include "world/password.h"
#include "world/player.h"
#include "world/saved_game.h"

namespace {

using qvtest::BuiltDialogs;

// The program's doors, the defeat's picture among them, the offers and messages a turn may
// begin with closed at once.
class DefeatShowingPlayScreen : public qvtest::UnattendedTurnsPlayScreen {
public:
    void defeatDialog(Player& player) override { game::ShellPlayScreenService::defeatDialog(player); }
};

// Who was current and the turn, read under a dialog, and how many frames had drawn the map by
// then.
struct Seen {
    int current = -1;
    int mapFrames = -1;
    int turn = -1;
};

// Counts the frames of the play screen that drew its map view.
class MapFrames : public zul::Ticker {
public:
    explicit MapFrames(std::function<bool()> playing) : playing_(std::move(playing)) {}
    void tick() override {
        if (playing_() && map_view_area() != zul::Rect())
            ++drawn;
    }
    std::atomic<int> drawn{0};

private:
    std::function<bool()> playing_;
};

class PasswordTurns : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        dialogs_ = std::make_unique<BuiltDialogs>();
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().addTicker(&frames_);
        scene().addTicker(&mapFrames_);
    }
    void TearDown() override {
        dialogs_.reset();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().removeTicker(&frames_);
            scene().removeTicker(&mapFrames_);
        }
        game::StateLoadGame::setLoader(nullptr);
        qvx::GamePlaySettings::instance.playerPassword = false;
        qvtest::PlayScreen::TearDown();
    }
    // Keys to the program's window (xdotool names, or text typed when `type`).
    static bool keys(const std::string& what, bool type = false) {
        return qvtest::xdo("windowfocus --sync " + qvtest::window_id()) &&
               qvtest::xdo(type ? "type --delay 60 '" + what + "'" : "key --delay 40 " + what);
    }
    // A step the player's hand could not finish leaves the game waiting in a modal dialog for
    // ever: the test ends at once rather than at ctest's timeout.
    [[noreturn]] static void abandon(const char* step) {
        std::fprintf(stderr, "PasswordTurns: %s did not happen; the game would wait for ever\n", step);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The keys, pressed again while the condition does not follow (a key that comes before the
    // dialog reads its input is lost on a loaded machine; one that is only slow must not come
    // twice, hence the long wait).
    static void pressUntil(const char* step, const std::string& what, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 4; ++attempt)
            if (keys(what) && qvtest::wait_until(done, 8000))
                return;
        abandon(step);
    }
    // A password dialog built after `after` others, once its frames run (a key sent before
    // would go to the board under it).
    EnterPasswordDialog* passwordDialog(std::size_t after) {
        auto* dialog = dialogs_->wait<EnterPasswordDialog>(after, 1);
        return dialog != nullptr && qvtest::running(*dialog) ? dialog : nullptr;
    }
    // The text in the dialog's field.
    static std::string typedText(EnterPasswordDialog* dialog) {
        std::string text;
        BuiltDialogs::holds<EnterPasswordDialog>(dialog, [&](EnterPasswordDialog& d) {
            text = d.getTypedText();
            return true;
        }, 1);
        return text;
    }
    // The field of the password dialog built after `after` others, once it holds the text
    // typed (typed again over a field that lost a key).
    EnterPasswordDialog* typed(std::size_t after, const std::string& text) {
        auto* dialog = dialogs_->wait<EnterPasswordDialog>(after);
        if (!dialog || !qvtest::running(*dialog))
            abandon("a password dialog");
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (attempt > 0)
                keys("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
            if (keys(text, true) && BuiltDialogs::holds<EnterPasswordDialog>(
                                        dialog, [&](EnterPasswordDialog& d) { return d.getTypedText() == text; }, 4))
                return dialog;
        }
        abandon("typing the password");
    }

    // The dialog's button of that name clicked by the player's hand until the dialog is gone.
    void clickUntilGone(const char* step, const QuorvaneInGameDialog* dialog, const std::string& button) {
        zul::Point at(-1, -1);
        qvtest::under_dialog(*dialog, [&] {
            for (const alw::DialogComponent* c : dialog->getComponents())
                if (c->getName() == button) {
                    const zul::Rect r = c->getRect();
                    at = zul::Point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
                }
        });
        if (at.x < 0)
            abandon(step);
        qvtest::end_dialog_by(step, [&] { qvtest::frame_click(at, frames_.frames); },
                              [&] { return !BuiltDialogs::alive(dialog); });
    }

    // A protected game on two_fords with each slot human ('h') or computer ('c'); Men's
    // password "abc", the dark side's (when human) "xyz". The program's doors from here on.
    void protectedTwoFords(const std::string& controls) {
        ASSERT_TRUE(loadMap("maps/two_fords.map", controls));
        qvx::GamePlaySettings::instance.playerPassword = true;
        ASSERT_TRUE(qvx::configure_password(PlayerUtil::getPlayerById(1)->getSecurity(), "abc"));
        if (controls == "hh") {
            ASSERT_TRUE(qvx::configure_password(PlayerUtil::getPlayerById(2)->getSecurity(), "xyz"));
        }
        scopedScreen_.reset();
        scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(unattended_);
    }
    // The saved game loaded as the main menu's Load loads it; the map's frames are counted from
    // here.
    void loadThroughTheMenu(const std::string& path) {
        mapFrames_.drawn = 0;
        qvtest::PlayScreen::loadThroughTheMenu(path);
    }
    // The refused password: its red line, and the field empty again.
    static bool refused(EnterPasswordDialog* dialog) {
        return BuiltDialogs::holds<EnterPasswordDialog>(dialog, [](EnterPasswordDialog& d) {
            return d.getMessage() == "Invalid password! Try again..." && d.getTypedText().empty();
        });
    }
    // In the password dialog built after `after` others: a wrong password, refused with the
    // field emptied (`emptied` tells), then the keys `then` (the right password with Enter,
    // or Escape); the dialog is gone afterwards.
    void wrongThen(std::size_t after, const char* step, std::atomic<bool>& emptied, const std::string& right) {
        EnterPasswordDialog* dialog = typed(after, "xyq");
        pressUntil(step, "Return", [&] {
            return BuiltDialogs::holds<EnterPasswordDialog>(
                dialog, [](EnterPasswordDialog& d) { return !d.getMessage().empty(); }, 1);
        });
        emptied = refused(dialog);
        if (right.empty()) {
            pressUntil("Cancel by Escape", "Escape", [&] { return !BuiltDialogs::alive(dialog); });
            return;
        }
        dialog = typed(after, right);
        pressUntil("the right password's Enter", "Return", [&] { return !BuiltDialogs::alive(dialog); });
    }
    // The saved game loaded through the menu, where a password is asked at once: what was seen
    // when the question came, then a wrong password (`emptied` tells whether it was refused
    // with the field emptied) and `right` (empty: Escape).
    Seen askedAtLoad(const std::string& path, const char* question, std::atomic<bool>& emptied,
                     const std::string& right) {
        Seen asked;
        const std::size_t before = dialogs_->count();
        std::thread player([&] {
            auto* dialog = passwordDialog(before);
            if (!dialog)
                abandon(question);
            asked = qvtest::under_dialog(*dialog, [&] {
                if (!pointerAtQuestion_.empty())
                    set_mouse_cursor_by_name(pointerAtQuestion_);
                return Seen{current_player ? current_player->getId() : -1, mapFrames_.drawn.load(), turn_counter};
            });
            wrongThen(before, "the wrong password's Enter", emptied, right);
        });
        loadThroughTheMenu(path);
        player.join();
        return asked;
    }
    // The board of a game loaded through the menu, once it runs: whether no password question
    // came before it (`boardFirst`) and the turn it shows; then Begin, pressed until it asks a
    // password. The count of dialogs built before that question.
    std::size_t beginAtTheLoadedBoard(std::size_t before, std::atomic<bool>& boardFirst, std::atomic<int>& shown) {
        auto* board = dialogs_->wait<EndTurnStateDialog>(before);
        if (!board || !qvtest::running(*board))
            abandon("the board of the loaded game");
        boardFirst = BuiltDialogs::find<EnterPasswordDialog>(before) == nullptr;
        shown = qvtest::under_dialog(*board, [] { return get_next_turn_number(); });
        const std::size_t atBoard = dialogs_->count();
        pressUntil("Begin asking the next human's password", "Return",
                   [&] { return passwordDialog(atBoard) != nullptr; });
        return atBoard;
    }
    bool mapShown() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return map_view_area() != zul::Rect();
    }

    std::unique_ptr<BuiltDialogs> dialogs_;
    // The pointer's picture set while a load's question is up (none: left as it is).
    std::string pointerAtQuestion_;
    qvtest::UnattendedTurnsPlayScreen unattended_;
    DefeatShowingPlayScreen defeatShowing_;
    qvtest::FrameCounter frames_;
    MapFrames mapFrames_{[this] { return app_->current_play_state() != nullptr; }};
};

TEST_F(PasswordTurns, BeginAsksTheNextHumansPasswordEscapeCancelsAndAWrongOneIsRefused) {
    startTwoFords();
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dwarves = PlayerUtil::getPlayerById(2);
    ASSERT_TRUE(men && dwarves);
    ASSERT_EQ(current_player, men);
    qvx::GamePlaySettings::instance.playerPassword = true;
    ASSERT_TRUE(qvx::configure_password(men->getSecurity(), "abc"));
    ASSERT_TRUE(qvx::configure_password(dwarves->getSecurity(), "xyz"));
    // From here on the program's own doors: the board and the passwords (the offers and
    // messages a turn may begin with closed at once).
    scopedScreen_.reset();
    scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(unattended_);

    std::atomic<bool> cancelled{false};
    // Counted here, before the turn's end builds the board: the player's thread may start after.
    const std::size_t before = dialogs_->count();
    std::thread player([&] {
        std::size_t built = before;
        auto* board = dialogs_->wait<EndTurnStateDialog>(built);
        if (!board || !qvtest::running(*board))
            abandon("the end-of-turn board");
        pressUntil("Begin asking the Dwarves' password", "Return", [&] { return passwordDialog(built) != nullptr; });
        EnterPasswordDialog* dialog = typed(built, "x");
        pressUntil("Escape ending the question", "Escape", [&] { return !BuiltDialogs::alive(dialog); });
        cancelled = BuiltDialogs::alive(board);
        built = dialogs_->count();
        pressUntil("Begin asking again", "Return", [&] { return passwordDialog(built) != nullptr; });
        dialog = typed(built, "xyz");
        pressUntil("the right password's Enter", "Return", [&] { return !BuiltDialogs::alive(dialog); });
    });
    end_turn(true);
    player.join();
    EXPECT_TRUE(cancelled) << "Escape in the field ends the question, the board stays";
    EXPECT_EQ(current_player, dwarves) << "their password began the Dwarves' turn";
    EXPECT_FALSE(end_turn_dialog_open);

    std::atomic<bool> refused{false};
    std::atomic<bool> cleared{false};
    const std::size_t secondBefore = dialogs_->count();
    std::thread second([&] {
        const std::size_t built = secondBefore;
        auto* board = dialogs_->wait<EndTurnStateDialog>(built);
        if (!board || !qvtest::running(*board))
            abandon("the second end-of-turn board");
        pressUntil("Begin asking Men's password", "Return", [&] { return passwordDialog(built) != nullptr; });
        EnterPasswordDialog* dialog = typed(built, "abd");
        const auto message = [dialog](const std::string& text) {
            return BuiltDialogs::holds<EnterPasswordDialog>(
                dialog, [&](EnterPasswordDialog& d) { return d.getMessage() == text; }, 1);
        };
        pressUntil("the wrong password's Enter", "Return", [&] { return message("Invalid password! Try again..."); });
        qvtest::sleep_ms(300);
        refused = BuiltDialogs::alive(dialog) && typedText(dialog).empty();
        // The first key after the refusal begins the next try (pressed again only while the
        // field stays empty: the key lost, not slow).
        pressUntil("a key after the refusal", "a", [&] { return !typedText(dialog).empty(); });
        cleared = BuiltDialogs::holds<EnterPasswordDialog>(
            dialog, [](EnterPasswordDialog& d) { return d.getTypedText() == "a" && d.getMessage().empty(); });
        keys("bc", true);
        pressUntil("the right password's Enter", "Return", [&] { return !BuiltDialogs::alive(dialog); });
    });
    end_turn(true);
    second.join();
    EXPECT_TRUE(refused) << "a wrong password keeps the dialog up with its red line, its field emptied";
    EXPECT_TRUE(cleared) << "a key clears the red line";
    EXPECT_EQ(current_player, men) << "the right one began Men's turn";
    EXPECT_FALSE(end_turn_dialog_open);
}

// The dark side has taken Men's castle; when it ends its turn, Begin (Men have no password)
// brings Men's turn, which opens with their defeat. After the picture's Ok the board comes
// again, for the dark side, before its map: Men still current and out of the game, nobody's
// turn begun. Its Begin asks the dark side's password; a wrong one leaves the turn unbegun,
// the right one begins it.
TEST_F(PasswordTurns, DefeatHandsOnToTheNextHumansBoardWhoseBeginAsksHisPassword) {
    startTwoFords();
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dark = PlayerUtil::getPlayerById(2);
    ASSERT_TRUE(men && dark);
    ASSERT_EQ(current_player, men);
    end_turn(true);  // the board answered at once
    ASSERT_EQ(current_player, dark);
    for (City* city : PlayerUtil::getPlayerCities(men))
        city->setOwner(dark);
    ASSERT_EQ(nullptr, men->getCapital());
    qvx::GamePlaySettings::instance.playerPassword = true;
    ASSERT_TRUE(qvx::configure_password(dark->getSecurity(), "xyz"));
    scopedScreen_.reset();
    scopedScreen_ = std::make_unique<qvx::ScopedPlayScreenService>(defeatShowing_);

    // Who was current, whether Men were still in the game, read at a moment of the player's.
    const auto state = [&](const alw::AllegroDialogBase& at) {
        return qvtest::under_dialog(at, [&] {
            return std::string(current_player == men ? "Men current" : current_player == dark ? "dark current" : "?") +
                   (men->isActive() ? ", Men in" : ", Men out");
        });
    };
    std::string atDefeat, atBoard, atRefusal;
    const std::size_t before = dialogs_->count();
    std::thread player([&] {
        auto* board = dialogs_->wait<EndTurnStateDialog>(before);
        if (!board || !qvtest::running(*board))
            abandon("the dark side's end-of-turn board");
        pressUntil("Begin of Men's turn", "Return", [&] { return !BuiltDialogs::alive(board); });
        auto* defeat = dialogs_->wait<DefeatDialog>(before);
        if (!defeat || !qvtest::running(*defeat))
            abandon("the defeat's picture");
        atDefeat = state(*defeat);
        const std::size_t afterDefeat = dialogs_->count();
        clickUntilGone("the defeat's Ok", defeat, "Ok");
        auto* second = dialogs_->wait<EndTurnStateDialog>(afterDefeat);
        if (!second || !qvtest::running(*second))
            abandon("the board after the defeat");
        atBoard = state(*second);
        pressUntil("Begin asking the dark side's password", "Return",
                   [&] { return passwordDialog(afterDefeat) != nullptr; });
        EnterPasswordDialog* dialog = typed(afterDefeat, "xya");
        pressUntil("the wrong password's Enter", "Return", [&] {
            return BuiltDialogs::holds<EnterPasswordDialog>(
                dialog, [](EnterPasswordDialog& d) { return d.getMessage() == "Invalid password! Try again..."; }, 1);
        });
        atRefusal = state(*dialog);  // the board is busy in its Begin while the question is up
        pressUntil("clearing the wrong password", "BackSpace BackSpace BackSpace",
                   [&] { return typedText(dialog).empty(); });
        dialog = typed(afterDefeat, "xyz");
        pressUntil("the right password's Enter", "Return", [&] { return !BuiltDialogs::alive(second); });
    });
    end_turn(true);
    player.join();
    EXPECT_EQ("Men current, Men in", atDefeat);
    EXPECT_EQ("Men current, Men out", atBoard) << "the board comes before the dark side's map";
    EXPECT_EQ("Men current, Men out", atRefusal) << "a wrong password begins no turn";
    EXPECT_EQ(current_player, dark) << "the right one began the dark side's turn";
    EXPECT_FALSE(men->isActive());
    EXPECT_FALSE(end_turn_dialog_open);
}

// Protected hotseat games saved and loaded by the program's Load. (a) Saved by Ctrl+S's command
// in the dark side's turn: its password is asked before any of its map is drawn; a wrong one
// is refused with the field emptied; Cancel leaves for the menu with nothing shown, nothing to
// resume and the menu's pointer (not the castle's the map left); loaded again, the right one shows the dark side's turn. (b) Saved in the computer's
// turn (as the autosave around its attacks is): Men's password is asked before Men's turn
// begins, and then it begins. (c) Saved at the end-turn board: no question at the load; the
// board comes, and its Begin asks the dark side's password, once.
TEST_F(PasswordTurns, PasswordAskedOnLoad) {
    {
        SCOPED_TRACE("(a) saved in the dark side's turn by Ctrl+S");
        protectedTwoFords("hh");
        current_player_index = 2;
        current_player = PlayerUtil::getPlayerById(2);
        current_save_name = "saves/a.sav";
        ASSERT_TRUE(save_game_command(false).ok);

        // The pointer is the map's castle one while the question is up.
        pointerAtQuestion_ = "CURSOR_CITY0";
        std::atomic<bool> emptied{false};
        const Seen asked = askedAtLoad("saves/a.sav", "the dark side's password at the load", emptied, "");
        EXPECT_EQ(2, asked.current);
        EXPECT_EQ(0, asked.mapFrames) << "nothing of the game drawn behind the question";
        EXPECT_TRUE(emptied) << "a wrong password is refused and its field emptied";
        EXPECT_EQ("Game Menu", app_->getCurrentState()->getName()) << "Cancel leaves the game unplayed";
        EXPECT_FALSE(app_->isResumable());
        EXPECT_EQ(0, mapFrames_.drawn.load());
        EXPECT_EQ(alw::ResourceManager::getInstance()->getObject("gfx", "CURSOR_DEF0"), static_cast<void*>(mouse_sprite))
            << "the menu's pointer, not the map's castle";
        pointerAtQuestion_.clear();

        askedAtLoad("saves/a.sav", "the dark side's password at the second load", emptied, "xyz");
        ASSERT_TRUE(play());
        EXPECT_EQ(PlayerUtil::getPlayerById(2), current_player);
        EXPECT_TRUE(mapShown()) << "the right password shows the dark side's turn";
        perform(game::kStateGameMenu);
    }
    {
        SCOPED_TRACE("(b) saved in the computer's turn");
        protectedTwoFords("hc");
        current_player_index = 2;
        current_player = PlayerUtil::getPlayerById(2);
        const int turn = turn_counter;
        save_game("saves/b.sav");

        std::atomic<bool> emptied{false};
        const Seen asked = askedAtLoad("saves/b.sav", "Men's password at the load", emptied, "abc");
        EXPECT_EQ(2, asked.current) << "Men's turn not begun before their password";
        EXPECT_EQ(turn, asked.turn);
        EXPECT_EQ(0, asked.mapFrames);
        EXPECT_TRUE(emptied);
        ASSERT_TRUE(play());
        EXPECT_EQ(PlayerUtil::getPlayerById(1), current_player);
        EXPECT_EQ(turn + 1, turn_counter);
        EXPECT_TRUE(current_player->isNewTurnActionDone()) << "then Men's turn began";
        perform(game::kStateGameMenu);
    }
    {
        SCOPED_TRACE("(c) saved at the end-turn board");
        protectedTwoFords("hh");
        current_player_index = 1;
        current_player = PlayerUtil::getPlayerById(1);
        end_turn_dialog_open = true;
        save_game("saves/c.sav");
        end_turn_dialog_open = false;

        std::atomic<bool> emptied{false};
        std::atomic<bool> boardFirst{false};
        std::atomic<int> shown{-1};
        const std::size_t before = dialogs_->count();
        std::thread player([&] {
            wrongThen(beginAtTheLoadedBoard(before, boardFirst, shown), "the wrong password's Enter", emptied, "xyz");
        });
        loadThroughTheMenu("saves/c.sav");
        player.join();
        EXPECT_TRUE(boardFirst) << "no password at the load";
        EXPECT_TRUE(emptied);
        EXPECT_EQ(PlayerUtil::getPlayerById(2), current_player) << "Begin's password began the dark side's turn";
        EXPECT_FALSE(end_turn_dialog_open);
        perform(game::kStateGameMenu);
    }
}

// A protected game saved at the board that follows Men's defeat (the dark side took their
// castle; Men, out of the game, are still current, the board up) and loaded by the program's
// Load: no question at the load, one board, naming the dark side; its Begin asks the dark
// side's password; a wrong one leaves the turn unbegun (Men still current), the right one
// begins the dark side's turn with the turn number the board showed.
TEST_F(PasswordTurns, LoadAtTheBoardAfterADefeatAsksTheNextHumansPasswordAtBegin) {
    protectedTwoFords("hh");
    Player* men = PlayerUtil::getPlayerById(1);
    Player* dark = PlayerUtil::getPlayerById(2);
    for (City* city : PlayerUtil::getPlayerCities(men))
        city->setOwner(dark);
    men->setActive(false);
    current_player_index = 1;
    current_player = men;
    end_turn_dialog_open = true;
    save_game("saves/defeat.sav");
    end_turn_dialog_open = false;

    std::atomic<bool> emptied{false};
    std::atomic<bool> boardFirst{false};
    std::atomic<int> shown{-1};
    int atRefusal = -1;
    const std::size_t before = dialogs_->count();
    std::thread player([&] {
        const std::size_t atBoard = beginAtTheLoadedBoard(before, boardFirst, shown);
        EnterPasswordDialog* dialog = typed(atBoard, "xyq");
        pressUntil("the wrong password's Enter", "Return", [&] { return refused(dialog); });
        emptied = true;
        atRefusal = qvtest::under_dialog(*dialog, [] { return current_player ? current_player->getId() : -1; });
        dialog = typed(atBoard, "xyz");
        pressUntil("the right password's Enter", "Return", [&] { return !BuiltDialogs::alive(dialog); });
    });
    loadThroughTheMenu("saves/defeat.sav");
    player.join();
    EXPECT_TRUE(boardFirst) << "no password at the load";
    EXPECT_TRUE(emptied);
    EXPECT_EQ(1, atRefusal) << "a wrong password begins no turn";
    ASSERT_TRUE(play());
    EXPECT_EQ(PlayerUtil::getPlayerById(2), current_player);
    EXPECT_EQ(shown.load(), turn_counter) << "the turn the board showed";
    EXPECT_FALSE(PlayerUtil::getPlayerById(1)->isActive());
    EXPECT_FALSE(end_turn_dialog_open);
}

}  // namespace
