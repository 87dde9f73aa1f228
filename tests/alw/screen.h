// Test helper: Allegro started once per test program with a 32-bit window of the asked size.
#ifndef QV_TESTS_ALW_SCREEN_H
#define QV_TESTS_ALW_SCREEN_H

#include <allegro.h>
#include <loadpng.h>

#include <string>

#include "alw/colors.h"

namespace qvtest {

// Opens (or reopens at another size) the window; false when there is no display.
inline bool open_screen(int w = 800, int h = 600) {
    static bool started = false;
    if (!started) {
        if (allegro_init() != 0)
            return false;
        register_png_file_type();
        started = true;
    }
    if (screen && SCREEN_W == w && SCREEN_H == h)
        return true;
    set_color_depth(32);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0)
        return false;
    set_color_conversion(COLORCONV_TOTAL);
    alw::init_colors();
    return true;
}

}  // namespace qvtest

#define QV_REQUIRE_SCREEN(w, h) \
    ASSERT_TRUE(qvtest::open_screen(w, h)) << "no window: " << allegro_error

#endif
