// The mouse speed thread without a window: one pass's arithmetic, and the thread's life with
// readers on other threads (the ThreadSanitizer build runs this too).
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <string>
#include <thread>

#include "alw/mouse.h"
#include "zul/log_capture.h"

namespace {

// Searching again from at + 1 counts overlapping matches as well: "aaa" holds "aa" twice.
int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The default sensitivity as start-up sets it: the float 0.6 widened.
const double kDefault = static_cast<double>(0.6f);

TEST(MouseSpeedStep, ScalesTheMoveAndRoundsAwayFromZero) {
    struct Case {
        const char* name;
        int allegroX, allegroY;
        double keptX, keptY;  // after the pass
    };
    // From a kept (100, 100); 10 x 0.6000000238418579 is a little above 6, so it rounds to 7.
    const Case cases[] = {
        {"ten to the right", 110, 100, 107, 100},
        {"four to the right", 104, 100, 103, 100},
        {"one pixel passes unchanged", 101, 100, 101, 100},
        {"ten to the left", 90, 100, 93, 100},
        {"both axes", 90, 110, 93, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alw::mouse::Position kept{100, 100};
        // The pointer is passed at the same place as Allegro's position, on an 800x600 screen;
        // four to the right gives 4 x 0.6 = 2.4, rounded away from zero to 3, so kept.x = 103, and
        // one pixel gives 0.6, rounded to 1.
        EXPECT_TRUE(alw::mouse::monitor_step(kept, c.allegroX, c.allegroY, kDefault, c.allegroX, c.allegroY, 800, 600));
        EXPECT_EQ(kept.x, c.keptX);
        EXPECT_EQ(kept.y, c.keptY);
    }
}

TEST(MouseSpeedStep, NoMoveOffTheScreenOrWithoutDistance) {
    struct Case {
        const char* name;
        int pointerX, pointerY;
        int screenW, screenH;
        int allegroX;
        bool moved;
    };
    // A pointer at (800, 600) on an 800x600 screen still counts as inside, so the bounds include
    // the width and height themselves.
    const Case cases[] = {
        {"pointer off the window", -1, -1, 800, 600, 110, false},
        {"pointer right of the screen", 801, 10, 800, 600, 110, false},
        {"on the far edge (inclusive)", 800, 600, 800, 600, 110, true},
        {"no distance", 100, 100, 800, 600, 100, false},
        {"no graphics mode: only (0, 0) lies inside", 0, 0, 0, 0, 110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alw::mouse::Position kept{100, 100};
        EXPECT_EQ(alw::mouse::monitor_step(kept, c.allegroX, 100, kDefault, c.pointerX, c.pointerY, c.screenW, c.screenH),
                  c.moved);
        // Every moving case uses allegroX 110, so kept.x goes from 100 to 107 as in the first
        // test.
        EXPECT_EQ(kept.x, c.moved ? 107 : 100);
    }
}

TEST(MouseSpeedStep, FirstPassFromTheOriginPullsThePointerTowardIt) {
    // A default Position starts at the origin, so the whole distance to Allegro's position is
    // scaled: 500 x 0.6 and 300 x 0.6 lie just above 300 and 180 and round to 301 and 181.
    alw::mouse::Position kept;
    ASSERT_TRUE(alw::mouse::monitor_step(kept, 500, 300, kDefault, 500, 300, 1024, 768));
    EXPECT_EQ(kept.x, 301);
    EXPECT_EQ(kept.y, 181);
    // The move of 5 toward 0 is -5; scaled, it is a little below -3 and rounds away from zero to
    // -4.
    EXPECT_EQ(alw::mouse::scaled_step(0, 5, kDefault), -4) << "a little below -3 rounds down";
}

TEST(MouseSpeedThread, ReadersFallBackToAllegroWhileNotInstalled) {
    qvtest::LogCapture log;
    alw::mouse::deinstall();
    EXPECT_EQ(log.text(), "") << "deinstall without install does nothing";
    EXPECT_FALSE(alw::mouse::is_installed());
    // While not installed, the readers return Allegro's own mouse_x and mouse_y.
    EXPECT_EQ(alw::mouse::get_x(), mouse_x);
    EXPECT_EQ(alw::mouse::get_y(), mouse_y);
}

TEST(MouseSpeedThread, InstallTwiceStartsOneThreadThatReadersShare) {
    qvtest::LogCapture log(zul::eLogInfo);
    alw::mouse::set_sensitivity(0.6f);
    EXPECT_EQ(alw::mouse::get_sensitivity(), kDefault);
    alw::mouse::install();
    alw::mouse::install();
    EXPECT_TRUE(alw::mouse::is_installed());

    // Readers on two other threads while the monitor runs and while it is removed.
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    // Each reader only needs the calls to finish and the sum to be non-negative; the point is
    // concurrent access for the ThreadSanitizer build.
    auto reader = [&] {
        while (!stop.load()) {
            EXPECT_GE(alw::mouse::get_x() + alw::mouse::get_y(), 0);
            ++reads;
        }
    };
    std::thread a(reader), b(reader);
    // Waits until the readers have made at least 1000 reads, so that they overlap the running
    // monitor before it is removed.
    while (reads.load() < 1000)
        std::this_thread::yield();
    // Removed before the readers stop, so their reads also span the removal and the switch back to
    // Allegro's values.
    alw::mouse::deinstall();
    stop = true;
    a.join();
    b.join();
    // A second deinstall after removal; the counts below show that it logs nothing.
    alw::mouse::deinstall();

    const std::string text = log.text();
    // Each message appears once although install and deinstall were called twice, so the repeated
    // calls start and stop no further thread.
    EXPECT_EQ(count(text, "[alw::mouse::install] alw::mouse::install()"), 1);
    EXPECT_EQ(count(text, "alw::mouse::mouse_monitor() started"), 1);
    EXPECT_EQ(count(text, "alw::mouse::mouse_monitor() stopped"), 1);
    EXPECT_EQ(count(text, "[alw::mouse::deinstall] alw::mouse::deinstall()"), 1);
    EXPECT_FALSE(alw::mouse::is_installed());

    // Installing again afterwards starts a new thread.
    alw::mouse::install();
    alw::mouse::deinstall();
    EXPECT_EQ(count(log.text(), "alw::mouse::mouse_monitor() started"), 2);
    alw::mouse::set_sensitivity(1.0f);
}

}  // namespace
