// The base of the play screen's dialogs, and the base of those drawn on a dialog picture of
// their own with OK and Cancel buttons.
//
// An in-game dialog draws on the back buffer, shows its tooltips in the scene's sprite
// manager, takes the configured dialog opacity and hears every key no widget used. A custom
// bitmaps dialog lies on a picture of "gui/dialogs" (the "background" widget), centred over
// the map view when it is made at (-1, -1), and answers through its OK and Cancel buttons.
#ifndef QV_PLAY_IN_GAME_DIALOG_H
#define QV_PLAY_IN_GAME_DIALOG_H

#include <atomic>
#include <memory>
#include <string>

#include "alw/dialog.h"
#include "alw/input_handler.h"
#include "zul/point.h"

namespace alw {
class ButtonBase;
class Font;
template <class T>
class ButtonProc;
}  // namespace alw

class QuorvaneInGameDialog : public alw::AllegroDialogBase, public alw::KeyboardEventListener {
public:
    // x, y: the screen position, -1 when the dialog places itself.
    QuorvaneInGameDialog(const std::string& title, int x, int y, BITMAP* canvas);
    ~QuorvaneInGameDialog() override;

    // The configured dialog opacity for every widget without one, then the dialog is built; on
    // the play screen the pointer becomes the default cursor.
    void construct() override;
    // Ends the dialog with the positive answer.
    virtual void closeAccepted();
    // A dialog opened in a human player's turn on the play screen stops the selected army's
    // walk (move mode off).
    void leaveMoveMode();
    // The current player is a computer, or the computer's moves are being made.
    static bool isComputerTurn();
    // False once the dialog is destroyed; a thread that may outlive the dialog checks it on
    // the render thread (close_dialog_later).
    std::shared_ptr<std::atomic<bool>> aliveToken() const { return alive_; }
    // F1 saves the screenshot (Shift held: offered with the Shift flag); every key is left to
    // the dialog (0).
    int onKey(int key) override;
    // Moves the dialog to the middle of the screen by its "background" widget (nothing without
    // one).
    void centerOnScreen();
    // Sylfaen 17.
    static alw::Font* getTextFont();
    // A second name that tells one kind of message from the others ("objective"); empty by
    // default.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

private:
    std::string tag_;
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

class CustomBitmapsDialogBase : public QuorvaneInGameDialog {
public:
    using QuorvaneInGameDialog::QuorvaneInGameDialog;

    // The inherited redraw, then drawBody.
    int requestScreenUpdate() override;
    // The dialog's own graphics over its widgets; nothing here.
    virtual void drawBody() {}
    // Run when the OK or the Cancel button is activated; nothing here.
    virtual void onAccept() {}
    virtual void onCancel() {}

    // A fresh copy of the "gui/dialogs" picture; a missing one is a blank of the size named in
    // the picture's name ("dialog250x150"), and a Warning names it.
    static BITMAP* dialogPicture(const std::string& name);

    alw::ButtonProc<CustomBitmapsDialogBase>* getOkButton() const { return okButton_; }
    alw::ButtonProc<CustomBitmapsDialogBase>* getCancelButton() const { return cancelButton_; }

protected:
    // Places a dialog made at (-1, -1) over the middle of the map view, then adds the picture
    // (taken over) as the "background" widget.
    void addBackground(BITMAP* picture);
    // OK: Sylfaen 15, style 1, ENTER, onAccept; closes the dialog when closes is true.
    void addOkButton(int x, int y, const std::string& caption, bool closes);
    // Cancel: closes the dialog with the negative answer, ESC, onCancel.
    void addCancelButton(int x, int y, const std::string& caption);
    // The text with its first letter upper-cased, underlined, in the text font; nothing for
    // an empty text.
    void addTextLines(int x, int y, const std::string& text, int color);
    // The text with its first letter upper-cased, centred over the "background" widget 10
    // pixels below its top and underlined (nothing without a background or text).
    void addTitle(const std::string& text, int color, alw::Font* font);
    // The Cancel button goes (nothing when there is none), so that only OK answers; with
    // okToItsPlace the OK button moves across to where Cancel stood.
    void removeCancelButton(bool okToItsPlace);

private:
    alw::ButtonProc<CustomBitmapsDialogBase>* okButton_ = nullptr;
    alw::ButtonProc<CustomBitmapsDialogBase>* cancelButton_ = nullptr;
};

// The button's three pictures by a standard style (alw::button_style), its position and name.
void apply_button_style(alw::ButtonBase* button, int style, const zul::Point& position, const std::string& name);

#endif
