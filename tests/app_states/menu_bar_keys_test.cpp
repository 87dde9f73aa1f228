// The menu bar's shortcuts by real keys in the program's own window, on two_fords' play screen:
// F1 takes the screenshot in anyone's turn, handing on the held left Shift, while a computer
// player's turn runs none of the other shortcuts.
#include <gtest/gtest.h>

#include <allegro.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "alw/pointer_input.h"
#include "alw/ui_manager.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "play/game_menu_bar.h"
#include "play_fixture.h"
#include "support/fake_turn_services.h"
#include "army/army.h"
#include "play/map_view.h"
#include "world/player.h"
#include "world/test_data_switch.h"
#include "zul/log_capture.h"

namespace {

namespace fs = std::filesystem;

class MenuBarKeys : public qvtest::PlayScreen {
protected:
    void SetUp() override {
        qvtest::PlayScreen::SetUp();
        startTwoFords();
        // The bar on a dialog layer of its own on top: only the top layer runs.
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        layer_ = std::make_shared<alw::UIManager>();
        scene().pushUIManager(layer_);
        layer_->postEvent(new alw::UIEvent(new GameMenuDialog(buffer_), false));
        screenInstalled_ = std::make_unique<qvx::ScopedPlayScreenService>(screen_);
    }
    void TearDown() override {
        qvtest::xdo("keyup Shift_L keyup Control_L");
        shift_held = false;
        ctrl_held = false;
        screenInstalled_.reset();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().popUIManager();
        }
        layer_.reset();
        qvtest::PlayScreen::TearDown();
    }
    // Frames until the condition holds (at most 5 s).
    template <class Condition>
    bool framesUntil(Condition condition) {
        return qvtest::wait_until(
            [&] {
                frame();
                return condition();
            },
            5000);
    }
    // Holds the X key down until Allegro's flag says so.
    static void hold(const std::string& key, std::atomic<bool>& flag) {
        ASSERT_TRUE(qvtest::xdo("keydown " + key));
        ASSERT_TRUE(qvtest::wait_until([&] { return flag.load(); }));
    }

    // The key pressed (with the left Ctrl held when asked) and read by the bar. Allegro's input
    // thread marks the key down before it puts the key into the buffer the bar reads: the frames
    // begin once the key is in the buffer (else, on a loaded machine, they could find it empty,
    // stop, and leave the key to the next press's frames).
    // With `ctrlGoneFirst` Ctrl is let go before any frame reads the key, as a quick chord at a
    // low frame rate is.
    void press(const std::string& name, int scancode, bool withCtrl, bool ctrlGoneFirst = false) {
        if (withCtrl)
            hold("Control_L", ctrl_held);
        ASSERT_TRUE(qvtest::xdo("keydown " + name));
        ASSERT_TRUE(qvtest::wait_until([scancode] { return key[scancode] != 0 && keypressed(); }));
        ASSERT_TRUE(qvtest::xdo("keyup " + name));
        if (withCtrl && ctrlGoneFirst) {
            ASSERT_TRUE(qvtest::xdo("keyup Control_L"));
            ASSERT_TRUE(qvtest::wait_until([] { return !ctrl_held; }));
        }
        EXPECT_TRUE(framesUntil([] { return !keypressed(); }));
        if (withCtrl && !ctrlGoneFirst) {
            ASSERT_TRUE(qvtest::xdo("keyup Control_L"));
            ASSERT_TRUE(qvtest::wait_until([] { return !ctrl_held; }));
        }
    }

    std::shared_ptr<alw::UIManager> layer_;
    qvtest::TurnJournal journal_;
    qvtest::FakePlayScreen screen_{journal_};
    std::unique_ptr<qvx::ScopedPlayScreenService> screenInstalled_;
};

TEST_F(MenuBarKeys, F1SavesTheScreenshotInEveryonesTurnWithTheHeldShift) {
    struct Case {
        const char* name;
        bool computer;
        bool shift;
        const char* offered;
    };
    const Case cases[] = {
        {"a human player's turn", false, false, "after action report: replay/screen.jpg"},
        {"with the left Shift held", false, true, "after action report: replay/screen.jpg shift"},
        {"a computer player's turn", true, false, "after action report: replay/screen.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("replay/screen.jpg");
        journal_.lines.clear();
        current_player->setControl(c.computer ? Player::kComputer : Player::kHuman);
        frame();
        if (c.shift)
            hold("Shift_L", shift_held);
        ASSERT_TRUE(qvtest::xdo("key F1"));
        EXPECT_TRUE(framesUntil([&] { return journal_.contains(c.offered); })) << ::testing::PrintToString(journal_.lines);
        EXPECT_TRUE(fs::is_regular_file("replay/screen.jpg"));
        if (c.shift) {
            ASSERT_TRUE(qvtest::xdo("keyup Shift_L"));
            ASSERT_TRUE(qvtest::wait_until([] { return !shift_held; }));
        }
    }
    current_player->setControl(Player::kHuman);
}

// Ctrl rows come first: Ctrl+C centres the view, C alone moves the selected units to the back,
// and Ctrl+A (no Ctrl row) runs A's row, the selected block one place forward.
TEST_F(MenuBarKeys, CtrlRowsFirstThenTheKeysOwnRow) {
    Army* army = makeArmy(20, 15, current_player, 3);
    ASSERT_TRUE(army);
    const std::vector<Unit*> units = army->getUnits();
    selected_army = army;
    army->selectUnits({units[1]});

    press("c", KEY_C, false);
    EXPECT_EQ((std::vector<Unit*>{units[0], units[2], units[1]}), army->getUnits()) << "C: to the back";
    EXPECT_FALSE(journal_.contains("camera: 20,15")) << "C does not centre";
    press("a", KEY_A, true);
    EXPECT_EQ(units, army->getUnits()) << "Ctrl+A: one place forward";
    press("c", KEY_C, true);
    EXPECT_EQ(units, army->getUnits()) << "Ctrl+C moves no unit";
    EXPECT_TRUE(journal_.contains("camera: 20,15")) << "Ctrl+C centres on the army";
}

// A letter typed with Ctrl carries its control code: the chord holds though Ctrl was let go
// before a frame read the key (Ctrl+C centres, S or C alone would move units). Enter, whose
// code is that of Ctrl+M, stays Enter.
TEST_F(MenuBarKeys, AChordReadAfterCtrlWentUpIsStillTheChord) {
    Army* army = makeArmy(20, 15, current_player, 3);
    ASSERT_TRUE(army);
    const std::vector<Unit*> units = army->getUnits();
    selected_army = army;
    army->selectUnits({units[1]});
    const bool testData = show_test_data;

    press("c", KEY_C, true, true);
    EXPECT_EQ(units, army->getUnits()) << "Ctrl+C moves no unit";
    EXPECT_TRUE(journal_.contains("camera: 20,15")) << "Ctrl+C centres on the army";
    press("s", KEY_S, true, true);
    EXPECT_EQ(units, army->getUnits()) << "Ctrl+S moves no unit";
    press("Return", KEY_ENTER, false);
    EXPECT_EQ(testData, show_test_data) << "Enter is not Ctrl+M";
}

// A computer player's turn: Ctrl+Q, Ctrl+T and Ctrl+D neither ask (the runner would answer yes
// at once and quit or disband) nor end the turn; F1, pressed last, shows the keys were read.
TEST_F(MenuBarKeys, AComputerTurnRunsNoShortcutButF1) {
    Army* army = makeArmy(2, 2, current_player, 2);
    ASSERT_TRUE(army);
    selected_army = army;
    current_player->setControl(Player::kComputer);
    qvtest::LogCapture log;
    press("q", KEY_Q, true);
    press("t", KEY_T, true);
    press("d", KEY_D, true);
    ASSERT_TRUE(qvtest::xdo("key F1"));
    EXPECT_TRUE(framesUntil([&] { return journal_.contains("after action report: replay/screen.jpg"); }));
    current_player->setControl(Player::kHuman);
    EXPECT_EQ(game::kStatePlayGame, app_->getCurrentState()->getName());
    EXPECT_TRUE(army->isInUse()) << "not disbanded";
    EXPECT_FALSE(log.contains("end_turn() - BEGIN")) << log.text();
    EXPECT_FALSE(log.contains("UIManager::handleNow(dialog=")) << log.text();
}

}  // namespace
