/*
 * Holds the game's named colours and the colour arithmetic that keeps text readable. Named colours
 * are Allegro colours packed for the current depth; the arithmetic works on plain 0xRRGGBB
 * integers, and colour_rgb and rgb_colour convert between the two forms. contrast_ratio compares
 * relative luminances. readable_rgb blends a colour the least distance towards black or white that
 * reaches a ratio. readable_on takes the median colour under a box of a canvas and asks
 * readable_colour for a colour readable on it, remembering recent answers.
 */
#include "alw/colors.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace alw {

// Each stays 0 until init_colors runs.
int color_black = 0;
int color_white = 0;
int color_red = 0;
int color_dark_red = 0;
int color_yellow = 0;
int color_green = 0;
int color_lime = 0;
int color_dark_green = 0;
int color_darker_green = 0;
int color_olive = 0;
int color_gray = 0;
int color_dark_gray = 0;
int color_slate = 0;
int color_dark_rose = 0;
int color_brown = 0;
int color_navy = 0;
int color_blue = 0;
int color_gold = 0;
int color_parchment = 0;
int color_light_blue = 0;
int color_azure = 0;
int color_mask = 0;

// makecol packs for the colour depth set at the time of the call, so this must run after the
// graphics mode is chosen and again after the depth changes.
void init_colors() {
    color_black = makecol(0, 0, 0);
    color_white = makecol(255, 255, 255);
    color_red = makecol(255, 0, 0);
    color_dark_red = makecol(204, 0, 0);
    color_yellow = makecol(255, 255, 0);
    color_green = makecol(0, 160, 0);
    color_lime = makecol(0, 255, 0);
    color_dark_green = makecol(0, 120, 0);
    color_darker_green = makecol(0, 60, 0);
    color_olive = makecol(85, 107, 47);
    color_gray = makecol(100, 100, 100);
    color_dark_gray = makecol(50, 50, 50);
    color_slate = makecol(108, 123, 139);
    color_dark_rose = makecol(100, 50, 50);
    color_brown = makecol(72, 32, 16);
    color_navy = makecol(0, 0, 90);
    color_blue = makecol(0, 0, 150);
    color_gold = makecol(255, 236, 139);
    color_parchment = makecol(221, 204, 157);
    color_light_blue = makecol(173, 216, 230);
    color_azure = makecol(0, 115, 207);
    color_mask = makecol(255, 0, 255);
    // Allegro's own widgets and menus write in the game's brown.
    gui_fg_color = color_brown;
}

namespace {

// The sRGB decoding curve, from 0..255 to linear light 0..1: 255 gives 1.0, 0 gives 0.
double linear(int component) {
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Each 8-bit channel moves by t from rgb towards target and is rounded: 0x808080 halfway to white
// gives 128 + 127 * 0.5 = 191.5, rounded to 192, so 0xc0c0c0.
int mix(int rgb, int target, double t) {
    const auto channel = [&](int shift) {
        const int a = (rgb >> shift) & 0xff;
        const int b = (target >> shift) & 0xff;
        return static_cast<int>(std::lround(a + (b - a) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// The least mix towards the target that reaches the ratio; -1 when even the target does not.
double least_mix(int rgb, int target, int background, double ratio) {
    // When even the pure target misses the ratio, no blend is tried.
    if (contrast_ratio(target, background) < ratio)
        return -1;
    double low = 0;
    double high = 1;
    // Bisection of t: high starts at 1, which passes, and is only ever replaced by a passing
    // middle. After 20 halvings the gap is about one millionth.
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (contrast_ratio(mix(rgb, target, middle), background) >= ratio ? high : low) = middle;
    }
    return high;
}

}  // namespace

// Weighted sum of the linear channels: 0 for black, 1 for white.
double relative_luminance(int rgb) {
    return 0.2126 * linear((rgb >> 16) & 0xff) + 0.7152 * linear((rgb >> 8) & 0xff) + 0.0722 * linear(rgb & 0xff);
}

// From 1 for equal luminance up to 21 for black on white: (1 + 0.05) / (0 + 0.05).
double contrast_ratio(int rgbA, int rgbB) {
    const double a = relative_luminance(rgbA);
    const double b = relative_luminance(rgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int readable_rgb(int rgb, int backgroundRgb, double ratio) {
    if (contrast_ratio(rgb, backgroundRgb) >= ratio)
        return rgb;
    const double toBlack = least_mix(rgb, 0x000000, backgroundRgb, ratio);
    const double toWhite = least_mix(rgb, 0xffffff, backgroundRgb, ratio);
    // Neither blend reaches the ratio: black on backgrounds of luminance above 0.18, white
    // otherwise.
    if (toBlack < 0 && toWhite < 0)
        return relative_luminance(backgroundRgb) > 0.18 ? 0x000000 : 0xffffff;
    // The smaller blend wins, and a tie goes to black.
    if (toWhite < 0 || (toBlack >= 0 && toBlack <= toWhite))
        return mix(rgb, 0x000000, toBlack);
    return mix(rgb, 0xffffff, toWhite);
}

int colour_rgb(int colour) { return (getr(colour) << 16) | (getg(colour) << 8) | getb(colour); }

int rgb_colour(int rgb) { return makecol((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

// Black or white outline, whichever contrasts more with the colour; a tie gives black.
int outline_for(int colour) {
    const int rgb = colour_rgb(colour);
    return contrast_ratio(rgb, 0x000000) >= contrast_ratio(rgb, 0xffffff) ? color_black : color_white;
}

int readable_colour(int colour, int background, double ratio) {
    const int rgb = colour_rgb(colour);
    const int readable = readable_rgb(rgb, colour_rgb(background), ratio);
    // An unchanged colour is returned in its original packed form, not rebuilt from RGB.
    return readable == rgb ? colour : rgb_colour(readable);
}

namespace {

// Calls visit(r, g, b) for every pixel of the picture inside the rectangle (clipped to the
// picture and its clip), the mask-coloured ones left out.
template <class Visit>
void for_each_pixel(BITMAP* picture, int x, int y, int w, int h, Visit visit) {
    // The rectangle cut to the picture's bounds and to its clip rectangle; an empty result visits
    // nothing.
    const int x1 = std::max({x, 0, picture->cl});
    const int y1 = std::max({y, 0, picture->ct});
    const int x2 = std::min({x + w, picture->w, picture->cr});
    const int y2 = std::min({y + h, picture->h, picture->cb});
    const int depth = bitmap_color_depth(picture);
    const int mask = bitmap_mask_color(picture);
    // Memory bitmaps of 32 bits are read row by row instead of through getpixel.
    if (depth == 32 && is_memory_bitmap(picture)) {
        // The rows read straight and the components taken apart inline.
        for (int j = y1; j < y2; ++j) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture->line[j]);
            for (int i = x1; i < x2; ++i) {
                const int pixel = static_cast<int>(row[i]);
                // The raw pixel is compared with the mask colour, so only exact mask pixels are
                // skipped.
                if (pixel != mask)
                    visit(getr32(pixel), getg32(pixel), getb32(pixel));
            }
        }
        return;
    }
    for (int j = y1; j < y2; ++j)
        for (int i = x1; i < x2; ++i) {
            const int pixel = getpixel(picture, i, j);
            if (pixel != mask)
                visit(getr_depth(depth, pixel), getg_depth(depth, pixel), getb_depth(depth, pixel));
        }
}

}  // namespace

int mean_rgb(BITMAP* picture, int x, int y, int w, int h) {
    if (!picture)
        return -1;
    long long r = 0;
    long long g = 0;
    long long b = 0;
    long long n = 0;
    for_each_pixel(picture, x, y, w, h, [&](int pr, int pg, int pb) {
        r += pr;
        g += pg;
        b += pb;
        ++n;
    });
    if (n == 0)
        return -1;
    return static_cast<int>(((r / n) << 16) | ((g / n) << 8) | (b / n));
}

int median_rgb(BITMAP* picture, int x, int y, int w, int h) {
    if (!picture)
        return -1;
    // Pixels binned by their luma; the median bin's mean colour.
    struct Bin {
        long long n = 0, r = 0, g = 0, b = 0;
    };
    Bin bins[256];
    long long n = 0;
    for_each_pixel(picture, x, y, w, h, [&](int r, int g, int b) {
        // The weights sum to 256, so the bin stays in 0..255: white gives (255 * 256) >> 8 = 255.
        Bin& bin = bins[(r * 54 + g * 183 + b * 19) >> 8];
        ++bin.n;
        bin.r += r;
        bin.g += g;
        bin.b += b;
        ++n;
    });
    if (n == 0)
        return -1;
    long long seen = 0;
    for (const Bin& bin : bins) {
        seen += bin.n;
        // The first bin whose running count passes half of all pixels; with 4 pixels that needs a
        // running count of 3.
        if (bin.n > 0 && seen * 2 > n)
            return static_cast<int>(((bin.r / bin.n) << 16) | ((bin.g / bin.n) << 8) | (bin.b / bin.n));
    }
    return -1;
}

int readable_on(BITMAP* canvas, const zul::Rect& box, int colour, double ratio) {
    // The median, not the mean, despite the name; -1 means no picture or no unmasked pixel, and
    // the colour is then kept.
    const int mean = median_rgb(canvas, box.x1, box.y1, box.getWidth(), box.getHeight());
    if (mean < 0)
        return colour;
    // The same few text colours meet the same few backgrounds frame after frame.
    struct Answer {
        bool used;
        int colour;
        int mean;
        double ratio;
        int readable;
    };
    // Sixteen answers per thread, overwritten in turn from slot 0. The ratio must match exactly to
    // reuse an answer.
    thread_local Answer recent[16] = {};
    thread_local int next = 0;
    for (const Answer& answer : recent)
        if (answer.used && answer.colour == colour && answer.mean == mean && answer.ratio == ratio)
            return answer.readable;
    const int readable = readable_colour(colour, rgb_colour(mean), ratio);
    recent[next] = Answer{true, colour, mean, ratio, readable};
    next = (next + 1) % 16;
    return readable;
}

}  // namespace alw
