/*
 * Drives the login dialog through its model. onStart may close it at once with a stored token, and
 * onSubmit starts LoginTask on a fresh worker thread. The task, holding the model's recursive
 * mutex, stores the token, closes the view and may save the token in the profile. Every field the
 * task and the render thread share is read and written under that mutex.
 */
#include "bserver/login_model.h"

#include "app/common/quorvane_config.h"
#include "bserver/requests.h"
#include "zul/dir.h"

namespace bserver {

LoginDialogModel::LoginDialogModel(OnlineAccount& account, RequestView& view)
    : RequestDialogMixin(view), account_(account), userName_(account.profileName()) {}

LoginDialogModel::~LoginDialogModel() = default;

void LoginDialogModel::onStart() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    if (!account_.keepToken())
        return;
    token_ = account_.profileToken();
    // An empty stored token also leaves the dialog open.
    if (!token_.empty())
        view_.close(true);
}

void LoginDialogModel::onSubmit() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    // Ignored while submit is disabled, so repeated presses start no second login.
    if (!submitEnabled_)
        return;
    submitEnabled_ = false;
    worker_ = std::make_shared<zul::Thread>();
    worker_->start(std::make_shared<LoginTask>(*this));
}

void LoginDialogModel::onToggleRemember() {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    account_.setKeepToken(!account_.keepToken());
}

std::string LoginDialogModel::forgotPasswordAddress() const {
    return "https://" + get_battle_server_host() + "/forgot";
}

void LoginDialogModel::openForgotPassword() const { zul::shell_open(forgotPasswordAddress()); }

void LoginDialogModel::setPassword(const std::string& password) {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    password_ = password;
}

std::string LoginDialogModel::getPassword() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return password_;
}

std::string LoginDialogModel::getToken() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return token_;
}

bool LoginDialogModel::isSubmitEnabled() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return submitEnabled_;
}

std::string LoginDialogModel::rememberCaption() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return account_.keepToken() ? "Forget" : "Remember";
}

std::string LoginDialogModel::rememberTooltip() const {
    std::lock_guard<std::recursive_mutex> guard(mutex_);
    return account_.keepToken()
               ? "Forget player token.\nEach time you login to server your password will be required."
               : "Remember player token.\nYou will need to enter password only once.";
}

void LoginTask::start() {
    std::unique_ptr<ProgressBarNotifier> progress = dialog_.view_.launchProgressBar();
    // Password and user name are copied through the locking getters first, and the request runs
    // without the model's lock.
    const std::string password = dialog_.getPassword();
    const std::string userName = dialog_.getUserName();
    std::string token;
    const CurlResult result = login_request(userName, password, token);
    {
        std::lock_guard<std::recursive_mutex> guard(dialog_.mutex_);
        if (result.isSuccess()) {
            dialog_.token_ = token;
            // The dialog closes before the token is saved, both under the lock; the profile keeps
            // the token only if the keep-token flag is set at this moment, not when the login
            // started.
            dialog_.view_.close(true);
            if (dialog_.account_.keepToken()) {
                dialog_.account_.setProfileToken(dialog_.token_);
                dialog_.account_.saveProfile();
            }
        } else {
            dialog_.fail(login_error_message(result));
        }
    }
    progress->notify();
}

}  // namespace bserver
