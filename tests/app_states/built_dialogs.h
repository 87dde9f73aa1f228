// Test helper: the in-game dialogs the program builds, watched from a player's thread while
// they live. Every in-game dialog built while a BuiltDialogs lives is remembered with its life
// token, so that a thread clicking in the window can wait for the dialog a click opened and read
// its widgets while the frames run it. A modal dialog run inside a frame holds the scene for its
// whole run, so a test that looks at it takes only the dialog's own mutex, and only while the
// dialog waits for the player (it cannot end on its own then). Clicks and keys go to the
// program's window through xdotool.
#ifndef QV_TESTS_APP_STATES_BUILT_DIALOGS_H
#define QV_TESTS_APP_STATES_BUILT_DIALOGS_H

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "alw/gui_callbacks.h"
#include "alw/pointer_input.h"
#include "play/in_game_dialog.h"

namespace qvtest {

// Installs itself as the toolkit's onDialogConstructed (chained to the callback before) for its
// lifetime; one at a time. Make it where no frame runs (before the loop, or under the scene
// mutex).
class BuiltDialogs {
public:
    BuiltDialogs() {
        alw::GuiCallbacks callbacks = alw::get_gui_callbacks();
        chained() = callbacks.onDialogConstructed;
        callbacks.onDialogConstructed = &BuiltDialogs::onConstructed;
        previous_ = alw::set_gui_callbacks(callbacks);
    }
    ~BuiltDialogs() {
        alw::set_gui_callbacks(previous_);
        std::lock_guard<std::mutex> lock(mutex());
        built().clear();
        chained() = nullptr;
    }
    BuiltDialogs(const BuiltDialogs&) = delete;
    BuiltDialogs& operator=(const BuiltDialogs&) = delete;

    // The last dialog of the type built after `after` others that is alive now; null when
    // there is none.
    template <class T>
    static T* find(std::size_t after = 0) {
        std::lock_guard<std::mutex> lock(mutex());
        for (std::size_t i = built().size(); i > after; --i)
            if (*built()[i - 1].second)
                if (T* found = dynamic_cast<T*>(built()[i - 1].first))
                    return found;
        return nullptr;
    }
    // The last dialog of the type built after `after` others, once it is built, alive and run
    // by the frames (its first update, under its mutex, has made its player); null after the
    // seconds.
    template <class T>
    static T* wait(std::size_t after = 0, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (T* found = find<T>(after))
                if (running(found))
                    return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return nullptr;
    }
    // The dialog built after `index` others while it lives; null once it is gone.
    static QuorvaneInGameDialog* at(std::size_t index) {
        std::lock_guard<std::mutex> lock(mutex());
        return index < built().size() && *built()[index].second ? built()[index].first : nullptr;
    }
    // How many dialogs have been built so far.
    static std::size_t count() {
        std::lock_guard<std::mutex> lock(mutex());
        return built().size();
    }
    // Whether the last dialog built still lives.
    static bool lastAlive() {
        std::lock_guard<std::mutex> lock(mutex());
        return !built().empty() && *built().back().second;
    }
    // Whether the dialog still lives (the last one built at that address: a new dialog may take
    // the place of one gone).
    static bool alive(const QuorvaneInGameDialog* dialog) {
        std::lock_guard<std::mutex> lock(mutex());
        for (auto it = built().rbegin(); it != built().rend(); ++it)
            if (it->first == dialog)
                return *it->second;
        return false;
    }
    // The condition on the dialog under its mutex, tried until it holds (false after the
    // seconds or once the dialog is gone).
    template <class T>
    static bool holds(T* dialog, const std::function<bool(T&)>& condition, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline && alive(dialog)) {
            {
                std::lock_guard<std::recursive_mutex> lock(dialog->getMutex());
                if (condition(*dialog))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Waits (at most the seconds) until the dialog is gone.
    static bool gone(const QuorvaneInGameDialog* dialog, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (alive(dialog)) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // A key in the window.
    static bool key(const std::string& name) { return xdo("windowfocus --sync " + window_id() + " key " + name); }

private:
    using Entry = std::pair<QuorvaneInGameDialog*, std::shared_ptr<std::atomic<bool>>>;

    // Whether the frames run the dialog, asked while it lives: a dialog waiting for its first
    // update cannot end on its own.
    static bool running(const QuorvaneInGameDialog* dialog) {
        if (!alive(dialog))
            return false;
        std::lock_guard<std::recursive_mutex> lock(dialog->getMutex());
        return dialog->getPlayer() != nullptr;
    }

    static void onConstructed(alw::AllegroDialogBase* dialog) {
        if (auto* inGame = dynamic_cast<QuorvaneInGameDialog*>(dialog)) {
            std::lock_guard<std::mutex> lock(mutex());
            built().emplace_back(inGame, inGame->aliveToken());
        }
        if (chained())
            chained()(dialog);
    }
    static std::mutex& mutex() {
        static std::mutex instance;
        return instance;
    }
    static std::vector<Entry>& built() {
        static std::vector<Entry> instance;
        return instance;
    }
    static alw::GuiCallbacks::DialogCallback& chained() {
        static alw::GuiCallbacks::DialogCallback instance = nullptr;
        return instance;
    }

    alw::GuiCallbacks previous_;
};

}  // namespace qvtest

#endif
