// Test helper: the window of screen.h with Allegro's mouse and keyboard, the toolkit's pointer
// device installed, and real input injected into it with xdotool (the X server is the
// test's own, from xvfb-run). Input is asynchronous: a test injects, then waits until
// Allegro has seen it.
#ifndef QV_TESTS_ALW_POINTER_INPUT_H
#define QV_TESTS_ALW_POINTER_INPUT_H

#include <allegro.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "alw/pointer_device.h"
#include "screen.h"
#include "support/command_output.h"

namespace qvtest {

// The window's title, unique to this process, by which xdotool finds it.
inline std::string window_title() { return "quorvane-test-" + std::to_string(::getpid()); }

// Opens the window (screen.h) with the timer, keyboard and mouse, and installs the pointer
// device. False when there is no display.
inline bool open_input_screen(int w, int h) {
    if (!open_screen(w, h))
        return false;
    static bool input = false;
    if (!input) {
        if (install_timer() != 0 || install_keyboard() != 0 || install_mouse() < 0)
            return false;
        input = true;
    }
    set_window_title(window_title().c_str());
    alw::install_allegro_pointer_device();
    return true;
}

// Runs xdotool with the arguments; true when it succeeded.
inline bool xdo(const std::string& arguments) {
    const std::string command = "xdotool " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The X window id of the test's window; empty when xdotool cannot find it.
inline std::string window_id() {
    const std::string command = "xdotool search --name '^" + window_title() + "$' 2>/dev/null";
    std::string id;
    for (int attempt = 0; attempt < 50 && id.empty(); ++attempt) {
        id = first_line_of(command);
        if (id.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return id;
}

// Polls until the condition holds (true) or the time is up (false).
template <class Condition>
bool wait_until(Condition condition, int milliseconds = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Only where the driver needs it: under X the input comes in on Allegro's own thread,
        // and polling from here would race with the mouse speed thread's position_mouse.
        if (mouse_needs_poll())
            poll_mouse();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Moves the X pointer to (x, y) of the window and waits until Allegro has it there. The move
// is repeated while waiting: a window that has just opened may miss the first one.
inline bool move_pointer(int x, int y) {
    const std::string arguments = "mousemove --window " + window_id() + " " + std::to_string(x) + " " + std::to_string(y);
    for (int attempt = 0; attempt < 15; ++attempt) {
        if (!xdo(arguments))
            return false;
        if (wait_until([&] { return mouse_x == x && mouse_y == y && mouse_on_screen(); }, 200))
            return true;
    }
    return false;
}

inline void sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Allegro's position_mouse at (x, y) of the window (by default the test's own), waited for
// until the X server has the pointer there too: Allegro moves the X pointer a little later, on
// its own thread, and until then a real move is taken as a step from where the X pointer still
// stands, which puts Allegro's pointer elsewhere (at a screen edge, where the map view scrolls).
inline bool place_pointer(int x, int y, const std::string& window = window_id()) {
    position_mouse(x, y);
    // xdotool's window-relative reading: "X=..." and "Y=..." lines, the window's own.
    const std::string where = "xdotool getmouselocation --shell 2>/dev/null | tr '\\n' ' '";
    const std::string origin = "xdotool getwindowgeometry --shell " + window + " 2>/dev/null | tr '\\n' ' '";
    int left = 0;
    int top = 0;
    if (std::sscanf(first_line_of(origin).c_str(), "WINDOW=%*d X=%d Y=%d", &left, &top) != 2)
        return false;
    return wait_until(
        [&] {
            int px = -1;
            int py = -1;
            const bool read = std::sscanf(first_line_of(where).c_str(), "X=%d Y=%d", &px, &py) == 2;
            sleep_ms(20);
            return read && px == left + x && py == top + y && mouse_x == x && mouse_y == y;
        },
        5000);
}

}  // namespace qvtest

#define QV_REQUIRE_INPUT_SCREEN(w, h) \
    ASSERT_TRUE(qvtest::open_input_screen(w, h)) << "no window: " << allegro_error

#endif
