#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "log_capture.h"
#include "zul/condition.h"
#include "zul/log.h"
#include "zul/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// A body in the style of the seconds clock: waits on its stop lock a second at a time.
class WaitingTask : public zul::ThreadTask {
public:
    void start() override {
        threadId = zul::current_thread_id();
        running.notify();
        while (!waitForStop(1000))
            ++timeouts;
        finished = true;
    }

    std::atomic<std::uint32_t> threadId{0};
    zul::ConditionVar running;
    std::atomic<int> timeouts{0};
    std::atomic<bool> finished{false};
};

// A body that throws once it has been started.
template <class Thrown>
class ThrowingTask : public zul::ThreadTask {
public:
    explicit ThrowingTask(Thrown thrown) : thrown_(thrown) {}
    void start() override {
        try {
            throw thrown_;
        } catch (...) {
            thrown.notify();
            throw;
        }
    }
    zul::ConditionVar thrown;

private:
    Thrown thrown_;
};

// Whether another thread can take the lock right now (a recursive lock always lets its owner in).
bool free_for_others(zul::ThreadTask::StopLock& lock) {
    return std::async(std::launch::async, [&lock] {
               if (!lock.try_lock())
                   return false;
               lock.unlock();
               return true;
           }).get();
}

TEST(StopLock, IsRecursiveAndOthersWaitUntilFullyReleased) {
    zul::RecursiveTimedMutex lock;
    lock.lock();
    EXPECT_TRUE(lock.try_lock());  // the owner gets in again
    lock.unlock();
    EXPECT_FALSE(free_for_others(lock));

    // Another thread waiting with a limit gives up after it, and gets in when the owner lets go.
    std::promise<void> waiting;
    auto other = std::async(std::launch::async, [&] {
        const auto begin = Clock::now();
        const bool early = lock.try_lock_for(std::chrono::milliseconds(50));
        const auto waited = Clock::now() - begin;
        waiting.set_value();
        const bool late = lock.try_lock_for(std::chrono::seconds(10));
        if (late)
            lock.unlock();
        return !early && waited >= std::chrono::milliseconds(50) && late;
    });
    waiting.get_future().wait();
    EXPECT_THROW(std::async(std::launch::async, [&] { lock.unlock(); }).get(), std::system_error);
    lock.unlock();
    EXPECT_TRUE(other.get());
    EXPECT_TRUE(free_for_others(lock));
    EXPECT_THROW(lock.unlock(), std::system_error);  // not held at all
}

TEST(Thread, StartsTaskOnItsOwnThreadAndStopsOnRequest) {
    auto task = std::make_shared<WaitingTask>();
    zul::Thread thread;
    EXPECT_FALSE(thread.isStarted());
    thread.start(task);
    EXPECT_TRUE(thread.isStarted());
    ASSERT_TRUE(task->running.waitFor(5000));
    EXPECT_NE(task->threadId.load(), zul::current_thread_id());
    EXPECT_FALSE(free_for_others(*task->getStopLock()));  // the starter holds it

    const auto before = Clock::now();
    thread.stop();
    const auto took = Clock::now() - before;
    EXPECT_TRUE(task->finished);  // stop returns only after the body has returned
    EXPECT_LT(took, std::chrono::milliseconds(900));  // the waiting body wakes at the release
    EXPECT_FALSE(thread.isStarted());
    EXPECT_TRUE(free_for_others(*task->getStopLock()));
    EXPECT_EQ(task.use_count(), 1);  // neither the wrapper nor the thread keeps the task

    thread.stop();  // stopping again does nothing
}

// The start hook runs on the task's own thread, before the body.
std::atomic<std::uint32_t> g_hooked_thread{0};
std::atomic<bool> g_hook_before_body{false};
std::atomic<bool> g_body_started{false};
void record_thread_start() {
    g_hooked_thread = zul::current_thread_id();
    g_hook_before_body = !g_body_started;
}

TEST(Thread, TheStartHookRunsOnEachTaskThreadBeforeItsBody) {
    g_hooked_thread = 0;
    g_body_started = false;
    zul::set_thread_start_hook(record_thread_start);
    struct UnsetHook {
        ~UnsetHook() { zul::set_thread_start_hook(nullptr); }
    } unset;
    class MarkingTask : public WaitingTask {
    public:
        void start() override {
            g_body_started = true;
            WaitingTask::start();
        }
    };
    auto task = std::make_shared<MarkingTask>();
    zul::Thread thread;
    thread.start(task);
    ASSERT_TRUE(task->running.waitFor(5000));
    thread.stop();
    EXPECT_EQ(task->threadId.load(), g_hooked_thread.load());
    EXPECT_TRUE(g_hook_before_body);
}

TEST(Thread, BodyKeepsRunningUntilStopped) {
    auto task = std::make_shared<WaitingTask>();
    zul::Thread thread;
    thread.start(task);
    ASSERT_TRUE(task->running.waitFor(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_FALSE(task->finished);
    EXPECT_GE(task->timeouts.load(), 1);
    thread.join();
    EXPECT_TRUE(task->finished);
    EXPECT_FALSE(thread.isStarted());
}

TEST(Thread, SecondStartOnARunningWrapperDoesNothing) {
    auto first = std::make_shared<WaitingTask>();
    auto second = std::make_shared<WaitingTask>();
    zul::Thread thread;
    thread.start(first);
    thread.start(second);
    ASSERT_TRUE(first->running.waitFor(5000));
    EXPECT_TRUE(free_for_others(*second->getStopLock()));
    thread.stop();
    EXPECT_FALSE(second->running.isSet());
    EXPECT_EQ(second.use_count(), 1);
}

TEST(Thread, DestructorStopsTheThread) {
    auto task = std::make_shared<WaitingTask>();
    {
        zul::Thread thread;
        thread.start(task);
        ASSERT_TRUE(task->running.waitFor(5000));
    }
    EXPECT_TRUE(task->finished);
    EXPECT_TRUE(free_for_others(*task->getStopLock()));
}

// The wrapper outlives the thread that started it (an agent thread started on the render
// thread, its wrapper destroyed with the program's globals on the main thread): destroying it
// still stops the task and ends the process no differently.
TEST(Thread, DestroyedAfterItsStarterEndedStillStopsTheTask) {
    auto task = std::make_shared<WaitingTask>();
    auto thread = std::make_unique<zul::Thread>();
    std::thread([&thread, &task] { thread->start(task); }).join();
    ASSERT_TRUE(task->running.waitFor(5000));
    thread.reset();
    EXPECT_TRUE(task->finished);
    EXPECT_TRUE(free_for_others(*task->getStopLock()));
}

// A body whose own work destroys the wrapper that runs it (the last owner of a dialog that
// holds the wrapper let go on the task's thread).
class WrapperDestroyingTask : public zul::ThreadTask {
public:
    void start() override {
        go.wait();
        wrapper.reset();  // cannot wait for itself: the thread goes on alone
        stopped = waitForStop(0);
        done.notify();
    }
    std::unique_ptr<zul::Thread> wrapper;
    zul::ConditionVar go, done;
    std::atomic<bool> stopped{false};
};

TEST(Thread, DestroyedOnTheTasksOwnThreadLetsTheTaskFinish) {
    auto task = std::make_shared<WrapperDestroyingTask>();
    task->wrapper = std::make_unique<zul::Thread>();
    task->wrapper->start(task);
    task->go.notify();
    ASSERT_TRUE(task->done.waitFor(5000));
    EXPECT_TRUE(task->stopped);  // the wrapper let go of the stop lock on its way out
}

// A body that tries to stop its own wrapper once the wrapper has been started.
class SelfStoppingTask : public zul::ThreadTask {
public:
    void start() override {
        go.wait();
        try {
            wrapper->stop();
        } catch (const std::system_error& e) {
            refused = e.code() == std::errc::resource_deadlock_would_occur;
        }
        done.notify();
        while (!waitForStop(1000)) {
        }
    }
    zul::Thread* wrapper = nullptr;
    zul::ConditionVar go, done;
    bool refused = false;  // read after done
};

TEST(Thread, StopFromAnotherThreadIsRefusedAndChangesNothing) {
    auto task = std::make_shared<SelfStoppingTask>();
    zul::Thread thread;
    task->wrapper = &thread;
    thread.start(task);
    // A third thread may not stop it either.
    auto third = std::async(std::launch::async, [&thread] { thread.stop(); });
    EXPECT_THROW(third.get(), std::system_error);
    EXPECT_TRUE(thread.isStarted());
    task->go.notify();
    ASSERT_TRUE(task->done.waitFor(5000));
    EXPECT_TRUE(task->refused);
    EXPECT_TRUE(thread.isStarted());
    EXPECT_FALSE(free_for_others(*task->getStopLock()));
    thread.stop();
    EXPECT_FALSE(thread.isStarted());
}

// An exception from one task's body is logged and ends that thread only; the process and the
// other task go on.
TEST(Thread, ExceptionFromBodyIsLoggedAndEndsOnlyThatThread) {
    auto survivor = std::make_shared<WaitingTask>();
    zul::Thread survivorThread;
    survivorThread.start(survivor);
    ASSERT_TRUE(survivor->running.waitFor(5000));

    qvtest::LogCapture capture;
    {
        auto task = std::make_shared<ThrowingTask<std::runtime_error>>(std::runtime_error("boom"));
        zul::Thread thread;
        thread.start(task);
        ASSERT_TRUE(task->thrown.waitFor(5000));
        thread.stop();
        EXPECT_FALSE(thread.isStarted());
    }
    EXPECT_TRUE(capture.contains(
        "[Error] [zul::detail::DefaultExceptHandler::operator ()] Context exception : boom\n"))
        << capture.text();

    {
        auto task = std::make_shared<ThrowingTask<int>>(7);
        zul::Thread thread;
        thread.start(task);
        ASSERT_TRUE(task->thrown.waitFor(5000));
        thread.stop();
    }
    EXPECT_TRUE(capture.contains(
        "[Error] [zul::TaskAdapter::operator ()] Context exception : unknown exception\n"))
        << capture.text();

    EXPECT_FALSE(survivor->finished);
    survivorThread.stop();
    EXPECT_TRUE(survivor->finished);
}

TEST(Thread, StopWithoutStartDoesNothing) {
    zul::Thread thread;
    thread.stop();
    thread.join();
    EXPECT_FALSE(thread.isStarted());
}

}  // namespace
