#include "app/logger.h"

#include <fstream>
#include <iostream>
#include <mutex>
#include <streambuf>

#include "alw/allegro_config.h"
#include "app/common/version.h"
#include "zul/log.h"

namespace qvx {

namespace {

// The running copy empties its log first; every copy then only appends, so that the line of a
// second copy lands after the running one's lines instead of under its next write.
const std::string& emptied_first(const std::string& path, Logger::Mode mode) {
    if (mode == Logger::Mode::NewLog)
        std::ofstream(path, std::ios::out | std::ios::trunc);
    return path;
}

}  // namespace

// Every write to the standard output, from whatever thread, under the log's mutex. The log's
// lines hold it already; the computer players' agents print their own lines to the standard
// output from their thread, which without it wrote into the file's buffer beside the log.
// Without a buffer of its own, each write goes straight to the file's under the mutex.
class Logger::SerializedOutput : public std::streambuf {
public:
    explicit SerializedOutput(std::streambuf* file) : file_(file) {}
    std::streambuf* file() const { return file_; }

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
        return file_->sputn(text, count);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
        return file_->sputc(traits_type::to_char_type(c));
    }
    int sync() override {
        std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
        return file_->pubsync();
    }

private:
    std::streambuf* file_;
};

Logger::Logger(const std::string& path, Mode mode)
    : redirector_(std::make_unique<alw::StreamRedirector>(std::cout, emptied_first(path, mode),
                                                          alw::StreamRedirector::Mode::Append)),
      output_(std::make_unique<SerializedOutput>(std::cout.rdbuf())) {
    std::cout.rdbuf(output_.get());
    if (mode != Mode::NewLog)
        return;
    const std::string stars(30, '*');
    ZUL_LOG_INFO("qvx::Logger::Logger") << stars;
    ZUL_LOG_INFO("qvx::Logger::Logger") << game_version_full();
    ZUL_LOG_INFO("qvx::Logger::Logger") << current_time_text();
    ZUL_LOG_INFO("qvx::Logger::Logger") << stars;
}

Logger::~Logger() {
    // The file's own buffer again, which the redirector then hands back.
    std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
    std::cout.rdbuf(output_->file());
}

}  // namespace qvx
