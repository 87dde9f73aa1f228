/*
 * Draws and runs a one-column list of strings as an Allegro dialog component. Each row shows its
 * item cut to the row's width, with the cut texts cached in shown_ and fitted_ until fittedWidth_
 * is set to -1; rows marked through setItemEnabled are hatched. selected_ is the chosen index and
 * scroll_ the index of the first row shown. While the pointer rests on a cut row, followPointer
 * swaps the tooltip for the full item, tracked in tipRow_: -1 for the own tooltip, a row index, or
 * -2 to force a rebuild. defaultProc draws, selects on click, chooses on release and scrolls on
 * the wheel.
 */
#include "alw/list_box.h"

#include <allegro.h>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/gui_callbacks.h"

namespace alw {

namespace {

// Texts stand this far right of their row's left edge and end at least this far left of its
// right edge (where the selected row's outline runs).
constexpr int kTextIndent = 4;
constexpr int kTextEndGap = 2;
// The hatch over a marked row: its opacity, the slant and spacing of its lines.
constexpr int kHatchOpacity = 128;
// Each hatch line rises this many pixels to the right over the picture's height, and the lines
// start this many pixels apart.
constexpr int kHatchSlant = 30;
constexpr int kHatchStep = 6;

// A hatched picture of w x h: grey crossed by dark grey slanting lines.
albitmap make_hatch(int w, int h) {
    albitmap hatch(w, h);
    hatch.clear(color_gray);
    // Starting left of the picture lets lines whose foot lies off it still cross its left part: w
    // = 20 draws feet at x = -30, -24, ..., 48.
    for (int x = -kHatchSlant; x < w + kHatchSlant; x += kHatchStep)
        line(hatch.get(), x, h, x + kHatchSlant, 0, color_dark_gray);
    return hatch;
}

// The text broken into lines no wider than the width, between any two characters (never inside
// one of UTF-8): a file name has no spaces to break at.
std::string broken_to_width(const Font& font, const std::string& text, int width) {
    // A width of 0 or less (no graphics mode), or a text that fits, comes back unchanged.
    if (width <= 0 || font.getTextWidth(text) <= width)
        return text;
    std::string broken;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the piece takes them along
        // with its lead byte.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        const std::string piece = text.substr(at, end - at);
        // The check skips an empty line, so each line holds at least one character even when that
        // character alone is wider than the width.
        if (!line.empty() && font.getTextWidth(line + piece) > width) {
            broken += line + "\n";
            line.clear();
        }
        line += piece;
        at = end;
    }
    return broken + line;
}

}  // namespace

WidgetColors::WidgetColors()
    : colors{makecol(209, 193, 144), makecol(133, 122, 91), makecol(209, 193, 144),
             makecol(72, 32, 16),    makecol(209, 193, 144), makecol(133, 122, 91)} {}

ListProc::ListProc(Font* font, const zul::Rect& rect, const std::vector<std::string>& items, Selection selection,
                   ChosenCallback onChosen, MouseCallback onMouse, const WidgetColors& colors, bool hoverSelect)
    : DialogComponent(std::string(), rect.x1, rect.y1, rect.getWidth(), rect.getHeight(), 0, 0, 0, 0, 0, 0, nullptr,
                      nullptr),
      selected_(selection.first),
      scroll_(selection.second),
      items_(items),
      marks_(items.size(), 0),
      rows_(1, static_cast<int>(items.size()), rect.getWidth() - 2, font ? font->getHeight() : 0),
      onChosen_(onChosen),
      onMouse_(onMouse),
      colors_(colors),
      hoverSelect_(hoverSelect),
      font_(font) {
    // No items means no selection, whatever the caller passed.
    if (items_.empty())
        selected_ = -1;
}

// 0 without a font, which itemAt and drawList take as no row to hit or draw.
int ListProc::rowHeight() const { return font_ ? font_->getHeight() : 0; }

zul::Rect ListProc::rowBox(const zul::Rect& box, int index) const {
    zul::Rect row = rows_.cellRect(index);
    // Inside the frame by one pixel and raised by the rows scrolled away: with scroll_ 3 and
    // 16-pixel rows, by 48 pixels.
    row.move(box.x1 + 1, box.y1 + 1 - scroll_ * rowHeight());
    return row;
}

void ListProc::setCut(Cut cut) {
    if (cut != cut_)
        fittedWidth_ = -1;
    cut_ = cut;
}

void ListProc::setItems(const std::vector<std::string>& items, Selection selection) {
    items_ = items;
    selected_ = selection.first;
    scroll_ = selection.second;
    marks_.assign(items_.size(), 0);
    rows_.rows = static_cast<int>(items_.size());
    fittedWidth_ = -1;
    if (tipRow_ >= 0)
        tipRow_ = -2;
    if (items_.empty()) {
        selected_ = -1;
        scroll_ = 0;
    }
}

void ListProc::setToolTip(const std::string& text) {
    ownToolTip_ = text;
    // With the own tooltip showing, it is replaced at once; with a row tooltip showing, -2 makes
    // the next followPointer rebuild it with the new text appended.
    if (tipRow_ == -1)
        DialogComponent::setToolTip(text);
    else
        tipRow_ = -2;
}

const std::string& ListProc::getShownText(int index, int rowWidth) {
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return none;
    // A new width or a changed item count throws all cut texts away.
    if (fittedWidth_ != rowWidth || shown_.size() != items_.size()) {
        shown_.assign(items_.size(), std::string());
        fitted_.assign(items_.size(), 0);
        fittedWidth_ = rowWidth;
    }
    // A separate flag is needed, since a cut text may be empty and so cannot mark itself as done.
    if (!fitted_[index]) {
        const int room = rowWidth - kTextIndent - kTextEndGap;
        if (!font_)
            shown_[index] = items_[index];
        else
            shown_[index] = cut_ == Cut::eMiddle ? cut_text_middle(*font_, items_[index], room)
                                                 : cut_text(*font_, items_[index], room);
        fitted_[index] = 1;
    }
    return shown_[index];
}

void ListProc::followPointer(const zul::Rect& box) {
    const bool pointed = !suspended_ && isUnderPointer();
    int row = -1;
    if (pointed) {
        const int hovered = itemAt(box, zul::Point(gui_mouse_x(), gui_mouse_y()));
        // Only a row whose shown text differs from its item, that is a cut row, gets the full text
        // as its tooltip.
        if (hovered >= 0 && getShownText(hovered, rows_.cellWidth) != items_[hovered])
            row = hovered;
    }
    // Nothing to do while the pointer stays on the same row, so the tooltip is not rebuilt each
    // frame.
    if (row == tipRow_)
        return;
    tipRow_ = row;
    std::string text = ownToolTip_;
    if (row >= 0) {
        // Half the screen wide at most: it stands beside the list, on the screen.
        const ToolTipStyle style = get_tooltip_style();
        // Without a graphics driver the width is 0, and broken_to_width leaves the item whole.
        const int width = gfx_driver ? SCREEN_W / 2 : 0;
        text = style.font ? broken_to_width(*style.font, items_[row], width) : items_[row];
        if (!ownToolTip_.empty())
            text += "\n" + ownToolTip_;
    }
    // Shown anew, so that it is placed for its new size.
    hideToolTip();
    DialogComponent::setToolTip(text);
    if (pointed)
        showToolTip();
}

zul::Point ListProc::placeToolTip(const zul::Point& screenSize, const zul::Point& tooltipSize,
                                  const std::vector<zul::Rect>& keepClear) const {
    if (tipRow_ < 0)
        return DialogComponent::placeToolTip(screenSize, tooltipSize, keepClear);
    const zul::Rect box = zul::make_rect(x, y, w, h);
    return place_row_tooltip(screenSize, box, rowBox(box, tipRow_), tooltipSize, keepClear);
}

void ListProc::setRect(const zul::Rect& rect) {
    setPosition(rect.x1, rect.y1);
    setWidth(rect.getWidth());
    setHeight(rect.getHeight());
    rows_.cellWidth = rect.getWidth() - 2;
    rows_.cellHeight = rowHeight();
}

const std::string* ListProc::getSelectedItem() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size()))
        return nullptr;
    return &items_[selected_];
}

std::string ListProc::getSelectedText() const {
    const std::string* item = getSelectedItem();
    return item ? *item : std::string();
}

void ListProc::setItemEnabled(int index, bool enabled) {
    // A mark of 1 both makes isSelectedItemEnabled true for that row and hatches the row in
    // drawList.
    if (index >= 0 && index < static_cast<int>(marks_.size()))
        marks_[index] = enabled ? 1 : 0;
}

bool ListProc::isSelectedItemEnabled() const {
    return selected_ >= 0 && selected_ < static_cast<int>(marks_.size()) && marks_[selected_] > 0;
}

int ListProc::itemAt(const zul::Rect& box, const zul::Point& point) const {
    const int rh = rowHeight();
    if (rh <= 0 || !box.contains(point))
        return -1;
    // The screen row under the point; a row counts only when it lies wholly inside the box.
    const int row = (point.y - box.y1) / rh;
    const int index = row + scroll_;
    if (row < 0 || index < 0 || index >= static_cast<int>(items_.size()))
        return -1;
    const zul::Rect cell = rows_.cellRect(index);
    const zul::Point corner(box.x1 + cell.x2, box.y1 + cell.y2 - scroll_ * rh);
    // Tested by the cell's bottom-right corner, shifted by the box's corner and the scroll
    // (without rowBox's one-pixel inset).
    return box.contains(corner) ? index : -1;
}

void ListProc::drawList(const zul::Rect& box) {
    BITMAP* canvas = getCanvas();
    if (!canvas)
        return;
    const int rh = rowHeight();
    // With hover selection, the row under the pointer becomes selected at every draw, before the
    // rows are painted.
    if (hoverSelect_ && !items_.empty()) {
        const int hovered = itemAt(box, zul::Point(gui_mouse_x(), gui_mouse_y()));
        if (hovered >= 0)
            selected_ = hovered;
    }
    followPointer(box);
    const zul::Rect inner(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1);
    fill_translucent(canvas, inner.x1, inner.y1, inner.x2, inner.y2, colors_.colors[WidgetColors::eBackground],
                     opacity_);
    bool selectedShown = false;
    zul::Rect selectedRow;
    for (int i = scroll_; rh > 0 && i < static_cast<int>(items_.size()); ++i) {
        const zul::Rect row = rowBox(box, i);
        // Rows lie below one another, so the first one not wholly inside ends the loop.
        if (!inner.contains(row.topLeft()) || !inner.contains(row.bottomRight()))
            break;
        fill_translucent(canvas, row.x1, row.y1, row.x2, row.y2,
                         colors_.colors[i == selected_ ? WidgetColors::eSelectedRow : WidgetColors::eRow], opacity_);
        // A marked row is hatched under its text, which stays readable.
        if (marks_[i] > 0) {
            albitmap hatch = make_hatch(row.getWidth(), row.getHeight());
            draw_bitmap(hatch.get(), canvas, row.x1, row.y1, false, kHatchOpacity);
        }
        const int textColor = colors_.colors[WidgetColors::eText];
        const std::string& text = getShownText(i, row.getWidth());
        // An opacity of -1 draws the text plainly; any other value goes to drawTextInRect as its
        // transparency level, with the rectangle running from the indent to the row's right edge.
        if (opacity_ == -1)
            font_->textout(text, canvas, row.x1 + kTextIndent, row.y1, textColor, true);
        else
            font_->drawTextInRect(canvas, text, zul::Rect(row.x1 + kTextIndent, row.y1, row.x2, row.y2),
                                  textColor, opacity_, false);
        if (i == selected_) {
            selectedShown = true;
            selectedRow = row;
        }
    }
    OpacityGuard guard(*this);
    // The outlines come after all rows, so no row's fill covers them.
    if (selectedShown)
        rect(canvas, selectedRow.x1, selectedRow.y1, selectedRow.x2, selectedRow.y2,
             colors_.colors[WidgetColors::eSelectedOutline]);
    rect(canvas, box.x1, box.y1, box.x2, box.y2, colors_.colors[WidgetColors::eFrame]);
}

int ListProc::defaultProc(int msg, DIALOG* dialog, int c) {
    const DialogRecord* d = as_record(dialog);
    const zul::Rect box = zul::make_rect(d->x, d->y, d->w, d->h);
    const zul::Point pointer(gui_mouse_x(), gui_mouse_y());
    switch (msg) {
    case MSG_DRAW:
    // MSG_USER + 1 is answered with the same redraw as MSG_DRAW.
    case MSG_USER + 1:
        drawList(box);
        return D_O_K;
    case MSG_CLICK:
        // A click only selects and arms pressed_; choosing waits for the release.
        if (!items_.empty()) {
            const int item = itemAt(box, pointer);
            if (item >= 0) {
                selected_ = item;
                pressed_ = true;
            }
        }
        return D_O_K;
    case MSG_LRELEASE: {
        // A release counts only after a click that hit a row of this list.
        if (items_.empty() || !pressed_)
            return D_O_K;
        const int item = itemAt(box, pointer);
        if (item < 0)
            return D_O_K;
        selected_ = item;
        // The game's select callback runs before the list's own chosen callback, whose answer
        // becomes the dialog player's result.
        if (GuiCallbacks::ComponentCallback callback = get_gui_callbacks().onListSelect)
            callback(this);
        pressed_ = false;
        return onChosen_ ? onChosen_(owner_, this) : D_O_K;
    }
    case MSG_WHEEL: {
        const int rh = rowHeight();
        if (items_.empty() || rh <= 0)
            return D_O_K;
        // Whole rows in the height: h 100 at 16-pixel rows gives 6, so 20 items scroll to at most
        // 14; a negative c moves toward later rows.
        const int visible = d->h / rh;
        if (c < 0 && scroll_ < static_cast<int>(items_.size()) - visible)
            ++scroll_;
        else if (c > 0 && scroll_ > 0)
            --scroll_;
        return D_O_K;
    }
    case MSG_GOTMOUSE:
    case MSG_LOSTMOUSE:
        // A cut row's tooltip went with the pointer; the own one comes with it next time.
        if (msg == MSG_LOSTMOUSE && tipRow_ != -1) {
            tipRow_ = -1;
            DialogComponent::setToolTip(ownToolTip_);
        }
        if (items_.empty())
            return D_O_K;
        if (msg == MSG_GOTMOUSE)
            if (GuiCallbacks::ComponentCallback callback = get_gui_callbacks().onListHover)
                callback(this);
        // onMouse_ hears true on MSG_GOTMOUSE and false on MSG_LOSTMOUSE.
        return onMouse_ ? onMouse_(owner_, this, msg == MSG_GOTMOUSE) : D_O_K;
    case MSG_GOTFOCUS:
    case MSG_LOSTFOCUS:
        return onFocus_ ? onFocus_(owner_, this, msg == MSG_GOTFOCUS) : D_O_K;
    case MSG_WANTFOCUS:
        return D_WANTFOCUS;
    default:
        return D_O_K;
    }
}

}  // namespace alw
