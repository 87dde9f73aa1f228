/*
 * Records what a request dialog does without drawing it. Every change to the counters and the
 * answer happens under one mutex and wakes the single condition variable, whose waiters then test
 * their predicates.
 */
#include "bserver/headless_view.h"

namespace bserver {

using Guard = std::lock_guard<std::mutex>;

class HeadlessRequestView::Bar : public ProgressBarNotifier {
public:
    explicit Bar(HeadlessRequestView& view) : view_(view) {}
    // Each bar's notify adds one to notified_; a bar keeps a reference to the view, so it must not
    // outlive it.
    void notify() override {
        Guard guard(view_.mutex_);
        ++view_.notified_;
        view_.changed_.notify_all();
    }

private:
    HeadlessRequestView& view_;
};

void HeadlessRequestView::close(bool positive) {
    Guard guard(mutex_);
    if (++closes_ == 1)
        answer_ = positive;
    changed_.notify_all();
}

std::unique_ptr<ProgressBarNotifier> HeadlessRequestView::launchProgressBar() {
    Guard guard(mutex_);
    ++bars_;
    return std::make_unique<Bar>(*this);
}

bool HeadlessRequestView::waitRequest(int before, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(mutex_);
    // Example: with before 0 and one bar launched, the wait ends when that bar notifies (notified_
    // 1, bars_ 1); a second bar launched and still open keeps it waiting.
    return changed_.wait_for(guard, limit, [&] { return notified_ > before && notified_ == bars_; });
}

bool HeadlessRequestView::waitClosed(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(mutex_);
    return changed_.wait_for(guard, limit, [&] { return closes_ > 0 && notified_ == bars_; });
}

int HeadlessRequestView::closes() const {
    Guard guard(mutex_);
    return closes_;
}

bool HeadlessRequestView::answer() const {
    Guard guard(mutex_);
    return answer_;
}

int HeadlessRequestView::progressBars() const {
    Guard guard(mutex_);
    return bars_;
}

int HeadlessRequestView::notified() const {
    Guard guard(mutex_);
    return notified_;
}

}  // namespace bserver
