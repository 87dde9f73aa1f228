// The base of every widget: an Allegro dialog record with virtual operations.
//
// Every record of every dialog has the same procedure, the message router dialog_proc, which
// finds the widget behind the record (its dp3) and turns each Allegro message into a call of
// one typed operation (draw, click, character, mouse in or out...). A typed operation answers
// -1 when it does not handle the message; the router then asks the widget's Allegro-style
// defaultProc, and hands Allegro 0 (D_O_K) for a final -1.
//
// A widget keeps two records: its own (this object's DialogRecord part) and the live one in
// its dialog's array, which Allegro's player reads. Until the dialog is built the own record
// holds coordinates relative to the dialog; building it adds the dialog's position and copies
// the record into the array, after which both hold screen coordinates and the setters below
// write both.
//
// While the pointer is over a widget with a tooltip text, the tooltip is a display event of
// the dialog's sprite manager (drawn over the dialogs); it goes when the pointer leaves, when
// the widget is suspended (under a modal layer) and gets any message, or with the widget.
//
// Widgets are used on the render thread only, inside their dialog's update (which holds the
// dialog's mutex).
#ifndef ALW_DIALOG_COMPONENT_H
#define ALW_DIALOG_COMPONENT_H

#include <cstdint>
#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/dialog_record.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

class AllegroDialogBase;

// The proc of every widget record. The widget is the one the record's dp3 points at; a record
// without one answers D_O_K.
int dialog_proc(int msg, DIALOG* d, int c);

// Where a tooltip of the given size goes for a widget at `widget` (x, y, width, height) on a
// screen of the given size: 10 pixels right of and below the widget when it lies in the left
// (upper) half, else 10 pixels left of (above) it; moved back to end 10 pixels from the right
// or bottom edge when it would cross it. Nothing is clamped at the left or top. When that
// puts it over the widget, the other vertical side, then the other horizontal side, then both
// are tried: the first that leaves the widget free with some of the tooltip on the screen is
// taken, else the first place. Before all that, the first of those four places that lies wholly
// on the screen and covers neither the widget nor any of `keepClear` (the texts of its dialog's
// other widgets) is taken.
zul::Point place_tooltip(const zul::Point& screenSize, const zul::Rect& widget,
                         const zul::Point& tooltipSize, const std::vector<zul::Rect>& keepClear = {});
// Where the tooltip of one row of a list goes: beside the row, so that it reads by the row it
// tells about and not by the list's corner. Right of the list at the row's height, else left of
// it, else just under the row, else just over it (each moved back to end 10 pixels from the
// right and bottom edges and kept below the top). The first of those that lies wholly on the
// screen off the list and off `keepClear` is taken; else the first wholly on the screen off the
// list; else the first off the row, wholly and then partly on the screen; else the first.
zul::Point place_row_tooltip(const zul::Point& screenSize, const zul::Rect& list, const zul::Rect& row,
                             const zul::Point& tooltipSize, const std::vector<zul::Rect>& keepClear = {});

class DialogComponent : public DialogRecord {
public:
    // An unnamed widget with an all-zero record (and this router as its proc).
    DialogComponent();
    DialogComponent(const std::string& name, int x, int y, int w, int h, int fg, int bg, int key,
                    int flags, int d1, int d2, void* dp, void* dp2);
    // Deletes a shown tooltip.
    virtual ~DialogComponent();
    DialogComponent(const DialogComponent&) = delete;
    DialogComponent& operator=(const DialogComponent&) = delete;

    // Stores the disabled flag (the record's D_DISABLED bit is left alone: the widget ignores
    // input itself); answers the new disabled value.
    virtual bool setEnabled(bool enabled);
    // Sets or clears D_HIDDEN in the own record and, when placed, the live one; then hides or
    // shows the child widget the same way.
    virtual void setHidden(bool hidden);
    virtual bool isHidden() const;
    // Stores the focus and sets or clears D_GOTFOCUS in the own record.
    virtual void setFocus(bool focused);
    // A tooltip already shown keeps its text (updateToolTip changes a shown one).
    virtual void setToolTip(const std::string& text);
    // Where the widget writes text on the screen, which the tooltips of its dialog's other
    // widgets keep off where they can; empty for a widget without text.
    virtual zul::Rect getTextBox() const { return zul::Rect(); }
    // Where the tooltip of that size goes on the screen, `keepClear` the texts of the dialog's
    // other widgets: by the widget's box (place_tooltip).
    virtual zul::Point placeToolTip(const zul::Point& screenSize, const zul::Point& tooltipSize,
                                    const std::vector<zul::Rect>& keepClear) const;
    // Called once the dialog has built its array.
    virtual void afterConstruct() {}
    // True for a widget that only shows something (a text, a line, a frame, a picture) and
    // does nothing with a press or a click. Where it lies over a widget of its dialog that
    // does, the pointer goes to that one: Allegro gives it to the last record under it, and a
    // text added after a button took the button's clicks wherever its box reached over it.
    virtual bool onlyShows() const { return false; }

    // The typed message operations; -1: not handled.
    virtual int onIdle() { return -1; }
    virtual int onChar(int /*c*/) { return -1; }
    virtual int onXChar(int /*c*/) { return -1; }
    virtual int draw() { return -1; }
    virtual int onMouse(bool /*inside*/) { return -1; }
    virtual int afterFocus(bool /*got*/) { return -1; }
    virtual int onClick() { return -1; }
    // The widget's Allegro-style procedure for what the typed operations left.
    virtual int defaultProc(int msg, DIALOG* d, int c) = 0;

    // Allegro's player sends a press that is still held its click again each time its
    // double-click wait (about 0.2 s) runs out. The router hands a widget one click per press:
    // takeClick is true for the first click of a press, false for the repeats, and every
    // message the widget gets with no mouse button down ends the press.
    bool takeClick();
    void noteMouseButtons(int buttons) {
        if (buttons == 0)
            clickHeld_ = false;
    }

    // Name, proc (the router), position and size, the other words, and dp3 = this.
    void init(const std::string& name, int x, int y, int w, int h, int fg, int bg, int key,
              int flags, int d1, int d2, void* dp, void* dp2);

    // Position and size of the own record and, when placed, of the live one (screen
    // coordinates once the dialog is built).
    void setPosition(int x, int y);
    void setWidth(int w);
    void setHeight(int h);
    // The own record's colours only.
    void setFgColor(int color) { fg = color; }
    void setBgColor(int color) { bg = color; }

    std::string getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    AllegroDialogBase* getOwner() const { return owner_; }
    // The owner's canvas; null without an owner.
    BITMAP* getCanvas() const;
    // The live record in the owner's array; null until placed.
    DialogRecord* getDialogRecord() const;
    // The live record's (x, y, x + w, y + h); all zero until placed.
    zul::Rect getRect() const;
    int getIndex() const { return index_; }

    // Places the widget: adds (dx, dy) to its own position, takes the owner, the index and
    // dp3 = this, and copies the own record into out.
    DialogRecord* copyRecord(DialogRecord* out, int index, int dx, int dy, AllegroDialogBase* owner);
    // Sends the live record MSG_LOSTMOUSE then MSG_GOTMOUSE, so that a widget whose look or
    // tooltip changed under the pointer shows its hover state anew.
    void refreshHover();
    // Whether the owner's running player has the pointer on this widget (its mouse object,
    // told MSG_GOTMOUSE when the pointer came and not again while the pointer stays).
    bool isUnderPointer() const;

    void showToolTip();
    void hideToolTip();
    // Stores the text and gives it to the tooltip shown now, if any.
    void updateToolTip(const std::string& text);
    const std::string& getToolTip() const { return tooltip_; }
    std::uint32_t getToolTipId() const { return tooltipId_; }

    bool isEnabled() const { return !disabled_; }
    bool hasFocus() const { return focus_; }
    bool isSuspended() const { return suspended_; }
    void setSuspended(bool suspended) { suspended_ = suspended; }
    // -1: opaque; 0..255: translucent.
    int getOpacity() const { return opacity_; }
    void setOpacity(int opacity) { opacity_ = opacity; }

    DialogComponent* getParent() const { return parent_; }
    void setParent(DialogComponent* parent) { parent_ = parent; }
    DialogComponent* getChild() const { return child_; }
    void setChild(DialogComponent* child) { child_ = child; }

    // The record as Allegro sees it.
    DIALOG* ownDialog() { return as_dialog(this); }

protected:
    bool isPlaced() const { return getDialogRecord() != nullptr; }

    std::string name_;
    AllegroDialogBase* owner_ = nullptr;
    DialogComponent* parent_ = nullptr;
    DialogComponent* child_ = nullptr;
    int index_ = 0;
    bool focus_ = false;
    bool disabled_ = false;
    bool suspended_ = false;
    int opacity_ = -1;
    bool clickHeld_ = false;
    std::uint32_t tooltipId_;
    std::string tooltip_;
};

// Translucent drawing for the lifetime of the guard when the widget has an opacity: Allegro's
// trans mode with the opacity as the blender's alpha, and solid mode again at the end.
// Nothing for an opaque widget.
class OpacityGuard {
public:
    explicit OpacityGuard(int opacity);
    explicit OpacityGuard(const DialogComponent& component) : OpacityGuard(component.getOpacity()) {}
    ~OpacityGuard();
    OpacityGuard(const OpacityGuard&) = delete;
    OpacityGuard& operator=(const OpacityGuard&) = delete;

private:
    bool active_;
};

}  // namespace alw

#endif
