// The render thread's body with its fixed frame pace and frames-per-second count, and the
// application's seconds clock with its own thread.
#ifndef QV_APP_RENDER_TASK_H
#define QV_APP_RENDER_TASK_H

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "zul/thread.h"

namespace game {

class QuorVane;

struct FrameClock {
    int measuredFps = 0;
    int targetFps = 60;
    int framePeriod = 16;  // whole milliseconds: 1000 / targetFps
    std::int64_t lastFrame = 0;
    std::int64_t windowStart = 0;
    int framesInWindow = 0;
    bool publish = false;

    // A new clock for the target (1..1000) starting now.
    explicit FrameClock(int fps, std::int64_t now);
    // True when a frame begins at now (the period has passed since the last one began); then
    // counts it, closing the window first when more than 1000 ms have passed since it began.
    bool beginFrame(std::int64_t now);
};

// One pass after another until stopped or the program is asked to end: takes the scene mutex,
// dispatches a pending state change, runs a frame when its time has come, releases the mutex,
// sleeps.
class RenderTask : public zul::ThreadTask {
public:
    RenderTask(QuorVane& application, int sleep, FrameClock* clock);
    void start() override;

private:
    QuorVane& application_;
    int sleep_;
    FrameClock* clock_;
};

// A countdown in whole seconds; its thread ticks it once a second while it is not stopped.
class SecondsClock {
public:
    explicit SecondsClock(int limit);
    ~SecondsClock();
    SecondsClock(const SecondsClock&) = delete;
    SecondsClock& operator=(const SecondsClock&) = delete;

    int remaining() const;
    void tick(int seconds);
    void setStopped(bool stopped);
    // Called once when the remaining time reaches 0.
    void setExpiryAction(std::function<void()> action);

private:
    mutable std::recursive_mutex mutex_;
    int limit_;
    int elapsed_ = 0;
    bool stopped_ = true;
    std::function<void()> expiry_;
    zul::Thread thread_;
};

}  // namespace game

#endif
