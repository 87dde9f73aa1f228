// The end of a game on two_fords' play screen: "Resign?" in a network game against our stand-in
// web service (a request held back a second, or answered 500), the defeat's picture with the
// report box of a network game, and the pulse of the "Please wait..." bar that stands over the
// screen while a request runs.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/game_logic.h"
#include "play/outcome_dialogs.h"
#include "play/progress_bar.h"
#include "network_play.h"
#include "zul/log_capture.h"

namespace outcome_dialogs_test {

// The small box over the map view's middle (19 x 15 cells) and its buttons.
const zul::Point kYes(255 + 90, 225 + 85);
// The picture dialog in the middle of the screen and its Ok.
const zul::Point kPictureOk(192 + 575, 144 + 445);
// Around the screen's middle, where the bar stands.
constexpr int kBarX1 = 412;
constexpr int kBarY1 = 284;
constexpr int kBarX2 = 612;
constexpr int kBarY2 = 484;
// How long the hands wait for the service, a pop-up or the bar on a loaded machine.
constexpr int kSeenLimitSeconds = 30;

// Pixels that differ between two pictures of the screen in the box.
int changed(const alw::albitmap& a, const alw::albitmap& b) {
    if (!a.get() || !b.get())
        return -1;
    int n = 0;
    for (int y = kBarY1; y <= kBarY2; ++y)
        for (int x = kBarX1; x <= kBarX2; ++x)
            n += qvtest::rgb_at(a.get(), x, y) != qvtest::rgb_at(b.get(), x, y);
    return n;
}

TEST(ProgressBar, PulsesBetweenFullAndAFifthByFivesAStep) {
    std::vector<int> seen;
    int opacity = ProgressBarDialog::kMaxOpacity;
    bool fadingIn = false;
    for (int i = 0; i < 65; ++i) {
        seen.push_back(opacity);
        opacity = ProgressBarDialog::nextOpacity(opacity, fadingIn);
    }
    std::vector<int> expected;
    for (int o = 255; o >= 100; o -= 5)
        expected.push_back(o);
    for (int o = 105; o <= 255; o += 5)
        expected.push_back(o);
    expected.push_back(250);
    expected.push_back(245);
    ASSERT_EQ(expected.size(), seen.size());
    EXPECT_EQ(expected, seen);
}

using OutcomeDialogs = qvtest::NetworkPlayHands;

// "Resign?" answered Yes: the bar stands until the service has taken the surrender, then the
// game is left for the menu. A refused surrender is told and the game goes on.
TEST_F(OutcomeDialogs, AResignationTheServiceTakesLeavesForTheMenuARefusedOneIsTold) {
    {
        SCOPED_TRACE("a 500 answer");
        const auto service = startService({"--status", "/rest/bs/surrender=500"});
        withHands(
            [&] {
                ASSERT_TRUE(settle(6));
                click(kYes);
                ASSERT_TRUE(qvtest::wait_until([&] { return !service->logLines("/rest/bs/surrender").empty(); },
                                               kSeenLimitSeconds * 1000));
                ASSERT_TRUE(qvtest::wait_until([&] { return !display_.texts().empty(); }, kSeenLimitSeconds * 1000));
            },
            90000, [] { launch_game_outcome_dialog(); });
        ASSERT_EQ(1u, display_.texts().size());
        EXPECT_FALSE(display_.texts()[0].empty());
        EXPECT_EQ("Play Game", stateName()) << "play goes on";
    }
    {
        SCOPED_TRACE("held back two seconds, then taken");
        const auto service = startService({"--delay", "/rest/bs/surrender=2000"});
        display_.clear();
        int whileWaiting = -1;
        bool loggedWhileDrawn = true;
        withHands(
            [&] {
                ASSERT_TRUE(settle(6));
                const alw::albitmap before = watch_->grab();
                // The bar is looked for from the press on, in every frame: the click itself
                // waits for frames, which on a loaded machine may outlast the request.
                std::thread looker([&] {
                    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kSeenLimitSeconds);
                    while (whileWaiting <= 2000 && service->logLines("/rest/bs/surrender").empty() &&
                           std::chrono::steady_clock::now() < end) {
                        const alw::albitmap waiting = watch_->grab();
                        // The service's line is read after the frame that drew the bar.
                        loggedWhileDrawn = !service->logLines("/rest/bs/surrender").empty();
                        whileWaiting = changed(before, waiting);
                    }
                });
                click(kYes);
                looker.join();
                shot("resign_waiting");
                ASSERT_TRUE(qvtest::wait_until([&] { return !service->logLines("/rest/bs/surrender").empty(); },
                                               kSeenLimitSeconds * 1000));
            },
            90000, [] { launch_game_outcome_dialog(); });
        {
            // As the render thread's next pass does.
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            app_->dispatchPendingEvent();
        }
        EXPECT_GT(whileWaiting, 2000) << "the bar over the screen's middle";
        EXPECT_FALSE(loggedWhileDrawn) << "the bar was drawn before the service answered";
        EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
        EXPECT_EQ("Game Menu", stateName());
        EXPECT_FALSE(app_->isResumable());
    }
}

// The defeat's picture: in a network game the box reports "lost" over it and closes with the
// answer, the picture staying until Ok; in a hotseat game nothing is sent.
TEST_F(OutcomeDialogs, ADefeatIsReportedToTheServiceOnlyInANetworkGame) {
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "a network game" : "a hotseat game");
        const auto service = startService({});
        game::current_game_logic().gameType.network = network;
        qvtest::LogCapture log(zul::eLogInfo);
        bool reported = false;
        withHands(
            [&] {
                ASSERT_TRUE(settle(6));
                if (network)
                    reported = qvtest::wait_until(
                        [&] { return !service->logLines("/rest/bs/lost").empty(); }, 10000);
                ASSERT_TRUE(settle(20));
                shot(network ? "defeat_network" : "defeat_hotseat");
                click(kPictureOk);
            },
            90000, [] { game::ShellPlayScreenService().defeatDialog(*current_player); });
        EXPECT_EQ(network, reported);
        EXPECT_EQ(network ? 1u : 0u, service->logLines("/rest/bs/lost").size());
        EXPECT_EQ(network, log.contains("reporting \"lost\""));
        EXPECT_TRUE(display_.texts().empty()) << ::testing::PrintToString(display_.texts());
        EXPECT_EQ("Play Game", stateName());
    }
}

}  // namespace outcome_dialogs_test
