// A protected two-human game on two_fords with the program's own dialogs, played by keys in
// its window: at the end of Men's turn the board comes up and Enter (Begin) asks the Dwarves
// for their password; Escape in the field cancels the question and the board stays; Begin
// again and their password begins their turn. At the end of their turn Begin asks Men: a
// wrong password is refused in red, the dialog stays and no turn begins; a key clears the red
// line; the right password begins Men's turn.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "alw/pointer_input.h"
#include "alw/text_input.h"
#include "app/common/end_turn.h"
#include "built_dialogs.h"
#include "play/password_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_fixture.h"
#include "world/game_play_settings.h"
#include "world/password.h"
#include "world/player.h"

namespace {

using qvtest::BuiltDialogs;

class PasswordTurns : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        dialogs_ = std::make_unique<BuiltDialogs>();
    }
    void TearDown() override {
        dialogs_.reset();
        qvx::GamePlaySettings::instance.playerPassword = false;
        qvtest::PlayScreen::TearDown();
    }
    // Keys to the program's window (xdotool names, or text typed when `type`).
    static bool keys(const std::string& what, bool type = false) {
        return qvtest::xdo("windowfocus --sync " + qvtest::window_id()) &&
               qvtest::xdo(type ? "type --delay 60 '" + what + "'" : "key --delay 40 " + what);
    }
    // The next password dialog, once its field holds the text typed.
    EnterPasswordDialog* typed(std::size_t after, const std::string& text) {
        auto* dialog = dialogs_->wait<EnterPasswordDialog>(after);
        if (!dialog || !keys(text, true))
            return nullptr;
        const bool holds = BuiltDialogs::holds<EnterPasswordDialog>(
            dialog, [&](EnterPasswordDialog& d) { return d.getTypedText() == text; });
        return holds ? dialog : nullptr;
    }

    std::unique_ptr<BuiltDialogs> dialogs_;
    qvtest::UnattendedTurnsPlayScreen unattended_;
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
    std::thread player([&] {
        std::size_t built = dialogs_->count();
        auto* board = dialogs_->wait<EndTurnStateDialog>(built);
        if (!board || !keys("Return"))
            return;
        EnterPasswordDialog* dialog = typed(built, "x");
        if (!dialog || !keys("Escape"))
            return;
        cancelled = BuiltDialogs::gone(dialog, 5) && BuiltDialogs::alive(board);
        built = dialogs_->count();
        if (keys("Return") && typed(built, "xyz"))
            keys("Return");
    });
    end_turn(true);
    player.join();
    EXPECT_TRUE(cancelled) << "Escape in the field ends the question, the board stays";
    EXPECT_EQ(current_player, dwarves) << "their password began the Dwarves' turn";
    EXPECT_FALSE(end_turn_dialog_open);

    std::atomic<bool> refused{false};
    std::atomic<bool> cleared{false};
    std::thread second([&] {
        const std::size_t built = dialogs_->count();
        if (!dialogs_->wait<EndTurnStateDialog>(built) || !keys("Return"))
            return;
        EnterPasswordDialog* dialog = typed(built, "abd");
        if (!dialog || !keys("Return"))
            return;
        refused = BuiltDialogs::holds<EnterPasswordDialog>(dialog, [](EnterPasswordDialog& d) {
            return d.getMessage() == "Invalid password! Try again...";
        });
        qvtest::sleep_ms(300);
        refused = refused && BuiltDialogs::alive(dialog);
        keys("BackSpace");
        cleared = BuiltDialogs::holds<EnterPasswordDialog>(
            dialog, [](EnterPasswordDialog& d) { return d.getMessage().empty() && d.getTypedText() == "ab"; });
        keys("c", true);
        keys("Return");
    });
    end_turn(true);
    second.join();
    EXPECT_TRUE(refused) << "a wrong password keeps the dialog up with its red line";
    EXPECT_TRUE(cleared) << "a key clears the red line";
    EXPECT_EQ(current_player, men) << "the right one began Men's turn";
    EXPECT_FALSE(end_turn_dialog_open);
}

}  // namespace
