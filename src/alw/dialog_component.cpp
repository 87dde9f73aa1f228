/*
 * Routes every Allegro message sent to a widget record into that widget's typed operations, places
 * the tooltips of widgets and of list rows, and keeps a widget's own record and its live copy in
 * step. dialog_proc finds the widget through the record's dp3 and asks the owner whether a draw
 * may run now. It then calls one typed operation, falls back to defaultProc when that answers -1,
 * and reports the final answer to the owner. Setters write the own record and, once copyRecord has
 * placed the widget and the owner has an array, the live record at the array's start plus index_.
 * A tooltip is a display event posted to the owner's sprite manager and tracked by its id until it
 * is deleted.
 */
#include "alw/dialog_component.h"

#include <allegro.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "alw/dialog.h"
#include "alw/display_event.h"
#include "alw/drawn_text.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

// DialogRecord stands for Allegro's DIALOG: same fields, same places.
static_assert(sizeof(DialogRecord) == sizeof(DIALOG), "DialogRecord differs from DIALOG");
// as_record and as_dialog treat each type as the other, so any field at a different place would
// make the player read the wrong words; these checks cover the first field, the last and several
// in between.
static_assert(offsetof(DialogRecord, proc) == offsetof(DIALOG, proc), "proc");
static_assert(offsetof(DialogRecord, x) == offsetof(DIALOG, x), "x");
static_assert(offsetof(DialogRecord, h) == offsetof(DIALOG, h), "h");
static_assert(offsetof(DialogRecord, flags) == offsetof(DIALOG, flags), "flags");
static_assert(offsetof(DialogRecord, d2) == offsetof(DIALOG, d2), "d2");
static_assert(offsetof(DialogRecord, dp) == offsetof(DIALOG, dp), "dp");
static_assert(offsetof(DialogRecord, dp3) == offsetof(DIALOG, dp3), "dp3");

namespace {

// The gap between a widget and its tooltip, and the margin kept from the right and bottom screen
// edges.
constexpr int kToolTipOffset = 10;
// A row's tooltip under or over its row stands this far from it.
constexpr int kRowToolTipGap = 2;

}  // namespace

int dialog_proc(int msg, DIALOG* d, int c) {
    DialogComponent* component = d ? static_cast<DialogComponent*>(as_record(d)->dp3) : nullptr;
    if (!component)
        return D_O_K;

    // Every message carries the current button state, so a release seen with any message ends the
    // press that takeClick guards.
    component->noteMouseButtons(gui_mouse_b());
    // MSG_USER + 1 is routed as a draw, so it passes the same on-top check and text scope as
    // MSG_DRAW.
    const bool drawing = msg == MSG_DRAW || msg == MSG_USER + 1;
    AllegroDialogBase* owner = component->getOwner();
    // A widget kept on top draws over the others, in its own turn.
    if (drawing && owner && !owner->beforeDraw(component))
        return D_O_K;
    // Texts drawn now are this widget's (the text watcher asks).
    const ComponentDrawing scope(drawing ? component : drawing_component());
    if (drawing)
        tell_drawn_component(*component);
    // -1 means not handled; every case that leaves it at -1 falls through to defaultProc below.
    int r = -1;
    switch (msg) {
    case MSG_DRAW:
    case MSG_USER + 1:
        r = component->draw();
        break;
    case MSG_CLICK:
        // A repeat of a held press answers D_O_K, so neither onClick nor defaultProc sees it.
        r = component->takeClick() ? component->onClick() : D_O_K;
        break;
    case MSG_CHAR:
        r = component->onChar(c);
        break;
    case MSG_XCHAR:
        r = component->onXChar(c);
        break;
    case MSG_GOTFOCUS:
    case MSG_LOSTFOCUS: {
        const bool got = msg == MSG_GOTFOCUS;
        // The focus is stored before afterFocus runs, so afterFocus already sees the new hasFocus.
        component->setFocus(got);
        r = component->afterFocus(got);
        break;
    }
    case MSG_GOTMOUSE:
    case MSG_LOSTMOUSE: {
        const bool inside = msg == MSG_GOTMOUSE;
        // The tooltip follows the pointer before onMouse, which is still asked and may answer -1
        // to reach defaultProc.
        if (inside)
            component->showToolTip();
        else
            component->hideToolTip();
        r = component->onMouse(inside);
        break;
    }
    case MSG_IDLE:
        r = component->onIdle();
        break;
    // When neither test holds, r stays -1 and the widget's defaultProc answers.
    case MSG_WANTMOUSE:
        // Where a widget kept on top lies, the pointer is its own (Allegro gives it to the last
        // record under it, which may lie under the open list); over a widget that takes the
        // pointer, one that only shows something leaves it there.
        if (owner && (owner->isUnderTopWidget(component, gui_mouse_x(), gui_mouse_y()) ||
                      (component->onlyShows() && owner->hasPointerWidgetAt(gui_mouse_x(), gui_mouse_y(), component))))
            r = D_DONTWANTMOUSE;
        break;
    default:
        break;
    }
    // A suspended widget loses its tooltip after every message, so one shown by MSG_GOTMOUSE above
    // is removed at once.
    if (component->isSuspended())
        component->hideToolTip();
    if (r == -1)
        r = component->defaultProc(msg, d, c);
    // The owner sees the final answer, which may still be -1 from defaultProc.
    if (owner)
        owner->onComponentMessage(component, msg, c, r);
    return r == -1 ? D_O_K : r;
}

namespace {

// The tooltip of that size at `at` lies over the rectangle.
bool lies_over(const zul::Point& at, const zul::Point& size, const zul::Rect& r) {
    // The comparisons are strict, so mere touching does not count: a tooltip at x 100 and 50 wide
    // ends at 150 and is not over a rectangle whose x1 is 150.
    return at.x < r.x2 && r.x1 < at.x + size.x && at.y < r.y2 && r.y1 < at.y + size.y;
}

bool some_on_screen(const zul::Point& at, const zul::Point& size, const zul::Point& screen) {
    return at.x < screen.x && at.x + size.x > 0 && at.y < screen.y && at.y + size.y > 0;
}

bool whole_on_screen(const zul::Point& at, const zul::Point& size, const zul::Point& screen) {
    return at.x >= 0 && at.y >= 0 && at.x + size.x <= screen.x && at.y + size.y <= screen.y;
}

bool over_any(const zul::Point& at, const zul::Point& size, const std::vector<zul::Rect>& rects) {
    return std::any_of(rects.begin(), rects.end(), [&](const zul::Rect& r) { return lies_over(at, size, r); });
}

}  // namespace

// Example: screen 800x600, widget at (100, 500) sized 80x20, tooltip 120x30. 100 < 400 puts it
// right, at 100 + 80 + 10 = 190. 500 >= 300 puts it above, at 500 - 40 = 460. Neither edge is
// crossed, so (190, 460).
zul::Point place_tooltip(const zul::Point& screen, const zul::Rect& widget, const zul::Point& size,
                         const std::vector<zul::Rect>& keepClear) {
    const int x = widget.x1;
    const int y = widget.y1;
    const int w = widget.getWidth();
    const int h = widget.getHeight();
    // flipX / flipY: the other side than the half of the screen says.
    const auto place = [&](bool flipX, bool flipY) {
        // XOR with the flip: a flipped axis takes the side opposite the one the screen half picks.
        const bool right = (x < screen.x / 2) != flipX;
        const bool below = (y < screen.y / 2) != flipY;
        int tx = right ? x + w + kToolTipOffset : x - (size.x + kToolTipOffset);
        int ty = below ? y + h + kToolTipOffset : y - (size.y + kToolTipOffset);
        // Only the right and bottom edges pull the tooltip back; left and top places may be
        // negative, which is why the passes below test what lies on the screen.
        if (tx + size.x > screen.x - kToolTipOffset)
            tx = screen.x - kToolTipOffset - size.x;
        if (ty + size.y > screen.y - kToolTipOffset)
            ty = screen.y - kToolTipOffset - size.y;
        return zul::Point(tx, ty);
    };
    // Moved back inside the edges, a tooltip may come over its widget: it never covers what it
    // explains while another side leaves the widget free and shows some of it on the screen.
    const auto covers = [&](const zul::Point& at) { return lies_over(at, size, widget); };
    // The neighbours' texts read beside the tooltip where a side has room for it whole.
    const auto clear = [&](const zul::Point& at) {
        return whole_on_screen(at, size, screen) && !covers(at) && !over_any(at, size, keepClear);
    };
    // Tried in this order: as placed, the other vertical side, the other horizontal side, both
    // flipped.
    const std::pair<bool, bool> flips[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    // Without keepClear this pass is skipped, so an unflipped place that is only partly on the
    // screen wins over a flipped one lying wholly on it.
    if (!keepClear.empty())
        for (const auto& flip : flips) {
            const zul::Point at = place(flip.first, flip.second);
            if (clear(at))
                return at;
        }
    for (const auto& flip : flips) {
        const zul::Point at = place(flip.first, flip.second);
        if (!covers(at) && some_on_screen(at, size, screen))
            return at;
    }
    // When every place covers the widget or lies off the screen, the unflipped place is taken
    // anyway.
    return place(false, false);
}

zul::Point place_row_tooltip(const zul::Point& screen, const zul::Rect& list, const zul::Rect& row,
                             const zul::Point& size, const std::vector<zul::Rect>& keepClear) {
    // Beside the list at the row's height (moved up or in from the bottom and right edges), then
    // just under and just over the row at its left end.
    const auto inside = [&](int tx, int ty) {
        // x is clamped only at the right; y is clamped at the bottom and then at 0. With a tooltip
        // taller than the screen, the top wins and y is 0.
        tx = std::min(tx, screen.x - kToolTipOffset - size.x);
        ty = std::max(0, std::min(ty, screen.y - kToolTipOffset - size.y));
        return zul::Point(tx, ty);
    };
    const zul::Point places[] = {
        inside(list.x2 + kToolTipOffset, row.y1),
        inside(list.x1 - kToolTipOffset - size.x, row.y1),
        inside(row.x1, row.y2 + kRowToolTipGap),
        inside(row.x1, row.y1 - kRowToolTipGap - size.y),
    };
    // First off the list and the other widgets' texts, wholly on the screen; then off the list
    // alone; then off the row, wholly and then partly on the screen.
    std::vector<zul::Rect> listAndTexts = keepClear;
    listAndTexts.push_back(list);
    // Two clearance sets, tried in order: the list with the other widgets' texts, then the list
    // alone.
    const std::vector<zul::Rect> kept[] = {listAndTexts, {list}};
    for (const std::vector<zul::Rect>& clear : kept)
        for (const zul::Point& at : places)
            if (whole_on_screen(at, size, screen) && !over_any(at, size, clear))
                return at;
    // The last passes avoid only the row itself, first needing the whole tooltip on the screen and
    // then any part of it.
    for (const bool whole : {true, false})
        for (const zul::Point& at : places)
            if (!lies_over(at, size, row) &&
                (whole ? whole_on_screen(at, size, screen) : some_on_screen(at, size, screen)))
                return at;
    // Nothing qualified: the place right of the list.
    return places[0];
}

zul::Point DialogComponent::placeToolTip(const zul::Point& screenSize, const zul::Point& tooltipSize,
                                         const std::vector<zul::Rect>& keepClear) const {
    return place_tooltip(screenSize, zul::make_rect(x, y, w, h), tooltipSize, keepClear);
}

// The first click of a press sets clickHeld_; noteMouseButtons clears it once no button is down.
bool DialogComponent::takeClick() {
    if (clickHeld_)
        return false;
    clickHeld_ = true;
    return true;
}

DialogComponent::DialogComponent() : DialogComponent(std::string(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr) {}

DialogComponent::DialogComponent(const std::string& name, int ax, int ay, int aw, int ah, int afg,
                                 int abg, int akey, int aflags, int ad1, int ad2, void* adp, void* adp2)
    : tooltipId_(zul::Event::eInvalidId) {
    init(name, ax, ay, aw, ah, afg, abg, akey, aflags, ad1, ad2, adp, adp2);
}

DialogComponent::~DialogComponent() {
    ZUL_LOG_DEBUG("alw::DialogComponent::~DialogComponent")
        << zul::Format("~DialogComponent(id=%1%, index=%2%, address=%3%)") % name_ % index_
               % static_cast<const void*>(this);
    // This deletes the tooltip only while the owner and its sprite manager still exist.
    hideToolTip();
}

void DialogComponent::init(const std::string& name, int ax, int ay, int aw, int ah, int afg,
                           int abg, int akey, int aflags, int ad1, int ad2, void* adp, void* adp2) {
    name_ = name;
    proc = dialog_proc;
    setPosition(ax, ay);
    setWidth(aw);
    setHeight(ah);
    fg = afg;
    bg = abg;
    key = akey;
    flags = aflags;
    d1 = ad1;
    d2 = ad2;
    dp = adp;
    dp2 = adp2;
    // The widget's own address goes into dp3, and dialog_proc casts dp3 straight back to
    // DialogComponent*.
    dp3 = static_cast<DialogComponent*>(this);
}

bool DialogComponent::setEnabled(bool enabled) {
    // The answer is the disabled flag, so setEnabled(true) answers false.
    disabled_ = !enabled;
    return disabled_;
}

void DialogComponent::setHidden(bool hidden) {
    if (hidden)
        flags |= D_HIDDEN;
    else
        flags &= ~D_HIDDEN;
    // The array holds a copy of the record, so the live flags must be changed apart from the own
    // ones.
    if (DialogRecord* live = getDialogRecord()) {
        if (hidden)
            live->flags |= D_HIDDEN;
        else
            live->flags &= ~D_HIDDEN;
    }
    // A child is hidden or shown with its parent, down the whole chain.
    if (child_)
        child_->setHidden(hidden);
}

// Only the own record is read, which setHidden keeps equal to the live one.
bool DialogComponent::isHidden() const { return (flags & D_HIDDEN) != 0; }

void DialogComponent::setFocus(bool focused) {
    focus_ = focused;
    if (focused)
        flags |= D_GOTFOCUS;
    else
        flags &= ~D_GOTFOCUS;
}

void DialogComponent::setToolTip(const std::string& text) { tooltip_ = text; }

void DialogComponent::setPosition(int ax, int ay) {
    x = ax;
    y = ay;
    // Within init owner_ is still null, so only the own record is written.
    if (DialogRecord* live = getDialogRecord()) {
        live->x = ax;
        live->y = ay;
    }
}

void DialogComponent::setWidth(int aw) {
    w = aw;
    if (DialogRecord* live = getDialogRecord())
        live->w = aw;
}

void DialogComponent::setHeight(int ah) {
    h = ah;
    if (DialogRecord* live = getDialogRecord())
        live->h = ah;
}

BITMAP* DialogComponent::getCanvas() const { return owner_ ? owner_->getCanvas() : nullptr; }

DialogRecord* DialogComponent::getDialogRecord() const {
    if (!owner_)
        return nullptr;
    // owner_ is set only by copyRecord, and the array exists only after construct, so before both
    // this is null.
    DIALOG* array = owner_->getDialogArray();
    return array ? as_record(array) + index_ : nullptr;
}

zul::Rect DialogComponent::getRect() const {
    const DialogRecord* live = getDialogRecord();
    return live ? zul::make_rect(live->x, live->y, live->w, live->h) : zul::Rect();
}

DialogRecord* DialogComponent::copyRecord(DialogRecord* out, int index, int dx, int dy,
                                          AllegroDialogBase* owner) {
    // The dialog offset turns relative coordinates into screen ones: a widget at (20, 30) in a
    // dialog at (100, 50) becomes (120, 80).
    x += dx;
    y += dy;
    owner_ = owner;
    index_ = index;
    dp3 = static_cast<DialogComponent*>(this);
    *out = static_cast<const DialogRecord&>(*this);
    return out;
}

void DialogComponent::refreshHover() {
    if (DialogRecord* live = getDialogRecord()) {
        // LOST before GOT, so the widget ends in its hover state with a fresh tooltip.
        object_message(as_dialog(live), MSG_LOSTMOUSE, 0);
        object_message(as_dialog(live), MSG_GOTMOUSE, 0);
    }
}

bool DialogComponent::isUnderPointer() const {
    const DIALOG_PLAYER* player = owner_ ? owner_->getPlayer() : nullptr;
    // The player's mouse_obj is an index into the array, compared with this widget's index_.
    return player != nullptr && isPlaced() && player->mouse_obj == index_;
}

void DialogComponent::showToolTip() {
    // A tooltip already shown is kept, so a repeated MSG_GOTMOUSE does not post a second one.
    if (!owner_ || tooltip_.empty() || tooltipId_ != zul::Event::eInvalidId)
        return;
    SpriteManager* sprites = owner_->spriteManager();
    if (!sprites)
        return;
    const ToolTipStyle style = get_tooltip_style();
    // The event is made at (0, 0) and moved once its size is known, since placing needs that size.
    auto* event = new ToolTipEvent(0, 0, -1, tooltip_, style.font, style.textColor, style.backgroundColor, -1);
    // Without a graphics driver the screen size is 0x0, so the screen tests in the placing fail
    // and the fallback places apply.
    const zul::Point screenSize = gfx_driver ? zul::Point(SCREEN_W, SCREEN_H) : zul::Point(0, 0);
    // The tooltip keeps off the texts of its dialog's other widgets where it can.
    std::vector<zul::Rect> texts;
    for (const DialogComponent* other : owner_->getComponents()) {
        const zul::Rect text = other->getTextBox();
        // Hidden widgets and empty text boxes give nothing to keep clear.
        if (other != this && !other->isHidden() && text.getWidth() > 0 && text.getHeight() > 0)
            texts.push_back(text);
    }
    const zul::Point at = placeToolTip(screenSize, event->getSize(), texts);
    event->setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
    event->setPriority(kLayersOverDialogsMin);
    // The id is kept so that hideToolTip and updateToolTip can find this event again.
    tooltipId_ = event->getId();
    sprites->postEvent(event);
}

void DialogComponent::hideToolTip() {
    if (!owner_ || tooltipId_ == zul::Event::eInvalidId)
        return;
    SpriteManager* sprites = owner_->spriteManager();
    if (!sprites)
        return;
    sprites->deleteEvent(tooltipId_);
    tooltipId_ = zul::Event::eInvalidId;
}

void DialogComponent::updateToolTip(const std::string& text) {
    tooltip_ = text;
    // The text is stored even when no tooltip is shown, so the next showToolTip uses it.
    if (!owner_ || tooltipId_ == zul::Event::eInvalidId)
        return;
    if (SpriteManager* sprites = owner_->spriteManager())
        if (DisplayEvent* event = sprites->findEvent(tooltipId_))
            if (auto* tip = dynamic_cast<TextEvent*>(event))
                tip->setText(text, -1);
}

// -1 means opaque: the guard then changes no drawing mode, on entry or at the end.
OpacityGuard::OpacityGuard(int opacity) : active_(opacity != -1) {
    if (!active_)
        return;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(255, 0, 0, opacity);
}

OpacityGuard::~OpacityGuard() {
    // Solid mode is restored only when this guard set trans mode.
    if (active_)
        solid_mode();
}

}  // namespace alw
