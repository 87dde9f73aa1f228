/*
 * Checks zul::detail::Context, zul::logic::ConditionEx and zul::ConditionVar. Context runs an
 * enter callable at most once and an exit callable when it is destroyed, but only if it was
 * entered. Each Context test records callback order in a string vector and compares it afterwards.
 * LogCapture collects the log so that the error line written for a std::exception can be matched.
 * The exception tests rely on the context being destroyed while the stack unwinds, so exit has run
 * before the catch block checks the calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "zul/condition.h"
#include "zul/context.h"

namespace {

using Calls = std::vector<std::string>;

// The enter callable records itself and then throws. The expected log line names
// DefaultExceptHandler, so a std::exception is logged with its what() text and still reaches the
// caller.
TEST(Context, StandardExceptionIsLoggedRethrownAndExitStillRuns) {
    qvtest::LogCapture capture;
    Calls calls;
    try {
        zul::detail::Context<> context([&] { calls.push_back("enter"); throw std::runtime_error("x"); },
                                       [&] { calls.push_back("exit"); });
        context.enter();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "x");
    }
    // exit is recorded although enter threw, because the destructor ran during unwinding, before
    // this check.
    EXPECT_EQ(calls, (Calls{"enter", "exit"}));
    EXPECT_TRUE(capture.contains(
        "[Error] [zul::detail::DefaultExceptHandler::operator ()] Context exception : x\n"))
        << capture.text();
}

TEST(Context, OtherExceptionsPassUnchangedAndUnlogged) {
    qvtest::LogCapture capture;
    Calls calls;
    try {
        // A thrown int is not a std::exception, so it reaches the catch untouched, and the empty
        // capture shows nothing was logged for it.
        zul::detail::Context<> context([] { throw 42; }, [&] { calls.push_back("exit"); });
        context.enter();
    } catch (int value) {
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(calls, (Calls{"exit"}));
    EXPECT_EQ(capture.text(), "");
}

TEST(Context, EntersOnceAndExitsOnlyWhenEntered) {
    Calls calls;
    {
        zul::detail::Context<> context([&] { calls.push_back("enter"); }, [&] { calls.push_back("exit"); });
        EXPECT_TRUE(calls.empty());
        context.enter();
        // The second enter adds nothing: only one "enter" appears.
        context.enter();
        EXPECT_EQ(calls, (Calls{"enter"}));
    }
    EXPECT_EQ(calls, (Calls{"enter", "exit"}));

    calls.clear();
    { zul::detail::Context<> never([&] { calls.push_back("enter"); }, [&] { calls.push_back("exit"); }); }
    EXPECT_TRUE(calls.empty());
}

TEST(Condition, ConditionExCallsTheFunctionThatFitsTheValue) {
    struct Case {
        bool expected, value, result;
        const char* called;
    };
    // Each row gives the value the condition was built with, the value passed to evaluate, the
    // expected result and the callable that should run. For example, {false, false, true,
    // "match"}: value false equals expected false, so evaluate returns true and only the match
    // callable runs.
    const Case cases[] = {
        {true, true, true, "match"},
        {true, false, false, "mismatch"},
        {false, false, true, "match"},
        {false, true, false, "mismatch"},
    };
    for (const auto& c : cases) {
        std::string called;
        std::shared_ptr<zul::logic::Condition> condition = std::make_shared<zul::logic::ConditionEx<>>(
            c.expected, [&] { called += "match"; }, [&] { called += "mismatch"; });
        EXPECT_EQ(condition->evaluate(c.value), c.result) << c.expected << c.value;
        EXPECT_EQ(called, c.called) << c.expected << c.value;
    }
}

TEST(Condition, ConditionVarWakesEveryWaiter) {
    auto signal = std::make_shared<zul::ConditionVar>();
    // Nothing has been signalled yet, so the bounded wait ends with false.
    EXPECT_FALSE(signal->waitFor(10));
    std::vector<std::thread> waiters;
    std::atomic<int> woken{0};
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([signal, &woken] {
            signal->wait();
            ++woken;
        });
    // This one notify must release all three threads, whether they are already blocked or reach
    // wait() later, since the signal stays set, as isSet shows below.
    signal->notify();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(woken.load(), 3);
    EXPECT_TRUE(signal->isSet());
    signal->wait();  // already set: returns at once
    // waitFor(0) on a set signal returns true without waiting.
    EXPECT_TRUE(signal->waitFor(0));
}

}  // namespace
