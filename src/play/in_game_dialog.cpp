/*
 * Gives the play screen's dialogs their shared behaviour and builds the picture-backed ones. The
 * base constructor attaches the scene's sprite manager and a KeyboardProc listening for this
 * dialog. construct applies the dialog opacity before the base builds the widgets, and the
 * destructor clears the alive token. CustomBitmapsDialogBase assembles a dialog from a background
 * picture, OK and Cancel buttons and underlined labels, and calls drawBody after every base
 * redraw. addBackground must run before addTitle or centerOnScreen, because both look up the
 * "background" widget.
 */
#include "play/in_game_dialog.h"

#include <allegro.h>

#include <cctype>
#include <cstdio>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/services.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "app/screenshot.h"
#include "play/map_cursor.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// Map cells are 40 pixels; addBackground uses this size to find the middle of the map view.
constexpr int kCellSize = 40;
constexpr int kButtonStyle = 1;
constexpr int kEnterKey = KEY_ENTER;
constexpr int kEscapeKey = KEY_ESC;
// A title's line lies this far below the dialog's top.
constexpr int kTitleTop = 10;

}  // namespace

QuorvaneInGameDialog::QuorvaneInGameDialog(const std::string& title, int x, int y, BITMAP* canvas)
    : alw::AllegroDialogBase(title, x, y, canvas) {
    if (game::application)
        setSpriteManager(game::application->getSceneManager().getSpriteManager());
    // The KeyboardProc is given this dialog as its listener, which is how onKey receives keys.
    addComponent(new alw::KeyboardProc(this));
}

// Any holder of the token sees false from here on. The flag itself lives on, because the token
// shares ownership of it.
QuorvaneInGameDialog::~QuorvaneInGameDialog() { *alive_ = false; }

void QuorvaneInGameDialog::leaveMoveMode() {
    // Move mode is left only on the play screen, with a current player, and in a human turn.
    if (qvx::display().isPlayStateCurrent() && current_player && !isComputerTurn())
        move_mode = false;
}

bool QuorvaneInGameDialog::isComputerTurn() { return PlayerUtil::isComputerTurn(); }

void QuorvaneInGameDialog::construct() {
    setComponentsOpacity(dialog_alpha, false);
    alw::AllegroDialogBase::construct();
    // No move or attack cursor stays over an open dialog.
    if (qvx::display().isPlayStateCurrent())
        set_cursor_by_id(0);
}

void QuorvaneInGameDialog::closeAccepted() { close(1); }

int QuorvaneInGameDialog::onKey(int key) {
    // Only the scancode byte is compared, so F1 is caught whatever character it carries. The key
    // is still reported as unused.
    if ((key & ~0xff) == (KEY_F1 << 8))
        save_screenshot(shift_held);
    return 0;
}

void QuorvaneInGameDialog::centerOnScreen() {
    const alw::DialogComponent* background = findComponent("background");
    if (!background)
        return;
    const zul::Point at = centre_on_screen(zul::Point(background->w, background->h));
    setPosition(at.x, at.y);
}

alw::Font* QuorvaneInGameDialog::getTextFont() { return get_font_sylfaen17(); }

// ---- Custom bitmaps

int CustomBitmapsDialogBase::requestScreenUpdate() {
    const int result = QuorvaneInGameDialog::requestScreenUpdate();
    drawBody();
    return result;
}

BITMAP* CustomBitmapsDialogBase::dialogPicture(const std::string& name) {
    if (BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy("gui/dialogs", name))
        return copy;
    int w = 0;
    int h = 0;
    // The size comes from the name: "dialog250x150" yields a 250 by 150 blank. A name that does
    // not parse, or a zero or negative size, yields 1 by 1.
    if (std::sscanf(name.c_str(), "dialog%dx%d", &w, &h) != 2 || w < 1 || h < 1)
        w = h = 1;
    ZUL_LOG_WARNING("CustomBitmapsDialogBase::dialogPicture")
        << zul::Format("picture %1% missing from gui/dialogs: the dialog is drawn without it") % name;
    BITMAP* blank = alw::create_bitmap32(w, h);
    clear_to_color(blank, alw::color_mask);
    return blank;
}

void CustomBitmapsDialogBase::addBackground(BITMAP* picture) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    if (picture && layout) {
        // Only an axis left at -1 is computed. Example: 20 tiles across at 40 pixels is 800, whose
        // half is 400; minus half of a 250-wide picture, 125, that gives 275, and then mapPos.x is
        // added. Without a picture or a layout, the position stays as given.
        if (getX() == -1 || getY() == -1) {
            const int x = getX() != -1 ? getX()
                                       : layout->tilesOnScreen.x * kCellSize / 2 - picture->w / 2 + layout->mapPos.x;
            const int y = getY() != -1 ? getY()
                                       : layout->tilesOnScreen.y * kCellSize / 2 - picture->h / 2 + layout->mapPos.y;
            setPosition(x, y);
        }
    }
    addComponent(new alw::BitmapProc("background", picture, zul::Point(0, 0)));
}

void CustomBitmapsDialogBase::addOkButton(int x, int y, const std::string& caption, bool closes) {
    okButton_ = new alw::ButtonProc<CustomBitmapsDialogBase>(
        get_font_sylfaen15(), closes ? alw::ButtonBase::eExit : alw::ButtonBase::ePlain, false, kButtonStyle,
        zul::Point(x, y), this, &CustomBitmapsDialogBase::onAccept, caption, "", kEnterKey);
    addComponent(okButton_);
}

void CustomBitmapsDialogBase::addCancelButton(int x, int y, const std::string& caption) {
    cancelButton_ = new alw::ButtonProc<CustomBitmapsDialogBase>(
        get_font_sylfaen15(), alw::ButtonBase::eExit, true, kButtonStyle, zul::Point(x, y), this,
        &CustomBitmapsDialogBase::onCancel, caption, "", kEscapeKey);
    addComponent(cancelButton_);
}

void CustomBitmapsDialogBase::addTextLines(int x, int y, const std::string& text, int color) {
    if (text.empty())
        return;
    std::string shown = text;
    // The cast to unsigned char keeps std::toupper defined for bytes above 127.
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    alw::Font* font = getTextFont();
    addComponent(new alw::Label(font, shown, color, zul::Point(x, y)));
    // The underline lies 2 pixels below the font's height and is as wide as the text.
    addComponent(new alw::StaticLine(color, zul::Point(x, y + font->getHeight() + 2), font->getTextWidth(shown)));
}

void CustomBitmapsDialogBase::addTitle(const std::string& text, int color, alw::Font* font) {
    const alw::DialogComponent* background = findComponent("background");
    if (!background || !font || text.empty())
        return;
    std::string shown = text;
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    // The block width sets both the centring and the underline's length.
    const int width = font->getTextBlockWidth(shown);
    const int x = centre_offset(background->w, width);
    addComponent(new alw::Label(font, shown, color, zul::Point(x, kTitleTop)));
    addComponent(new alw::StaticLine(color, zul::Point(x, font->getHeight() + kTitleTop + 2), width));
}

void CustomBitmapsDialogBase::removeCancelButton(bool okToItsPlace) {
    if (!cancelButton_)
        return;
    // Only x moves, so OK keeps its own row.
    if (okToItsPlace && okButton_)
        okButton_->x = cancelButton_->x;
    // The button is removed from the dialog before it is deleted, so the dialog keeps no pointer
    // to it. The member is then cleared, so a second call does nothing and getCancelButton answers
    // null.
    removeComponent(cancelButton_);
    delete cancelButton_;
    cancelButton_ = nullptr;
}

void apply_button_style(alw::ButtonBase* button, int style, const zul::Point& position, const std::string& name) {
    // A null button is skipped.
    if (button)
        button->setStyle(style, position, name);
}
