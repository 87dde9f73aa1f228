// Test helper: a player's thread looks at dialogs, widgets and the world on the frames' thread.
// The frames change widgets, dialogs and the world, and a dialog is deleted as soon as it has
// closed; a look taken from another thread would race with them. A look handed to FrameReads
// runs inside the next frame, on the thread that runs the frames (modal dialogs' frames too),
// between the frame's other steps: nothing it reads changes meanwhile. The player's thread waits
// for it, but never while holding a lock a frame needs.
#ifndef QV_TESTS_PLAY_FRAME_READS_H
#define QV_TESTS_PLAY_FRAME_READS_H

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "alw/dialog.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/scene.h"
#include "zul/ticker.h"

namespace qvtest {

// Added to the scene as a ticker (and removed before it goes).
class FrameReads : public zul::Ticker {
public:
    void tick() override {
        std::lock_guard<std::mutex> guard(mutex_);
        if (look_ == nullptr)
            return;
        (*look_)();
        look_ = nullptr;
        done_.notify_all();
    }

    // Runs the look in the next frame and waits for it; false when no frame ran it within the
    // time (it then never runs).
    bool inFrame(const std::function<void()>& look, int milliseconds = 10000) {
        std::lock_guard<std::mutex> caller(callers_);
        std::unique_lock<std::mutex> lock(mutex_);
        look_ = &look;
        const bool ran = done_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return look_ == nullptr; });
        look_ = nullptr;
        return ran;
    }

    // Looks, a frame at a time, until the condition holds there; false when the time is up.
    bool waitUntil(const std::function<bool()>& condition, int milliseconds = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            bool holds = false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            inFrame([&] { holds = condition(); }, static_cast<int>(std::max<long long>(left.count(), 1)));
            if (holds)
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // In the next frame, the look at the blocking dialog on the scene's top layer, when that is a
    // T; false when it is not (or no frame came).
    template <class T>
    bool atTop(const std::function<void(T&)>& look, int milliseconds = 10000) {
        bool found = false;
        inFrame(
            [&] {
                if (T* dialog = top_dialog<T>()) {
                    found = true;
                    look(*dialog);
                }
            },
            milliseconds);
        return found;
    }

    // For a look: the blocking dialog on the scene's top layer if it is a T, else null.
    template <class T>
    static T* top_dialog() {
        if (game::application == nullptr)
            return nullptr;
        const std::shared_ptr<alw::UIManager> top = game::application->getSceneManager().getUIManager();
        return top ? dynamic_cast<T*>(top->getBlockingDialog()) : nullptr;
    }

private:
    std::mutex callers_;
    std::mutex mutex_;
    std::condition_variable done_;
    const std::function<void()>* look_ = nullptr;
};

}  // namespace qvtest

#endif
