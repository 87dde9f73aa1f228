// Background tasks and the wrapper that runs each on a thread of its own.
//
// A task carries a stop lock (a recursive timed mutex). The thread that starts the task through
// a zul::Thread locks it and holds it until it stops the task; the task's body tries to take the
// lock from its own thread, without waiting or with a time limit, and ends once it gets it:
//
//     void ClockTask::start() {
//         while (!waitForStop(1000))
//             clock_->tick(1);
//     }
//
//     zul::Thread thread;
//     thread.start(std::make_shared<ClockTask>(&clock));
//     ...
//     thread.stop();   // releases the lock, then waits for the body to return
//
// An exception that escapes a body does not end the process: the wrapper logs it as an Error
// line "Context exception : <text>" and only that thread ends.
#ifndef ZUL_THREAD_H
#define ZUL_THREAD_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zul {

// A recursive mutex whose lock can be awaited with a time limit (the standard library's
// interface: lock, try_lock, try_lock_for, unlock). Built on a plain mutex and a condition
// variable so that every wait goes through calls the thread checkers know. Unlocking a lock
// that the calling thread does not hold throws std::system_error (operation_not_permitted).
class RecursiveTimedMutex {
public:
    RecursiveTimedMutex() = default;
    RecursiveTimedMutex(const RecursiveTimedMutex&) = delete;
    RecursiveTimedMutex& operator=(const RecursiveTimedMutex&) = delete;

    void lock();
    bool try_lock();
    template <class Rep, class Period>
    bool try_lock_for(const std::chrono::duration<Rep, Period>& timeout) {
        return tryLockFor(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
    }
    void unlock();
    // Releases one hold of the given thread from whatever thread calls it (a wrapper going
    // away where its starter cannot be asked); false, changing nothing, when that thread does
    // not hold the lock.
    bool releaseFor(std::thread::id owner);

private:
    bool tryLockFor(std::chrono::nanoseconds timeout);

    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    unsigned count_ = 0;
};

class ThreadTask {
public:
    using StopLock = RecursiveTimedMutex;

    ThreadTask();  // creates the stop lock, unlocked
    ThreadTask(const ThreadTask&) = delete;
    ThreadTask& operator=(const ThreadTask&) = delete;

    // The body of the thread, run once on the task's own thread; the thread ends when it returns.
    virtual void start() = 0;
    virtual ~ThreadTask();

    const std::shared_ptr<StopLock>& getStopLock() const { return stopLock_; }

protected:
    // Waits at most that many milliseconds to take the stop lock; when it gets it (the starter
    // has asked the task to stop) it releases it again and answers true, else false.
    bool waitForStop(int milliseconds);

private:
    std::shared_ptr<StopLock> stopLock_;
};

// A function that every task thread runs first, before the task's body (the program gives each
// thread its alternate signal stack for the crash handler there); null for none. Set it before
// the threads it concerns start.
using ThreadStartHook = void (*)();
void set_thread_start_hook(ThreadStartHook hook);

// The callable a new thread runs: keeps the task alive for the thread's lifetime, runs the
// thread start hook and calls the task's body once. An exception escaping the body is logged at Error and ends only this thread.
class TaskAdapter {
public:
    explicit TaskAdapter(std::shared_ptr<ThreadTask> task) : task_(std::move(task)) {}
    void operator()() const;

private:
    std::shared_ptr<ThreadTask> task_;
};

// Runs one task on its own thread. Controlled from one thread: the one that calls start owns the
// task's stop lock, so stop (and join) must be called on that same thread; only the destructor
// may run anywhere.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Stops the task like stop, but from any thread: it lets go of the starter's hold on the
    // stop lock wherever it runs (the starter may have ended long before, as the render thread
    // has when the program's globals go). On the task's own thread it cannot wait for the
    // thread to end: the thread then goes on alone and ends when its body returns.
    ~Thread();

    // When no task runs yet: locks the task's stop lock on the calling thread (recursively) and
    // starts a new thread that runs the task's body. A wrapper that already runs a task does
    // nothing.
    void start(const std::shared_ptr<ThreadTask>& task);

    // Must be called on the thread that called start (it owns the stop lock). When a task runs:
    // releases the stop lock once, waits until the task's thread has ended, and drops the
    // wrapper's references to the thread and to the stop lock; otherwise does nothing. Called
    // on another thread it throws std::system_error and changes nothing
    // (resource_deadlock_would_occur from the task's own thread, operation_not_permitted from
    // any other).
    void stop();

    // The same as stop.
    void join() { stop(); }

    bool isStarted() const { return static_cast<bool>(thread_); }

private:
    std::shared_ptr<std::thread> thread_;
    std::shared_ptr<ThreadTask::StopLock> stopLock_;
    std::thread::id starter_;  // the thread that called start and holds the stop lock
};

}  // namespace zul

#endif
