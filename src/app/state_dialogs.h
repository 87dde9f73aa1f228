// The two bases of the menu screens' dialogs.
//
// A board dialog is a 640 x 480 board centred on the screen with up to three navigation
// buttons along its bottom edge: forward on the right, back on the left and a third one
// (quit) beside it. A menu dialog covers the whole screen and carries the link picture to the
// game's web site.
#ifndef QV_APP_STATE_DIALOGS_H
#define QV_APP_STATE_DIALOGS_H

#include <string>

#include "alw/bitmap.h"
#include "alw/dialog.h"

namespace alw {
class BitmapProc;
}

namespace game {

class StatesBaseBoardDialog : public alw::AllegroDialogBase {
public:
    // Centred on the screen (at (0, 0) when the screen is not larger), drawn on the back buffer.
    StatesBaseBoardDialog();

    // The scene's sprite manager for the tooltips, opacity 168 for every widget without one of
    // its own, then the dialog is built. Derived constructors end with it.
    void construct() override;

    // The navigation buttons' handlers.
    virtual void onBack() = 0;
    virtual void onNext() = 0;
    // "Really want to quit?": yes ends the program, no leaves the board as it was.
    virtual void onQuit();

protected:
    // The board picture under everything else: derived constructors call it first.
    void addBackground();
    // Forward at (540, 430) (onNext, accepting), back at (30, 430) (onBack, accepting) and a
    // third button at (110, 430) (onQuit, cancel), each named by its caption; modes as
    // ButtonBase::Mode.
    void addNavigationButtons(const std::string& next, const std::string& back, const std::string& quit,
                              int nextMode, int backMode, int quitMode);
};

class StatesBaseMenuDialog : public alw::AllegroDialogBase {
public:
    // At (0, 0) on the back buffer, with the site link at the layout's "sitelink_pos".
    StatesBaseMenuDialog();
    ~StatesBaseMenuDialog() override;

    alw::BitmapProc* getLinkPicture() const { return link_; }
    // "https://" and the web service's host.
    static std::string siteAddress();

    // The link picture's handlers: the focused picture while the pointer is on it; a click
    // opens the site in the system's browser.
    static int onLinkMouse(alw::AllegroDialogBase* dialog, alw::BitmapProc* picture, bool inside);
    static int onLinkClick(alw::AllegroDialogBase* dialog, alw::BitmapProc* picture);

private:
    alw::BitmapProc* link_ = nullptr;
    alw::albitmap linkImage_;
    alw::albitmap linkFocusedImage_;
};

// Performs the action on the application object's state machine; an action the current state
// does not offer (a screen still to come) does nothing but a Warning.
void perform_application_action(const std::string& name);

}  // namespace game

#endif
