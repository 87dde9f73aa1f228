// Test helper: the application made in this process (a data folder of its own, our campaign
// copied in) in a window of the size under test, 1024 x 768 or 800 x 600, with a FrameCapture
// installed. The test's thread runs the frames; a screen is captured from a frame and its layout
// and contrast checked (layout_checks.h), with its frames, covers and disabled buttons
// (look_checks.h), its picture kept in the test output folder.
#ifndef QV_TESTS_LAYOUT_LAYOUT_FIXTURE_H
#define QV_TESTS_LAYOUT_LAYOUT_FIXTURE_H

#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/scene.h"
#include "alw/pointer_input.h"
#include "app_states/application_fixture.h"
#include "frame_capture.h"
#include "layout_checks.h"
#include "look_checks.h"

namespace qvtest {

struct ScreenSize {
    int width;
    int height;
};

inline std::string size_name(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class LayoutFixture : public Application, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void prepare() override {
        folder_.write("config/config.ini", "SCREEN_X = " + std::to_string(GetParam().width) +
                                               "\nSCREEN_Y = " + std::to_string(GetParam().height) + "\n");
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/campaign", "campaign",
                              std::filesystem::copy_options::recursive);
    }
    void SetUp() override {
        Application::SetUp();
        ASSERT_TRUE(app_);
        ASSERT_EQ(GetParam().width, SCREEN_W);
        ASSERT_EQ(GetParam().height, SCREEN_H);
        ui_ = std::make_shared<RecordingUIManager>();
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            scene().pushUIManager(ui_);
            app_->respondToEvent(app_->createGameMenuState().get());
            capture_.install(scene());
        }
        window_ = qvtest::program_window();
        ASSERT_FALSE(window_.empty()) << "no program window";
        ASSERT_NO_FATAL_FAILURE(restPointer());
    }
    void TearDown() override {
        {
            std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
            capture_.uninstall(scene());
            if (ui_)
                ui_->deleteAllEvents();
        }
        ui_.reset();
        Application::TearDown();
    }

    // Runs frames on this thread until the player's thread is done with its work.
    void play(const std::function<void()>& start, const std::function<void()>& player) {
        std::atomic<bool> done{false};
        std::thread hand([&] {
            player();
            done = true;
        });
        start();
        while (!done)
            frame();
        hand.join();
    }
    // A frame captured while this thread runs the frames.
    CapturedFrame shoot() {
        CapturedFrame shot;
        play([] {}, [&] { shot = capture_.capture(); });
        return shot;
    }
    // Runs a few frames, so that what changed shows.
    void settle(int frames = 4) {
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // The frame's faults, reported as one failure that names the screen; its picture goes to
    // <test output>/layout/<screen>_<size>.png.
    void check(const std::string& screen, const CapturedFrame& shot) {
        ASSERT_GT(shot.width, 0) << screen << ": no frame came";
        keep(screen, shot);
        const std::vector<std::string> layout = layout_faults(shot);
        EXPECT_TRUE(layout.empty()) << screen << ": " << layout.size() << " layout faults" << joined(layout);
        const std::vector<std::string> pictures = picture_faults(shot);
        EXPECT_TRUE(pictures.empty()) << screen << ": " << pictures.size() << " texts and pictures over each other"
                                      << joined(pictures);
        const std::vector<std::string> contrast = contrast_faults(shot);
        EXPECT_TRUE(contrast.empty()) << screen << ": " << contrast.size() << " texts hard to read" << joined(contrast);
        const std::vector<std::string> looks = look_faults(shot);
        EXPECT_TRUE(looks.empty()) << screen << ": " << looks.size() << " faults of frames, covers and buttons"
                                   << joined(looks);
    }
    void keep(const std::string& screen, const CapturedFrame& shot) {
        const std::filesystem::path folder = std::filesystem::path(QV_TEST_OUTPUT_DIR) / "layout";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::string file = screen;
        for (char& c : file)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        shot.savePng((folder / (file + "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png"))
                         .string());
    }

    // The pointer brought to the point of the program's window by a real move and seen there by
    // Allegro and the X server. The layout tests move it only so, never by position_mouse, which
    // would make Allegro take the real moves after it for a while as steps from elsewhere (see
    // move_pointer).
    void pointerTo(int x, int y) {
        ASSERT_TRUE(qvtest::move_pointer(x, y, window_)) << "the pointer did not come to " << x << "," << y;
    }
    // The pointer at rest in the screen's bottom-right corner, off every widget.
    void restPointer() { pointerTo(SCREEN_W - 2, SCREEN_H - 2); }
    // The pointer brought to the point of the program's window (X's id `window`) by a real move
    // and seen there by Allegro, then two frames run: a button lights under it, and only a lit
    // button takes a press.
    void pointInWindow(const std::string& window, const zul::Point& at) {
        ASSERT_TRUE(qvtest::move_pointer(at.x, at.y, window)) << "the pointer at " << at.x << "," << at.y;
        for (int i = 0; i < 2; ++i)
            capture_.capture();
    }
    // A click there as a player makes it: pointed, the button pressed and seen down, frames run
    // (the dialogs see the press, as they run only in frames), released and seen up, frames run.
    void clickInWindow(const std::string& window, const zul::Point& at) {
        ASSERT_NO_FATAL_FAILURE(pointInWindow(window, at));
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }, 5000)) << "the press was not seen";
        for (int i = 0; i < 3; ++i)
            capture_.capture();
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }, 5000)) << "the release was not seen";
        for (int i = 0; i < 3; ++i)
            capture_.capture();
    }

    // The first frame whose top dialog is not `before` (a board came); an empty frame when
    // none comes within the seconds.
    CapturedFrame boardAfter(const alw::AllegroDialogBase* before, int seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            CapturedFrame shot = capture_.capture();
            if (shot.top && shot.top != before) {
                // A few frames more: the board has drawn everything it draws.
                capture_.capture();
                return capture_.capture();
            }
        }
        return CapturedFrame();
    }
    // Closes the top dialog (the negative answer) in a frame and waits until it has gone.
    void closeTop(const alw::AllegroDialogBase* board) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            capture_.inFrame([&] {
                if (auto layer = game::application->getSceneManager().getUIManager())
                    if (alw::AllegroDialogBase* top = layer->getBlockingDialog())
                        if (top == board)
                            top->close(0);
            });
            for (int i = 0; i < 20; ++i)
                if (capture_.capture().top != board)
                    return;
        }
        ADD_FAILURE() << "the board did not close";
    }
    // Runs the launcher here (it runs the board's frames until the board closes) while the
    // player's thread checks the board, and what `more` does with it, and closes it.
    void board(const std::string& name, const std::function<void()>& launch,
               const std::function<void(const alw::AllegroDialogBase*)>& more = nullptr) {
        SCOPED_TRACE(name);
        play(launch, [&] {
            const CapturedFrame shot = boardAfter(nullptr);
            if (!shot.top) {
                ADD_FAILURE() << name << ": no board came";
                return;
            }
            check(name, shot);
            if (more)
                more(shot.top);
            closeTop(shot.top);
        });
    }

    // The board of the frame's top dialog; empty without one.
    static zul::Rect topBoard(const CapturedFrame& shot) {
        for (const CapturedWidget& widget : shot.widgets)
            if (widget.dialog == shot.top && widget.kind == WidgetKind::Board)
                return widget.box;
        return zul::Rect();
    }
    // Enters the state as the application's action does.
    void enter(const std::shared_ptr<zul::fsm::FSMEvent>& event) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->respondToEvent(event.get());
    }
    void perform(const std::string& action) {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        app_->performAction(action);
        app_->dispatchPendingEvent();
    }
    std::string stateName() {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        return app_->getCurrentState() ? app_->getCurrentState()->getName() : std::string();
    }

    std::shared_ptr<RecordingUIManager> ui_;
    FrameCapture capture_;
    // The program's window (X's id).
    std::string window_;
};

}  // namespace qvtest

#endif
