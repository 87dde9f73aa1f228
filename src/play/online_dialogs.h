// The dialogs of the web service: "Login", "Game List" and "Checking for updates". Each draws
// a model of bserver (login_model.h, games_list_model.h, version_check_model.h), which holds
// the dialog's state and runs its requests on worker threads, and forwards its widgets' actions
// to it.
//
// A worker never touches the widgets: it changes the model under the model's mutex and asks
// the dialog to close through the dialog's OnlineDialogView, which only remembers the answer.
// At each frame the dialog (on the render thread) runs the answer asked for and shows the
// model's state in its widgets.
#ifndef QV_PLAY_ONLINE_DIALOGS_H
#define QV_PLAY_ONLINE_DIALOGS_H

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/common/network_game.h"
#include "bserver/games_list_model.h"
#include "bserver/login_model.h"
#include "bserver/online_access.h"
#include "bserver/version_check_model.h"
#include "play/in_game_dialog.h"

namespace alw {
class Label;
class ListProc;
class StaticText;
class TextInputProc;
}  // namespace alw

// The dialog side of a model: a close asked from any thread is kept for the dialog's next frame.
class OnlineDialogView : public bserver::RequestView {
public:
    void close(bool positive) override;
    // The "Please wait..." bar over the dialog while a request runs.
    std::unique_ptr<bserver::ProgressBarNotifier> launchProgressBar() override;

    // Render thread: the dialog closes with the answer asked for since the last call; false
    // when none was.
    bool runClose(alw::AllegroDialogBase& dialog);

private:
    // -1: none asked, else the answer (0 negative, 1 positive).
    std::atomic<int> close_{-1};
};

// The login of the current profile: its name (unchangeable), a masked password field, Submit,
// Remember/Forget (the profile keeps the token) and "Forgot password?". A remembered token
// ends the dialog at its start, without a request. Enter in the field submits, Escape cancels.
class LoginToBsDialog : public CustomBitmapsDialogBase {
public:
    static constexpr int kMaxLength = 20;

    LoginToBsDialog(bserver::OnlineAccount& account, BITMAP* canvas);

    // The dialog's start: a remembered token closes it; otherwise the field takes the keys,
    // and gets them back after a click on Remember or any other widget.
    void onInitPlayer() override;
    void onComponentMessage(alw::DialogComponent* component, int msg, int c, int result) override;
    // Every frame: a close asked for, Submit's and Remember's state.
    void runQueuedCommands() override;
    // Submit (its button, Enter): the field's text and the login on its worker.
    void onAccept() override;
    // Cancel: the request state says so, and a login underway is stopped.
    void onCancel() override;
    void onToggleRemember();
    void openForgotPassword();

    std::string getPassword() const;
    // get_user_name_text.
    std::string getUserName() const { return model_.getUserName(); }
    std::string getToken() const { return model_.getToken(); }
    int getRequestState() const { return model_.requestState; }
    alw::TextInputProc* getPasswordInput() const { return passwordInput_; }
    alw::TextInputProc* getUserNameInput() const { return userNameInput_; }
    alw::ButtonProc<LoginToBsDialog>* getRememberButton() const { return rememberButton_; }

    static void keyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code, int character);
    static int onForgotClicked(alw::AllegroDialogBase* dialog, alw::Label* label);

private:
    void showRemember();

    alw::TextInputProc* userNameInput_ = nullptr;
    alw::TextInputProc* passwordInput_ = nullptr;
    alw::ButtonProc<LoginToBsDialog>* rememberButton_ = nullptr;
    std::string rememberShown_;
    // The view outlives the model, whose worker may still ask it to close.
    OnlineDialogView view_;
    bserver::LoginDialogModel model_;
};

// The player's network games for a token: a list (a new game marked "  [ New ]", a running one
// of another version with " -- " and its version), "Begin" for a new game (its parameters are
// fetched, then the dialog ends), "Continue" for a running one of this version, Cancel.
class NetworkGamesListDialog : public CustomBitmapsDialogBase {
public:
    NetworkGamesListDialog(const std::string& token, bserver::OnlineAccount& account, BITMAP* canvas);

    // The dialog's start: the games list request.
    void onInitPlayer() override;
    // Every frame: a close asked for, the rows and the two buttons from the model.
    void runQueuedCommands() override;
    void onBeginOrContinue();
    // Cancel: the request state says so, and a request underway is stopped.
    void onCancel() override;
    static int onSelect(alw::AllegroDialogBase* dialog, alw::ListProc* list);

    NetworkGameInfo getSelectedGame() const { return model_.getSelectedGame(); }
    NetworkGameParams getGameParams() const { return model_.getGameParams(); }
    int getRequestState() const { return model_.requestState; }
    alw::ListProc* getList() const { return list_; }
    alw::ButtonProc<NetworkGamesListDialog>* getBeginButton() const { return begin_; }
    alw::ButtonProc<NetworkGamesListDialog>* getContinueButton() const { return continue_; }

private:
    alw::ListProc* list_ = nullptr;
    alw::ButtonProc<NetworkGamesListDialog>* begin_ = nullptr;
    alw::ButtonProc<NetworkGamesListDialog>* continue_ = nullptr;
    OnlineDialogView view_;
    bserver::NetworkGamesListModel model_;
};

// "Checking for updates": the check starts with the dialog; the status line shows its answer
// and the button ("Cancel", then "Ok") ends the dialog. With auto-close the dialog ends by
// itself after an answer that is not a newer version.
class CheckUpdatesDialog : public CustomBitmapsDialogBase {
public:
    CheckUpdatesDialog(bool autoClose, const std::string& userName, BITMAP* canvas);

    // Every frame: the check's answer, a close asked for, the status line and the button.
    void runQueuedCommands() override;
    void onButton();

    std::string getStatusText() const;
    alw::ButtonProc<CheckUpdatesDialog>* getButton() const { return button_; }

private:
    alw::StaticText* status_ = nullptr;
    alw::ButtonProc<CheckUpdatesDialog>* button_ = nullptr;
    OnlineDialogView view_;
    bserver::CheckUpdatesModel model_;
};

// The login of the current profile; true with its token and user name when it ended positively.
bool launch_login_dialog(std::string& token, std::string& userName);
// The games list for the token; true with the chosen row (a row holding only the token when
// none was chosen) and the parameters of a game to begin.
bool launch_network_games_list_dialog(const std::string& token, NetworkGameInfo& game, NetworkGameParams& params);
// The version check of the current profile's name, run until its dialog ends.
void launch_check_updates_dialog(bool autoClose);

#endif
