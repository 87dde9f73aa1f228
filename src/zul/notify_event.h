// A signal that one thread waits on until another thread sets it: an agent thread waits until
// the render thread has carried out its order, a progress dialog until its task is done.
//
//     zul::NotifyEvent done;             // auto-reset: each wait consumes one notify
//     push(order_that_calls(&done));     // the other thread calls done.notify()
//     done.wait();
//
// notify sets the done flag and wakes every waiter; wait blocks, with no time limit, until the
// flag is set, and clears it again when the event resets itself. A notify that comes before the
// wait is kept, so the order of the two calls does not matter.
#ifndef ZUL_NOTIFY_EVENT_H
#define ZUL_NOTIFY_EVENT_H

#include <condition_variable>
#include <mutex>

namespace zul {

class NotifyEvent {
public:
    explicit NotifyEvent(bool autoReset = true) : autoReset_(autoReset) {}
    NotifyEvent(const NotifyEvent&) = delete;
    NotifyEvent& operator=(const NotifyEvent&) = delete;

    void notify() {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        signal_.notify_all();
    }

    // Returns once the flag is set (always true).
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        signal_.wait(lock, [this] { return done_; });
        if (autoReset_)
            done_ = false;
        return true;
    }

    bool isDone() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }

private:
    std::condition_variable signal_;
    std::mutex mutex_;
    bool done_ = false;
    bool autoReset_;
};

}  // namespace zul

#endif
