// Animations: a sequence of frames with its own frame clock, drawn at a position into a bitmap.
// A sprite does not draw itself: a sprite event (alw/display_event.h) owns it, asks it each
// frame to draw and to advance, and goes away when it stops.
//
// GridSprite cuts its frames out of one sheet laid out as a grid (frame i is the cell in row
// i / columns, column i % columns); FrameSprite holds a list of separate pictures. Neither owns
// its pictures.
#ifndef ALW_SPRITE_H
#define ALW_SPRITE_H

#include <cstdint>
#include <vector>

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

class SpriteBase {
public:
    virtual ~SpriteBase() = default;
    virtual void setFps(int fps) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void playOnce() = 0;
    virtual bool isPlaying() const = 0;
    virtual int getFrameCount() const = 0;
    virtual void draw(int x, int y, BITMAP* destination) = 0;
    virtual bool animate() = 0;
    virtual void setFrame(int frame) = 0;
    virtual zul::Point getFrameSize() const = 0;
};

// The frame clock; the kinds of frames are the subclasses'. Times are milliseconds of a
// monotonic clock.
class Sprite : public SpriteBase {
public:
    Sprite();

    // The rate must not be 0; a frame lasts 1000 / fps ms (integer division).
    void setFps(int fps) override;
    // Plays from frame 0.
    void play() override;
    // Stops on the current frame.
    void stop() override;
    // Plays from frame 0 and stops, resting on frame 0, after the last frame.
    void playOnce() override;
    bool isPlaying() const override { return playing_; }
    // Takes an index from 0 to the frame count less one; any other keeps the current frame.
    void setFrame(int frame) override;
    // Advances one frame when a frame's time has passed since the last advance; true when it
    // did. At most one frame per call, so a sprite never outruns the scene's frame rate.
    bool animate() override;

    int getFrame() const { return frame_; }
    int getFps() const { return fps_; }
    int getMsPerFrame() const { return msPerFrame_; }
    // Frames advanced in the last whole second measured.
    int getMeasuredRate() const { return measuredRate_; }

    void setOpacity(int opacity) { opacity_ = opacity; }
    int getOpacity() const { return opacity_; }
    void setAlpha(bool alpha) { alpha_ = alpha; }
    bool hasAlpha() const { return alpha_; }

protected:
    int frame_ = 0;
    bool playing_ = false;
    bool playOnce_ = false;
    bool alpha_ = false;
    int opacity_ = -1;  // -1: plain masked drawing; 0..255: translucent

private:
    int measuredRate_ = 0;
    int fps_ = 30;
    int msPerFrame_ = 1000 / 30;
    std::int64_t lastFrameTime_;
    std::int64_t lastSecondTime_;
    int framesThisSecond_ = 0;
};

class GridSprite : public Sprite {
public:
    GridSprite() = default;

    // The sheet (not owned) and its columns and rows, both positive; the cells are the sheet's
    // size divided by them (integer division).
    void setGrid(BITMAP* sheet, const zul::Point& columnsAndRows);
    const zul::Grid& getGrid() const { return grid_; }
    BITMAP* getSheet() const { return sheet_; }

    int getFrameCount() const override { return grid_.columns * grid_.rows; }
    zul::Point getFrameSize() const override { return zul::Point(grid_.cellWidth, grid_.cellHeight); }
    // The current frame's cell into the destination at (x, y): masked, or through the sheet's
    // alpha channel when alpha is set. The opacity is not used.
    void draw(int x, int y, BITMAP* destination) override;
    // The top-left corner of the frame's cell in the sheet.
    zul::Point getCellOrigin(int frame) const;

private:
    BITMAP* sheet_ = nullptr;
    zul::Grid grid_;
};

class FrameSprite : public Sprite {
public:
    FrameSprite() = default;

    // Makes the picture (not owned) the only frame.
    void setBitmap(BITMAP* bitmap);
    // Appends one frame (not owned).
    void addFrame(BITMAP* bitmap);

    int getFrameCount() const override { return static_cast<int>(frames_.size()); }
    // The current frame's size; (0, 0) without frames.
    zul::Point getFrameSize() const override;
    // draw_bitmap of the current frame with the sprite's alpha flag and opacity; nothing
    // without frames.
    void draw(int x, int y, BITMAP* destination) override;

private:
    std::vector<BITMAP*> frames_;
};

}  // namespace alw

#endif
