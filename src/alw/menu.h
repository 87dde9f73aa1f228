// Pop-up and drop-down menus: Allegro MENU arrays played by Allegro's non-blocking menu player,
// one update per frame. AllegroMenu wraps one array and its player, MenuEvent queues it, and
// the scene advances the top MenuManager once per frame. Only the newest menu of a manager is
// open: posting one closes the others.
//
// Every Allegro menu of the program is drawn skinned: the dialog frame "dialog250x150" of
// "gui/dialogs" stretched under the menu and under each item, the item texts over it. The two
// drawing hooks go into Allegro with the first MenuManager (and from start-up).
//
// Menus are posted, run, drawn and deleted on the render thread only.
#ifndef ALW_MENU_H
#define ALW_MENU_H

#include <cstdint>
#include <string>

#include "alw/ui_interface.h"
#include "zul/event.h"
#include "zul/event_manager.h"

struct MENU;
struct MENU_PLAYER;

namespace alw {

class AllegroMenuInterface {
public:
    virtual ~AllegroMenuInterface() = default;
    virtual int step(int& chosen) = 0;
    virtual int update() = 0;
    virtual MENU* getMenu() const = 0;
    virtual MENU_PLAYER* getPlayer() const = 0;
    virtual MENU_PLAYER* init(int x, int y) = 0;
    virtual int shutdown() = 0;
    virtual void freeMenu() = 0;
};

class AllegroMenu : public AllegroMenuInterface, public AllegroUIInterface {
public:
    // The array ends with an item whose text is null. When owned, the array and every item
    // text flagged D_USER were allocated with new[] and are freed with the menu.
    AllegroMenu(MENU* menu, bool owned);
    // Shuts an open player down, then frees an owned array.
    ~AllegroMenu() override;
    AllegroMenu(const AllegroMenu&) = delete;
    AllegroMenu& operator=(const AllegroMenu&) = delete;

    // One frame: nothing (0, chosen untouched) while closed; otherwise an update of the
    // player, and once that ends (an item was chosen or the menu dismissed) shuts it down,
    // which runs the chosen item's callback, stores the chosen item (-1 for none) and
    // answers 0.
    int step(int& chosen) override;
    // Redraws the whole menu tree (the frame behind it is redrawn every frame) and updates the
    // player once; non-zero while the menu goes on.
    int update() override;
    MENU* getMenu() const override { return menu_; }
    MENU_PLAYER* getPlayer() const override { return player_; }
    // Opens the menu at (x, y), closing an open player first; the player, null without a menu.
    // A menu opened under an anchor (setAnchorTop) that does not fit below it opens wholly
    // above it instead: Allegro would push it up over the anchor, whose entries would then
    // stand under the pointer that opened the menu.
    MENU_PLAYER* init(int x, int y) override;
    // The top of what opened the menu just below it (a button); -1: none.
    void setAnchorTop(int top) { anchorTop_ = top; }
    // Closes an open player: the chosen item (-1 for none); 0 when none was open. Allegro runs
    // the chosen item's callback from here, after the menu has let go of the player, so a
    // callback may post another menu (which closes this one again: nothing).
    int shutdown() override;
    void freeMenu() override;

    int doUpdate(int& closingObject, bool shutdownWhenDone) override { return step(closingObject); }
    int requestScreenUpdate() override;

    bool isOwned() const { return owned_; }
    int getX() const { return x_; }
    int getY() const { return y_; }

private:
    void markForRedraw();

    MENU* menu_;
    MENU_PLAYER* player_ = nullptr;
    bool owned_;
    int x_ = 0;
    int y_ = 0;
    int anchorTop_ = -1;
};

class MenuEvent : public zul::Event {
public:
    // Takes the menu over; running from the start.
    MenuEvent(AllegroMenu* menu, int x, int y);
    ~MenuEvent() override;
    MenuEvent(const MenuEvent&) = delete;
    MenuEvent& operator=(const MenuEvent&) = delete;

    // The first time opens the menu at the event's position; then one step per frame, and the
    // event is done once the menu has ended.
    void doAction() override;

    AllegroMenu* getMenu() const { return menu_; }
    bool isOpened() const { return opened_; }

private:
    AllegroMenu* menu_;
    int x_;
    int y_;
    bool opened_ = false;
};

// The queue of menus. Run with a handler of mode 1 (running events only): only the newest
// menu runs; an older one that a newer one closed runs once more when it is the newest again,
// finds itself closed and ends.
class MenuManager : public zul::EventManager<MenuEvent, zul::EventHandler> {
public:
    MenuManager();

    // Closes every menu already queued or posted (they wait, not running), then queues the
    // new one.
    void postEvent(MenuEvent* event) override;
    // A pass in which only the last queued menu is set running.
    zul::EventHandler processEvents(zul::EventHandler handler) override;

    // True when a menu is queued (posted ones not counted).
    bool hasEvents() const { return !queuedEvents().empty(); }
    // True when the newest queued menu is open and the pointer is over one of its items.
    bool isMouseOverMenu() const;
    // True when the newest queued menu is open and the pointer is inside its box or the box of
    // one of its open submenus (items, separators and frame alike).
    bool isPointerOverOpenMenu() const;
    // The player of the newest queued menu while it is open (where it stands, its items);
    // null otherwise.
    const MENU_PLAYER* getOpenPlayer() const;
    // Draws the open menu tree again as it stands (no input read), so that it shows over
    // what was drawn after the menus' pass.
    void redrawOpen() const;
};

// Puts the skinned drawing hooks into Allegro; only the first call does anything.
void install_menu_drawing();
// Allegro's menu hooks: the background of a menu, and one item (a checked item of a pop-up
// menu with a tick at its right end).
void draw_skinned_menu(int x, int y, int w, int h);
void draw_skinned_menu_item(MENU* item, int x, int y, int w, int h, int bar, int selected);

}  // namespace alw

#endif
