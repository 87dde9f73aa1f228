// Test helper: a player's thread beside the frames. The frames change a dialog's widgets, and
// through its buttons the game, only while they hold the dialog's mutex, and a dialog is
// deleted only after its event took that mutex once more; the rest of a frame runs under the
// scene mutex. A read under the right one is ordered with those changes and with the dialog's
// end. A modal dialog the player's hand cannot end would keep the frames behind it until the
// test's timeout: the hand presses again while the dialog stays, and ends the program when it
// never goes.
#ifndef QV_TESTS_APP_STATES_PLAYER_THREAD_H
#define QV_TESTS_APP_STATES_PLAYER_THREAD_H

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>

#include "alw/dialog.h"
#include "alw/pointer_input.h"
#include "app/application.h"
#include "zul/point.h"

namespace qvtest {

// What f answers, asked under the dialog's mutex. The dialog must still live: read before the
// click that closes it. The one read possible while a frame of the test's own thread runs the
// dialog (that frame holds the scene mutex all along).
template <class F>
auto under_dialog(const alw::AllegroDialogInterfaceCommon& dialog, F&& f) -> decltype(f()) {
    std::lock_guard<std::recursive_mutex> lock(dialog.getMutex());
    return f();
}

// Waits (at most the milliseconds) until the frames run the dialog. Its first update, under its
// mutex, comes after the whole of its making: a dialog may be announced as built before its
// constructor has ended, and reads under its mutex from then on see all of it.
inline bool running(const alw::AllegroDialogInterfaceCommon& dialog, int milliseconds = 20000) {
    return wait_until([&] { return under_dialog(dialog, [&] { return dialog.getPlayer() != nullptr; }); },
                      milliseconds);
}

// What f answers, asked under the scene mutex, between two frames. Not while a frame runs a
// modal dialog (it holds the scene until the dialog ends), nor while a modal dialog runs inside
// another's button (the same).
template <class F>
auto between_frames(F&& f) -> decltype(f()) {
    std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
    return f();
}

// Waits (at most the milliseconds) until `count` more frames have begun, as counted by a
// ticker of the scene (qvtest::FrameCounter's frames).
inline bool frames_pass(const std::atomic<int>& frames, int count, int milliseconds = 10000) {
    const int from = frames.load();
    return wait_until([&] { return frames.load() >= from + count; }, milliseconds);
}

// A click at the screen point that slow frames cannot miss (a press shorter than a frame falls
// between two frames and the dialog never sees it): the pointer there as Allegro sees it for two
// frames, the button (X's 1 the left, 3 the right) held down until two frames have begun after
// Allegro saw it (the first of them ran with it down), then released.
inline bool frame_click(const zul::Point& at, const std::atomic<int>& frames, int button = 1) {
    const int held = button == 3 ? 2 : 1;
    if (!move_pointer(at.x, at.y))
        return false;
    frames_pass(frames, 2);
    if (!xdo("mousedown " + std::to_string(button)))
        return false;
    const bool down = wait_until([held] { return (mouse_b & held) != 0; }, 5000) && frames_pass(frames, 2);
    const bool up =
        xdo("mouseup " + std::to_string(button)) && wait_until([held] { return (mouse_b & held) == 0; }, 5000);
    return down && up;
}

// The hand (a click or a key) again while `gone` does not follow, a few times; then the test
// program ends, naming the step, rather than wait behind the dialog for ever.
inline void end_dialog_by(const char* step, const std::function<void()>& hand, const std::function<bool()>& gone) {
    for (int attempt = 0; attempt < 5 && !gone(); ++attempt) {
        hand();
        wait_until(gone, 4000);
    }
    if (gone())
        return;
    std::fprintf(stderr, "%s did not end the dialog; the game would wait for ever\n", step);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace qvtest

#endif
