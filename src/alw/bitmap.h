// Owning handles of Allegro pictures and the functions that make new 32-bit pictures.
// Including this header does not pull in Allegro.
#ifndef ALW_BITMAP_H
#define ALW_BITMAP_H

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

// New pictures, owned by the caller. Every picture the toolkit makes has 32 bits per pixel.
BITMAP* create_bitmap32(int w, int h);
// A copy of the source at its own size; null for a null source.
BITMAP* create_copy(BITMAP* source);
// The whole source stretched to w x h; null for a null source.
BITMAP* create_scaled_copy(BITMAP* source, int w, int h);

// Owns one Allegro picture (or none) and destroys it when replaced or destroyed. Copies are deep.
class albitmap {
public:
    albitmap() = default;
    // Adopts the picture; null is allowed.
    explicit albitmap(BITMAP* bitmap);
    // A new 32-bit w x h picture.
    albitmap(int w, int h);
    // Loads an image file; the handle stays empty when that fails.
    explicit albitmap(const char* path);
    albitmap(const albitmap& other);
    albitmap& operator=(const albitmap& other);
    ~albitmap();

    BITMAP* get() const { return bitmap_; }
    // Gives the picture up: the caller owns it and the handle is empty.
    BITMAP* release();
    // Destroys the held picture and adopts another.
    void reset(BITMAP* bitmap = nullptr);
    // Replaces the held picture by the image file's; empty when loading fails.
    void load(const char* path);

    bool empty() const { return bitmap_ == nullptr; }
    int getWidth() const;
    int getHeight() const;
    zul::Point getSize() const;

    void clear(int color);
    BITMAP* clone() const;
    BITMAP* getScaledCopy(int w, int h) const;
    // A stretched copy of trunc(width * px / 100) x trunc(height * py / 100).
    BITMAP* getScaledCopyPercent(int px, int py) const;
    // Replaces the held picture by its stretched w x h copy.
    void resize(int w, int h);
    // Blits the whole source with its top-left corner at (x, y).
    void paste(int x, int y, BITMAP* source);
    // Blits the area of the source (its width and height are x2 - x1 and y2 - y1) to `at`.
    void blitPart(BITMAP* source, const zul::Rect& area, const zul::Point& at);

private:
    BITMAP* bitmap_ = nullptr;
};

}  // namespace alw

#endif
