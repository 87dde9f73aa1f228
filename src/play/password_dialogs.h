// The passwords of a protected game: the player sets one the first time a turn of theirs
// begins (SetupPasswordDialog) and types it before each later turn of theirs may begin
// (EnterPasswordDialog). Both lie on the small dialog picture over the map view, with the
// player's name, a masked field of at most 32 characters, a red line for what went wrong,
// Submit and Cancel. Enter in the field submits; a key typed clears the red line.
//
// Only the salted hash of a password is kept (world/password.h); neither the typed text nor
// the record is ever logged.
#ifndef QV_PLAY_PASSWORD_DIALOGS_H
#define QV_PLAY_PASSWORD_DIALOGS_H

#include <string>

#include "play/in_game_dialog.h"

class Player;

namespace alw {
class Label;
class TextInputProc;
}  // namespace alw

class PasswordDialogBase : public CustomBitmapsDialogBase {
public:
    static constexpr int kMaxLength = 32;

    // enterMode: the player types the password kept; else the player sets one.
    PasswordDialogBase(Player& player, bool enterMode, BITMAP* canvas);

    // Submit.
    void onAccept() override = 0;
    // After every key the field has handled: the red line is cleared.
    virtual void onKeyTyped();

    // The field's key handler: Enter submits, any other key goes to onKeyTyped.
    static void keyHandler(alw::AllegroDialogBase* dialog, alw::TextInputProc* input, int code, int character);

    // What the field holds, and the red line's text.
    std::string getTypedText() const;
    const std::string& getMessage() const;
    alw::TextInputProc* getPasswordInput() const { return passwordInput_; }

protected:
    // The red line, and the field takes the keys again (a click on Submit gave them to the
    // button).
    void showMessage(const std::string& text);
    // The field has the keys from the first frame on.
    void onInitPlayer() override;
    void focusInput();

    alw::TextInputProc* passwordInput_ = nullptr;
    alw::Label* messageLabel_ = nullptr;
    Player* player_;
};

// The player sets a password; an empty one keeps no record and admits only an empty entry.
// Submit configures the player and closes with the positive answer; Cancel leaves the player
// unconfigured, to be asked again at the next turn. A record that cannot be made leaves the
// player unconfigured and the dialog open: "Password could not be stored!".
class SetupPasswordDialog : public PasswordDialogBase {
public:
    SetupPasswordDialog(Player& player, BITMAP* canvas);
    void onAccept() override;
};

// The player types the password: right, the dialog closes with the positive answer; wrong,
// "Invalid password! Try again..." and it stays open with the field emptied. Cancel answers
// no.
// The question is the player's own: it waits for him even when a computer is current (a
// game loaded in a computer's turn asks the next human's password before passing it on),
// where other questions answer themselves.
class EnterPasswordDialog : public PasswordDialogBase {
public:
    EnterPasswordDialog(Player& player, BITMAP* canvas);
    void onAccept() override;
    void closeAccepted() override {}
};

// The player sets a password (nothing for a null or computer player).
void launch_setup_password_dialog(Player* player);
// A configured player of a protected game types the password; true when admitted. Everyone
// else is admitted without a question (a null player is not).
bool launch_enter_password_dialog(Player* player);

#endif
