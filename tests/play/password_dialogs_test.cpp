// The passwords of a protected game in the program's window (1024 x 768, the map view 19 x 15
// cells at (0, 0)): the program's doors open the dialogs, a player types and clicks through
// xdotool on a thread of its own, and the test reads what the screen shows (the masked field,
// the red line) and what the player's record holds afterwards.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "alw/colors.h"
#include "alw/pixels.h"
#include "alw/pointer_input.h"
#include "app/common/turn_services.h"
#include "app/scene.h"
#include "app_states/application_fixture.h"
#include "app_states/player_thread.h"
#include "world/game_play_settings.h"
#include "world/password.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace {

// The 320 x 240 dialog stands over the map view's middle, at (220, 180).
constexpr int kDialogX = 220;
constexpr int kDialogY = 180;
// The field's inside and the red line's band, on the screen.
constexpr int kFieldX1 = kDialogX + 51;
constexpr int kFieldY1 = kDialogY + 81;
constexpr int kFieldX2 = kDialogX + 199;
constexpr int kFieldY2 = kDialogY + 101;
constexpr int kLineX1 = kDialogX + 50;
constexpr int kLineY1 = kDialogY + 108;
constexpr int kLineX2 = kDialogX + 300;
constexpr int kLineY2 = kDialogY + 130;
// The middles of Submit and Cancel (style-1 buttons, 70 x 30).
const zul::Point kSubmit(kDialogX + 85, kDialogY + 215);
const zul::Point kPasswordCancel(kDialogX + 175, kDialogY + 215);

class PasswordDialogs : public qvtest::Application {
protected:
    void SetUp() override {
        Application::SetUp();
        protectedBefore_ = qvx::GamePlaySettings::instance.playerPassword;
        qvx::GamePlaySettings::instance.playerPassword = true;
        set_window_title(qvtest::window_title().c_str());
        anna_.setName("Anna");
        current_player = &anna_;
        scene().addTicker(&frames_);
    }
    void TearDown() override {
        scene().removeTicker(&frames_);
        current_player = nullptr;
        qvx::GamePlaySettings::instance.playerPassword = protectedBefore_;
        Application::TearDown();
    }

    // Runs the door on this thread (as the render thread would) while `player` plays on a thread
    // of its own, once the dialog is on the screen and the window has the keys.
    template <class Door>
    void withPlayer(Door door, const std::function<void()>& player) {
        const std::size_t layers = scene().getUIManagerCount();
        std::atomic<bool> done{false};
        std::thread hands([&] {
            ASSERT_TRUE(qvtest::wait_until(
                [&] {
                    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
                    return done || scene().getUIManagerCount() > layers;
                },
                10000));
            const int seen = frames_.frames;
            ASSERT_TRUE(qvtest::wait_until([&] { return done || frames_.frames > seen + 3; }, 10000));
            ASSERT_TRUE(qvtest::xdo("windowfocus --sync " + qvtest::window_id()));
            player();
            // A player who failed half-way: Cancel, so that the door returns.
            for (int i = 0; i < 40 && !done; ++i) {
                qvtest::sleep_ms(500);
                if (!done && i >= 6)
                    click(kPasswordCancel);
            }
        });
        door();
        done = true;
        hands.join();
    }
    void type(const std::string& text) { ASSERT_TRUE(qvtest::xdo("type --delay 60 '" + text + "'")); }
    void key(const std::string& keys) { ASSERT_TRUE(qvtest::xdo("key --delay 40 " + keys)); }
    // The pointer is brought onto the button first and seen there, then pressed and held until
    // frames have seen it down, and released, as a hand does it.
    void click(const zul::Point& at) { ASSERT_TRUE(qvtest::frame_click(at, frames_.frames)); }

    // The inside of the field as shown, and how many of its pixels are not its background.
    alw::albitmap field() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        alw::albitmap shot(create_bitmap_ex(24, kFieldX2 - kFieldX1 + 1, kFieldY2 - kFieldY1 + 1));
        blit(screen, shot.get(), kFieldX1, kFieldY1, 0, 0, shot.get()->w, shot.get()->h);
        return shot;
    }
    static int ink(const alw::albitmap& shot) {
        return qvtest::count_other_than(shot.get(), 0, 0, shot.get()->w - 1, shot.get()->h - 1, getpixel(shot.get(), 1, 1));
    }
    // Red pixels of the line under the field.
    int redLinePixels() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        int n = 0;
        for (int y = kLineY1; y <= kLineY2; ++y)
            for (int x = kLineX1; x <= kLineX2; ++x) {
                const qvtest::Rgb c = qvtest::rgb_at(screen, x, y);
                n += c.r > c.g + 80 && c.r > c.b + 80;
            }
        return n;
    }
    template <class Condition>
    bool waitFor(Condition condition) {
        return qvtest::wait_until(condition, 10000);
    }

    Player anna_;
    bool protectedBefore_ = false;
    qvtest::FrameCounter frames_;
};

TEST_F(PasswordDialogs, TheFirstPasswordIsTypedMaskedAndOnlyItsHashIsKept) {
    qvtest::LogCapture log;
    int emptyInk = -1;
    int threeInk = -1;
    int sevenInk = -1;
    bool sameForOtherLetters = false;
    withPlayer([&] { qvx::play_screen().setupPasswordDialog(anna_); },
               [&] {
                   const alw::albitmap empty = field();
                   emptyInk = ink(empty);
                   type("xyz");
                   ASSERT_TRUE(waitFor([&] { return ink(field()) > emptyInk + 20; }));
                   qvtest::sleep_ms(200);
                   const alw::albitmap xyz = field();
                   threeInk = ink(xyz);
                   key("BackSpace BackSpace BackSpace");
                   ASSERT_TRUE(waitFor([&] { return qvtest::same_pixels(field().get(), empty.get()); }));
                   type("abc");
                   ASSERT_TRUE(waitFor([&] { return ink(field()) > emptyInk + 20; }));
                   qvtest::sleep_ms(200);
                   {
                       std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
                       qvtest::screenshot("password_setup_abc");
                   }
                   // Other letters, the same picture: the field shows one star a letter.
                   sameForOtherLetters = qvtest::same_pixels(field().get(), xyz.get());
                   key("BackSpace BackSpace BackSpace");
                   type("zebra42");
                   ASSERT_TRUE(waitFor([&] { return ink(field()) > threeInk + 20; }));
                   sevenInk = ink(field());
                   key("Return");
               });
    EXPECT_TRUE(sameForOtherLetters) << "\"xyz\" and \"abc\" must look alike in the field";
    EXPECT_GT(sevenInk, threeInk);
    const PlayerSecurity& security = anna_.getSecurity();
    EXPECT_TRUE(security.isSet());
    EXPECT_EQ(qvx::kPasswordRecordSize, security.getBytes().size());
    EXPECT_TRUE(qvx::verify_password(security.getBytes(), "zebra42"));
    EXPECT_FALSE(log.contains("zebra42"));
}

TEST_F(PasswordDialogs, CancelLeavesThePlayerUnconfigured) {
    withPlayer([&] { qvx::play_screen().setupPasswordDialog(anna_); },
               [&] {
                   type("zebra42");
                   qvtest::sleep_ms(300);
                   click(kPasswordCancel);
               });
    EXPECT_FALSE(anna_.getSecurity().isSet());
    EXPECT_TRUE(anna_.getSecurity().getBytes().empty());
}

TEST_F(PasswordDialogs, AWrongPasswordIsToldInRedUntilTheRightOneIsTyped) {
    ASSERT_TRUE(qvx::configure_password(anna_.getSecurity(), "zebra42"));
    const std::vector<std::uint8_t> record = anna_.getSecurity().getBytes();
    qvtest::LogCapture log;
    int redBefore = -1;
    int redAfterWrong = -1;
    int redAfterKey = -1;
    bool admitted = false;
    withPlayer([&] { admitted = qvx::play_screen().enterPasswordDialog(anna_); },
               [&] {
                   redBefore = redLinePixels();
                   type("zebra43");
                   qvtest::sleep_ms(300);
                   click(kSubmit);  // Submit takes the pointer; the keys stay with the field
                   ASSERT_TRUE(waitFor([&] { return redLinePixels() > redBefore + 50; }));
                   {
                       std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
                       qvtest::screenshot("password_enter_wrong");
                   }
                   redAfterWrong = redLinePixels();
                   // The refused text is gone: the password is typed whole again.
                   key("z");
                   ASSERT_TRUE(waitFor([&] { return redLinePixels() == redBefore; }));
                   redAfterKey = redLinePixels();
                   type("ebra42");
                   qvtest::sleep_ms(300);
                   key("Return");
               });
    EXPECT_GT(redAfterWrong, redBefore + 50) << "\"Invalid password! Try again...\" in red";
    EXPECT_EQ(redBefore, redAfterKey);
    EXPECT_TRUE(admitted);
    EXPECT_EQ(record, anna_.getSecurity().getBytes());
    EXPECT_FALSE(log.contains("zebra4"));
}

TEST_F(PasswordDialogs, CancelledEntryDoesNotAdmit) {
    ASSERT_TRUE(qvx::configure_password(anna_.getSecurity(), "zebra42"));
    bool admitted = true;
    withPlayer([&] { admitted = qvx::play_screen().enterPasswordDialog(anna_); }, [&] { click(kPasswordCancel); });
    EXPECT_FALSE(admitted);
}

// Nobody is asked who has nothing to enter: a game that is not protected, a player who set no
// password yet, a computer player at setup.
TEST_F(PasswordDialogs, NoQuestionWhereNoPasswordIsDue) {
    qvtest::LogCapture log;
    EXPECT_TRUE(qvx::play_screen().enterPasswordDialog(anna_)) << "not configured yet";
    ASSERT_TRUE(qvx::configure_password(anna_.getSecurity(), "zebra42"));
    qvx::GamePlaySettings::instance.playerPassword = false;
    EXPECT_TRUE(qvx::play_screen().enterPasswordDialog(anna_)) << "not a protected game";
    qvx::GamePlaySettings::instance.playerPassword = true;
    Player computer;
    computer.setControl(Player::kComputer);
    qvx::play_screen().setupPasswordDialog(computer);
    EXPECT_FALSE(computer.getSecurity().isSet());
    EXPECT_FALSE(log.contains("UIManager::handleNow(")) << "no dialog was run";
}

}  // namespace
