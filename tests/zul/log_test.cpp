/*
 * Checks the zul log through LogCapture: the layout of a line, level filtering by threshold and
 * switch, whole lines from concurrent threads, the timestamp text, and that a thread still logging
 * at exit doesn't break it. A final test covers zul::Format's positional placeholders.
 */
#include <gtest/gtest.h>

#include <regex>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "log_capture.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

using qvtest::LogCapture;

// Capture groups: 1 month, 2 optional microseconds, 3 thread id, 4 level, 5 function name, 6
// message, which is why the tests read m[3] to m[6].
const std::regex kLine(
    R"(^\d{4}-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)-\d{2} \d{2}:\d{2}:\d{2}(\.\d{6})? )"
    R"(\[(\d+)\] \[(Debug|Info|Warning|Error)\] \[([^\]]+)\] (.*)$)");

TEST(Log, LineFormatNamesThreadLevelAndFunction) {
    LogCapture capture(zul::eLogDebug);
    // Everything streamed into one macro call joins into a single message.
    ZUL_LOG_WARNING("zul::PathFinder::findPath") << "no path to " << 3 << "," << 4;
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kLine)) << lines[0];
    EXPECT_EQ(m[3].str(), std::to_string(zul::current_thread_id()));
    EXPECT_EQ(m[4].str(), "Warning");
    EXPECT_EQ(m[5].str(), "zul::PathFinder::findPath");
    EXPECT_EQ(m[6].str(), "no path to 3,4");
    EXPECT_EQ(capture.text().back(), '\n');
    // The only newline in the capture is the last character, so one call writes exactly one line.
    EXPECT_EQ(capture.text().find('\n'), capture.text().size() - 1);
}

TEST(Log, TemplateNamesAreWrittenAsGiven) {
    LogCapture capture;
    const std::string name = "zul::EventManager<class alw::MenuEvent,class zul::EventHandler>";
    // The function name is written as given, angle brackets and commas included.
    ZUL_LOG_DEBUG(name + "::postEvent") << zul::Format("%1%::postEvent() -> %2%") % "Menu" % 7;
    EXPECT_TRUE(capture.contains(
        "[Debug] [zul::EventManager<class alw::MenuEvent,class zul::EventHandler>::postEvent] "
        "Menu::postEvent() -> 7\n"));
}

struct ThresholdCase {
    int threshold;
    bool enabled;
    bool debug, info, warning, error;
};

TEST(Log, ThresholdAndSwitchFilterLines) {
    // A line passes when its level reaches the threshold: 1 drops only Debug, 3 keeps only Error,
    // a negative threshold keeps all, and a disabled log drops everything.
    const ThresholdCase cases[] = {
        {1, true, false, true, true, true},
        {3, true, false, false, false, true},
        {-5, true, true, true, true, true},
        {0, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        LogCapture capture(c.threshold);
        // Set after the capture is built, because LogCapture switches the log on.
        zul::get_log().enabled = c.enabled;
        ZUL_LOG_DEBUG("f") << "d";
        ZUL_LOG_INFO("f") << "i";
        ZUL_LOG_WARNING("f") << "w";
        ZUL_LOG_ERROR("f") << "e";
        SCOPED_TRACE(c.threshold);
        EXPECT_EQ(capture.contains("[Debug] [f] d\n"), c.debug);
        EXPECT_EQ(capture.contains("[Info] [f] i\n"), c.info);
        EXPECT_EQ(capture.contains("[Warning] [f] w\n"), c.warning);
        EXPECT_EQ(capture.contains("[Error] [f] e\n"), c.error);
        EXPECT_EQ(zul::get_log().level(), c.threshold) << "level resets to the threshold";
    }
}

// The text of a line under the threshold must not leak into the line that follows.
TEST(Log, DroppedLineLeavesBufferEmptyForTheNextLine) {
    LogCapture capture(zul::eLogInfo);
    ZUL_LOG_DEBUG("f") << "dropped";
    ZUL_LOG_INFO("g") << "kept";
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("dropped"), std::string::npos);
}

TEST(Log, TimestampHasNoFractionForWholeSeconds) {
    std::string whole = zul::format_log_timestamp(1741183651, 0);
    std::string frac = zul::format_log_timestamp(1741183651, 402118);
    EXPECT_TRUE(std::regex_match(whole, std::regex(R"(\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2})")))
        << whole;
    // The fraction is six digits, zero-padded, so 7 microseconds prints as ".000007"; zero
    // microseconds prints no fraction at all.
    EXPECT_EQ(frac, whole + ".402118");
    EXPECT_EQ(zul::format_log_timestamp(1741183651, 7), whole + ".000007");
}

TEST(Log, TwoThreadsWriteOnlyWholeLines) {
    LogCapture capture(zul::eLogDebug);
    const int per_thread = 10000;
    auto writer = [&](const char* who) {
        for (int i = 0; i < per_thread; ++i)
            ZUL_LOG_INFO("test::writer") << who << " line " << i << " end";
    };
    std::thread a(writer, "alpha"), b(writer, "beta");
    a.join();
    b.join();
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u * per_thread);
    std::set<std::string> tids;
    int next[2] = {0, 0};
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, kLine)) << line;
        tids.insert(m[3].str());
        std::string msg = m[6].str();
        // rfind(..., 0) == 0 tests for a prefix.
        int who = msg.rfind("alpha", 0) == 0 ? 0 : 1;
        // Lines of the two threads may interleave, but each thread's own numbers must come in
        // order, with none missing or cut.
        std::string expect = std::string(who ? "beta" : "alpha") + " line " + std::to_string(next[who]++) + " end";
        ASSERT_EQ(msg, expect);
    }
    EXPECT_EQ(tids.size(), 2u);
}

// A thread still logging while the program ends (a network check the player left behind)
// must not bring the end down once the log has gone.
TEST(Log, AThreadLoggingWhileTheProgramEndsDoesNotCrashIt) {
    // Runs in a child process: exit(0) returns while a detached thread is still logging, and the
    // child must still end with status 0.
    EXPECT_EXIT(
        {
            zul::get_log().enabled = false;  // the lines are dropped, but still begun and ended
            std::thread([] {
                for (;;)
                    ZUL_LOG_INFO("test::late_writer") << "still here";
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Format, PlaceholdersAndPercent) {
    // %2% and %1% pick arguments by position, and %% prints a single %.
    EXPECT_EQ((zul::Format("%2%-%1% 100%%") % "a" % 5).str(), "5-a 100%");
    EXPECT_EQ((zul::Format("Deleting %1%") % "Event").str(), "Deleting Event");
    // A placeholder without an argument prints nothing; a % followed by anything but a number is
    // kept as it stands.
    EXPECT_EQ(zul::Format("missing %1% and %x").str(), "missing  and %x");
}

}  // namespace
