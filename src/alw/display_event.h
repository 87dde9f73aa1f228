// Everything drawn over the scene that is not a dialog widget: animated sprites, floating
// texts, tooltips, the play screen's markers. A display event is a queued event with a screen
// position that draws itself each time it runs; the sprite manager holds them, sorted by layer
// (the event's priority) and, within a layer, by id (ids follow the order of creation). The
// scene runs the manager twice per frame: layers up to 499999 under the dialogs, layers from
// 500000 over them. An event is drawn every frame until it marks itself done (an expired
// text, a sprite that has played once) or its owner deletes it by id.
//
// Created, posted, run and deleted on the render thread only.
#ifndef ALW_DISPLAY_EVENT_H
#define ALW_DISPLAY_EVENT_H

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/bitmap.h"
#include "alw/font.h"
#include "zul/event.h"
#include "zul/event_manager.h"
#include "zul/point.h"

namespace alw {

class SpriteBase;

// The layers of the two display passes of a frame.
constexpr int kLayersUnderDialogsMax = 499999;
constexpr int kLayersOverDialogsMin = 500000;

class DisplayEvent : public zul::Event {
public:
    // Running from the start, with the next display id (one counter for every kind). The
    // lifetime is in whole seconds, -1 for no limit; only texts honour it. The last argument
    // is kept and not read.
    DisplayEvent(float x, float y, std::int64_t lifetime, int parameter);

    std::string getName() const override { return "DisplayEvent"; }

    void setPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float getX() const { return x_; }
    float getY() const { return y_; }
    std::int64_t getLifetime() const { return lifetime_; }
    // Seconds of the monotonic clock (alw/clock.h) at construction.
    std::int64_t getCreationTime() const { return creationTime_; }

protected:
    float x_;
    float y_;
    std::int64_t lifetime_;
    std::int64_t creationTime_;
    int parameter_;
    bool flag_ = false;
    int opacity_ = 0;
};

// A box of wrapped text with an optional background and a one-pixel frame. The box holds its
// letters: the lines' ink (ascenders, descenders, underscores, whatever the face draws) lies
// on the box with a pixel of the box around it, and a pixel clear of the frame, so a letter
// never touches the box's edge or runs into its frame, whatever the face and its size.
class TextEvent : public DisplayEvent {
public:
    // A width of -1 makes the box as wide as the widest line plus twice the margin; a width
    // given wraps the lines to what the margins leave of it. Either grows where the lines' ink
    // needs it. A background colour of -1 means none. The frame stands `frameOffset` pixels
    // outside the box.
    TextEvent(float x, float y, int width, const std::string& text, Font* font, int textColor,
              int backgroundColor, std::int64_t lifetime, int margin, int frameOffset,
              int frameColor);

    std::string getName() const override { return "TextEvent"; }
    // Ends itself once more than its lifetime has passed; otherwise draws the background at
    // the event's opacity, the lines (from the margin across, or further where their ink needs
    // the room) and the frame.
    void doAction() override;

    // Wraps the text to the width (-1: automatic, as in the constructor), measures the box
    // around the lines' ink and renews the background picture.
    void setText(const std::string& text, int width);
    // A colour of 0 or more: a new background picture of the box's size in that colour. A
    // negative one leaves the picture as it is.
    void setBackground(int color);
    void setOpacity(int opacity) { opacity_ = opacity; }
    int getOpacity() const { return opacity_; }
    // (width, height) of the box.
    zul::Point getSize() const { return zul::Point(width_, height_); }
    const TextLines& getLines() const { return lines_; }
    const std::string& getText() const { return text_; }

protected:
    TextLines lines_;
    std::string text_;
    int width_ = 0;
    int height_ = 0;
    int textColor_;
    int backgroundColor_;
    Font* font_;
    albitmap background_;
    int margin_;
    int frameOffset_;
    int frameColor_;
    // Where the first line's top-left corner stands in the box.
    zul::Point textOffset_;

private:
    // The box's size and the lines' place in it, from the wrapped lines' ink.
    void fitToInk();
};

// A text event in the tooltip look: margin 5, the frame on the box, a brown frame colour and
// a mostly opaque background.
class ToolTipEvent : public TextEvent {
public:
    ToolTipEvent(float x, float y, int width, const std::string& text, Font* font, int textColor,
                 int backgroundColor, std::int64_t lifetime);
    std::string getName() const override { return "ToolTipEvent"; }
};

// Owns one sprite, draws it each pass while it plays and ends when it stops.
class SpriteEvent : public DisplayEvent {
public:
    // Takes the sprite over and starts it: looping with the flag, else once. The sprite must
    // not be null when the event is posted.
    SpriteEvent(float x, float y, SpriteBase* sprite, bool loop);
    ~SpriteEvent() override;

    std::string getName() const override { return "SpriteEvent"; }
    void doAction() override;

    // Starts the held sprite again (looping or once); nothing without a sprite.
    void startAnimation(bool loop);
    SpriteBase* getSprite() const { return sprite_; }

protected:
    virtual void beforeDraw() {}
    virtual bool animate();
    // The sprite into the back buffer at the position truncated to integers.
    virtual void draw();
    virtual void onHidden() {}
    virtual bool isVisible() const { return true; }

    SpriteBase* sprite_;
};

// Runs only the events whose layer lies in [min, max]; others are left untouched.
class SpriteEventHandler : public zul::EventHandler {
public:
    SpriteEventHandler(int mode, int minLayer = INT_MIN, int maxLayer = INT_MAX)
        : zul::EventHandler(mode), minLayer(minLayer), maxLayer(maxLayer) {}
    void processEvent(zul::Event* event) override;
    void startEvent(zul::Event* event) override;

    int minLayer;
    int maxLayer;

private:
    bool inRange(const zul::Event* event) const {
        return event->getPriority() >= minLayer && event->getPriority() <= maxLayer;
    }
};

// The queue of display events, sorted by layer, then id.
class SpriteManager : public zul::EventManager<DisplayEvent, SpriteEventHandler> {
public:
    SpriteManager();
};

// The font and colours of every new tooltip.
struct ToolTipStyle {
    Font* font = nullptr;
    int textColor = 0;
    int backgroundColor = 0;
};

// Sylfaen 12 from the font library, black on parchment. Needs the colour table and the font
// library.
void init_tooltip_style();
// Installs the style and returns the one it replaces.
ToolTipStyle set_tooltip_style(const ToolTipStyle& style);
ToolTipStyle get_tooltip_style();

}  // namespace alw

#endif
