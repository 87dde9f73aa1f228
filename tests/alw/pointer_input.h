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

// The pointer brought to (x, y) of the window (X's id; by default the test's own) by a real move,
// as a player's hand brings it, and waited for until Allegro and the X server both have it there.
// Window tests that move the pointer through X move it only so, never by Allegro's position_mouse:
// after a position_mouse, Allegro's X driver takes the X pointer's moves, for 26 passes of its
// input thread (a quarter of a second or more), as steps from where it last saw the X pointer,
// and at the end of that while puts the X pointer where its own one stands. A move in that while
// puts Allegro's pointer elsewhere (often at a screen edge, where the map view scrolls) or is
// undone. Allegro's start places the pointer so too, and a window that has just opened may miss
// a move: the move is repeated until both agree.
inline bool move_pointer(int x, int y, const std::string& window = window_id()) {
    // xdotool's reading of the window's origin: "WINDOW=...", "X=..." and "Y=..." lines.
    const std::string origin = "xdotool getwindowgeometry --shell " + window + " 2>/dev/null | tr '\\n' ' '";
    int left = 0;
    int top = 0;
    if (window.empty() || std::sscanf(first_line_of(origin).c_str(), "WINDOW=%*d X=%d Y=%d", &left, &top) != 2)
        return false;
    const std::string move = "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y);
    const std::string where = "xdotool getmouselocation --shell 2>/dev/null | tr '\\n' ' '";
    const auto there = [&] {
        if (mouse_x != x || mouse_y != y || !mouse_on_screen())
            return false;
        // The X server's reading, of the screen: "X=..." and "Y=..." lines.
        int px = -1;
        int py = -1;
        return std::sscanf(first_line_of(where).c_str(), "X=%d Y=%d", &px, &py) == 2 && px == left + x &&
               py == top + y;
    };
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (!xdo(move))
            return false;
        if (wait_until(there, 200))
            return true;
    }
    return false;
}

inline void sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace qvtest

#define QV_REQUIRE_INPUT_SCREEN(w, h) \
    ASSERT_TRUE(qvtest::open_input_screen(w, h)) << "no window: " << allegro_error

#endif
