// Test helper: the application made in this process running its own main loop (the render
// thread draws the frames) in a window of its own, driven as a player drives it: clicks through
// xdotool, each waited for until Allegro has seen it. The states set up after the start post
// their dialogs into a recording UI manager, where the test finds them.
#ifndef QV_TESTS_APP_STATES_RUNNING_APPLICATION_H
#define QV_TESTS_APP_STATES_RUNNING_APPLICATION_H

#include <allegro.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "alw/pointer_input.h"
#include "application_fixture.h"
#include "player_thread.h"

namespace qvtest {

class RunningApplication : public Application {
protected:
    // A board's corner on the 1024 x 768 screen.
    static constexpr int kBoardX = 192;
    static constexpr int kBoardY = 144;

    void SetUp() override {
        Application::SetUp();
        ASSERT_TRUE(app_);
        ui_ = std::make_shared<RecordingUIManager>();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().pushUIManager(ui_);
            scene().addTicker(&frames_);
            // The main menu again, now in the recording manager (only the top one runs).
            app_->respondToEvent(app_->createGameMenuState().get());
        }
        set_window_title(window_title().c_str());
        loop_ = std::thread([this] { app_->run(); });
        window_ = window_id();
        ASSERT_FALSE(window_.empty());
    }
    void TearDown() override {
        if (loop_.joinable()) {
            app_->setFinished();
            loop_.join();
        }
        scene().removeTicker(&frames_);
        ui_.reset();
        Application::TearDown();
    }

    std::string stateName() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return app_->getCurrentState() ? app_->getCurrentState()->getName() : std::string();
    }
    // Runs f on the dialog posted last, under the scene mutex, when the state of that name is
    // current (its dialogs are alive) and the dialog is a T; false otherwise.
    template <class T>
    bool onDialog(const std::string& state, const std::function<void(T&)>& f) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto current = app_->getCurrentState();
        if (!current || current->getName() != state || ui_->posted.empty())
            return false;
        auto* dialog = dynamic_cast<T*>(ui_->posted.back());
        if (!dialog)
            return false;
        f(*dialog);
        return true;
    }
    template <class Condition>
    bool waitFor(Condition condition, int seconds = 30) {
        return wait_until(condition, seconds * 1000);
    }

    // A click at the board's point (or the screen's, with board false): the pointer seen there,
    // the button held until frames have seen it down, released, and frames again, so that what
    // the release does is done when the click returns (the render thread runs them all along).
    void click(int x, int y, bool board = true) {
        if (board) {
            x += kBoardX;
            y += kBoardY;
        }
        ASSERT_TRUE(frame_click(zul::Point(x, y), frames_.frames));
        frames_pass(frames_.frames, 2);
    }
    // Clicks until the condition holds (a click the dialog was not running for yet is tried
    // again).
    template <class Condition>
    bool clickUntil(int x, int y, Condition condition, bool board = true) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            click(x, y, board);
            if (waitFor(condition, attempt == 4 ? 60 : 5))
                return true;
        }
        return false;
    }
    // The pixel of the window's screen.
    int screenPixel(int x, int y) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return getpixel(screen, x, y);
    }

    std::shared_ptr<RecordingUIManager> ui_;
    FrameCounter frames_;
    std::thread loop_;
    std::string window_;
};

}  // namespace qvtest

#endif
