// What the frames write to the log while the player looks: the main menu's and the play screen's
// frames write their lines at Debug, so that a player's log at Info (the level of the options a
// first start writes) grows with what happens in a game, never with the time it is looked at.
#include <gtest/gtest.h>

#include <mutex>

#include "app/scene.h"
#include "app_states/play_fixture.h"
#include "zul/log_capture.h"

namespace frame_log_test {

class FrameLog : public qvtest::PlayScreen {
protected:
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
};

// Once a screen has settled (its first frames hand on what its start queued and build the
// players of its dialogs), its frames write nothing at Info.
TEST_F(FrameLog, TheMenusAndThePlayScreensFramesWriteNothingAtInfo) {
    frames(30);
    {
        qvtest::LogCapture log(zul::eLogInfo);
        frames(120);
        EXPECT_EQ("", log.text()) << "the main menu's frames";
    }
    startTwoFords();
    frames(30);
    {
        qvtest::LogCapture log(zul::eLogInfo);
        frames(120);
        EXPECT_EQ("", log.text()) << "the play screen's frames";
    }
    // At Debug, the frames are there.
    qvtest::LogCapture log(zul::eLogDebug);
    frames(10);
    EXPECT_GE(log.lines().size(), 10u);
}

}  // namespace frame_log_test
