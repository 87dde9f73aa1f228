// The skins of the game's screens: what lies under the dialogs (a background picture and the
// drawing of the screen) and over them. game::QVMenuSkin is the menu screens' background;
// game::QVPlayGameSkin the play screen's desktop of the current player's side, the map view
// with its panels and the minimap's compass under the dialogs, and for the dark side the skull
// marks around the map view over them.
#ifndef QV_APP_SKINS_H
#define QV_APP_SKINS_H

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "alw/bitmap.h"
#include "zul/skin.h"

namespace game {

// A skin with a background picture drawn at (0, 0) by its draw function, then its under-layer
// callbacks; its over-layer callbacks are the foreground. T is the skin class itself: the
// callbacks take it.
template <class T>
class QVSkin : public zul::gfx::Skin {
public:
    using DrawFunction = void (*)(int x, int y, BITMAP* bitmap);
    using Callback = std::function<void(T&)>;

    explicit QVSkin(DrawFunction draw) : draw_(draw) {}

    void drawBackground() override {
        if (BITMAP* background = getBackground())
            draw_(0, 0, background);
        drawUnder();
    }
    void drawForeground() override {
        for (const Callback& callback : over_)
            callback(static_cast<T&>(*this));
    }
    // The background picture; null when there is none.
    virtual BITMAP* getBackground() const = 0;

protected:
    void drawUnder() {
        for (const Callback& callback : under_)
            callback(static_cast<T&>(*this));
    }

    DrawFunction draw_;
    std::vector<Callback> under_;
    std::vector<Callback> over_;
};

// The menu screens' background: "MENUBACK" of "skin/common" ("MENUBACK_800" on an 800 x 600
// screen). Making it points the play screen's panels at the back buffer.
class QVMenuSkin : public QVSkin<QVMenuSkin> {
public:
    QVMenuSkin();
    BITMAP* getBackground() const override { return background_.get(); }

private:
    alw::albitmap background_;
};

// The play screen's skin. Its under layer draws, under the game mutex, the map view, the
// minimap, the selected army's stack, the compass marks around the minimap (not while the
// end-turn dialog is up or the pointer is over the minimap), the information panel, the
// player's status and the turn number. The desktop is "DESKTOP" ("DESKTOP_800" on an 800 x
// 600 screen) of "skin/dwarf" for side 1, "skin/dark" for side 3 and "skin/common" else.
class QVPlayGameSkin : public QVSkin<QVPlayGameSkin> {
public:
    QVPlayGameSkin();
    BITMAP* getBackground() const override;
    // The desktop but where the map view's picture is drawn whole over it, then the under layer.
    void drawBackground() override;

    // The side whose look the skin takes (0 to 3); the dark side (3) gets the skull marks
    // over the dialogs.
    void setMode(int side);
    int getMode() const { return mode_; }

    // The four compass marks around the minimap of the layout in force, drawn through their
    // alpha channel, each 8 pixels up and left of the middle of its edge.
    void drawCompass();
    // The skull marks at the middle of each edge of the map view; red-eyed while the selected
    // army holds a unit of type 29.
    void drawSkulls();

private:
    int mode_ = 0;
    std::map<int, std::shared_ptr<alw::albitmap>> desktops_;
    alw::albitmap skull_;
    alw::albitmap redEyedSkull_;
    alw::albitmap compass_[4];  // north, south, west, east
};

}  // namespace game

#endif
