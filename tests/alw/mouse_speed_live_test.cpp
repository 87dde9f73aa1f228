// The mouse speed thread in a real window: the X pointer moved by xdotool, Allegro's pointer
// put back by the thread onto its scaled position.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "alw/mouse.h"
#include "pointer_input.h"

namespace {

TEST(MouseSpeedLive, MovesAllegrosPointerByTheScaledStep) {
    QV_REQUIRE_INPUT_SCREEN(800, 600);
    ASSERT_TRUE(qvtest::move_pointer(400, 300));
    alw::mouse::set_sensitivity(0.6f);

    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load())
            (void)(alw::mouse::get_x() + alw::mouse::get_y());
    });
    alw::mouse::install();

    // Allegro may move the X pointer after position_mouse a little later, on its own thread:
    // a settled position is one that stays while that can happen.
    auto settledAt = [](int x, int y) {
        auto at = [&] { return alw::mouse::get_x() == x && alw::mouse::get_y() == y && mouse_x == x && mouse_y == y; };
        if (!qvtest::wait_until(at))
            return false;
        qvtest::sleep_ms(150);
        return at();
    };
    // The kept position starts at the origin, so the first passes pull the pointer toward it
    // (the arithmetic is checked without a window). Wait until the thread and Allegro agree
    // and nothing moves for a while.
    int x = -1, y = -1;
    ASSERT_TRUE(qvtest::wait_until([&] {
        const int kx = alw::mouse::get_x(), ky = alw::mouse::get_y();
        if (kx != mouse_x || ky != mouse_y)
            return false;
        const bool still = kx == x && ky == y;
        x = kx, y = ky;
        qvtest::sleep_ms(40);
        return still;
    }));
    ASSERT_TRUE(settledAt(x, y));
    EXPECT_LT(x, 400) << "pulled toward the origin";
    EXPECT_LT(y, 300);

    // Allegro follows the X pointer by its movements: ten pixels to the right become seven
    // (10 x 0.6000000238418579 rounds up), ten down seven down, ten to the left seven left.
    ASSERT_TRUE(qvtest::xdo("mousemove_relative 10 0"));
    EXPECT_TRUE(settledAt(x + 7, y)) << alw::mouse::get_x() << "," << alw::mouse::get_y();
    ASSERT_TRUE(qvtest::xdo("mousemove_relative 0 10"));
    EXPECT_TRUE(settledAt(x + 7, y + 7)) << alw::mouse::get_x() << "," << alw::mouse::get_y();
    ASSERT_TRUE(qvtest::xdo("mousemove_relative -- -10 0"));
    EXPECT_TRUE(settledAt(x, y + 7)) << alw::mouse::get_x() << "," << alw::mouse::get_y();

    // Off the window the kept position stays.
    ASSERT_TRUE(qvtest::xdo("mousemove 1100 900"));
    ASSERT_TRUE(qvtest::wait_until([] { return !mouse_on_screen(); }));
    qvtest::sleep_ms(50);
    EXPECT_EQ(alw::mouse::get_x(), x);
    EXPECT_EQ(alw::mouse::get_y(), y + 7);

    alw::mouse::deinstall();
    stop = true;
    reader.join();
    ASSERT_TRUE(qvtest::move_pointer(300, 200));
    EXPECT_EQ(alw::mouse::get_x(), mouse_x) << "Allegro's own position again";
    EXPECT_EQ(alw::mouse::get_y(), mouse_y);
    alw::mouse::set_sensitivity(1.0f);
}

}  // namespace
