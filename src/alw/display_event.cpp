/*
 * Implements the display events. Each starts running with an id from the shared counter, and each
 * run draws it into the back buffer. A text event wraps its text with its font and sizes a box
 * around the lines' ink. It keeps a background picture of that size and draws background, lines
 * and frame on each run until its lifetime passes. A sprite event owns its sprite, draws and
 * advances it while it plays, and marks itself processed once it stops. The handler runs only
 * events whose priority lies in its layer range, and a file-level style holds what tooltips are
 * made with.
 */
#include "alw/display_event.h"

#include <allegro.h>

#include <algorithm>

#include "alw/clock.h"
#include "alw/colors.h"
#include "alw/double_buffer.h"
#include "alw/drawn_text.h"
#include "alw/draw_bitmap.h"
#include "alw/font_library.h"
#include "alw/sprite.h"

namespace alw {

namespace {
std::uint32_t g_display_event_ids = 0;
// Pixels between a text event's lines.
constexpr int kLineSpacing = 2;
// Default-built, so the font is null and both colours 0 until init_tooltip_style or
// set_tooltip_style runs.
ToolTipStyle g_tooltip_style;
}  // namespace

DisplayEvent::DisplayEvent(float x, float y, std::int64_t lifetime, int parameter)
    : zul::Event(&g_display_event_ids, eRunning),
      x_(x),
      y_(y),
      lifetime_(lifetime),
      creationTime_(clock_seconds()),
      parameter_(parameter) {}

TextEvent::TextEvent(float x, float y, int width, const std::string& text, Font* font,
                     int textColor, int backgroundColor, std::int64_t lifetime, int margin,
                     int frameOffset, int frameColor)
    : DisplayEvent(x, y, lifetime, 0),
      textColor_(textColor),
      backgroundColor_(backgroundColor),
      font_(font),
      margin_(margin),
      frameOffset_(frameOffset),
      frameColor_(frameColor) {
    // Half-opaque by default; ToolTipEvent raises it after this constructor returns.
    opacity_ = 128;
    // Needs font_, margin_, frameOffset_ and backgroundColor_ already set by the initialiser list,
    // since setText measures with them and builds the background.
    setText(text, width);
}

void TextEvent::setText(const std::string& text, int width) {
    lines_.clear();
    width_ = width;
    text_ = text;
    textOffset_ = zul::Point(margin_, 0);
    if (font_) {
        // A width given is the box's: the lines are wrapped to what its margins leave.
        const bool automatic = width_ == -1;
        // With -1 the wrap gets the whole box width, which is at least the text block's width for
        // a margin of 0 or more.
        if (automatic)
            width_ = font_->getTextBlockWidth(text_) + 2 * margin_;
        // The floor keeps the wrap width positive: a width of 8 with margin 5 leaves -2, so the
        // lines are wrapped to 1.
        font_->wrapText(text_, automatic ? width_ : std::max(1, width_ - 2 * margin_), lines_, false);
        height_ = font_->getTextBlockHeight(static_cast<int>(lines_.size()), kLineSpacing);
        // Runs only with a font; fitToInk reads the font's ink boxes and line height.
        fitToInk();
    } else {
        // No font: an empty box (nothing to measure or draw the text with).
        if (width_ == -1)
            width_ = 2 * margin_;
        height_ = 0;
    }
    setBackground(backgroundColor_);
}

void TextEvent::fitToInk() {
    // Where the lines put ink, from the first line's top-left corner, lines kLineSpacing apart.
    zul::Rect ink;
    bool inked = false;
    // Line i's top lies i * (font height + 2) below the first line's.
    const int step = font_->getHeight() + kLineSpacing;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const zul::Rect glyphs = font_->getInkBox(lines_[i].text);
        // Lines without ink (empty or blank) add nothing to the box.
        if (glyphs.getWidth() <= 0 || glyphs.getHeight() <= 0)
            continue;
        const int top = static_cast<int>(i) * step;
        const zul::Rect line(glyphs.x1, top + glyphs.y1, glyphs.x2, top + glyphs.y2);
        ink = inked ? zul::Rect(std::min(ink.x1, line.x1), std::min(ink.y1, line.y1), std::max(ink.x2, line.x2),
                                std::max(ink.y2, line.y2))
                    : line;
        inked = true;
    }
    // No ink at all: the sizes from setText stand and the text stays at (margin, 0).
    if (!inked)
        return;
    // The room kept between the ink and the box's edges: a pixel of the box, and a pixel clear of
    // the frame line, which runs along the box's first row and column when it stands on the box
    // (offset 0) and just past its last ones. The box grows where the ink needs it (a word wider
    // than a width given, a face whose descenders reach below its line).
    const int before = std::max(1, 2 - frameOffset_);
    const int after = std::max(1, 1 - frameOffset_);
    textOffset_.x = std::max(margin_, before - ink.x1);
    textOffset_.y = std::max(0, before - ink.y1);
    // Width 100, margin 5, text at x 5 and ink ending at x2 95 give max(100, 101) = 101.
    width_ = std::max(width_ + textOffset_.x - margin_, textOffset_.x + ink.x2 + after);
    height_ = std::max(textOffset_.y + height_, textOffset_.y + ink.y2 + after);
}

void TextEvent::setBackground(int color) {
    backgroundColor_ = color;
    if (color < 0)
        return;
    // An empty box gets no picture, and a failed create_bitmap also leaves it empty, so nothing is
    // drawn under the text.
    background_.reset(width_ > 0 && height_ > 0 ? create_bitmap(width_, height_) : nullptr);
    if (!background_.empty())
        clear_to_color(background_.get(), color);
}

void TextEvent::doAction() {
    // Whole seconds, strictly more: a lifetime of 3 from second 10 ends on the first run at second
    // 14.
    if (lifetime_ != -1 && lifetime_ < clock_seconds() - creationTime_) {
        setState(eProcessed);
        return;
    }
    BITMAP* buffer = DoubleBuffer::getBuffer();
    // Without a buffer nothing is drawn, but the event keeps running.
    if (!buffer)
        return;
    const int x = static_cast<int>(x_);
    const int y = static_cast<int>(y_);
    if (!background_.empty()) {
        draw_bitmap(background_.get(), buffer, x, y, false, opacity_);
        tell_drawn_cover(zul::Rect(x, y, x + background_.getWidth(), y + background_.getHeight()));
    }
    if (font_)
        font_->drawTextLines(buffer, lines_, x + textOffset_.x, y + textOffset_.y, 0, 0, textColor_, kLineSpacing,
                             true);
    // rect's corners are inclusive, so with offset 0 the frame's right column is x + width, one
    // past the box's last.
    if (height_ > 0)
        rect(buffer, x - frameOffset_, y - frameOffset_, x + width_ + frameOffset_,
             y + height_ + frameOffset_, frameColor_);
}

ToolTipEvent::ToolTipEvent(float x, float y, int width, const std::string& text, Font* font,
                           int textColor, int backgroundColor, std::int64_t lifetime)
    : TextEvent(x, y, width, text, font, textColor, backgroundColor, lifetime, 5, 0,
                makecol(109, 95, 77)) {
    // Replaces the 128 that TextEvent's constructor set.
    opacity_ = 225;
}

SpriteEvent::SpriteEvent(float x, float y, SpriteBase* sprite, bool loop)
    : DisplayEvent(x, y, 0, 0), sprite_(sprite) {
    startAnimation(loop);
}

SpriteEvent::~SpriteEvent() { delete sprite_; }

void SpriteEvent::startAnimation(bool loop) {
    if (!sprite_)
        return;
    if (loop)
        sprite_->play();
    else
        sprite_->playOnce();
}

void SpriteEvent::doAction() {
    if (sprite_ && sprite_->isPlaying()) {
        // The hooks run in this order on each run: beforeDraw, then draw or onHidden, then
        // animate, whose result is not used.
        beforeDraw();
        if (isVisible())
            draw();
        else
            onHidden();
        animate();
    }
    // Checked again after animate, so a sprite that stops on this step ends the event in the same
    // run; a null sprite ends it at once.
    if (!sprite_ || !sprite_->isPlaying())
        setState(eProcessed);
}

bool SpriteEvent::animate() { return sprite_->animate(); }

void SpriteEvent::draw() {
    if (BITMAP* buffer = DoubleBuffer::getBuffer())
        sprite_->draw(static_cast<int>(x_), static_cast<int>(y_), buffer);
}

void SpriteEventHandler::processEvent(zul::Event* event) {
    // An event outside the layer range is neither processed nor started by this handler.
    if (inRange(event))
        zul::EventHandler::processEvent(event);
}

void SpriteEventHandler::startEvent(zul::Event* event) {
    if (inRange(event))
        zul::EventHandler::startEvent(event);
}

SpriteManager::SpriteManager() : zul::EventManager<DisplayEvent, SpriteEventHandler>("SpriteManager") {
    setSorted(true);
}

void init_tooltip_style() {
    ToolTipStyle style;
    // Without a library the font stays null, and tooltips made with it get an empty box.
    if (FontLibrary* library = FontLibrary::getInstance())
        style.font = library->getFont("Sylfaen", 12, 0);
    style.textColor = color_black;
    style.backgroundColor = color_parchment;
    g_tooltip_style = style;
}

ToolTipStyle set_tooltip_style(const ToolTipStyle& style) {
    const ToolTipStyle previous = g_tooltip_style;
    g_tooltip_style = style;
    return previous;
}

ToolTipStyle get_tooltip_style() { return g_tooltip_style; }

}  // namespace alw
