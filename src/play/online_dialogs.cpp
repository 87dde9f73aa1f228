/*
 * Allegro dialogs that draw the bserver login, games-list and update-check models. The models run
 * requests on their own threads and ask for closes through an OnlineDialogView, which stores the
 * request atomically. On every frame, each dialog's runQueuedCommands carries out that stored
 * close and copies the model's state into widgets, touching a widget only when its value changed.
 * Widget callbacks are forwarded to the model, and a cancel also raises the bserver cancel flag of
 * any request that might be underway. The launchers build a dialog over the double buffer, run it
 * modally and read its results after a positive answer.
 */
#include "play/online_dialogs.h"

#include <allegro.h>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/profile_account.h"
#include "app/game_fonts.h"
#include "app/screen_utils.h"
#include "bserver/curl_request.h"
#include "play/dialog_runner.h"
#include "play/progress_bar.h"

namespace {

// The style index passed both to every button built here and to restyle.
constexpr int kButtonStyle = 1;
// Status texts of the version check are laid out this wide and at most this high.
constexpr int kStatusWidth = 230;
constexpr int kStatusHeight = 40;
// Width of the line drawn under "Forgot password?" so the label reads as a link.
constexpr int kForgotLineLength = 100;

// Where a 320 x 240 dialog stands centred on the screen (the smaller version check's dialog
// takes the same corner).
zul::Point dialog_corner() { return centre_on_screen(zul::Point(320, 240)); }

// The enabled state is set only when it differs, so an unchanged button is left alone every frame.
void show_button(alw::DialogComponent* button, const bserver::NetworkGamesListModel::ButtonState& state) {
    button->setHidden(!state.visible);
    if (button->isEnabled() != state.enabled)
        button->setEnabled(state.enabled);
}

// The button's pictures again with its caption, where it stands (its own place before the
// dialog is built, its place on the screen after). New pictures start idle: a button under the
// pointer is shown its hover again, or it would ignore the next press.
void restyle(alw::ButtonBase* button) {
    apply_button_style(button, kButtonStyle, zul::Point(button->x, button->y), button->getName());
    if (button->isUnderPointer())
        button->refreshHover();
}

}  // namespace

// ---- The view

void OnlineDialogView::close(bool positive) { close_ = positive ? 1 : 0; }

// Called by the model while a request runs; the returned notifier ends the bar.
std::unique_ptr<bserver::ProgressBarNotifier> OnlineDialogView::launchProgressBar() { return launch_progress_bar(); }

// exchange(-1) reads and clears the answer in one step, so an answer stored by a worker is carried
// out exactly once, on the render thread. The 0 or 1 becomes the dialog's close code.
bool OnlineDialogView::runClose(alw::AllegroDialogBase& dialog) {
    const int answer = close_.exchange(-1);
    if (answer >= 0)
        dialog.close(static_cast<char>(answer));
    return answer >= 0;
}

// ---- Login

LoginToBsDialog::LoginToBsDialog(bserver::OnlineAccount& account, BITMAP* canvas)
    : CustomBitmapsDialogBase("Login", dialog_corner().x, dialog_corner().y, canvas), model_(account, view_) {
    addBackground(dialogPicture("dialog320x240"));
    addTitle("Login", alw::color_dark_gray, getTextFont());
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::Label(font, "Username:", alw::color_dark_gray, zul::Point(20, 55)));
    // The user name comes from the model and is disabled; only the password is typed.
    userNameInput_ = new alw::TextInputProc(font, "Username", kMaxLength, zul::Rect(20, 78, 170, 100),
                                            model_.getUserName(), alw::TextInputProc::ePrintable);
    userNameInput_->setEnabled(false);
    addComponent(userNameInput_);
    addComponent(new alw::Label(font, "Please, enter your password:", alw::color_dark_gray, zul::Point(20, 108)));
    passwordInput_ = new alw::TextInputProc(font, "Password", kMaxLength, zul::Rect(20, 131, 170, 153), "",
                                            alw::TextInputProc::ePrintable);
    // The key handler lets Enter in the masked field submit.
    passwordInput_->setMasked(true)->setKeyHandler(&LoginToBsDialog::keyHandler);
    addComponent(passwordInput_);
    // Built with an empty caption; showRemember supplies the caption and tooltip from the model.
    rememberButton_ = new alw::ButtonProc<LoginToBsDialog>(font, alw::ButtonBase::ePlain, false, kButtonStyle,
                                                           zul::Point(190, 131), this,
                                                           &LoginToBsDialog::onToggleRemember, "", "Remember", -1);
    addComponent(rememberButton_);
    showRemember();
    addOkButton(155, 195, "Submit", false);
    addCancelButton(235, 195, "Cancel");
    alw::Font* linkFont = get_font_play16();
    auto* forgot = new alw::Label(linkFont, "Forgot password?", alw::color_red, zul::Point(20, 200));
    forgot->setName("Forgot");
    forgot->setClickHandler(&LoginToBsDialog::onForgotClicked);
    forgot->setToolTip("Open reset password web form in a browser.");
    addComponent(forgot);
    // The underline sits 2 pixels below the link label's text height.
    addComponent(new alw::StaticLine(alw::color_red, zul::Point(20, 200 + linkFont->getHeight() + 2),
                                     kForgotLineLength));
}

void LoginToBsDialog::onInitPlayer() {
    // The model starts first, so a remembered token can end the dialog before the field is used.
    model_.onStart();
    focusComponent(passwordInput_);
}

// A click on another widget sends the keyboard focus back to the password field.
void LoginToBsDialog::onComponentMessage(alw::DialogComponent* component, int msg, int, int) {
    refocusAfterClick(passwordInput_, component, msg);
}

// After a close has been carried out, the widgets are no longer updated. Otherwise, the Ok button
// follows the model's submit state, changing only when it differs.
void LoginToBsDialog::runQueuedCommands() {
    CustomBitmapsDialogBase::runQueuedCommands();
    if (view_.runClose(*this))
        return;
    if (getOkButton() && getOkButton()->isEnabled() != model_.isSubmitEnabled())
        getOkButton()->setEnabled(model_.isSubmitEnabled());
}

// The password is read from the field only at submit time. Ok is disabled right away, so a second
// press cannot submit twice before the next frame syncs it with the model.
void LoginToBsDialog::onAccept() {
    if (!model_.isSubmitEnabled())
        return;
    model_.setPassword(passwordInput_->getText());
    model_.onSubmit();
    if (getOkButton())
        getOkButton()->setEnabled(false);
}

// The model's state is set first, then the login request in flight is asked to stop.
void LoginToBsDialog::onCancel() {
    model_.onCancel();
    bserver::cancel_request(bserver::login_cancel_flag());
}

void LoginToBsDialog::onToggleRemember() {
    model_.onToggleRemember();
    showRemember();
}

// The button is rebuilt only when the caption changes. A new caption needs new button pictures,
// which restyle draws and then re-hovers.
void LoginToBsDialog::showRemember() {
    const std::string caption = model_.rememberCaption();
    if (caption == rememberShown_)
        return;
    rememberShown_ = caption;
    rememberButton_->setCaption(caption);
    restyle(rememberButton_);
    rememberButton_->setToolTip(model_.rememberTooltip());
}

void LoginToBsDialog::openForgotPassword() { model_.openForgotPassword(); }

std::string LoginToBsDialog::getPassword() const { return passwordInput_->getText(); }

void LoginToBsDialog::keyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc*, int code, int) {
    // The field keeps Enter from the Submit button's shortcut: it submits from here.
    auto* self = dynamic_cast<LoginToBsDialog*>(dialog);
    if (self && code == alw::TextInputProc::eEnter)
        self->onAccept();
}

// D_O_K tells Allegro's dialog loop to carry on.
int LoginToBsDialog::onForgotClicked(alw::AllegroDialogBase* dialog, alw::Label*) {
    if (auto* self = dynamic_cast<LoginToBsDialog*>(dialog))
        self->openForgotPassword();
    return D_O_K;
}

// ---- Games list

NetworkGamesListDialog::NetworkGamesListDialog(const std::string& token, bserver::OnlineAccount& account,
                                               BITMAP* canvas)
    : CustomBitmapsDialogBase("Game List", dialog_corner().x, dialog_corner().y, canvas),
      model_(token, account, view_) {
    addBackground(dialogPicture("dialog320x240"));
    addTitle("Game List", alw::color_dark_gray, getTextFont());
    alw::Font* font = get_font_sylfaen15();
    // The list starts empty with no selection; runQueuedCommands fills it from the model.
    list_ = new alw::ListProc(font, zul::Rect(20, 70, 270, 170), {}, alw::ListProc::Selection(-1, 0),
                              &NetworkGamesListDialog::onSelect, nullptr, alw::WidgetColors(), false);
    list_->setName("Games");
    addComponent(list_);
    // Begin and Continue share a position and the Enter key; the model decides through show_button
    // which of them is visible and enabled.
    begin_ = new alw::ButtonProc<NetworkGamesListDialog>(font, alw::ButtonBase::ePlain, false, kButtonStyle,
                                                         zul::Point(155, 195), this,
                                                         &NetworkGamesListDialog::onBeginOrContinue, "Begin",
                                                         "Begin", KEY_ENTER);
    addComponent(begin_);
    continue_ = new alw::ButtonProc<NetworkGamesListDialog>(font, alw::ButtonBase::ePlain, false, kButtonStyle,
                                                            zul::Point(155, 195), this,
                                                            &NetworkGamesListDialog::onBeginOrContinue, "Continue",
                                                            "Continue", KEY_ENTER);
    addComponent(continue_);
    addCancelButton(235, 195, "Cancel");
    show_button(begin_, model_.beginButton());
    show_button(continue_, model_.continueButton());
}

void NetworkGamesListDialog::onInitPlayer() { model_.onStart(); }

void NetworkGamesListDialog::runQueuedCommands() {
    CustomBitmapsDialogBase::runQueuedCommands();
    if (view_.runClose(*this))
        return;
    // The rows are replaced only when they differ, so the player's selection is not reset every
    // frame. An empty list gets no selection (-1).
    const std::vector<std::string> rows = model_.getRows();
    if (rows != list_->items())
        list_->setItems(rows, alw::ListProc::Selection(rows.empty() ? -1 : model_.getSelectedIndex(), 0));
    show_button(begin_, model_.beginButton());
    show_button(continue_, model_.continueButton());
}

void NetworkGamesListDialog::onBeginOrContinue() { model_.onBeginOrContinue(); }

// Both the games-list and the game-parameters requests are asked to stop, since either may be
// running.
void NetworkGamesListDialog::onCancel() {
    model_.onCancel();
    bserver::cancel_request(bserver::games_list_cancel_flag());
    bserver::cancel_request(bserver::game_params_cancel_flag());
}

int NetworkGamesListDialog::onSelect(alw::AllegroDialogBase* dialog, alw::ListProc* list) {
    auto* self = dynamic_cast<NetworkGamesListDialog*>(dialog);
    if (self && list)
        self->model_.onSelect(list->getSelectedIndex());
    return D_O_K;
}

// ---- Version check

CheckUpdatesDialog::CheckUpdatesDialog(bool autoClose, const std::string& userName, BITMAP* canvas)
    : CustomBitmapsDialogBase("Checking for updates", dialog_corner().x, dialog_corner().y, canvas),
      model_(autoClose, userName, view_) {
    // The smaller 250x150 picture is placed at the corner computed for a 320x240 dialog.
    addBackground(dialogPicture("dialog250x150"));
    status_ = new alw::StaticText(get_font_sylfaen15(), model_.statusText(), alw::color_dark_gray,
                                  zul::Point(20, 40), kStatusWidth, kStatusHeight, nullptr, nullptr);
    status_->setName("Status");
    addComponent(status_);
    button_ = new alw::ButtonProc<CheckUpdatesDialog>(get_font_sylfaen15(), alw::ButtonBase::ePlain, false,
                                                      kButtonStyle, zul::Point(95, 95), this,
                                                      &CheckUpdatesDialog::onButton, model_.buttonCaption(),
                                                      "Button", KEY_ENTER);
    addComponent(button_);
}

// The model handles its own queued work first. The status text and caption are then refreshed, and
// only after that is a stored close carried out, so the final state is drawn before closing.
void CheckUpdatesDialog::runQueuedCommands() {
    CustomBitmapsDialogBase::runQueuedCommands();
    model_.runQueuedCommands();
    const std::string status = model_.statusText();
    if (status != status_->getText())
        status_->setText(status, kStatusWidth, kStatusHeight);
    const std::string caption = model_.buttonCaption();
    if (caption != button_->getCaption()) {
        button_->setCaption(caption);
        restyle(button_);
    }
    view_.runClose(*this);
}

void CheckUpdatesDialog::onButton() { model_.onButton(); }

std::string CheckUpdatesDialog::getStatusText() const { return status_->getText(); }

// ---- Launchers

bool launch_login_dialog(std::string& token, std::string& userName) {
    // Without an application object, none of the launchers shows anything; the two returning a
    // flag return false.
    if (!game::application)
        return false;
    auto* dialog = new LoginToBsDialog(game::application->getOnlineAccount(), alw::DoubleBuffer::getBuffer());
    const DialogResult result = launch_dialog(dialog);
    if (!result.answer)
        return false;
    // The token and user name are written only after a positive answer; otherwise the
    // out-parameters are left untouched.
    token = dialog->getToken();
    userName = dialog->getUserName();
    return true;
}

bool launch_network_games_list_dialog(const std::string& token, NetworkGameInfo& game, NetworkGameParams& params) {
    if (!game::application)
        return false;
    auto* dialog =
        new NetworkGamesListDialog(token, game::application->getOnlineAccount(), alw::DoubleBuffer::getBuffer());
    const DialogResult result = launch_dialog(dialog);
    if (!result.answer)
        return false;
    game = dialog->getSelectedGame();
    params = dialog->getGameParams();
    return true;
}

void launch_check_updates_dialog(bool autoClose) {
    if (!game::application)
        return;
    // The check is made under the current profile's name.
    const std::string name = game::application->getOnlineAccount().profileName();
    launch_dialog(new CheckUpdatesDialog(autoClose, name, alw::DoubleBuffer::getBuffer()));
}
