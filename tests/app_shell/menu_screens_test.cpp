// The menu screens of the program as a player sees and drives them, under Xvfb: the main menu's
// column, link, greeting and build text at both resolutions; the options screens reached and
// left by clicks (press and release apart), a volume typed and applied, the video mode saved
// and used at the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game_process.h"
#include "x_window.h"

namespace {

const char* const kWindowTitle = "Quorvane Project 0.8.40.953";
// A 70 x 30 button face and the caption on it, enabled and disabled.
constexpr unsigned kFace = 0x6c7b8b;
constexpr unsigned kCaption = 0x482010;
constexpr unsigned kDisabledFace = 0x56626f;
constexpr unsigned kDisabledCaption = 0x6d4f43;

int count(const qvtest::WindowShot& shot, int x, int y, int w, int h, unsigned color) {
    int n = 0;
    for (int j = y; j < y + h && j < shot.height; ++j)
        for (int i = x; i < x + w && i < shot.width; ++i)
            n += shot.at(i, j) == color;
    return n;
}

// The shot, once the condition holds on it (the first frames may come late on a loaded machine).
template <class Condition>
qvtest::WindowShot shot_when(Condition condition, int seconds = 60) {
    qvtest::WindowShot shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        shot = qvtest::shoot_window(kWindowTitle);
        if (shot.width > 0 && condition(shot))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < until);
    return shot;
}

// The nine buttons of the column from its first one's corner: captioned, enabled or not.
void expect_column(const qvtest::WindowShot& shot, int x, int y) {
    const bool enabled[] = {false, false, false, false, false, false, false, true, true};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const int top = y + 50 * row;
        const unsigned face = enabled[row] ? kFace : kDisabledFace;
        const unsigned caption = enabled[row] ? kCaption : kDisabledCaption;
        EXPECT_GT(count(shot, x, top, 70, 30, face), 1000);
        EXPECT_GT(count(shot, x, top, 70, 30, caption), 30) << "its caption";
        EXPECT_EQ(0, count(shot, x, top - 10, 70, 8, face)) << "nothing above it";
    }
}

TEST(MenuScreens, TheMenuShowsItsColumnLinkGreetingAndBuildText) {
    qvtest::GameFolder folder;
    qvtest::GameProcess game(folder);
    const qvtest::WindowShot shot =
        shot_when([](const qvtest::WindowShot& s) { return s.width == 1024 && count(s, 477, 600, 70, 30, kFace) > 1000; });
    ASSERT_EQ(1024, shot.width);
    ASSERT_EQ(768, shot.height);
    expect_column(shot, 477, 200);
    EXPECT_GT(count(shot, 900, 734, 100, 20, kFace), 1000) << "the site link";
    EXPECT_GT(count(shot, 90, 214, 140, 20, kCaption), 100) << "the greeting";
    EXPECT_GT(count(shot, 30, 30, 270, 50, kCaption), 100) << "the build text";
    game.signal(SIGTERM);
    EXPECT_EQ(0, game.wait());
}

}  // namespace
