// The modal dialog runner in the program's window (1024 x 768, the map view 19 x 15 cells at
// (0, 0)): a question asked from another dialog's button, nesting, the frame rate, a computer
// player's turn, a request to end the program, and the work that other threads hand to the
// render thread while a dialog waits.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/sprite.h"
#include "alw/ui_manager.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "app/scene.h"
#include "app/startup.h"
#include "app_states/application_fixture.h"
#include "play/dialog_runner.h"
#include "play/in_game_dialog.h"
#include "world/player.h"
#include "world/turn_cycle.h"
#include "playing_display.h"
#include "zul/log_capture.h"

namespace {

// A 250 x 150 dialog centred over the map view with Ok (ENTER) and Cancel (ESC). With an
// inner question, its Ok asks it first and keeps the answer.
class TestDialog : public CustomBitmapsDialogBase {
public:
    explicit TestDialog(bool asksInner = false)
        : CustomBitmapsDialogBase("test dialog", -1, -1, alw::DoubleBuffer::getBuffer()), asksInner_(asksInner) {
        addBackground(dialogPicture("dialog250x150"));
        addOkButton(55, 70, "Ok", !asksInner);
        addCancelButton(135, 70, "Cancel");
    }
    void drawBody() override {
        ++frames;
        ++ownFrames;
    }
    void onAccept() override {
        if (!asksInner_)
            return;
        inner = new TestDialog();
        innerAnswer = launch_question_dialog(inner) ? 1 : 0;
        layersAfterInner = game::application->getSceneManager().getUIManagerCount();
        inner = nullptr;
    }

    // Frames drawn by every test dialog, and by this one (the outer dialog is drawn under the
    // inner one while the inner one runs).
    static std::atomic<int> frames;
    std::atomic<int> ownFrames{0};
    std::atomic<TestDialog*> inner{nullptr};
    std::atomic<int> innerAnswer{-1};
    std::size_t layersAfterInner = 0;

private:
    bool asksInner_;
};

std::atomic<int> TestDialog::frames{0};

// The test dialog's buttons on the screen (the dialog at (255, 225)).
const zul::Point kOk(320, 305);
const zul::Point kCancel(400, 305);

// Polls (from a helper thread) until the condition holds, at most the time.
template <class Condition>
bool poll_until(Condition condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds && !condition(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

// Waits (from a helper thread) until a few frames more are counted in `frames`, then clicks at the
// point of the program's window: the pointer there as Allegro sees it, the button held until
// frames have seen it down (a dialog reads the button once a frame, and a sanitizer build on a
// loaded machine draws a few frames a second).
void click_when_drawn(const std::atomic<int>& frames, int framesBefore, const zul::Point& at) {
    poll_until([&] { return frames >= framesBefore + 3; }, 30000);
    static const std::string window = qvtest::program_window();
    const std::string xdotool = "xdotool ";
    const auto run = [&](const std::string& arguments) {
        const int status = std::system((xdotool + arguments + " > /dev/null 2>&1").c_str());
        (void)status;
    };
    for (int attempt = 0; attempt < 10 && !(mouse_x == at.x && mouse_y == at.y); ++attempt) {
        run("mousemove --window " + window + " " + std::to_string(at.x) + " " + std::to_string(at.y));
        poll_until([&] { return mouse_x == at.x && mouse_y == at.y; }, 300);
    }
    // A button takes the press only once a frame has seen the pointer over it (hovered).
    const int moved = frames;
    poll_until([&] { return frames > moved + 1; }, 30000);
    run("mousedown 1");
    poll_until([] { return (mouse_b & 1) != 0; }, 30000);
    const int seen = TestDialog::frames;
    poll_until([&] { return TestDialog::frames > seen + 1; }, 30000);
    run("mouseup 1");
    poll_until([] { return (mouse_b & 1) == 0; }, 30000);
}

void click_when_drawn(int framesBefore, const zul::Point& at) {
    click_when_drawn(TestDialog::frames, framesBefore, at);
}

// Clicks at the point until the dialog's run is done (a click a loaded machine lost is made
// again); in the end the dialog, while it lives (its life token taken before its run), is
// closed with No on the frames' thread, so that a failing test ends.
void click_until_done(TestDialog* dialog, const std::shared_ptr<std::atomic<bool>>& alive,
                      const std::atomic<bool>& done, int framesBefore, const zul::Point& at) {
    click_when_drawn(framesBefore, at);
    for (int attempt = 0; attempt < 3 && !poll_until([&] { return done.load(); }, 3000); ++attempt)
        click_when_drawn(TestDialog::frames, at);
    if (!done)
        run_scene_work([dialog, alive] {
            if (*alive)
                dialog->close(0);
        });
}

class DialogRunner : public qvtest::Application {
protected:
    void TearDown() override {
        current_player = nullptr;
        move_mode = false;
        qvtest::Application::TearDown();
    }
};

TEST_F(DialogRunner, QuestionFromAButtonNestsAndAnswers) {
    ASSERT_EQ(1024, SCREEN_W);
    const std::size_t layers = scene().getUIManagerCount();
    const std::size_t menus = scene().getMenuManagerCount();
    auto* outer = new TestDialog(true);
    const int before = TestDialog::frames;
    std::atomic<bool> done{false};
    std::atomic<int> extraClicks{0};
    // Ok on the outer dialog asks the inner one; its Ok accepts it; Cancel then cancels the
    // outer one.
    std::thread keys([&] {
        click_when_drawn(before, kOk);
        for (int i = 0; i < 3000 && !outer->inner; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Once the inner dialog draws its own frames (the outer one's, drawn under it, come
        // before it reads the mouse on a loaded machine): it lives until it is answered.
        if (TestDialog* inner = outer->inner)
            click_when_drawn(inner->ownFrames, 0, kOk);
        for (int i = 0; i < 3000 && outer->innerAnswer < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        click_when_drawn(TestDialog::frames, kCancel);
        for (int i = 0; i < 20 && !done; ++i) {
            // A click is taken within a few frames; on a loaded machine (or a sanitizer build)
            // that is more than a moment, and a click still on its way is no lost one.
            for (int wait = 0; wait < 100 && !done; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (!done) {
                ++extraClicks;
                click_when_drawn(TestDialog::frames, kCancel);
            }
        }
    });
    const DialogResult result = launch_dialog(outer);
    done = true;
    keys.join();
    EXPECT_FALSE(result.answer);
    // The outer dialog's first click after the inner run can be taken as the end of the
    // click that opened the inner one; the next one counts.
    EXPECT_LE(extraClicks.load(), 1);
    // The record keeps the dialog alive: its choices can still be read.
    EXPECT_EQ(1, outer->innerAnswer);
    EXPECT_EQ(layers + 1, outer->layersAfterInner);
    EXPECT_EQ(255, outer->getX());
    EXPECT_EQ(225, outer->getY());
    EXPECT_EQ(layers, scene().getUIManagerCount());
    EXPECT_EQ(menus, scene().getMenuManagerCount());
}

// A dialog's run writes its lines at Info once each (its run's begin and end, its player made
// and taken down); what each of its frames writes is Debug, so that a player's log (at Info)
// does not grow with the time a board is up.
TEST_F(DialogRunner, ItsFramesWriteNothingAtInfo) {
    qvtest::LogCapture log(zul::eLogInfo);
    auto* dialog = new TestDialog();
    const int before = TestDialog::frames;
    std::atomic<bool> done{false};
    const auto alive = dialog->aliveToken();
    std::thread keys([&] { click_until_done(dialog, alive, done, before + 60, kCancel); });
    EXPECT_FALSE(launch_question_dialog(dialog));
    done = true;
    keys.join();
    EXPECT_GE(TestDialog::frames - before, 60);
    std::set<std::string> seen;
    for (const std::string& line : log.lines()) {
        // The line without its time and thread.
        const std::size_t level = line.find("] [");
        EXPECT_TRUE(seen.insert(line.substr(level == std::string::npos ? 0 : level)).second)
            << "written again: " << line;
    }
    EXPECT_TRUE(log.contains("UIManager::handleNow(dialog=test dialog")) << log.text();
    EXPECT_TRUE(log.contains("UIManager::handleNow() exit (ok=0)")) << log.text();
}

TEST_F(DialogRunner, InnerQuestionStandsOverTheMapViewsMiddle) {
    auto* dialog = new TestDialog();
    const int before = TestDialog::frames;
    std::atomic<bool> done{false};
    const auto alive = dialog->aliveToken();
    std::thread keys([&] { click_until_done(dialog, alive, done, before, kOk); });
    const DialogResult result = launch_dialog(dialog);
    done = true;
    keys.join();
    EXPECT_TRUE(result.answer);
    EXPECT_EQ(255, dialog->getX());
    EXPECT_EQ(225, dialog->getY());
}

TEST_F(DialogRunner, KeepsTheFrameRateAndCountsIt) {
    const int before = TestDialog::frames;
    auto* dialog = new TestDialog();
    std::atomic<bool> done{false};
    const auto alive = dialog->aliveToken();
    std::thread keys([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2300));
        click_until_done(dialog, alive, done, before, kCancel);
    });
    measured_fps = 0;
    EXPECT_FALSE(launch_question_dialog(dialog));
    done = true;
    keys.join();
    // The runner counts its frames and never runs ahead of the render thread's pace; whether a
    // busy machine keeps the full 60 is a matter for the frame benchmark, not for this test.
    EXPECT_GT(measured_fps, 0);
    EXPECT_LE(measured_fps, 63);
}

TEST_F(DialogRunner, ComputerTurnAcceptsOnTheFirstFrame) {
    qvtest::PlayingDisplay display;
    qvx::ScopedDisplayService scoped(display);
    Player computer;
    computer.setControl(Player::kComputer);
    current_player = &computer;
    move_mode = true;
    const int before = TestDialog::frames;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(launch_question_dialog(new TestDialog()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_LE(TestDialog::frames - before, 1);
    // Only a human player's dialog stops the walk.
    EXPECT_TRUE(move_mode);
}

TEST_F(DialogRunner, HumanTurnDialogLeavesMoveMode) {
    qvtest::PlayingDisplay display;
    qvx::ScopedDisplayService scoped(display);
    Player human;
    current_player = &human;
    move_mode = true;
    auto* dialog = new TestDialog();
    dialog->closeAccepted();
    EXPECT_TRUE(launch_question_dialog(dialog));
    EXPECT_FALSE(move_mode);
}

TEST_F(DialogRunner, RequestToEndTheProgramClosesTheDialog) {
    std::thread request([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        request_shutdown();
    });
    const std::size_t layers = scene().getUIManagerCount();
    EXPECT_FALSE(launch_question_dialog(new TestDialog()));
    request.join();
    EXPECT_TRUE(app_->isFinished());
    EXPECT_EQ(layers, scene().getUIManagerCount());
}

// Notes, every frame on the render thread, which of the watched events are in the scene.
class SceneWatch : public zul::Ticker {
public:
    void tick() override {
        std::lock_guard<std::mutex> guard(mutex);
        if (sprite != zul::Event::eInvalidId && find_display_event(sprite))
            spriteSeen = true;
        const std::shared_ptr<alw::UIManager> top = game::application->getSceneManager().getUIManager();
        if (top && top->eventCount() > 1)
            postedDialogSeen = true;
        const auto overlays = game::application->getSceneManager().getSpriteManager();
        overlayCount = static_cast<int>(overlays->eventCount());
        if (overlayCount > maxOverlayCount)
            maxOverlayCount = overlayCount;
    }
    std::mutex mutex;
    unsigned sprite = zul::Event::eInvalidId;
    bool spriteSeen = false;
    bool postedDialogSeen = false;
    int overlayCount = 0;
    int maxOverlayCount = 0;
};

TEST_F(DialogRunner, OtherThreadsPostWhileADialogWaits) {
    SceneWatch watch;
    scene().addTicker(&watch);
    auto* dialog = new TestDialog();
    const int before = TestDialog::frames;
    const int eventsBefore = static_cast<int>(scene().getSpriteManager()->eventCount());
    std::atomic<bool> spriteGone{false};
    std::thread worker([&] {
        for (int i = 0; i < 3000 && TestDialog::frames < before + 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        qvx::display().showPopupText("A worker's text");
        auto* sprite = new alw::FrameSprite();
        sprite->setBitmap(alw::DoubleBuffer::getBuffer());
        const unsigned id = post_map_sprite_event(new alw::SpriteEvent(0, 0, sprite, true));
        {
            std::lock_guard<std::mutex> guard(watch.mutex);
            watch.sprite = id;
        }
        post_dialog(new qvtest::PlainDialog());
        for (int i = 0; i < 300; ++i) {
            {
                std::lock_guard<std::mutex> guard(watch.mutex);
                if (watch.spriteSeen && watch.postedDialogSeen)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        remove_display_event(id);
        for (int i = 0; i < 300 && !spriteGone; ++i) {
            {
                std::lock_guard<std::mutex> guard(watch.mutex);
                spriteGone = watch.overlayCount == eventsBefore + 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close_dialog_later(dialog, true);
    });
    const auto start = std::chrono::steady_clock::now();
    // As on the render thread: the question is asked from inside a frame, which holds the
    // scene mutex all along.
    std::unique_lock<std::recursive_mutex> frame(game::get_scene_mutex());
    const DialogResult result = launch_dialog(dialog);
    frame.unlock();
    worker.join();
    scene().removeTicker(&watch);
    EXPECT_TRUE(result.answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(watch.spriteSeen);
    EXPECT_TRUE(watch.postedDialogSeen);
    // The text and the sprite were both up at once; then only the text stayed.
    EXPECT_EQ(eventsBefore + 2, watch.maxOverlayCount);
    EXPECT_TRUE(spriteGone);
}

TEST_F(DialogRunner, WorkModeIsTrueExactly) {
    EXPECT_FALSE(is_work_mode());
}

}  // namespace
