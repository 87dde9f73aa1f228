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
#include "app_states/answered_update_check.h"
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
