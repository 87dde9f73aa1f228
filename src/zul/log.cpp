#include "zul/log.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <new>

namespace zul {

LogStream* g_log = nullptr;
LogStream* g_err_log = nullptr;

namespace {
int g_log_users = 0;

// Raw storage so that the streams outlive every static destructor that logs.
alignas(LogStream) unsigned char g_log_storage[sizeof(LogStream)];
alignas(LogStream) unsigned char g_err_log_storage[sizeof(LogStream)];

const char* const kLevelTags[] = {"[Debug] ", "[Info] ", "[Warning] ", "[Error] "};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

LogInitializer::LogInitializer() {
    if (g_log_users++ == 0) {
        g_log = new (g_log_storage) LogStream(&std::cout);
        g_err_log = new (g_err_log_storage) LogStream(&std::cerr);
    }
}

LogInitializer::~LogInitializer() {
    if (--g_log_users == 0) {
        // A thread still running at the program's end may be writing a line: wait for it, and
        // let its later lines find no log.
        std::lock_guard<std::recursive_mutex> lock(log_mutex());
        g_log->~LogStream();
        g_err_log->~LogStream();
        g_log = nullptr;
        g_err_log = nullptr;
    }
}

LogStream::LogStream(std::ostream* sink) : sink_(sink) {}

LogStream& LogStream::endLine(LogStream& log) {
    if (log.isActive())
        log.flushLine();
    else
        log.discardLine();
    return log;
}

void LogStream::flushLine() {
    if (sink_) {
        *sink_ << buffer_.str() << '\n';
        sink_->flush();
    }
    discardLine();
}

void LogStream::discardLine() {
    buffer_.str(std::string());
    buffer_.clear();
}

LogStream& get_log() { return *g_log; }
LogStream& get_err_log() { return *g_err_log; }

std::recursive_mutex& log_mutex() {
    // Never destroyed: the streams' own end and lines of threads still running at the
    // program's end take it after every static destructor.
    static std::recursive_mutex* const mutex = new std::recursive_mutex;
    return *mutex;
}

std::string format_log_timestamp(std::int64_t seconds, std::int32_t micros) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%s-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                          kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    if (micros != 0)
        std::snprintf(text + n, sizeof text - n, ".%06d", static_cast<int>(micros));
    return text;
}

std::string log_timestamp() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return format_log_timestamp(tv.tv_sec, static_cast<std::int32_t>(tv.tv_usec));
}

std::uint32_t current_thread_id() {
    thread_local std::uint32_t tid = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return tid;
}

namespace {

// Where lines go once the log has gone at the program's end: a switched-off stream that drops
// them. Never destroyed, and only used under the log's mutex.
LogStream& gone_log() {
    static LogStream* const gone = [] {
        auto* log = new LogStream(nullptr);
        log->enabled = false;
        return log;
    }();
    return *gone;
}

LogStream& log_or_gone() { return g_log != nullptr ? *g_log : gone_log(); }

}  // namespace

LogLine::LogLine(int level, const char* function) : lock_(log_mutex()), log_(log_or_gone()) {
    begin(level, function);
}

LogLine::LogLine(int level, const std::string& function)
    : lock_(log_mutex()), log_(log_or_gone()) {
    begin(level, function.c_str());
}

void LogLine::begin(int level, const char* function) {
    log_.setLevel(level);
    if (!log_.isActive())
        return;  // a dropped line formats nothing, not even its time stamp
    const std::uint32_t tid = current_thread_id();
    const std::string stamp = log_timestamp();
    const char* tag = (level >= eLogDebug && level <= eLogError) ? kLevelTags[level] : "";
    log_ << stamp << " " << "[" << tid << "]" << " " << tag << "[" << function << "]" << " ";
}

LogLine::~LogLine() {
    log_ << LogStream::endLine;
    log_.resetLevel();
}

}  // namespace zul
