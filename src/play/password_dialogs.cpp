/*
 * Builds the two password dialogs on one shared base. The base constructor lays out the picture,
 * Submit and Cancel, the prompt with the player's name, a masked field of at most kMaxLength
 * characters and an empty red message label. The field's static key handler sends Enter to the
 * subclass's onAccept and every other key to onKeyTyped, which clears the message.
 * SetupPasswordDialog stores the typed text through qvx::configure_password, and
 * EnterPasswordDialog checks it with qvx::password_admits; each closes with 1 on success and
 * otherwise shows a message with the field focused again. The launchers make the dialogs on the
 * double buffer and skip players the code does not ask.
 */
#include "play/password_dialogs.h"

#include <allegro.h>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/text_input.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"
#include "play/dialog_runner.h"
#include "world/password.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

constexpr int kTextWidth = 220;
const zul::Point kPromptAt(50, 20);
const zul::Rect kInputRect(50, 80, 200, 102);
const zul::Point kMessageAt(50, 110);

}  // namespace

// enterMode only chooses the prompt's wording; both modes get the same controls in the same
// places.
PasswordDialogBase::PasswordDialogBase(Player& player, bool enterMode, BITMAP* canvas)
    : CustomBitmapsDialogBase("", -1, -1, canvas), player_(&player) {
    addBackground(dialogPicture("dialog320x240"));
    addOkButton(50, 200, "Submit", false);
    addCancelButton(140, 200, "Cancel");
    alw::Font* font = get_font_sylfaen15();
    const std::string prompt =
        player.getName() + (enterMode ? ",\nplease enter your password:" : ",\nplease configure your password:");
    auto* promptText = new alw::StaticText(font, prompt, alw::color_black, kPromptAt, kTextWidth, 0, nullptr, nullptr);
    promptText->setName("Prompt");
    addComponent(promptText);
    passwordInput_ = new alw::TextInputProc(font, "Password", kMaxLength, kInputRect, "", alw::TextInputProc::ePrintable);
    passwordInput_->setMasked(true)->setKeyHandler(&PasswordDialogBase::keyHandler);
    addComponent(passwordInput_);
    messageLabel_ = new alw::Label(font, "", alw::color_red, kMessageAt);
    messageLabel_->setName("Message");
    addComponent(messageLabel_);
}

void PasswordDialogBase::onKeyTyped() { messageLabel_->setText("", -1); }

void PasswordDialogBase::keyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc*, int code, int) {
    // The handler is static and receives the dialog as its base type; any dialog that is not a
    // PasswordDialogBase gets no reaction to keys, not even Enter.
    auto* self = dynamic_cast<PasswordDialogBase*>(dialog);
    if (!self)
        return;
    // The field keeps Enter from the Submit button's shortcut: it submits from here.
    if (code == alw::TextInputProc::eEnter)
        self->onAccept();
    else
        self->onKeyTyped();
}

std::string PasswordDialogBase::getTypedText() const { return passwordInput_->getText(); }

const std::string& PasswordDialogBase::getMessage() const { return messageLabel_->getText(); }

void PasswordDialogBase::showMessage(const std::string& text) {
    messageLabel_->setText(text, -1);
    focusInput();
}

void PasswordDialogBase::onInitPlayer() { focusInput(); }

void PasswordDialogBase::focusInput() { focusComponent(passwordInput_); }

// ---- Setting and entering

SetupPasswordDialog::SetupPasswordDialog(Player& player, BITMAP* canvas) : PasswordDialogBase(player, false, canvas) {}

void SetupPasswordDialog::onAccept() {
    // On failure the log names only the player, never the typed text, and the dialog stays open so
    // the player can submit again.
    if (!qvx::configure_password(player_->getSecurity(), getTypedText())) {
        ZUL_LOG_ERROR("SetupPasswordDialog::onAccept") << "the password of " << player_->getName()
                                                       << " could not be stored";
        showMessage("Password could not be stored!");
        return;
    }
    close(1);
}

EnterPasswordDialog::EnterPasswordDialog(Player& player, BITMAP* canvas) : PasswordDialogBase(player, true, canvas) {}

void EnterPasswordDialog::onAccept() {
    if (qvx::password_admits(player_->getSecurity(), getTypedText())) {
        close(1);
        return;
    }
    // The refused text goes: the password typed again is the whole of the next try.
    passwordInput_->setText("");
    // The caret goes back to the start along with the emptied text, so the next key lands in the
    // empty field.
    passwordInput_->resetCaret();
    showMessage("Invalid password! Try again...");
}

// ---- Launchers

void launch_setup_password_dialog(Player* player) {
    // Computer players are never asked to set a password.
    if (!player || player->isComputer())
        return;
    launch_question_dialog(new SetupPasswordDialog(*player, alw::DoubleBuffer::getBuffer()));
}

bool launch_enter_password_dialog(Player* player) {
    if (!player)
        return false;
    // A player whose turn needs no password counts as admitted, so callers treat true the same way
    // in both cases.
    if (!qvx::turn_needs_password(*player))
        return true;
    // The answer is the dialog's own: true only after a typed password was admitted, false on
    // Cancel.
    return launch_question_dialog(new EnterPasswordDialog(*player, alw::DoubleBuffer::getBuffer()));
}
