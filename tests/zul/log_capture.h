// Test helper: sends the main log into a string for the lifetime of the object.
// The game may log from its other threads meanwhile: every touch of the log's settings and of
// the captured text holds the log's own mutex, as every log line does.
#ifndef QV_TESTS_ZUL_LOG_CAPTURE_H
#define QV_TESTS_ZUL_LOG_CAPTURE_H

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "zul/log.h"

namespace qvtest {

class LogCapture {
public:
    explicit LogCapture(int threshold = zul::eLogDebug) {
        std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
        old_sink_ = zul::get_log().sink();
        old_threshold_ = zul::get_log().threshold;
        old_enabled_ = zul::get_log().enabled;
        zul::get_log().setSink(&out_);
        zul::get_log().threshold = threshold;
        zul::get_log().enabled = true;
        zul::get_log().resetLevel();
    }
    ~LogCapture() {
        std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
        zul::get_log().setSink(old_sink_);
        zul::get_log().threshold = old_threshold_;
        zul::get_log().enabled = old_enabled_;
        zul::get_log().resetLevel();
    }
    std::string text() const {
        std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
        return out_.str();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(text());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    // True when the captured text holds the piece.
    bool contains(const std::string& piece) const { return text().find(piece) != std::string::npos; }
    void clear() {
        std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
        out_.str(std::string());
    }

private:
    std::ostringstream out_;
    std::ostream* old_sink_ = nullptr;
    int old_threshold_ = zul::eLogInfo;
    bool old_enabled_ = true;
};

}  // namespace qvtest

#endif
