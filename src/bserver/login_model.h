// The "Login" dialog without its screen: it asks the current profile's password, runs the login
// on a worker thread behind the progress bar (LoginTask), keeps the token the service answers,
// and can remember that token in the profile so that later logins skip the dialog.
#ifndef QV_BSERVER_LOGIN_MODEL_H
#define QV_BSERVER_LOGIN_MODEL_H

#include <memory>
#include <mutex>
#include <string>

#include "bserver/online_access.h"
#include "zul/thread.h"

namespace bserver {

class LoginDialogModel : public RequestDialogMixin {
public:
    // Reads the profile's name for the (unchangeable) user-name field.
    LoginDialogModel(OnlineAccount& account, RequestView& view);
    // Waits for a running login to end.
    ~LoginDialogModel() override;

    // Right after the dialog starts: a remembered token closes it at once with the positive
    // answer, without a request.
    void onStart();
    // Submit: disables the button and starts the login on a new worker thread.
    void onSubmit();
    // Remember/Forget: flips the profile's keep-token flag (saved with the next login or profile
    // save).
    void onToggleRemember();
    // The service's reset-password page, and asking the desktop to open it.
    std::string forgotPasswordAddress() const;
    void openForgotPassword() const;

    void setPassword(const std::string& password);
    std::string getPassword() const;
    // get_user_name_text: the user-name field.
    std::string getUserName() const { return userName_; }
    std::string getToken() const;
    bool isSubmitEnabled() const;
    // The Remember/Forget button names what pressing it will do.
    std::string rememberCaption() const;
    std::string rememberTooltip() const;

    // The dialog's mutex: the worker changes the model only while holding it.
    std::recursive_mutex& getMutex() const { return mutex_; }

private:
    friend class LoginTask;

    OnlineAccount& account_;
    mutable std::recursive_mutex mutex_;
    const std::string userName_;
    std::string password_;
    std::string token_;
    bool submitEnabled_ = true;
    // Last: destroyed first, so a running task ends before the fields it uses go.
    std::shared_ptr<zul::Thread> worker_;
};

// The login on its own thread: the request, then (under the dialog's mutex) the token kept and
// the dialog closed, or the failure shown; the progress bar closes after the mutex is released.
class LoginTask : public zul::ThreadTask {
public:
    explicit LoginTask(LoginDialogModel& dialog) : dialog_(dialog) {}
    void start() override;

private:
    LoginDialogModel& dialog_;
};

}  // namespace bserver

#endif
