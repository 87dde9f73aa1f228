// The "Checking for updates" dialog without its screen: a worker thread (CheckVersionTask) asks
// the service for the latest version and hands the answer to the render thread as a delayed
// command (SetVersionCmd), which sets the status text: the latest version, an older one (with
// the address of the new one, and a warning when saved games will not carry over) or a newer
// one. With auto-close the dialog ends by itself unless a newer version exists.
//
// The dialog may end while the check still runs (its button pressed again does not wait), so
// the check's state is shared: the task and its command keep it alive, and a dialog that is gone
// is never touched.
#ifndef QV_BSERVER_VERSION_CHECK_MODEL_H
#define QV_BSERVER_VERSION_CHECK_MODEL_H

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "alw/delayed_command.h"
#include "bserver/online_access.h"
#include "zul/thread.h"

namespace bserver {

// Raises the version check's cancel flag: a running check then fails at its next poll.
void cancel_version_request();

// The check's state, shared by the dialog's model, the task and the command.
class VersionCheckState {
public:
    VersionCheckState(bool autoClose, RequestView* view) : autoClose_(autoClose), view_(view) {}

    // Render thread: the answer shown (see the file's head); with auto-close and no newer
    // version, the dialog closes with the positive answer.
    void setVersion(const std::string& latest);
    // Render thread: "Error: '<text>'"; the dialog stays open.
    void setError(const std::string& text);
    // Worker thread: queues a command for the render thread (dropped once the dialog is gone).
    void queue(std::shared_ptr<alw::DelayedCommand> command);
    // Render thread: runs the queued commands in order.
    void runQueuedCommands();
    // The player cancelled the check: whatever the service answers, the check fails.
    void cancel();
    bool isCancelled() const;
    // The dialog went away: nothing is closed or run any more.
    void forgetView();

    std::string statusText() const;
    std::string buttonCaption() const;
    bool isNewer() const;
    bool isAnswered() const;
    std::recursive_mutex& getMutex() const { return mutex_; }

    // The worker thread lives with the state, so a dialog that ends never waits for it.
    std::shared_ptr<zul::Thread> worker;

private:
    mutable std::recursive_mutex mutex_;
    std::deque<std::shared_ptr<alw::DelayedCommand>> commands_;
    std::string status_ = "Checking for updates...";
    std::string caption_ = "Cancel";
    bool newer_ = false;
    bool answered_ = false;
    bool cancelled_ = false;
    const bool autoClose_;
    RequestView* view_;
};

class CheckUpdatesModel {
public:
    // Starts the check at once, for the profile's user name.
    CheckUpdatesModel(bool autoClose, const std::string& userName, RequestView& view);
    // Lets go of the check: it finishes on its own thread and touches nothing of the dialog.
    ~CheckUpdatesModel();

    // The dialog's update (render thread): the answer, once it has come; while a cancelled
    // check waits, the cancel raised again (a request that began after it cleared it).
    void runQueuedCommands();
    // The button. While the check waits, it is cancelled: the dialog stays and shows the
    // failure ("Error: 'Failed to get version'"). Once answered, or pressed again before the
    // cancel took, the dialog ends (positive once answered).
    void onButton();

    void setVersion(const std::string& latest) { state_->setVersion(latest); }
    void setError(const std::string& text) { state_->setError(text); }
    std::string statusText() const { return state_->statusText(); }
    std::string buttonCaption() const { return state_->buttonCaption(); }
    bool isNewer() const { return state_->isNewer(); }
    const std::shared_ptr<VersionCheckState>& state() const { return state_; }

private:
    std::shared_ptr<VersionCheckState> state_;
    RequestView& view_;
};

class CheckVersionTask : public zul::ThreadTask {
public:
    CheckVersionTask(std::shared_ptr<VersionCheckState> state, std::string userName)
        : state_(std::move(state)), userName_(std::move(userName)) {}
    void start() override;

private:
    std::shared_ptr<VersionCheckState> state_;
    std::string userName_;
};

class SetVersionCmd : public alw::DelayedCommand {
public:
    SetVersionCmd(std::shared_ptr<VersionCheckState> state, std::string text, bool error)
        : state_(std::move(state)), text_(std::move(text)), error_(error) {}
    void execute(alw::AllegroDialogInterfaceCommon* dialog) override;

private:
    std::shared_ptr<VersionCheckState> state_;
    std::string text_;
    bool error_;
};

}  // namespace bserver

#endif
