// The one process-wide log: levelled lines written under one mutex.
//
// A line reads: <time stamp> [<thread id>] [<Level>] [<qualified function>] <message>
// Every log site names its function explicitly, as it is meant to appear in the log:
//
//     ZUL_LOG_INFO("zul::PathFinder::findPath") << "no path to " << target;
//     ZUL_LOG_DEBUG(name_ + "::postEvent") << zul::Format("posted %1%") % id;
//
// The line is written (or dropped) when the full expression ends.
#ifndef ZUL_LOG_H
#define ZUL_LOG_H

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <sstream>
#include <string>

namespace zul {

enum LogLevel { eLogDebug = 0, eLogInfo = 1, eLogWarning = 2, eLogError = 3 };

class LogStream {
public:
    explicit LogStream(std::ostream* sink);

    // Appends a value as a standard text stream formats it, only when the line is not dropped.
    template <class T>
    LogStream& operator<<(const T& value) {
        if (isActive())
            buffer_ << value;
        return *this;
    }
    LogStream& operator<<(LogStream& (*manip)(LogStream&)) { return manip(*this); }

    // End-of-line manipulator: writes the line when it passes the filter, else discards it.
    static LogStream& endLine(LogStream& log);

    void flushLine();
    void discardLine();
    void setLevel(int level) { level_ = level; }
    void resetLevel() { level_ = threshold; }
    int level() const { return level_; }
    bool isActive() const { return enabled && level_ >= threshold; }

    // Redirects finished lines (the shell points it at the log file; tests at a buffer).
    void setSink(std::ostream* sink) { sink_ = sink; }
    std::ostream* sink() const { return sink_; }

    bool enabled = true;
    std::int32_t threshold = eLogInfo;

private:
    std::stringstream buffer_;
    std::ostream* sink_;
    std::int32_t level_ = eLogInfo;
};

extern LogStream* g_log;
extern LogStream* g_err_log;

LogStream& get_log();
LogStream& get_err_log();
std::recursive_mutex& log_mutex();

// Local time as "YYYY-Mon-DD HH:MM:SS.ffffff" (no fraction when the microseconds are 0).
std::string log_timestamp();
// Formats a time given as seconds since the epoch plus microseconds, in local time.
std::string format_log_timestamp(std::int64_t seconds, std::int32_t micros);
// The calling thread's kernel thread id.
std::uint32_t current_thread_id();

// Scoped writer of one log line: holds the log mutex from its prefix to its end.
class LogLine {
public:
    LogLine(int level, const char* function);
    LogLine(int level, const std::string& function);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <class T>
    LogLine& operator<<(const T& value) {
        log_ << value;
        return *this;
    }

private:
    void begin(int level, const char* function);
    std::unique_lock<std::recursive_mutex> lock_;
    LogStream& log_;
};

// Creates the two streams before the first user and deletes them after the last (nifty counter).
struct LogInitializer {
    LogInitializer();
    ~LogInitializer();
};
static LogInitializer s_log_initializer;

}  // namespace zul

#define ZUL_LOG(level, function) ::zul::LogLine((level), (function))
#define ZUL_LOG_DEBUG(function) ZUL_LOG(::zul::eLogDebug, function)
#define ZUL_LOG_INFO(function) ZUL_LOG(::zul::eLogInfo, function)
#define ZUL_LOG_WARNING(function) ZUL_LOG(::zul::eLogWarning, function)
#define ZUL_LOG_ERROR(function) ZUL_LOG(::zul::eLogError, function)

#endif
