// What the online dialogs' models need of the program, as two narrow doors, and the request
// state that the dialogs share.
//
// The models (login, network games list, version check) hold each dialog's state and actions
// without a screen; a dialog of the GUI toolkit draws them and forwards its widgets' actions.
// Closing the dialog and the "Please wait..." bar go through RequestView; the player profile and
// the running game's online data through OnlineAccount. Pop-up texts go through
// show_popup_text (the display service).
#ifndef QV_BSERVER_ONLINE_ACCESS_H
#define QV_BSERVER_ONLINE_ACCESS_H

#include <memory>
#include <string>

#include "bserver/curl_request.h"

namespace bserver {

// The modal "Please wait..." bar of a running request; notify closes it.
class ProgressBarNotifier {
public:
    virtual ~ProgressBarNotifier() = default;
    virtual void notify() {}
};

// The dialog around a model. Called from the render thread and from the model's worker thread
// (which holds the model's mutex while it closes the dialog).
class RequestView {
public:
    virtual ~RequestView() = default;
    // Ends the dialog with the positive or the negative answer.
    virtual void close(bool positive) = 0;
    // Posts the modal progress bar over the dialog; the notifier closes it.
    virtual std::unique_ptr<ProgressBarNotifier> launchProgressBar() {
        return std::make_unique<ProgressBarNotifier>();
    }
};

// The current player profile (name, keep-token flag, token, saving) and the running game's
// online data (token, game id, player name). Called from worker threads while they hold the
// dialog model's mutex.
class OnlineAccount {
public:
    virtual ~OnlineAccount() = default;
    virtual std::string profileName() = 0;
    virtual bool keepToken() = 0;
    virtual void setKeepToken(bool keep) = 0;
    virtual std::string profileToken() = 0;
    virtual void setProfileToken(const std::string& token) = 0;
    virtual void saveProfile() = 0;

    virtual std::string gameToken() = 0;
    virtual void setGameToken(const std::string& token) = 0;
    virtual std::string gameId() = 0;
    virtual void setGameId(const std::string& id) = 0;
    virtual std::string playerName() = 0;
    virtual void setPlayerName(const std::string& name) = 0;
};

// The request state of a dialog that runs a web request.
class RequestDialogMixin {
public:
    enum RequestState { eRequestNone = 0, eRequestCancelled = 1, eRequestFailed = 2 };

    explicit RequestDialogMixin(RequestView& view) : view_(view) {}
    virtual ~RequestDialogMixin() = default;

    // The standard cancel button: the player cancelled.
    void onCancel() { requestState = eRequestCancelled; }
    // A failed request: keeps the text, ends the dialog with the negative answer and shows the
    // text as a pop-up. Callable from a worker thread.
    void fail(const std::string& text);

    int requestState = eRequestNone;
    std::string errorText;

protected:
    RequestView& view_;
};

// After a games list or game parameters request answered HTTP 401 while the profile keeps its
// token: the game's token, id and player name are emptied, the profile forgets its token and
// is saved, so the next network action asks for the password again. Otherwise nothing changes.
void forget_rejected_token(const CurlResult& result, OnlineAccount& account);

// Both versions have four parts and the same third part (the minor number).
bool versions_compatible(const std::string& gameVersion, const std::string& clientVersion);

}  // namespace bserver

#endif
