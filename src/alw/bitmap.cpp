/*
 * Makes 32-bit Allegro pictures and implements albitmap, a handle that owns one picture, destroys
 * it on reset and deep-copies it when the handle is copied. Every picture that is made, loaded or
 * cleared here, and every held picture about to be destroyed, is passed to tell_renewed_picture.
 */
#include "alw/bitmap.h"

#include <allegro.h>

#include "alw/drawn_text.h"

namespace alw {

BITMAP* create_bitmap32(int w, int h) {
    BITMAP* made = create_bitmap_ex(32, w, h);
    tell_renewed_picture(made);
    return made;
}

BITMAP* create_copy(BITMAP* source) {
    if (!source)
        return nullptr;
    // The copy is 32-bit whatever the source depth; blit converts between colour depths.
    BITMAP* copy = create_bitmap32(source->w, source->h);
    if (copy)
        blit(source, copy, 0, 0, 0, 0, source->w, source->h);
    return copy;
}

BITMAP* create_scaled_copy(BITMAP* source, int w, int h) {
    if (!source)
        return nullptr;
    BITMAP* copy = create_bitmap32(w, h);
    if (copy)
        stretch_blit(source, copy, 0, 0, source->w, source->h, 0, 0, w, h);
    return copy;
}

albitmap::albitmap(BITMAP* bitmap) : bitmap_(bitmap) {}

albitmap::albitmap(int w, int h) : bitmap_(create_bitmap32(w, h)) {}

// load_bitmap is given no palette; on failure bitmap_ is null and the handle is empty.
albitmap::albitmap(const char* path) : bitmap_(load_bitmap(path, nullptr)) { tell_renewed_picture(bitmap_); }

albitmap::albitmap(const albitmap& other) : bitmap_(create_copy(other.bitmap_)) {}

albitmap& albitmap::operator=(const albitmap& other) {
    // The self-assignment check skips a needless copy of the handle's own picture.
    if (this != &other)
        reset(create_copy(other.bitmap_));
    return *this;
}

albitmap::~albitmap() { reset(); }

BITMAP* albitmap::release() {
    BITMAP* held = bitmap_;
    bitmap_ = nullptr;
    return held;
}

void albitmap::reset(BITMAP* bitmap) {
    // Resetting to the picture already held keeps it instead of destroying the picture being
    // adopted.
    if (bitmap_ && bitmap_ != bitmap) {
        tell_renewed_picture(bitmap_);
        destroy_bitmap(bitmap_);
    }
    bitmap_ = bitmap;
}

void albitmap::load(const char* path) {
    // The old picture is destroyed before loading, so a failed load leaves the handle empty.
    reset();
    bitmap_ = load_bitmap(path, nullptr);
    tell_renewed_picture(bitmap_);
}

int albitmap::getWidth() const { return bitmap_ ? bitmap_->w : 0; }

int albitmap::getHeight() const { return bitmap_ ? bitmap_->h : 0; }

zul::Point albitmap::getSize() const { return zul::Point(getWidth(), getHeight()); }

void albitmap::clear(int color) {
    if (bitmap_) {
        tell_renewed_picture(bitmap_);
        clear_to_color(bitmap_, color);
    }
}

BITMAP* albitmap::clone() const { return create_copy(bitmap_); }

BITMAP* albitmap::getScaledCopy(int w, int h) const { return create_scaled_copy(bitmap_, w, h); }

BITMAP* albitmap::getScaledCopyPercent(int px, int py) const {
    // Example: a 200 x 100 picture at px = 50 and py = 150 gives a 100 x 150 copy; fractions are
    // truncated.
    const int w = static_cast<int>(getWidth() * static_cast<double>(px) / 100.0);
    const int h = static_cast<int>(getHeight() * static_cast<double>(py) / 100.0);
    return create_scaled_copy(bitmap_, w, h);
}

// On an empty handle the scaled copy is null, so the handle stays empty.
void albitmap::resize(int w, int h) { reset(create_scaled_copy(bitmap_, w, h)); }

void albitmap::paste(int x, int y, BITMAP* source) {
    if (bitmap_ && source)
        blit(source, bitmap_, 0, 0, x, y, source->w, source->h);
}

void albitmap::blitPart(BITMAP* source, const zul::Rect& area, const zul::Point& at) {
    if (bitmap_ && source)
        blit(source, bitmap_, area.x1, area.y1, at.x, at.y, area.getWidth(), area.getHeight());
}

}  // namespace alw
