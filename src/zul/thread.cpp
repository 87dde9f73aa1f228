/*
 * Runs each task on its own thread and stops it through the task's stop lock. RecursiveTimedMutex
 * keeps an owner thread and a hold count under a plain mutex, and wakes waiters through one
 * condition variable once the count falls to zero. Thread::start locks the stop lock on the
 * caller, then spawns a thread that runs TaskAdapter. TaskAdapter runs the start hook and then the
 * body. The body polls waitForStop until stop or the destructor releases the starter's hold, and
 * then the wrapper joins the thread.
 */
#include "zul/thread.h"

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <system_error>

#include "zul/context.h"
#include "zul/log.h"

namespace zul {

namespace {

// Read with one atomic load at each thread start, so setting it races with no thread that is
// already running.
std::atomic<ThreadStartHook> g_thread_start_hook{nullptr};

}  // namespace

void set_thread_start_hook(ThreadStartHook hook) { g_thread_start_hook = hook; }

// The owner re-enters at once and only adds a hold; any other thread waits until every hold is
// released.
void RecursiveTimedMutex::lock() {
    std::unique_lock<std::mutex> guard(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (count_ != 0 && owner_ != me)
        released_.wait(guard, [this] { return count_ == 0; });
    owner_ = me;
    ++count_;
}

bool RecursiveTimedMutex::try_lock() { return tryLockFor(std::chrono::nanoseconds(0)); }

// A zero timeout checks the predicate once, so the answer is true only when the lock is free or
// already the caller's.
bool RecursiveTimedMutex::tryLockFor(std::chrono::nanoseconds timeout) {
    std::unique_lock<std::mutex> guard(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (count_ != 0 && owner_ != me &&
        !released_.wait_for(guard, timeout, [this] { return count_ == 0; }))
        return false;
    owner_ = me;
    ++count_;
    return true;
}

void RecursiveTimedMutex::unlock() {
    if (!releaseFor(std::this_thread::get_id()))
        throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                                "zul::RecursiveTimedMutex::unlock by a thread that does not hold it");
}

bool RecursiveTimedMutex::releaseFor(std::thread::id owner) {
    std::unique_lock<std::mutex> guard(mutex_);
    if (count_ == 0 || owner_ != owner)
        return false;
    if (--count_ != 0)
        return true;
    owner_ = std::thread::id();
    // mutex_ is dropped before the notify so that woken waiters do not wake only to block on it
    // again; notify_all wakes callers of lock and of tryLockFor alike.
    guard.unlock();
    released_.notify_all();
    return true;
}

ThreadTask::ThreadTask() : stopLock_(std::make_shared<StopLock>()) {}

ThreadTask::~ThreadTask() = default;

bool ThreadTask::waitForStop(int milliseconds) {
    if (!stopLock_->try_lock_for(std::chrono::milliseconds(milliseconds)))
        return false;
    // Released at once, so the lock stays free after stop and every later call also answers true
    // without waiting.
    stopLock_->unlock();
    return true;
}

void TaskAdapter::operator()() const {
    if (const ThreadStartHook hook = g_thread_start_hook.load())
        hook();
    try {
        // The body runs as the enter function of a guarded context, so that a standard exception
        // is logged with the context's Error line; the rethrown copy ends here.
        detail::Context<> guard([this] { task_->start(); }, [] {});
        guard.enter();
    } catch (abi::__forced_unwind&) {
        throw;  // thread cancellation must unwind through
    } catch (const std::exception&) {
        // already logged by the context
    } catch (...) {
        ZUL_LOG_ERROR("zul::TaskAdapter::operator ()") << "Context exception : unknown exception";
    }
}

Thread::~Thread() {
    if (!thread_)
        return;
    // False when the starter no longer holds the lock; the result is not needed either way.
    stopLock_->releaseFor(starter_);
    if (thread_->get_id() == std::this_thread::get_id())
        thread_->detach();  // a thread cannot wait for itself
    else if (thread_->joinable())
        thread_->join();
}

void Thread::start(const std::shared_ptr<ThreadTask>& task) {
    if (thread_ || !task)
        return;
    std::shared_ptr<ThreadTask::StopLock> lock = task->getStopLock();
    // Locked before the thread exists, so the body's first waitForStop cannot find the lock free.
    lock->lock();
    try {
        thread_ = std::make_shared<std::thread>(TaskAdapter(task));
    } catch (...) {
        lock->unlock();  // no thread could be made: leave the task as it was
        throw;
    }
    stopLock_ = std::move(lock);
    starter_ = std::this_thread::get_id();
}

void Thread::stop() {
    if (!thread_)
        return;
    if (thread_->get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur),
                                "zul::Thread::stop called from the task's own thread");
    // From any thread other than the starter this throws before any member changes.
    stopLock_->unlock();
    if (thread_->joinable())
        thread_->join();
    thread_.reset();
    stopLock_.reset();
    starter_ = std::thread::id();
}

}  // namespace zul
