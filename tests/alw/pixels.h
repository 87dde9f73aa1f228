// Test helper: reading what a picture or the screen shows.
#ifndef QV_TESTS_ALW_PIXELS_H
#define QV_TESTS_ALW_PIXELS_H

#include <allegro.h>
#include <loadpng.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "alw/bitmap.h"

namespace qvtest {

// A colour by its components, as a picture of any depth holds it.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb rgb_at(BITMAP* bitmap, int x, int y) {
    const int depth = bitmap_color_depth(bitmap);
    const int c = getpixel(bitmap, x, y);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

// A 32-bit colour without its alpha byte.
inline int rgb(int color) { return color & 0xFFFFFF; }

// The pixels inside the rectangle (corners included) whose colour is not `color`.
inline int count_other_than(BITMAP* picture, int x1, int y1, int x2, int y2, int color) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += rgb(getpixel(picture, x, y)) != rgb(color);
    return n;
}

// Both pictures exist, have one size and the same pixels.
inline bool same_pixels(BITMAP* a, BITMAP* b) {
    if (!a || !b || a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

// The screen as a 24-bit picture, also saved as <name>.png in the test output folder for a
// person to look at.
inline alw::albitmap screenshot(const std::string& name) {
    alw::albitmap shot(create_bitmap_ex(24, SCREEN_W, SCREEN_H));
    blit(screen, shot.get(), 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    std::filesystem::create_directories(QV_TEST_OUTPUT_DIR);
    save_png((std::filesystem::path(QV_TEST_OUTPUT_DIR) / (name + ".png")).c_str(), shot.get(), nullptr);
    return shot;
}

}  // namespace qvtest

#endif
