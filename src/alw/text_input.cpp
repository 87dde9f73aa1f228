/*
 * Implements the one-line text field as an Allegro dialog procedure. defaultProc routes the draw,
 * key, mouse-press and focus messages. onCharacter filters each key and hands it to the editing
 * methods, and drawField paints the frame, the visible slice of text, the mark and the caret. The
 * text lives in a zero-filled byte buffer of maxLength + 1 bytes whose address is also given to
 * the dialog record. Each edit therefore rebuilds a std::string and writes it back through
 * setText. caret_ and view_ are character indices into that text; every caret move keeps view_ <=
 * caret_ and checks it, throwing otherwise.
 */
#include "alw/text_input.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "zul/exceptions.h"

namespace alw {

namespace {

// The text stands this far right of the inner area's left edge.
constexpr int kTextIndent = 4;
// The character Allegro gives for Ctrl+A.
constexpr int kCtrlA = 1;

// ASCII classes of the "C" locale, by value: <cctype> on a plain char above 127 is undefined,
// and the locale must not widen what a filter accepts.
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Space plus the characters 9 to 13 (tab, newline, vertical tab, form feed, carriage return).
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Visible ASCII, 33 to 126; space is not graphic, so the filters add is_space where they want it.
bool is_graphic(int c) { return c > ' ' && c < 127; }
bool is_control(int c) { return c < ' ' || c == 127; }

// The default colours, made once at the first drawing (they need the colour depth).
const WidgetColors& field_colors() {
    static const WidgetColors colors;
    return colors;
}

}  // namespace

// A negative maxLength counts as 0, so the buffer always has at least its terminating byte, and
// the trailing () zero-fills it. init receives the buffer's address, so the dialog record and this
// object share the same characters; setText then copies the initial text in, cut at maxLength_.
TextInputProc::TextInputProc(Font* font, const std::string& name, int maxLength, const zul::Rect& rect,
                             const std::string& text, int filter)
    : font_(font),
      maxLength_(std::max(0, maxLength)),
      buffer_(new char[std::max(0, maxLength) + 1]()),
      rect_(rect),
      filter_(filter) {
    init(name, rect.x1, rect.y1, rect.getWidth(), rect.getHeight(), color_black, color_white, 0, 0, maxLength_, 0,
         buffer_.get(), nullptr);
    setText(text);
}

void TextInputProc::setText(const std::string& text) {
    // Clearing all maxLength_ + 1 bytes before the copy keeps the last byte zero, so the buffer is
    // always terminated; with maxLength_ 5, "abcdefg" is stored as "abcde".
    std::memset(buffer_.get(), 0, maxLength_ + 1);
    std::memcpy(buffer_.get(), text.data(), std::min<std::size_t>(text.size(), maxLength_));
}

// Reads up to the first zero byte, so a text given with an embedded NUL comes back cut there.
std::string TextInputProc::getText() const { return std::string(buffer_.get()); }

int TextInputProc::getTextLength() const { return static_cast<int>(std::strlen(buffer_.get())); }

void TextInputProc::resetCaret() {
    caret_ = 0;
    view_ = 0;
}

void TextInputProc::markWhole() { marked_ = getTextLength() > 0; }

void TextInputProc::leaveMark(int code) {
    marked_ = false;
    switch (code) {
    case eCharacter:
    case eBackspace:
    case eDelete:
        // A character also empties the field here, and onCharacter's switch then types it into the
        // empty text, which is how it replaces the marked text.
        setText(std::string());
        resetCaret();
        break;
    case eLeft:
    case eHome:
        resetCaret();
        break;
    case eRight:
    case eEnd:
        moveCaretEnd();
        break;
    default:
        break;
    }
}

void TextInputProc::checkInvariant() const {
    if (caret_ < view_)
        throw zul::BasicException("TextInputProc::checkInvariant() failed : caret < view");
}

// The length test runs before the insertion, so a full field ignores the text and the caret stays;
// otherwise setText cuts the result. With maxLength_ 3, text "ab" and caret 1, inserting "x" gives
// "axb" and caret 2.
void TextInputProc::insertText(const std::string& text) {
    std::string current = getText();
    if (static_cast<int>(current.size()) >= maxLength_)
        return;
    // The caret is clamped to 0..size so insert never gets a position past the end.
    const std::size_t at = std::min<std::size_t>(std::max(caret_, 0), current.size());
    current.insert(at, text);
    setText(current);
    moveCaretRight();
}

void TextInputProc::moveCaretRight() {
    const std::string text = getText();
    caret_ = std::min(caret_ + 1, static_cast<int>(text.size()));
    const int width = usableWidth();
    // The view advances one character at a time until the slice from view to caret is narrower
    // than the usable width. With 6-pixel characters and a usable width of 20, caret 4 and view 0
    // give a 24-pixel slice, so the view moves to 1 (18 pixels) and stops. Without a font the view
    // never scrolls.
    while (view_ < caret_) {
        const std::string shown = text.substr(view_, caret_ - view_);
        if (shown.empty() || !font_ || font_->getTextWidth(shown) < width)
            break;
        ++view_;
    }
    checkInvariant();
}

void TextInputProc::moveCaretLeft() {
    caret_ = std::max(caret_ - 1, 0);
    // The caret moves by at most one, so one step back of the view is enough to keep view_ <=
    // caret_.
    if (caret_ < view_)
        --view_;
    checkInvariant();
}

void TextInputProc::moveCaretEnd() {
    // moveCaretRight clamps the caret back to the length, so its only effect here is to scroll the
    // view until the end is visible.
    caret_ = getTextLength();
    moveCaretRight();
}

void TextInputProc::backspace() {
    if (caret_ <= 0)
        return;
    // Moving left first makes the caret the index of the character before it, which is the one
    // erased.
    moveCaretLeft();
    std::string text = getText();
    if (caret_ < static_cast<int>(text.size()))
        text.erase(caret_, 1);
    setText(text);
}

void TextInputProc::deleteAtCaret() {
    std::string text = getText();
    if (caret_ >= static_cast<int>(text.size()))
        return;
    text.erase(caret_, 1);
    setText(text);
}

std::string TextInputProc::getVisibleText(int width) const {
    // Masked text is measured as stars, so the slice matches what is drawn.
    const std::string text = masked_ ? std::string(static_cast<std::size_t>(getTextLength()), '*') : getText();
    if (!font_ || view_ >= static_cast<int>(text.size()))
        return std::string();
    std::size_t n = 0;
    // Counts characters from the view while the prefix one longer still fits. With 6-pixel
    // characters and width 20, the prefixes of 6, 12 and 18 pixels fit and 24 does not, so 3
    // characters are returned.
    while (view_ + n < text.size() && font_->getTextWidth(text.substr(view_, n + 1)) < width)
        ++n;
    return text.substr(view_, n);
}

void TextInputProc::placeCaretAtMouse() {
    const DialogRecord* d = getDialogRecord();
    // Falls back to this object's own record when no dialog record is attached.
    const DialogRecord& r = d ? *d : static_cast<const DialogRecord&>(*this);
    const int mx = gui_mouse_x();
    const int my = gui_mouse_y();
    if (mx < r.x || my < r.y || mx >= r.x + r.w || my >= r.y + r.h)
        return;
    // The pointer's distance from the field's left edge is taken as a width, and the caret lands
    // after the characters from the view that fit in it.
    const int width = std::max(0, mx - r.x);
    caret_ = view_ + static_cast<int>(getVisibleText(width).size());
    checkInvariant();
}

int TextInputProc::classifyKey(int scancode) {
    switch (scancode) {
    case KEY_BACKSPACE:
        return eBackspace;
    case KEY_ENTER:
        return eEnter;
    case KEY_DEL:
        return eDelete;
    case KEY_LEFT:
        return eLeft;
    case KEY_RIGHT:
        return eRight;
    case KEY_END:
        return eEnd;
    case KEY_HOME:
        return eHome;
    default:
        return eCharacter;
    }
}

bool TextInputProc::accepts(int filter, int c) {
    switch (filter) {
    case ePrintable:
        return is_graphic(c) || is_space(c);
    case eDigits:
        return is_digit(c);
    case eLetters:
        return is_letter(c) || is_space(c);
    case eLettersDigits:
        return is_letter(c) || is_digit(c) || is_space(c);
    case eNameCharacters:
        return is_letter(c) || is_digit(c) || is_space(c) || c == '_' || c == '.' || c == '-';
    default:
        return true;
    }
}

int TextInputProc::onCharacter(int c) {
    // Allegro packs a key as the character in the low byte and the scancode in the next byte.
    const int character = c & 0xFF;
    const int scancode = (c >> 8) & 0xFF;
    // Escape is the dialog's (its Cancel button's shortcut), not the field's.
    if (scancode == KEY_ESC)
        return D_O_K;
    const int code = classifyKey(scancode);
    const bool editing = code != eCharacter;
    // Where the field marks its whole text; any other field swallows it as a control character.
    if (wholeMarking_ && scancode == KEY_A && character == kCtrlA) {
        if (!disabled_)
            markWhole();
        return D_USED_CHAR;
    }
    // A key with no character that the field does not edit with (F1 and the other function
    // keys, Page Up, Insert) is the dialog's too: F1 takes its screenshot over a focused field.
    if (!editing && character == 0 && scancode != KEY_UP && scancode != KEY_DOWN)
        return D_O_K;
    // Up and Down arrive here with character 0, which is_control swallows. Rejected characters are
    // swallowed too, even in a disabled field, since this check comes before the disabled one.
    if (!editing && (is_control(character) || !accepts(filter_, character)))
        return D_USED_CHAR;
    if (disabled_)
        return D_O_K;
    // A marked text answers first; the key's own action follows: it types the character into
    // the emptied field and finds nothing more to do for the other keys.
    if (marked_ && code != eEnter)
        leaveMark(code);
    switch (code) {
    case eBackspace:
        backspace();
        break;
    case eDelete:
        deleteAtCaret();
        break;
    case eLeft:
        moveCaretLeft();
        break;
    case eRight:
        moveCaretRight();
        break;
    case eEnd:
        moveCaretEnd();
        break;
    case eHome:
        resetCaret();
        break;
    case eCharacter:
        insertText(std::string(1, static_cast<char>(character)));
        break;
    default:
        break;
    }
    // The handler hears every key that got this far, Enter included, after the edit has been made.
    if (onKey_)
        onKey_(owner_, this, code, character);
    return D_USED_CHAR;
}

void TextInputProc::drawField(const zul::Rect& box) {
    BITMAP* canvas = getCanvas();
    if (!canvas)
        return;
    const WidgetColors& colors = field_colors();
    const int frame = colors.colors[WidgetColors::eFrame];
    const zul::Rect inner(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1);
    {
        // The guard lives only for the frame rectangle; the background fill after it is given
        // opacity_ directly.
        OpacityGuard guard(*this);
        rect(canvas, box.x1, box.y1, box.x2, box.y2, frame);
    }
    fill_translucent(canvas, inner.x1, inner.y1, inner.x2, inner.y2, colors.colors[WidgetColors::eBackground],
                     opacity_);
    if (!font_)
        return;
    const std::string shown = getVisibleText(usableWidth());
    const int tx = inner.x1 + kTextIndent;
    // The text is centred vertically in the inner area.
    const int ty = inner.y1 + (inner.getHeight() - font_->getHeight()) / 2;
    int textColor = colors.colors[WidgetColors::eText];
    if (marked_ && !shown.empty()) {
        // The mark: the field's two colours swapped under the letters shown.
        fill_translucent(canvas, tx - 1, inner.y1, std::min(inner.x2, tx + font_->getTextWidth(shown)), inner.y2,
                         textColor, opacity_);
        textColor = colors.colors[WidgetColors::eBackground];
    }
    // Without an opacity the text is drawn plainly; otherwise it is drawn with opacity_ into the
    // rectangle from its origin to the inner area's bottom-right corner.
    if (opacity_ == -1)
        font_->textout(shown, canvas, tx, ty, textColor, true);
    else
        font_->drawTextInRect(canvas, shown, zul::Rect(tx, ty, inner.x2, inner.y2), textColor, opacity_, true);
    if (focus_ && !disabled_) {
        // The caret's offset into the shown slice is clamped to 0..its length, so a caret outside
        // the slice is drawn at one of its ends.
        const int before = std::max(0, std::min(caret_ - view_, static_cast<int>(shown.size())));
        const int cx = tx + font_->getTextWidth(shown.substr(0, before));
        OpacityGuard guard(*this);
        vline(canvas, cx, inner.y1 + 1, inner.y2 - 1, frame);
    }
}

int TextInputProc::defaultProc(int msg, DIALOG* dialog, int c) {
    const DialogRecord* d = as_record(dialog);
    switch (msg) {
    case MSG_DRAW:
    // MSG_USER + 1 repaints through the same path as MSG_DRAW.
    case MSG_USER + 1:
        drawField(zul::make_rect(d->x, d->y, d->w, d->h));
        return D_O_K;
    case MSG_CHAR:
        return onCharacter(c);
    case MSG_LPRESS:
        // A press clears the mark before the caret moves, so the next key acts at the caret rather
        // than on the whole text.
        marked_ = false;
        placeCaretAtMouse();
        return D_O_K;
    case MSG_WANTFOCUS:
        return D_WANTFOCUS;
    case MSG_GOTFOCUS:
    case MSG_LOSTFOCUS:
        // Without a focus callback a focus change needs no answer from the field.
        return onFocus_ ? onFocus_(owner_, this, msg == MSG_GOTFOCUS) : D_O_K;
    default:
        return D_O_K;
    }
}

}  // namespace alw
