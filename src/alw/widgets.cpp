#include "alw/widgets.h"

#include <allegro.h>

#include <algorithm>

#include "alw/colors.h"
#include "alw/dialog.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "alw/font.h"
#include "alw/input_handler.h"

namespace alw {

namespace {

bool is_draw(int msg) { return msg == MSG_DRAW || msg == MSG_USER + 1; }

// A label made to fit its width shrinks down to this size before it is cut.
constexpr int kSmallestFittedText = 12;

// Gap between a box's left edge and its title, and the room kept around the title.
constexpr int kTitleLeft = 5;
constexpr int kTitleGapEnd = 7;
constexpr int kTitleGapStart = 3;

// The selection ring of a grid cell: its centre from the cell's corner and its two radii.
constexpr int kRingCentre = 15;
constexpr int kRingInner = 14;
constexpr int kRingOuter = 15;
// Pictures stand this far up and left of their cell's corner.
constexpr int kPictureShift = 5;

}  // namespace

// ---- Label

Label::Label(Font* font, const std::string& text, int color, const zul::Point& position)
    : DialogComponent(std::string(), position.x, position.y, font ? font->getTextBlockWidth(text) : 0,
                      font ? font->getHeight() : 0, color, -1, 0, 0, 0, 0, nullptr, nullptr),
      font_(font),
      text_(text),
      shownFont_(font),
      shown_(text) {}

void Label::setText(const std::string& text, int color) {
    text_ = text;
    if (color > -1)
        fg = color;
    fit();
    if (DialogRecord* live = getDialogRecord())
        live->fg = fg;
}

void Label::setMaxWidth(int width) {
    maxWidth_ = width;
    fit();
}

void Label::fit() {
    shownFont_ = font_;
    shown_ = text_;
    if (font_ && maxWidth_ > 0) {
        const FittedText fitted = fit_text(font_, text_, maxWidth_, kSmallestFittedText);
        shownFont_ = fitted.font;
        shown_ = fitted.text;
        // Whole in the tooltip while cut; a tooltip of the label's own is left alone.
        if (fitted.cut && (getToolTip().empty() || cutTooltip_)) {
            setToolTip(text_);
            cutTooltip_ = true;
        } else if (!fitted.cut && cutTooltip_) {
            setToolTip(std::string());
            cutTooltip_ = false;
        }
    }
    setWidth(shownFont_ ? shownFont_->getTextBlockWidth(shown_) : 0);
}

int Label::onClick() { return onClick_ ? onClick_(owner_, this) : 0; }

int Label::defaultProc(int msg, DIALOG* d, int /*c*/) {
    if (!is_draw(msg) || !shownFont_)
        return D_O_K;
    if (outlined_)
        shownFont_->textoutOutlined(shown_, getCanvas(), as_record(d)->x, as_record(d)->y, fg, outline_for(fg));
    else
        shownFont_->textoutAlpha(opacity_, shown_, getCanvas(), as_record(d)->x, as_record(d)->y, fg, true);
    return D_O_K;
}

// ---- Lines

StaticLine::StaticLine(int color, const zul::Point& position, int length)
    : DialogComponent(std::string(), position.x, position.y, length, 1, color, -1, 0, 0, 0, 0, nullptr,
                      nullptr) {}

int StaticLine::defaultProc(int msg, DIALOG* /*d*/, int /*c*/) {
    if (is_draw(msg) && fg != -1 && getCanvas())
        line(getCanvas(), x, y, x + w, y, fg);
    return D_O_K;
}

StaticVLine::StaticVLine(int color, const zul::Point& position, int length)
    : DialogComponent(std::string(), position.x, position.y, 1, length, color, -1, 0, 0, 0, 0, nullptr,
                      nullptr) {}

int StaticVLine::defaultProc(int msg, DIALOG* /*d*/, int /*c*/) {
    if (is_draw(msg) && fg != -1 && getCanvas()) {
        OpacityGuard guard(*this);
        line(getCanvas(), x, y, x, y + h, fg);
    }
    return D_O_K;
}

// ---- Box

StaticBoxProc::StaticBoxProc(Font* font, const zul::Rect& rect, const std::string& title, int frameColor,
                             int titleColor, MouseHandler onMouse)
    : DialogComponent(std::string(), rect.x1, rect.y1, rect.getWidth(), rect.getHeight(), frameColor, 0, 0, 0,
                      0, 0, nullptr, nullptr),
      onMouse_(onMouse),
      title_(title),
      titleColor_(titleColor),
      font_(font) {}

void StaticBoxProc::setTitle(const std::string& title, int color) {
    title_ = title;
    if (color != -1)
        titleColor_ = color;
}

zul::Rect StaticBoxProc::getTextBox() const {
    if (title_.empty() || !font_)
        return zul::Rect();
    const zul::Rect r = getRect();
    const int th = font_->getHeight();
    return zul::Rect(r.x1 + kTitleLeft, r.y1 - th / 2, r.x1 + kTitleLeft + font_->getTextWidth(title_),
                     r.y1 - th / 2 + th);
}

int StaticBoxProc::defaultProc(int msg, DIALOG* d, int /*c*/) {
    if (msg == MSG_GOTMOUSE || msg == MSG_LOSTMOUSE) {
        if (onMouse_)
            onMouse_(owner_, this, msg == MSG_GOTMOUSE);
        return D_O_K;
    }
    BITMAP* canvas = getCanvas();
    if (!is_draw(msg) || fg == -1 || !canvas)
        return D_O_K;
    const DialogRecord* r = as_record(d);
    if (title_.empty() || !font_) {
        OpacityGuard guard(*this);
        rect(canvas, r->x, r->y, r->x + r->w, r->y + r->h, fg);
        return D_O_K;
    }
    const int tw = font_->getTextWidth(title_);
    const int th = font_->getHeight();
    font_->textoutAlpha(opacity_, title_, canvas, r->x + kTitleLeft, r->y - th / 2,
                        titleColor_ == -1 ? fg : titleColor_, true);
    OpacityGuard guard(*this);
    line(canvas, r->x, r->y, r->x + kTitleGapStart, r->y, fg);
    line(canvas, r->x + tw + kTitleGapEnd, r->y, r->x + r->w, r->y, fg);
    line(canvas, r->x, r->y + r->h, r->x + r->w, r->y + r->h, fg);
    line(canvas, r->x, r->y, r->x, r->y + r->h, fg);
    line(canvas, r->x + r->w, r->y, r->x + r->w, r->y + r->h, fg);
    return D_O_K;
}

// ---- Grid

GridProc::GridProc(const zul::Grid& grid, const zul::Point& origin, std::vector<int>* states,
                   std::vector<BITMAP*>* images)
    : DialogComponent(std::string(), 0, 0, 200, 200, 0, 0, 0, 0, 0, 0, nullptr, nullptr),
      grid_(grid),
      origin_(origin),
      states_(states),
      images_(images) {}

void GridProc::drawCells() {
    BITMAP* canvas = getCanvas();
    if (!canvas || !images_)
        return;
    grid_.getCellOrigins(origin_, origins_);
    const std::size_t n = std::min(images_->size(), origins_.size());
    const int ring = makecol(127, 255, 212);
    for (std::size_t i = 0; i < n; ++i) {
        const zul::Point& cell = origins_[i];
        draw_bitmap((*images_)[i], canvas, cell.x - kPictureShift, cell.y - kPictureShift, alpha_, opacity_);
        // Cells may lack a state: only those that have one can be selected.
        if (states_ && i < states_->size() && (*states_)[i] > 0) {
            OpacityGuard guard(*this);
            circle(canvas, cell.x + kRingCentre, cell.y + kRingCentre, kRingInner, ring);
            circle(canvas, cell.x + kRingCentre, cell.y + kRingCentre, kRingOuter, ring);
        }
    }
}

int GridProc::defaultProc(int msg, DIALOG* /*d*/, int /*c*/) {
    if (is_draw(msg)) {
        drawCells();
    } else if (msg == MSG_CLICK && states_) {
        const int cell = grid_.cellIndexAt(origin_, zul::Point(gui_mouse_x(), gui_mouse_y()));
        if (cell >= 0 && cell < static_cast<int>(states_->size())) {
            for (int& state : *states_)
                state = 0;
            (*states_)[cell] = 1;
        }
    }
    return D_O_K;
}

// ---- Radio button

RadioButtonProc::RadioButtonProc(const std::string& name, const std::string& caption, const zul::Point& position,
                                 int group, int style, bool selected, ClickHandler onClick)
    : caption_(caption), onClick_(onClick) {
    init(name, position.x, position.y, 16, 14, color_black, color_white, 0, selected ? D_SELECTED : 0, group,
         style, nullptr, nullptr);
    dp = const_cast<char*>(caption_.c_str());
}

bool RadioButtonProc::isSelected() const { return (flags & D_SELECTED) != 0; }

void RadioButtonProc::setSelected(bool selected) {
    for (DialogRecord* record : {static_cast<DialogRecord*>(this), getDialogRecord()}) {
        if (!record)
            continue;
        if (selected)
            record->flags |= D_SELECTED;
        else
            record->flags &= ~D_SELECTED;
    }
}

// Where Allegro's radio button puts its caption: a mark as high as the font, the text half a
// mark's height beyond it, centred on the record's height.
zul::Rect RadioButtonProc::captionBox() const {
    const int th = text_height(font);
    return zul::Rect(x + th + th / 2, y + (h - th) / 2, x + th + th / 2 + text_length(font, caption_.c_str()),
                     y + (h - th) / 2 + th);
}

zul::Rect RadioButtonProc::getTextBox() const {
    if (!font)
        return getRect();
    const zul::Rect r = getRect();
    const zul::Rect caption = captionBox();
    return zul::Rect(r.x1, std::min(r.y1, caption.y1), std::max(r.x2, caption.x2), std::max(r.y2, caption.y2));
}

int RadioButtonProc::defaultProc(int msg, DIALOG* /*d*/, int c) {
    if (msg == MSG_USER + 1)
        msg = MSG_DRAW;
    if (msg == MSG_CLICK) {
        // Allegro's own click follows the held button in a loop of its own, where the dialog
        // player never sees the release: the next widget pressed would miss its press. The
        // click selects at once instead.
        if (!isSelected()) {
            if (owner_)
                for (DialogComponent* other : owner_->getComponents())
                    if (auto* radio = dynamic_cast<RadioButtonProc*>(other))
                        if (radio != this && radio->getGroup() == getGroup())
                            radio->setSelected(false);
            setSelected(true);
        }
        return onClick_ ? onClick_(owner_, this) : D_O_K;
    }
    // The selection lives in the own record: Allegro's group broadcast reaches the other
    // buttons through the router, which hands them their own records too.
    if (msg != MSG_DRAW || !font)
        return d_radio_proc(msg, ownDialog(), c);
    // Drawn in the record's colour made readable on what lies there.
    const zul::Rect caption = captionBox();
    const int wanted = fg;
    fg = readable_on(gui_get_screen(), caption, wanted, kTextContrast);
    const int r = d_radio_proc(msg, ownDialog(), c);
    tell_allegro_text(caption_, gui_get_screen(), caption.x1, caption.y1, (flags & D_DISABLED) ? gui_mg_color : fg);
    fg = wanted;
    if (msg == MSG_CLICK && onClick_)
        return onClick_(owner_, this);
    return r;
}

// ---- Keys

KeyboardProc::KeyboardProc(KeyboardEventListener* listener)
    : DialogComponent(std::string(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, listener, nullptr) {}

int KeyboardProc::defaultProc(int msg, DIALOG* /*d*/, int c) {
    if (msg != MSG_KEY && msg != MSG_CHAR && msg != MSG_XCHAR)
        return D_O_K;
    auto* listener = static_cast<KeyboardEventListener*>(dp);
    return listener ? listener->onKey(c) : D_O_K;
}

KeyDevourerProc::KeyDevourerProc()
    : DialogComponent("Key Devourer", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr) {}

int KeyDevourerProc::defaultProc(int msg, DIALOG* /*d*/, int /*c*/) {
    return msg == MSG_XCHAR ? D_USED_CHAR : D_O_K;
}

}  // namespace alw
