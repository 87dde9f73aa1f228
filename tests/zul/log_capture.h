// Test helper: sends the main log into a string for the lifetime of the object.
#ifndef QV_TESTS_ZUL_LOG_CAPTURE_H
#define QV_TESTS_ZUL_LOG_CAPTURE_H

#include <sstream>
#include <string>
#include <vector>

#include "zul/log.h"

namespace qvtest {

class LogCapture {
public:
    explicit LogCapture(int threshold = zul::eLogDebug)
        : old_sink_(zul::get_log().sink()),
          old_threshold_(zul::get_log().threshold),
          old_enabled_(zul::get_log().enabled) {
        zul::get_log().setSink(&out_);
        zul::get_log().threshold = threshold;
        zul::get_log().enabled = true;
        zul::get_log().resetLevel();
    }
    ~LogCapture() {
        zul::get_log().setSink(old_sink_);
        zul::get_log().threshold = old_threshold_;
        zul::get_log().enabled = old_enabled_;
        zul::get_log().resetLevel();
    }
    std::string text() const { return out_.str(); }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }
    // True when the captured text holds the piece.
    bool contains(const std::string& piece) const { return out_.str().find(piece) != std::string::npos; }
    void clear() { out_.str(std::string()); }

private:
    std::ostringstream out_;
    std::ostream* old_sink_;
    int old_threshold_;
    bool old_enabled_;
};

}  // namespace qvtest

#endif
