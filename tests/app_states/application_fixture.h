// Test helper: the application object made in this process as the program makes it, in a data
// folder of its own (the test's working directory while it runs), with a window.
#ifndef QV_TESTS_APP_STATES_APPLICATION_FIXTURE_H
#define QV_TESTS_APP_STATES_APPLICATION_FIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "alw/dialog.h"
#include "alw/double_buffer.h"
#include "alw/pointer_input.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "app/startup.h"
#include "app_shell/game_process.h"
#include "zul/log.h"
#include "zul/ticker.h"

namespace qvtest {

namespace fs = std::filesystem;

class PlainDialog : public alw::AllegroDialogBase {
public:
    PlainDialog() : alw::AllegroDialogBase("plain", 10, 10, alw::DoubleBuffer::getBuffer()) {}
};

// Keeps every dialog event posted to it, so that a test finds the states' dialogs (pushed
// on the scene, it is the UI manager the next state set up takes).
class RecordingUIManager : public alw::UIManager {
public:
    void postEvent(alw::UIEvent* event) override {
        posted.push_back(event->getDialog());
        alw::UIManager::postEvent(event);
    }
    template <class T>
    T* last() const {
        for (auto it = posted.rbegin(); it != posted.rend(); ++it)
            if (auto* page = dynamic_cast<T*>(*it))
                return page;
        return nullptr;
    }
    std::vector<alw::AllegroDialogBase*> posted;
};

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

// A click (pressed for 0.2 s) at the point of the window.
inline void program_click(const std::string& window, int x, int y) {
    const std::string command = "xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                std::to_string(y) + " mousedown 1 sleep 0.2 mouseup 1 > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    (void)status;
}

// A player who clicks a point of the program's window every half second, from a thread of
// its own, until stopped: the OK button of a message that waits for the player while the test's
// own thread runs the frames.
class RepeatedClick {
public:
    RepeatedClick(int x, int y)
        : thread_([this, x, y] {
              const std::string window = program_window();
              for (int attempt = 0; attempt < 60 && !stopped_; ++attempt) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(500));
                  if (!stopped_ && !window.empty())
                      program_click(window, x, y);
              }
          }) {}
    ~RepeatedClick() { stop(); }
    void stop() {
        stopped_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

// The version check that the first main menu set up in a process runs (modally, inside the
// set-up): no service answers in a test's folder (the connection is refused), so it shows its
// error and waits for Ok. While one of these lives, a thread of its own watches the log for
// the check's dialog and clicks its button in the window (beside the menu's column, which lies
// under the button's right part) until the log says it has ended. Make it before the first
// menu, where no frame runs, and drop it once the set-up has returned.
class AnsweredUpdateCheck {
public:
    AnsweredUpdateCheck() {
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

// Counts the frames of the scene it is added to.
class FrameCounter : public zul::Ticker {
public:
    void tick() override { ++frames; }
    std::atomic<int> frames{0};
};

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        here_ = fs::current_path();
        fs::current_path(folder_.dir.path());
        for (const char* name : {"logs", "config", "saves", "replay"})
            fs::create_directories(name);
        prepare();
        {
            AnsweredUpdateCheck check;
            app_ = game::create_application();
        }
        ASSERT_TRUE(app_);
    }
    // Runs in the data folder before the application is made (files of a test's own).
    virtual void prepare() {}
    void TearDown() override {
        if (game::application) {
            // As the entry does it: no frame runs any more, so no scene mutex is taken.
            delete game::application;
            game::application = nullptr;
            deinit_game();
        }
        fs::current_path(here_);
    }

    game::QuorvaneSceneManager& scene() { return app_->getSceneManager(); }
    game::GameState* current() { return dynamic_cast<game::GameState*>(app_->getCurrentState().get()); }
    // One frame, as the render thread runs it.
    void frame() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        scene().doUpdate();
    }

    qvtest::GameFolder folder_;
    fs::path here_;
    game::QuorVane* app_ = nullptr;
};

}  // namespace qvtest

#endif
