/*
 * Paces the render thread and keeps a one-second countdown. RenderTask::start loops until stopped.
 * Under the scene mutex it runs queued scene work, dispatches a pending event and asks its
 * FrameClock whether a frame is due, updating the scene only then. SecondsClock starts a
 * SecondsClockTask thread that calls tick(1) each second; tick adds to the elapsed time under the
 * clock's mutex and fires the expiry action at most once.
 */
#include "app/render_task.h"

#include "alw/clock.h"
#include "app/application.h"
#include "app/battle_view.h"
#include "app/scene.h"
#include "app/startup.h"
#include "world/turn_cycle.h"
#include "zul/log.h"
#include "zul/system.h"

namespace game {

FrameClock::FrameClock(int fps, std::int64_t now)
    : targetFps(fps < 1 ? 1 : fps), framePeriod(1000 / targetFps), lastFrame(now), windowStart(now) {}

bool FrameClock::beginFrame(std::int64_t now) {
    if (now - lastFrame < framePeriod)
        return false;
    lastFrame = now;
    // With a window opened at 5000, the first frame after 6000 closes it: the frames counted so
    // far become measuredFps (and measured_fps when publishing), and this frame is the first of
    // the next window.
    if (now > windowStart + 1000) {
        measuredFps = framesInWindow;
        if (publish)
            measured_fps = framesInWindow;
        framesInWindow = 0;
        windowStart = now;
    }
    ++framesInWindow;
    return true;
}

RenderTask::RenderTask(QuorVane& application, int sleep, FrameClock* clock)
    : application_(application), sleep_(sleep), clock_(clock) {}

void RenderTask::start() {
    for (;;) {
        if (waitForStop(0) || shutdown_requested()) {
            if (shutdown_requested())
                application_.setFinished();
            ZUL_LOG_INFO("game::tasks::RenderTask::start") << "task stopped.";
            return;
        }
        {
            std::lock_guard<std::recursive_mutex> guard(get_scene_mutex());
            run_queued_scene_work();
            application_.dispatchPendingEvent();
            // Kept so that, after beginFrame, a changed windowStart shows that a window closed in
            // this frame, which is when the rate is logged.
            const std::int64_t window = clock_->windowStart;
            // A watched battle draws its own frames meanwhile.
            if (!battle_holds_screen() && clock_->beginFrame(alw::clock_ms())) {
                if (clock_->windowStart != window)
                    ZUL_LOG_DEBUG("game::tasks::RenderTask::start") << "fps: " << clock_->measuredFps;
                application_.getSceneManager().doUpdate();
            }
        }
        // The sleep comes after the scene mutex is released, so other threads can take it between
        // passes.
        zul::system::sleep(static_cast<std::uint32_t>(sleep_));
    }
}

namespace {

class SecondsClockTask : public zul::ThreadTask {
public:
    explicit SecondsClockTask(SecondsClock* clock) : clock_(clock) {}
    void start() override {
        while (!waitForStop(1000))
            clock_->tick(1);
    }

private:
    SecondsClock* clock_;
};

}  // namespace

SecondsClock::SecondsClock(int limit) : limit_(limit < 0 ? 0 : limit) {
    // The task keeps a raw pointer to this clock, so the destructor stops the thread while the
    // clock is still whole.
    thread_.start(std::make_shared<SecondsClockTask>(this));
}

SecondsClock::~SecondsClock() { thread_.stop(); }

int SecondsClock::remaining() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return limit_ - elapsed_ > 0 ? limit_ - elapsed_ : 0;
}

void SecondsClock::tick(int seconds) {
    std::function<void()> expired;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        // stopped_ starts true, so no tick counts until setStopped(false) is called.
        if (stopped_)
            return;
        elapsed_ += seconds;
        // remaining() locks the same recursive mutex again, which this thread already holds.
        // Swapping empties expiry_, so the action runs once, and it runs only after the guard is
        // released.
        if (remaining() == 0 && expiry_)
            expired.swap(expiry_);
    }
    if (expired)
        expired();
}

void SecondsClock::setStopped(bool stopped) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    stopped_ = stopped;
}

void SecondsClock::setExpiryAction(std::function<void()> action) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    expiry_ = std::move(action);
}

}  // namespace game
