// The version check that the first main menu of a process runs, answered from a thread of its
// own, for the tests and the benchmarks that make the program in their process.
#ifndef QV_TESTS_APP_STATES_ANSWERED_UPDATE_CHECK_H
#define QV_TESTS_APP_STATES_ANSWERED_UPDATE_CHECK_H

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include "alw/pointer_input.h"
#include "support/unused_web_host.h"
#include "zul/log.h"

namespace qvtest {

// The X window id of the program's window (found by its title); empty when there is none.
inline std::string program_window() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        FILE* pipe = ::popen("xdotool search --name '^Quorvane Project' 2>/dev/null", "r");
        char line[64] = {0};
        const bool found = pipe && std::fgets(line, sizeof line, pipe);
        if (pipe)
            ::pclose(pipe);
        if (found)
            return std::string(line).substr(0, std::string(line).find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::string();
}

// The version check that the first main menu set up in a process runs (modally, inside the
// set-up): no service answers in a test's folder, so it shows its error and waits for Ok. Made
// in the data folder (the working directory) before the program reads its configuration, it
// sees that config/config.ini names a host: the test's own service, or else one where the
// connection is refused (keep_off_the_default_service). While one of these lives, a thread of
// its own watches the log for the check's dialog and clicks its button in the window (beside
// the menu's column, which lies under the button's right part) until the log says it has ended.
// Make it before the first menu, where no frame runs, and drop it once the set-up has returned.
class AnsweredUpdateCheck {
public:
    AnsweredUpdateCheck() {
        keep_off_the_default_service("config/config.ini");
        {
            std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
            copy_.reset(new Copy(zul::get_log().sink()));
            out_.reset(new std::ostream(copy_.get()));
            zul::get_log().setSink(out_.get());
        }
        thread_ = std::thread([this] {
            const std::string opened = "UIManager::handleNow(dialog=Checking for updates,";
            std::size_t at = std::string::npos;
            while (!stopped_ && (at = copy_->text().find(opened)) == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto ended = [&] {
                return copy_->text().find("UIManager::handleNow() exit", at) != std::string::npos;
            };
            if (stopped_)
                return;
            // The screen's size is set before the log's line (read after it, under its mutex).
            const int x = (SCREEN_W - 320) / 2 + 95 + 10;
            const int y = (SCREEN_H - 240) / 2 + 95 + 15;
            const std::string window = program_window();
            for (int attempt = 0; attempt < 20 && !stopped_ && !ended(); ++attempt) {
                xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                xdo("mousedown 1 sleep 0.2 mouseup 1");
                for (int wait = 0; wait < 500 && !stopped_ && !ended(); ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~AnsweredUpdateCheck() {
        stopped_ = true;
        thread_.join();
        std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
        zul::get_log().setSink(copy_->sink());
    }
    AnsweredUpdateCheck(const AnsweredUpdateCheck&) = delete;
    AnsweredUpdateCheck& operator=(const AnsweredUpdateCheck&) = delete;

private:
    // The log's lines, written on to the sink before and kept (under the log's mutex, which
    // every line holds).
    class Copy : public std::streambuf {
    public:
        explicit Copy(std::ostream* sink) : sink_(sink) {}
        std::ostream* sink() const { return sink_; }
        std::string text() const {
            std::lock_guard<std::recursive_mutex> lock(zul::log_mutex());
            return text_;
        }

    protected:
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            text_.append(s, static_cast<std::size_t>(n));
            if (sink_)
                sink_->write(s, n);
            return n;
        }
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                const char ch = traits_type::to_char_type(c);
                xsputn(&ch, 1);
            }
            return traits_type::not_eof(c);
        }
        int sync() override {
            if (sink_)
                sink_->flush();
            return 0;
        }

    private:
        std::ostream* sink_;
        std::string text_;
    };

    std::unique_ptr<Copy> copy_;
    std::unique_ptr<std::ostream> out_;
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

}  // namespace qvtest

#endif
