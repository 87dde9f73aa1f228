/*
 * Animated sprites on Allegro bitmaps: Sprite times and advances the current frame by clock_ms,
 * GridSprite cuts frames row by row from one sheet's cells, and FrameSprite holds one bitmap per
 * frame; both draw the current frame at a point.
 */
#include "alw/sprite.h"

#include <allegro.h>

#include "alw/clock.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"

namespace alw {

Sprite::Sprite() : lastFrameTime_(clock_ms()), lastSecondTime_(lastFrameTime_) {}

void Sprite::setFps(int fps) {
    fps_ = fps;
    // Integer milliseconds: 30 fps gives 33 ms, so frames run slightly fast, about 30.3 a second.
    msPerFrame_ = 1000 / fps;
}

void Sprite::play() {
    playing_ = true;
    frame_ = 0;
}

void Sprite::stop() { playing_ = false; }

void Sprite::playOnce() {
    playOnce_ = true;
    play();
}

void Sprite::setFrame(int frame) {
    if (frame >= 0 && frame < getFrameCount())
        frame_ = frame;
}

bool Sprite::animate() {
    const std::int64_t now = clock_ms();
    if (now - lastFrameTime_ < msPerFrame_)
        return false;
    // The next frame is due one period after this call, not after the previous due time.
    lastFrameTime_ = now;
    // Over a second since the last measure: the count becomes measuredRate_, and this frame opens
    // the next count.
    if (now > lastSecondTime_ + 1000) {
        measuredRate_ = framesThisSecond_;
        framesThisSecond_ = 0;
        lastSecondTime_ = now;
    }
    ++framesThisSecond_;
    ++frame_;
    if (frame_ >= getFrameCount()) {
        frame_ = 0;
        // A single run stops at the wrap, on frame 0.
        if (playOnce_) {
            stop();
            playOnce_ = false;
        }
    }
    return true;
}

void GridSprite::setGrid(BITMAP* sheet, const zul::Point& columnsAndRows) {
    sheet_ = sheet;
    // Cell size truncates: a 100-pixel sheet in 3 columns gives 33-pixel cells, the last pixel
    // unused.
    const int w = sheet ? sheet->w / columnsAndRows.x : 0;
    const int h = sheet ? sheet->h / columnsAndRows.y : 0;
    grid_ = zul::Grid(columnsAndRows.x, columnsAndRows.y, w, h);
}

zul::Point GridSprite::getCellOrigin(int frame) const {
    if (grid_.columns <= 0)
        return zul::Point();
    // Row by row: with 3 columns, frame 7 sits in column 1, row 2.
    return zul::Point(grid_.cellWidth * (frame % grid_.columns), grid_.cellHeight * (frame / grid_.columns));
}

void GridSprite::draw(int x, int y, BITMAP* destination) {
    if (!sheet_ || !destination || getFrameCount() == 0)
        return;
    const zul::Point cell = getCellOrigin(frame_);
    DrawnPicture drawn;
    drawn.destination = destination;
    drawn.box = zul::Rect(x, y, x + grid_.cellWidth, y + grid_.cellHeight);
    drawn.source = sheet_;
    drawn.from = cell;
    drawn.blend = alpha_ ? PictureBlend::Alpha : PictureBlend::Masked;
    tell_drawn_picture(drawn);
    if (!alpha_) {
        masked_blit(sheet_, destination, cell.x, cell.y, x, y, grid_.cellWidth, grid_.cellHeight);
        return;
    }
    // A sub-bitmap shares the sheet's pixels, so only the cell is alpha-blended; the blender is
    // reset afterwards.
    BITMAP* part = create_sub_bitmap(sheet_, cell.x, cell.y, grid_.cellWidth, grid_.cellHeight);
    if (!part)
        return;
    set_alpha_blender();
    draw_trans_sprite(destination, part, x, y);
    set_trans_blender(0, 0, 0, 0);
    destroy_bitmap(part);
}

void FrameSprite::setBitmap(BITMAP* bitmap) {
    // frame_ is kept, so an index above 0 draws nothing until setFrame or animate moves it.
    frames_.clear();
    frames_.push_back(bitmap);
}

void FrameSprite::addFrame(BITMAP* bitmap) { frames_.push_back(bitmap); }

zul::Point FrameSprite::getFrameSize() const {
    if (frame_ < 0 || frame_ >= getFrameCount() || !frames_[frame_])
        return zul::Point();
    return zul::Point(frames_[frame_]->w, frames_[frame_]->h);
}

void FrameSprite::draw(int x, int y, BITMAP* destination) {
    if (frame_ < 0 || frame_ >= getFrameCount())
        return;
    draw_bitmap(frames_[frame_], destination, x, y, alpha_, opacity_);
}

}  // namespace alw
