// Condition objects and a one-shot signal between threads.
//
// zul::logic::Condition is the base of objects that are evaluated against a bool (a dialog's
// accepted flag, for instance); zul::logic::ConditionEx calls one function when the value is
// the expected one and another when it is not:
//
//     auto callback = std::make_shared<zul::logic::ConditionEx<>>(true, &go_to_menu, &go_to_menu);
//     callback->evaluate(accepted);
//
// zul::ConditionVar is a flag that, once set by notify, wakes everyone waiting for it.
#ifndef ZUL_CONDITION_H
#define ZUL_CONDITION_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace zul {

// Held by shared pointer; notify and the waits may be called from any thread.
class ConditionVar {
public:
    ConditionVar() = default;
    ConditionVar(const ConditionVar&) = delete;
    ConditionVar& operator=(const ConditionVar&) = delete;

    // Sets the flag under the mutex and wakes all waiters.
    void notify() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            flag_ = true;
        }
        condition_.notify_all();
    }

    // Blocks until the flag is set (returns at once when it already is).
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        condition_.wait(lock, [this] { return flag_; });
    }

    // Waits at most that many milliseconds; answers whether the flag is set.
    bool waitFor(int milliseconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return condition_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                   [this] { return flag_; });
    }

    bool isSet() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return flag_;
    }

private:
    std::condition_variable condition_;
    mutable std::mutex mutex_;
    bool flag_ = false;
};

namespace logic {

// Base of the conditions evaluated against a value of type T; held by shared pointer.
template <class T>
class BasicCondition {
public:
    // Runs the action that fits the value; answers whether the condition held.
    virtual bool evaluate(const T& value) = 0;
    virtual ~BasicCondition() = default;
};

// The conditions evaluated against a bool.
using Condition = BasicCondition<bool>;

// Holds an expected value and two functions. Evaluating calls the first function and answers
// true when the value equals the expected one (by Compare), else calls the second and answers
// false. An empty function is skipped.
template <class T = bool, class Compare = std::equal_to<T>>
class ConditionEx : public BasicCondition<T> {
public:
    using Function = std::function<void()>;

    ConditionEx(T expected, Function onMatch, Function onMismatch)
        : expected_(std::move(expected)), onMatch_(std::move(onMatch)), onMismatch_(std::move(onMismatch)) {}

    bool evaluate(const T& value) override {
        if (Compare()(value, expected_)) {
            if (onMatch_)
                onMatch_();
            return true;
        }
        if (onMismatch_)
            onMismatch_();
        return false;
    }

private:
    T expected_;
    Function onMatch_;
    Function onMismatch_;
};

}  // namespace logic
}  // namespace zul

#endif
