/*
 * Shows a pulsing "Please wait..." shield until a shared NotifyEvent is set.
 * ScreenProgressNotifier wraps that event, and the dialog polls it on each update and closes once
 * it is done. launch_progress_bar hands the notifier to its caller and posts the dialog through
 * the scene's work queue, returning at once. run_behind_progress_bar runs the work on a new
 * thread, shows the dialog, joins the thread and rethrows anything the work threw.
 */
#include "play/progress_bar.h"

#include <allegro.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "alw/draw_bitmap.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "app/game_fonts.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "play/dialog_runner.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/notify_event.h"

namespace {

const char* const kShieldFile = "assets/images/progress_shield.png";
const char* const kPleaseWait = "Please wait...";

class ScreenProgressNotifier : public bserver::ProgressBarNotifier {
public:
    // The notifier and the dialog share the event through shared_ptr, so either may outlive the
    // other.
    explicit ScreenProgressNotifier(std::shared_ptr<zul::NotifyEvent> done) : done_(std::move(done)) {}
    void notify() override {
        done_->notify();
        ZUL_LOG_INFO("ProgressBarNotifier::notify") << zul::Format("Triggered notify event %1%") % this;
    }

private:
    std::shared_ptr<zul::NotifyEvent> done_;
};

}  // namespace

ProgressBarDialog::ProgressBarDialog(std::shared_ptr<zul::NotifyEvent> done)
    : CustomBitmapsDialogBase("", 0, 0, alw::DoubleBuffer::getBuffer()),
      done_(std::move(done)),
      shield_(load_bitmap(kShieldFile, nullptr)) {
    if (!shield_)
        ZUL_LOG_WARNING("ProgressBarDialog") << zul::Format("picture %1% missing: only the text is shown") %
                                                    kShieldFile;
    // Without the picture the size is (0, 0), so the dialog's position is the screen centre
    // itself.
    const zul::Point size = shield_ ? zul::Point(shield_->w, shield_->h) : zul::Point(0, 0);
    const zul::Point at = centre_on_screen(size);
    setPosition(at.x, at.y);
}

ProgressBarDialog::~ProgressBarDialog() {
    ZUL_LOG_INFO("ProgressBarDialog") << zul::Format("progress bar %1% is being destroyed") % this;
    if (shield_)
        destroy_bitmap(shield_);
}

int ProgressBarDialog::doUpdate(int& closingObject, bool shutdownWhenDone) {
    // This is polled every update; once done, the dialog closes with 1 and the base update still
    // runs this frame.
    if (done_->isDone())
        close(1);
    return CustomBitmapsDialogBase::doUpdate(closingObject, shutdownWhenDone);
}

int ProgressBarDialog::nextOpacity(int opacity, bool& fadingIn) {
    // Opacity moves one kStep toward the current direction, is clamped to the bounds, and turns
    // around on reaching either bound, so it pulses back and forth between them.
    opacity = std::clamp(opacity + (fadingIn ? kStep : -kStep), kMinOpacity, kMaxOpacity);
    if (opacity == kMaxOpacity)
        fadingIn = false;
    else if (opacity == kMinOpacity)
        fadingIn = true;
    return opacity;
}

void ProgressBarDialog::drawBody() {
    BITMAP* canvas = getCanvas();
    if (!canvas)
        return;
    alw::Font* font = get_font_play18();
    const int width = shield_ ? shield_->w : 0;
    // dx centres the text over the shield; without a shield, width 0 makes dx minus half the text
    // width, which centres the text on the dialog's x.
    const int dx = (width - font->getTextWidth(kPleaseWait)) / 2;
    if (shield_)
        alw::draw_bitmap(shield_, canvas, getX(), getY(), true, opacity_);
    // The text sits one font height above the shield's top edge.
    const int y = getY() - font->getHeight();
    // White ringed in black: it reads over whatever screen the wait stands on.
    font->textoutOutlined(kPleaseWait, canvas, getX() + dx, y, makecol(255, 255, 255), makecol(0, 0, 0));
    // Opacity advances once per drawn frame, after drawing.
    opacity_ = nextOpacity(opacity_, fadingIn_);
}

std::unique_ptr<bserver::ProgressBarNotifier> launch_progress_bar() {
    // The flag stays set once notified: the bar reads it at each of its frames.
    auto done = std::make_shared<zul::NotifyEvent>(false);
    // The bar's own check closes it only after notify() is called on the returned notifier.
    auto notifier = std::make_unique<ScreenProgressNotifier>(done);
    ZUL_LOG_INFO("launch_progress_bar") << zul::Format("Creating progress bar waiting for notify event %1%") %
                                               notifier.get();
    // Made on the render thread, where the pictures and the dialog layers live.
    run_scene_work([done] { post_dialog(new ProgressBarDialog(done)); });
    return notifier;
}

void run_behind_progress_bar(const std::function<void()>& work) {
    auto done = std::make_shared<zul::NotifyEvent>(false);
    ScreenProgressNotifier notifier(done);
    // failure is written by the worker and read only after join, so the two threads never touch it
    // at once.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // notify runs whether the work returned or threw, so the bar's wait always ends.
        notifier.notify();
    });
    // The worker starts before the bar, so the work may finish first; the flag stays set and the
    // bar then closes on its first update.
    launch_dialog(new ProgressBarDialog(done));
    // The bar ends early only when the program is to end or nobody waits (a computer turn).
    worker.join();
    // An exception from the work thread is raised again here, on the caller's thread.
    if (failure)
        std::rethrow_exception(failure);
}
