// Test helper: collects what is written to std::cout while the object lives.
#ifndef QV_TESTS_AGENTS_STDOUT_CAPTURE_H
#define QV_TESTS_AGENTS_STDOUT_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

namespace qvtest {

class StdoutCapture {
public:
    StdoutCapture() : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~StdoutCapture() { std::cout.rdbuf(old_); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string text() const { return buffer_.str(); }
    void clear() { buffer_.str(std::string()); }

private:
    std::ostringstream buffer_;
    std::streambuf* old_;
};

}  // namespace qvtest

#endif
