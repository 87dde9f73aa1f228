/*
 * Runs the version check over one shared VersionCheckState. The model's constructor starts a
 * worker running CheckVersionTask, which blocks on the version request and then queues a
 * SetVersionCmd on the state. The dialog's updates call runQueuedCommands on the render thread,
 * and there the command writes the status, caption and newer flag. Every state member locks the
 * state's recursive mutex. A cancel is kept in the state as well as in the request layer's flag,
 * and the state's copy decides the outcome.
 */
#include "bserver/version_check_model.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "app/common/quorvane_config.h"
#include "app/common/version.h"
#include "bserver/requests.h"
#include "zul/format.h"
#include "zul/log.h"
#include "zul/split.h"

namespace bserver {

using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// A whole number, or false.
bool whole_number(const std::string& text, long long& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // errno is cleared above because strtoll sets it only on a range error. The whole text must be
    // consumed: "120" gives 120, "12a" stops at 'a' and fails; leading blanks and a sign still
    // pass.
    return errno == 0 && end != text.c_str() && *end == '\0';
}

}  // namespace

void cancel_version_request() { cancel_request(version_cancel_flag()); }

void VersionCheckState::setVersion(const std::string& latest) {
    Guard guard(mutex_);
    // The check counts as answered and the button turns to "Ok" even when the answer is
    // unreadable; the status then keeps its initial text.
    caption_ = "Ok";
    answered_ = true;
    std::vector<std::string> parts;
    zul::split(latest, '.', parts);
    long long serverBuild = 0;
    long long serverMinor = 0;
    long long clientBuild = 0;
    long long clientMinor = 0;
    // An answer of other than four parts, or whose numbers are not whole numbers, changes no
    // text.
    if (parts.size() == 4 && whole_number(parts[3], serverBuild) &&
        whole_number(parts[2], serverMinor) && whole_number(game_version_build(), clientBuild) &&
        whole_number(game_version_minor(), clientMinor)) {
        if (serverBuild == clientBuild) {
            status_ = "You have the latest version!";
            ZUL_LOG_DEBUG("CheckUpdatesDialog::setVersion") << "you have the latest version";
        } else if (serverBuild > clientBuild) {
            status_ = "There is a newer version available at https://" + get_battle_server_host();
            if (serverMinor != clientMinor)
                status_ += "\n(version is not save game compatible!)";
            newer_ = true;
            ZUL_LOG_DEBUG("CheckUpdatesDialog::setVersion") << "newer version is available";
        } else {
            status_ = "Your version is newer than the latest offial build!";
            ZUL_LOG_DEBUG("CheckUpdatesDialog::setVersion") << "your version is newer";
        }
    }
    // Without a newer version the dialog closes positively, also after an unreadable answer; once
    // forgetView has run the view is null and nothing closes.
    if (autoClose_ && !newer_ && view_ != nullptr)
        view_->close(true);
}

void VersionCheckState::setError(const std::string& text) {
    Guard guard(mutex_);
    caption_ = "Ok";
    answered_ = true;
    status_ = "Error: '" + text + "'";
}

void VersionCheckState::queue(std::shared_ptr<alw::DelayedCommand> command) {
    Guard guard(mutex_);
    // Without a dialog nobody runs it (and a kept command would keep the state for ever).
    if (view_ != nullptr)
        commands_.push_back(std::move(command));
}

void VersionCheckState::runQueuedCommands() {
    Guard guard(mutex_);
    while (!commands_.empty()) {
        // The command is taken off before it runs and is held by its own pointer; the recursive
        // mutex lets its execute lock the state again on this thread.
        std::shared_ptr<alw::DelayedCommand> command = commands_.front();
        commands_.pop_front();
        command->execute(nullptr);
    }
}

void VersionCheckState::forgetView() {
    Guard guard(mutex_);
    view_ = nullptr;
    commands_.clear();
}

void VersionCheckState::cancel() {
    Guard guard(mutex_);
    cancelled_ = true;
}

bool VersionCheckState::isCancelled() const {
    Guard guard(mutex_);
    return cancelled_;
}

std::string VersionCheckState::statusText() const {
    Guard guard(mutex_);
    return status_;
}

std::string VersionCheckState::buttonCaption() const {
    Guard guard(mutex_);
    return caption_;
}

bool VersionCheckState::isNewer() const {
    Guard guard(mutex_);
    return newer_;
}

bool VersionCheckState::isAnswered() const {
    Guard guard(mutex_);
    return answered_;
}

CheckUpdatesModel::CheckUpdatesModel(bool autoClose, const std::string& userName,
                                     RequestView& view)
    : state_(std::make_shared<VersionCheckState>(autoClose, &view)), view_(view) {
    // The lock is held until worker is set: the task's first isCancelled waits on it, so the
    // thread handle is stored before the task goes on.
    Guard guard(state_->getMutex());
    state_->worker = std::make_shared<zul::Thread>();
    state_->worker->start(std::make_shared<CheckVersionTask>(state_, userName));
}

CheckUpdatesModel::~CheckUpdatesModel() {
    // The view is forgotten before the request is cancelled, so the command that the failed
    // request queues is dropped instead of closing a dialog that no longer exists.
    state_->forgetView();
    cancel_version_request();
}

void CheckUpdatesModel::runQueuedCommands() {
    state_->runQueuedCommands();
    if (state_->isCancelled() && !state_->isAnswered())
        cancel_version_request();
}

void CheckUpdatesModel::onButton() {
    const bool answered = state_->isAnswered();
    if (!answered && !state_->isCancelled()) {
        state_->cancel();
        cancel_version_request();
        return;
    }
    view_.close(answered);
}

void CheckVersionTask::start() {
    std::string latest;
    // A cancel raised before the request began would be cleared by the request: it is kept in
    // the state too (and raised again at the dialog's updates), so that it is honoured
    // whenever it came.
    CurlResult result;
    if (!state_->isCancelled())
        result = version_request(latest, game_version(), userName_);
    Guard guard(state_->getMutex());
    // Even a successful answer becomes the error command when a cancel came meanwhile; testing and
    // queueing under the lock keeps cancel from slipping in between the two.
    if (result.isSuccess() && !state_->isCancelled()) {
        ZUL_LOG_DEBUG("CheckVersionTask::start")
            << zul::Format("acquire dialog lock and set version, locked=%1%") % true;
        state_->queue(std::make_shared<SetVersionCmd>(state_, latest, false));
    } else {
        ZUL_LOG_DEBUG("CheckVersionTask::start")
            << zul::Format("acquire dialog lock and set error, locked=%1%") % true;
        state_->queue(std::make_shared<SetVersionCmd>(state_, "", true));
    }
}

void SetVersionCmd::execute(alw::AllegroDialogInterfaceCommon*) {
    if (!state_)
        return;
    if (!error_) {
        state_->setVersion(text_);
        ZUL_LOG_DEBUG("SetVersionCmd::process") << "version set!";
    } else {
        state_->setError("Failed to get version");
        ZUL_LOG_DEBUG("SetVersionCmd::process") << "error set!";
    }
}

}  // namespace bserver
