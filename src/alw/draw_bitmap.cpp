#include "alw/draw_bitmap.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>

#include "alw/bitmap.h"
#include "alw/drawn_text.h"

namespace alw {

namespace {

// A 32-bit copy of the source whose alpha values are lowered by 255 - opacity (not below 0);
// the caller owns it. Null when it cannot be made.
BITMAP* fade_alpha_copy(BITMAP* source, int opacity) {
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

// Allegro's translucent blender for 24- and 32-bit pixels (_blender_trans24), its sums kept
// as they are so that the pixels come out the same.
inline unsigned long blend_trans32(unsigned long x, unsigned long y, unsigned long n) {
    unsigned long res = ((x & 0xFF00FF) - (y & 0xFF00FF)) * n / 256 + y;
    y &= 0xFF00;
    x &= 0xFF00;
    unsigned long g = (x - y) * n / 256 + y;
    res &= 0xFF00FF;
    g &= 0xFF00;
    return res | g;
}

// draw_trans_sprite at the opacity for 32-bit pictures in memory (the back buffer and the
// dialogs' pictures), without Allegro's blender call for every pixel: a dialog's background
// drawn translucent each frame is a quarter of a million pixels. The same pixels: the mask
// colour skipped, clipped to the target's clipping rectangle. False for other pictures.
bool draw_translucent32(BITMAP* source, BITMAP* destination, int x, int y, int opacity) {
    if (bitmap_color_depth(source) != 32 || bitmap_color_depth(destination) != 32 || !is_memory_bitmap(source) ||
        !is_memory_bitmap(destination))
        return false;
    int sx = 0;
    int sy = 0;
    int w = source->w;
    int h = source->h;
    if (destination->clip) {
        sx = std::max(destination->cl - x, 0);
        sy = std::max(destination->ct - y, 0);
        w = std::min(w, destination->cr - x) - sx;
        h = std::min(h, destination->cb - y) - sy;
    }
    unsigned long n = static_cast<unsigned long>(opacity);
    if (n != 0)
        ++n;
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source->line[sy + row]) + sx;
        auto* to = reinterpret_cast<std::uint32_t*>(destination->line[y + sy + row]) + x + sx;
        for (int i = 0; i < w; ++i)
            if (from[i] != static_cast<std::uint32_t>(MASK_COLOR_32))
                to[i] = static_cast<std::uint32_t>(blend_trans32(from[i], to[i], n));
    }
    return true;
}

}  // namespace

BITMAP* create_faded_copy(BITMAP* source, int opacity) {
    return source != nullptr ? fade_alpha_copy(source, opacity) : nullptr;
}

void draw_bitmap(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity) {
    if (!source || !destination)
        return;
    tell_drawn_picture(source, destination, x, y, alpha ? PictureBlend::Alpha : PictureBlend::Masked,
                       opacity < 0 ? -1 : std::min(opacity, 255));
    if (!alpha) {
        if (opacity < 0) {
            masked_blit(source, destination, 0, 0, x, y, source->w, source->h);
            return;
        }
        if (draw_translucent32(source, destination, x, y, opacity))
            return;
        set_trans_blender(0, 0, 0, opacity);
        draw_trans_sprite(destination, source, x, y);
    } else if (opacity < 0) {
        set_alpha_blender();
        draw_trans_sprite(destination, source, x, y);
    } else {
        BITMAP* faded = fade_alpha_copy(source, opacity);
        if (!faded)
            return;
        set_alpha_blender();
        draw_trans_sprite(destination, faded, x, y);
        destroy_bitmap(faded);
    }
    set_trans_blender(0, 0, 0, 0);
}

}  // namespace alw
