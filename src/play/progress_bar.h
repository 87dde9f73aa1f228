// The "Please wait..." picture that pulses over the screen while a task talks to the web
// service. The task, on any thread, calls launch_progress_bar, does its work and calls notify
// on what it got back once, whatever the outcome; the bar is queued on the top dialog layer
// and closes itself at its first frame after the notification (a notification that comes
// before the bar is shown is kept, so the bar then closes at once).
//
// The notifier and the bar share the signal, so a notifier that outlives its bar is harmless.
#ifndef QV_PLAY_PROGRESS_BAR_H
#define QV_PLAY_PROGRESS_BAR_H

#include <functional>
#include <memory>

#include "bserver/online_access.h"
#include "play/in_game_dialog.h"

namespace zul {
class NotifyEvent;
}

class ProgressBarDialog : public CustomBitmapsDialogBase {
public:
    static constexpr int kMinOpacity = 100;
    static constexpr int kMaxOpacity = 255;
    static constexpr int kStep = 5;

    // The shield picture centred on the screen.
    explicit ProgressBarDialog(std::shared_ptr<zul::NotifyEvent> done);
    ~ProgressBarDialog() override;

    // Closed with the positive answer once the task has notified.
    int doUpdate(int& closingObject, bool shutdownWhenDone) override;
    // The shield at its opacity with "Please wait..." on its top edge; then the next opacity.
    void drawBody() override;

    int getOpacity() const { return opacity_; }
    // The pulse's next opacity: down by 5 to 100, up by 5 to 255, and down again.
    static int nextOpacity(int opacity, bool& fadingIn);

private:
    std::shared_ptr<zul::NotifyEvent> done_;
    BITMAP* shield_ = nullptr;
    int opacity_ = kMaxOpacity;
    bool fadingIn_ = false;
};

// Queues the bar (any thread) and answers its notifier.
std::unique_ptr<bserver::ProgressBarNotifier> launch_progress_bar();
// Render thread: the work runs on a thread of its own while the bar runs modally over the
// screen; returns once the work has ended, rethrowing what it threw.
void run_behind_progress_bar(const std::function<void()>& work);

#endif
