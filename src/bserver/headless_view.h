// A dialog without a screen for the online models: it remembers the dialog's answer, counts the
// progress bars launched and closed, and lets a caller wait for the end of a request. Used
// where the online flows run without the GUI (qv_online, the tests).
#ifndef QV_BSERVER_HEADLESS_VIEW_H
#define QV_BSERVER_HEADLESS_VIEW_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "bserver/online_access.h"

namespace bserver {

class HeadlessRequestView : public RequestView {
public:
    // The first answer counts; later closes are only counted.
    void close(bool positive) override;
    std::unique_ptr<ProgressBarNotifier> launchProgressBar() override;

    // Waits, at most the limit, until the request started after `before` progress bars had
    // closed has ended (its bar closed, none left open); false when the limit ran out.
    bool waitRequest(int before, std::chrono::milliseconds limit = std::chrono::hours(24));
    // Waits, at most the limit, until the dialog is closed and no progress bar is left open.
    bool waitClosed(std::chrono::milliseconds limit = std::chrono::seconds(20));

    int closes() const;
    bool closed() const { return closes() > 0; }
    bool answer() const;
    int progressBars() const;
    int notified() const;

private:
    class Bar;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int closes_ = 0;
    bool answer_ = false;
    int bars_ = 0;
    int notified_ = 0;
};

}  // namespace bserver

#endif
