/*
 * Implements the helpers the picture drawers share: colour arithmetic on Rgb, repeatable tiling
 * value noise built from an integer hash, icon stamping onto a Canvas, and small parsers of names
 * and kinds. Noise goes from hash3 to lattice to vnoise to fbm, while grain reads lattice per
 * pixel. stamp_icon gets a scaled mask through icon_mask from the installed icon set, which must
 * already hold the name, then paints shadow, outline and shaded fill in that order, so each layer
 * lies over the last.
 */
#include "drawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace assetgen {

// t is clamped to 0..1; each channel is rounded, so r 0 to 255 at t 0.5 gives 128.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)), static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

// f above 1 brightens until the clamp at 255; f 0.5 turns 200 into 100.
Rgb shade(const Rgb& c, double f) {
    auto s = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

// f is the share of white: 0.35 moves 100 to 154.
Rgb lighten(const Rgb& c, double f) { return mix(c, Rgb{255, 255, 255}, f); }

Rgb offset(const Rgb& c, int d) {
    return {std::clamp(c.r + d, 0, 255), std::clamp(c.g + d, 0, 255), std::clamp(c.b + d, 0, 255)};
}

int col(const Rgb& c, int a) { return makeacol32(c.r, c.g, c.b, a); }

// Unsigned multiplication wraps modulo 2^32; the xor-shifts fold high bits down, and equal inputs
// always give equal output.
std::uint32_t hash3(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The low 16 bits map onto 0..1 inclusive.
double lattice(int x, int y, int seed) { return (hash3(x, y, seed) & 0xFFFF) / 65535.0; }

// Bilinear blend of the four surrounding lattice values with smoothstepped weights. Indices wrap
// modulo n = period/step, so the tile is n*step pixels: step 10, period 40 tiles at 40, but step
// 12 tiles at 36.
double vnoise(double x, double y, int step, int period, int seed) {
    const int n = std::max(1, period / step);
    const double fx = x / step, fy = y / step;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    // Keeps negative indices in range: -1 with n 4 gives 3.
    auto wrap = [n](int v) { return ((v % n) + n) % n; };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double a = lattice(wrap(ix), wrap(iy), seed), b = lattice(wrap(ix + 1), wrap(iy), seed);
    const double c = lattice(wrap(ix), wrap(iy + 1), seed), d = lattice(wrap(ix + 1), wrap(iy + 1), seed);
    const double sx = smooth(tx), sy = smooth(ty);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// For period 40 the steps are 10, 5 and 2, all tiling at 40; the weights sum to 1, keeping 0..1.
double fbm(double x, double y, int period, int seed) {
    return 0.55 * vnoise(x, y, std::max(1, period / 4), period, seed) +
           0.3 * vnoise(x, y, std::max(1, period / 8), period, seed + 1) +
           0.15 * vnoise(x, y, std::max(1, period / 20), period, seed + 2);
}

double grain(int x, int y, int seed) { return lattice(x, y, seed) * 2 - 1; }

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

const Mask* icon_mask(const std::string& name, int w, int h) {
    if (name.empty() || w <= 0 || h <= 0 || !current_icons())
        return nullptr;
    return &current_icons()->mask(name, w, h);
}

void stamp_icon(Canvas& c, const std::string& name, int x, int y, int w, int h, const IconStyle& style) {
    const Mask* m = icon_mask(name, w, h);
    if (!m)
        return;
    // Flipping reads the mirrored column, so mx 0 reads column w-1.
    auto cover = [&](int mx, int my) { return m->at(style.flip ? m->w - 1 - mx : mx, my); };
    if (style.shadow)
        for (int my = 0; my < h; ++my)
            for (int mx = 0; mx < w; ++mx)
                c.put(x + mx + 1, y + my + 2, Rgb{0, 0, 0}, cover(mx, my) * 70 / 255 * style.opacity / 255);
    if (style.outline) {
        // One rim pixel per 40 of the smaller side, at least 1. Each pixel takes the highest
        // coverage within r, so the later fill leaves only a ring.
        const int r = std::max(1, std::min(w, h) / 40);
        for (int my = -r; my < h + r; ++my)
            for (int mx = -r; mx < w + r; ++mx) {
                int best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        best = std::max(best, cover(mx + dx, my + dy));
                c.put(x + mx, y + my, style.rim, best * style.opacity / 255);
            }
    }
    for (int my = 0; my < h; ++my) {
        const double t = h > 1 ? static_cast<double>(my) / (h - 1) : 0.5;
        // The top row is lightened by light, the middle is plain fill, the bottom is shaded by 1 -
        // light; a one-row icon uses the middle.
        const Rgb row = t < 0.5 ? mix(lighten(style.fill, style.light), style.fill, t * 2)
                                : mix(style.fill, shade(style.fill, 1 - style.light), (t - 0.5) * 2);
        for (int mx = 0; mx < w; ++mx) {
            const int a = cover(mx, my);
            if (a)
                c.put(x + mx, y + my, offset(row, static_cast<int>(grain(mx, my, 7) * 6)), a * style.opacity / 255);
        }
    }
}

// A listed box counts when its width is positive. A 200-wide picture with x 10 and width 50 gives
// x 20, w 100.
void icon_box(const PictureSpec& pic, int dx, int dy, int dw, int dh, int& x, int& y, int& w, int& h) {
    const int* b = pic.box[2] > 0 ? pic.box : nullptr;
    const int px = b ? b[0] : dx, py = b ? b[1] : dy, pw = b ? b[2] : dw, ph = b ? b[3] : dh;
    x = pic.w * px / 100;
    y = pic.h * py / 100;
    w = std::max(1, pic.w * pw / 100);
    h = std::max(1, pic.h * ph / 100);
}

IconStyle style_of(const Rgb& fill, bool flip) {
    IconStyle s;
    s.fill = fill;
    s.flip = flip;
    return s;
}

// Text from the first '[' on is ignored: "tower12[a]" gives 12, "tower" gives -1.
int trailing_number(const std::string& name) {
    std::string core = name.substr(0, name.find('['));
    std::size_t end = core.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(core[start - 1])))
        --start;
    return start == end ? -1 : std::stoi(core.substr(start, end - start));
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Empty pieces are kept: "a::b" gives a, an empty part, b.
std::vector<std::string> kind_parts(const std::string& kind) {
    std::vector<std::string> parts;
    std::string part;
    for (char ch : kind) {
        if (ch == ':') {
            parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    parts.push_back(part);
    return parts;
}

}  // namespace assetgen
