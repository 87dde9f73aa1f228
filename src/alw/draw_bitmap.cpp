#include "alw/draw_bitmap.h"

#include <allegro.h>

#include <algorithm>

#include "alw/bitmap.h"

namespace alw {

namespace {

// A 32-bit copy of the source whose alpha values are lowered by 255 - opacity (not below 0);
// the caller owns it. Null when it cannot be made.
BITMAP* fade_alpha(BITMAP* source, int opacity) {
    const int k = 255 - std::min(opacity, 255);
    BITMAP* copy = create_copy(source);
    BITMAP* mask = create_bitmap_ex(8, source->w, source->h);
    if (!copy || !mask) {
        if (copy)
            destroy_bitmap(copy);
        if (mask)
            destroy_bitmap(mask);
        return nullptr;
    }
    for (int y = 0; y < copy->h; ++y)
        for (int x = 0; x < copy->w; ++x) {
            const int a = geta32(_getpixel32(copy, x, y));
            _putpixel(mask, x, y, a > k ? a - k : 0);
        }
    // The 8-bit mask's values become the copy's alpha channel.
    set_write_alpha_blender();
    draw_trans_sprite(copy, mask, 0, 0);
    destroy_bitmap(mask);
    return copy;
}

}  // namespace

void draw_bitmap(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity) {
    if (!source || !destination)
        return;
    if (!alpha) {
        if (opacity < 0) {
            masked_blit(source, destination, 0, 0, x, y, source->w, source->h);
            return;
        }
        set_trans_blender(0, 0, 0, opacity);
        draw_trans_sprite(destination, source, x, y);
    } else if (opacity < 0) {
        set_alpha_blender();
        draw_trans_sprite(destination, source, x, y);
    } else {
        BITMAP* faded = fade_alpha(source, opacity);
        if (!faded)
            return;
        set_alpha_blender();
        draw_trans_sprite(destination, faded, x, y);
        destroy_bitmap(faded);
    }
    set_trans_blender(0, 0, 0, 0);
}

}  // namespace alw
