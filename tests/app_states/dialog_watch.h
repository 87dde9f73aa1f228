// Test helper: the in-game dialogs the program builds, watched from a player's thread. While a
// DialogWatch lives, every in-game dialog built is remembered with its life token, so that a
// thread clicking in the window can wait for the dialog a click opened and read its widgets
// while the frames run it. Clicks and keys go to the program's window through xdotool.
#ifndef QV_TESTS_APP_STATES_DIALOG_WATCH_H
#define QV_TESTS_APP_STATES_DIALOG_WATCH_H

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "alw/gui_callbacks.h"
#include "alw/pointer_input.h"
#include "play/in_game_dialog.h"
#include "zul/point.h"

namespace qvtest {

class DialogWatch {
public:
    DialogWatch() {
        alw::GuiCallbacks callbacks = alw::get_gui_callbacks();
        chained() = callbacks.onDialogConstructed;
        callbacks.onDialogConstructed = &DialogWatch::built;
        previous_ = alw::set_gui_callbacks(callbacks);
        forget();
    }
    ~DialogWatch() {
        alw::set_gui_callbacks(previous_);
        chained() = nullptr;
        forget();
    }
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // The dialogs built so far are no longer waited for.
    static void forget() {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().dialog = nullptr;
        state().alive.reset();
    }
    // The last in-game dialog of the type built and alive, once a few frames have drawn it;
    // null after the wait.
    template <class T>
    static T* waitFor(int milliseconds = 8000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            T* found = nullptr;
            {
                std::lock_guard<std::mutex> lock(state().mutex);
                if (state().alive && *state().alive)
                    found = dynamic_cast<T*>(state().dialog);
            }
            if (found != nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
    // Whether the last dialog built is still alive.
    static bool open() {
        std::lock_guard<std::mutex> lock(state().mutex);
        return state().alive && *state().alive;
    }

    // A left click at the screen point, and a key, in the window. The pointer is there first
    // and rests a few frames (the widget under it hears it come), then the button is held a
    // fifth of a second.
    static bool click(const zul::Point& at) {
        if (!move_pointer(at.x, at.y))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        return xdo("mousedown 1 sleep 0.2 mouseup 1");
    }
    static bool key(const std::string& name) { return xdo("windowfocus --sync " + window_id() + " key " + name); }
    static bool pointAt(const zul::Point& at) {
        return xdo("mousemove --window " + window_id() + " " + std::to_string(at.x) + " " + std::to_string(at.y));
    }

private:
    struct State {
        std::mutex mutex;
        QuorvaneInGameDialog* dialog = nullptr;
        std::shared_ptr<std::atomic<bool>> alive;
    };
    static State& state() {
        static State s;
        return s;
    }
    static alw::GuiCallbacks::DialogCallback& chained() {
        static alw::GuiCallbacks::DialogCallback c = nullptr;
        return c;
    }
    static void built(alw::AllegroDialogBase* dialog) {
        if (auto* inGame = dynamic_cast<QuorvaneInGameDialog*>(dialog)) {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().dialog = inGame;
            state().alive = inGame->aliveToken();
        }
        if (chained())
            chained()(dialog);
    }

    alw::GuiCallbacks previous_;
};

}  // namespace qvtest

#endif
