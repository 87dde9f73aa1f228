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

// Allegro's translucent and alpha blenders for 24- and 32-bit pixels (_blender_trans24,
// _blender_alpha32) with their weight n (the alpha plus one, 0 for none) already taken: the
// same sums in 32 bits, where Allegro's are 64. Subtraction, product and sum wrap alike in the
// low 32 bits, and only those reach the 24 bits kept after the division by 256, so the pixels
// come out the same; 32-bit sums let the compiler blend several pixels at once.
inline std::uint32_t blend32(std::uint32_t x, std::uint32_t y, std::uint32_t n) {
    const std::uint32_t rb = (((x & 0xFF00FF) - (y & 0xFF00FF)) * n / 256 + y) & 0xFF00FF;
    const std::uint32_t g = (((x & 0xFF00) - (y & 0xFF00)) * n / 256 + (y & 0xFF00)) & 0xFF00;
    return rb | g;
}

// Allegro's weight for a blender's alpha (0..255).
inline std::uint32_t weight(int alpha) { return alpha != 0 ? static_cast<std::uint32_t>(alpha) + 1 : 0; }

// Both pictures have 32 bits per pixel and lie in memory, where their rows can be written
// straight, and the target clips (a target that does not is left to Allegro).
bool direct32(BITMAP* source, BITMAP* destination) {
    return bitmap_color_depth(source) == 32 && bitmap_color_depth(destination) == 32 && is_memory_bitmap(source) &&
           is_memory_bitmap(destination) && destination->clip;
}

// Each pixel of the source drawn at (x, y) that lands inside the target's clipping rectangle
// becomes pixel(source's, target's) on the target, row by row: Allegro's drawing of a whole
// picture (masked_blit, draw_trans_sprite) without a call for every pixel, for the 32-bit
// pictures in memory (direct32). The pixel function is inlined into the loop, which the
// compiler runs over several pixels at once: it writes every pixel it visits, the target's
// own value where the source's is left out.
template <class Pixel>
void draw_direct32(BITMAP* source, BITMAP* destination, int x, int y, Pixel pixel) {
    const int sx = std::max(destination->cl - x, 0);
    const int sy = std::max(destination->ct - y, 0);
    const int w = std::min(source->w, destination->cr - x) - sx;
    const int h = std::min(source->h, destination->cb - y) - sy;
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source->line[sy + row]) + sx;
        auto* to = reinterpret_cast<std::uint32_t*>(destination->line[y + sy + row]) + x + sx;
        for (int i = 0; i < w; ++i)
            to[i] = pixel(from[i], to[i]);
    }
}

constexpr std::uint32_t kMask32 = static_cast<std::uint32_t>(MASK_COLOR_32);

}  // namespace

BITMAP* create_faded_copy(BITMAP* source, int opacity) {
    return source != nullptr ? fade_alpha_copy(source, opacity) : nullptr;
}

void draw_bitmap(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity) {
    if (!source || !destination)
        return;
    tell_drawn_picture(source, destination, x, y, alpha ? PictureBlend::Alpha : PictureBlend::Masked,
                       opacity < 0 ? -1 : std::min(opacity, 255));
    draw_face(source, destination, x, y, alpha, opacity);
}

void draw_ground(BITMAP* source, BITMAP* destination, int x, int y) {
    if (!source || !destination)
        return;
    tell_drawn_ground(source, destination, x, y, PictureBlend::Masked);
    draw_face(source, destination, x, y, false, -1);
}

void copy_part(BITMAP* source, BITMAP* destination, const zul::Rect& part, int x, int y, bool background) {
    if (!source || !destination)
        return;
    // The part cut to the source, its place moved with its corner.
    const int sx = std::max(part.x1, 0);
    const int sy = std::max(part.y1, 0);
    const int w = std::min(part.x2, source->w) - sx;
    const int h = std::min(part.y2, source->h) - sy;
    if (w <= 0 || h <= 0)
        return;
    const int dx = x + sx - part.x1;
    const int dy = y + sy - part.y1;
    DrawnPicture drawn;
    drawn.destination = destination;
    drawn.box = zul::Rect(dx, dy, dx + w, dy + h);
    drawn.source = source;
    drawn.from = zul::Point(sx, sy);
    drawn.background = background;
    tell_drawn_picture(drawn);
    blit(source, destination, sx, sy, dx, dy, w, h);
}

void draw_face(BITMAP* source, BITMAP* destination, int x, int y, bool alpha, int opacity) {
    if (!source || !destination)
        return;
    // Memory pictures of 32 bits: the mask colour skipped, as masked_blit and Allegro's
    // translucent and alpha sprites skip it.
    if (direct32(source, destination)) {
        const int shift = _rgb_a_shift_32;
        if (!alpha && opacity < 0) {
            draw_direct32(source, destination, x, y,
                          [](std::uint32_t from, std::uint32_t to) { return from != kMask32 ? from : to; });
        } else if (!alpha) {
            const std::uint32_t n = weight(opacity);
            draw_direct32(source, destination, x, y, [n](std::uint32_t from, std::uint32_t to) {
                return from != kMask32 ? blend32(from, to, n) : to;
            });
        } else if (opacity < 0) {
            draw_direct32(source, destination, x, y, [shift](std::uint32_t from, std::uint32_t to) {
                return from != kMask32 ? blend32(from, to, weight((from >> shift) & 0xFF)) : to;
            });
        } else {
            // The pixels of the faded copy (fade_alpha_copy) drawn through their alpha, without
            // the copy.
            const std::uint32_t k = static_cast<std::uint32_t>(255 - std::min(opacity, 255));
            draw_direct32(source, destination, x, y, [shift, k](std::uint32_t from, std::uint32_t to) {
                const std::uint32_t a = (from >> shift) & 0xFF;
                const std::uint32_t faded = a > k ? a - k : 0;
                const std::uint32_t copied = (from & ~(0xFFu << shift)) | (faded << shift);
                return copied != kMask32 ? blend32(copied, to, weight(faded)) : to;
            });
        }
        return;
    }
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
        BITMAP* faded = fade_alpha_copy(source, opacity);
        if (!faded)
            return;
        set_alpha_blender();
        draw_trans_sprite(destination, faded, x, y);
        destroy_bitmap(faded);
    }
    set_trans_blender(0, 0, 0, 0);
}

void fill_translucent(BITMAP* destination, int x1, int y1, int x2, int y2, int colour, int opacity) {
    if (!destination)
        return;
    if (opacity < 0) {
        rectfill(destination, x1, y1, x2, y2, colour);
        return;
    }
    if (bitmap_color_depth(destination) != 32 || !is_memory_bitmap(destination)) {
        set_trans_blender(0, 0, 0, opacity);
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        rectfill(destination, x1, y1, x2, y2, colour);
        solid_mode();
        return;
    }
    // rectfill's corners: either order, both inside, cut to the clipping rectangle.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (destination->clip) {
        x1 = std::max(x1, destination->cl);
        y1 = std::max(y1, destination->ct);
        x2 = std::min(x2, destination->cr - 1);
        y2 = std::min(y2, destination->cb - 1);
    }
    const std::uint32_t c = static_cast<std::uint32_t>(colour);
    const std::uint32_t n = weight(opacity);
    for (int y = y1; y <= y2; ++y) {
        auto* to = reinterpret_cast<std::uint32_t*>(destination->line[y]);
        for (int x = x1; x <= x2; ++x)
            to[x] = blend32(c, to[x], n);
    }
}

}  // namespace alw
