// The mouse speed thread in a real window: the X pointer moved by xdotool, Allegro's pointer
// put back by the thread onto its scaled position.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

    // The position once the thread and Allegro agree and nothing has moved for a while
    // (Allegro may move the X pointer after position_mouse a little later, on its own thread,
    // and a loaded X server delivers late).
    auto settled = [] {
        zul::Point p(-1, -1);
        int quiet = 0;
        qvtest::wait_until([&] {
            const zul::Point now(alw::mouse::get_x(), alw::mouse::get_y());
            quiet = now == p && now == zul::Point(mouse_x, mouse_y) ? quiet + 1 : 0;
            p = now;
            qvtest::sleep_ms(30);
            return quiet >= 8;
        }, 5000);
        return p;
    };
    // The kept position starts at the origin, so the first passes pull the pointer toward it
    // (the arithmetic is checked without a window).
    const zul::Point start = settled();
    EXPECT_LT(start.x, 400) << "pulled toward the origin";
    EXPECT_LT(start.y, 300);

    // Allegro follows the X pointer by its movements: ten pixels to the right become seven
    // (10 x 0.6000000238418579 rounds up), ten down seven down, ten to the left seven left.
    // A move is tried again from where the pointer settled when a late event moved it between
    // the reading and the move (a fault of the scaling fails every try).
    struct Move {
        const char* arguments;
        zul::Point step;
    };
    const Move moves[] = {{"10 0", zul::Point(7, 0)}, {"0 10", zul::Point(0, 7)}, {"-- -10 0", zul::Point(-7, 0)}};
    zul::Point at = start;
    for (const Move& m : moves) {
        SCOPED_TRACE(m.arguments);
        bool scaled = false;
        std::string tries;
        for (int attempt = 0; attempt < 3 && !scaled; ++attempt) {
            const zul::Point before = settled();
            ASSERT_TRUE(qvtest::xdo(std::string("mousemove_relative ") + m.arguments));
            at = settled();
            scaled = at == zul::Point(before.x + m.step.x, before.y + m.step.y);
            tries += " from " + before.toString() + " to " + at.toString();
        }
        EXPECT_TRUE(scaled) << tries;
    }

    // Off the window the kept position stays.
    ASSERT_TRUE(qvtest::xdo("mousemove 1100 900"));
    ASSERT_TRUE(qvtest::wait_until([] { return !mouse_on_screen(); }));
    qvtest::sleep_ms(50);
    EXPECT_EQ(alw::mouse::get_x(), at.x);
    EXPECT_EQ(alw::mouse::get_y(), at.y);

    alw::mouse::deinstall();
    stop = true;
    reader.join();
    ASSERT_TRUE(qvtest::move_pointer(300, 200));
    EXPECT_EQ(alw::mouse::get_x(), mouse_x) << "Allegro's own position again";
    EXPECT_EQ(alw::mouse::get_y(), mouse_y);
    alw::mouse::set_sensitivity(1.0f);
}

}  // namespace
