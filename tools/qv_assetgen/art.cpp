#include "art.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "icons.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCell = 40;  // the map cell; terrain textures repeat every 40 pixels

// ---------------------------------------------------------------------------------------------
// Colours and pixels

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)), static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

Rgb shade(const Rgb& c, double f) {
    auto s = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

Rgb lighten(const Rgb& c, double f) { return mix(c, Rgb{255, 255, 255}, f); }

Rgb offset(const Rgb& c, int d) {
    return {std::clamp(c.r + d, 0, 255), std::clamp(c.g + d, 0, 255), std::clamp(c.b + d, 0, 255)};
}

int col(const Rgb& c, int a = 255) { return makeacol32(c.r, c.g, c.b, a); }

const Rgb kInk{28, 22, 16};

// A picture being drawn: with a real alpha channel, or opaque over Allegro's mask colour.
struct Canvas {
    BITMAP* bmp;
    bool alpha;
    int w() const { return bmp->w; }
    int h() const { return bmp->h; }

    // Lays the colour over the pixel with the coverage a (0..255).
    void put(int x, int y, const Rgb& c, int a) {
        if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h || a <= 0)
            return;
        a = std::min(a, 255);
        int* row = reinterpret_cast<int*>(bmp->line[y]);
        const int old = row[x];
        if (alpha) {
            const int da = geta32(old);
            const int oa = a + da * (255 - a) / 255;
            if (oa <= 0)
                return;
            auto ch = [&](int s, int d) { return (s * a + d * da * (255 - a) / 255) / oa; };
            row[x] = makeacol32(ch(c.r, getr32(old)), ch(c.g, getg32(old)), ch(c.b, getb32(old)), oa);
            return;
        }
        const bool masked = (old & 0xFFFFFF) == 0xFF00FF;
        if (masked) {
            if (a >= 128)
                row[x] = col(c);
            return;
        }
        row[x] = col(mix(Rgb{getr32(old), getg32(old), getb32(old)}, c, a / 255.0));
    }
    void fill(int x, int y, const Rgb& c) { put(x, y, c, 255); }
    Rgb at(int x, int y) const {
        const int v = getpixel(bmp, x, y);
        return {getr32(v), getg32(v), getb32(v)};
    }
};

// ---------------------------------------------------------------------------------------------
// Noise: smooth value noise that repeats with the given period, the same on every run.

std::uint32_t hash3(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double lattice(int x, int y, int seed) { return (hash3(x, y, seed) & 0xFFFF) / 65535.0; }

// Value noise in 0..1 with lattice step `step`, repeating every `period` pixels (period a
// multiple of step).
double vnoise(double x, double y, int step, int period, int seed) {
    const int n = std::max(1, period / step);
    const double fx = x / step, fy = y / step;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    auto wrap = [n](int v) { return ((v % n) + n) % n; };
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    const double a = lattice(wrap(ix), wrap(iy), seed), b = lattice(wrap(ix + 1), wrap(iy), seed);
    const double c = lattice(wrap(ix), wrap(iy + 1), seed), d = lattice(wrap(ix + 1), wrap(iy + 1), seed);
    const double sx = smooth(tx), sy = smooth(ty);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Three octaves, 0..1.
double fbm(double x, double y, int period, int seed) {
    return 0.55 * vnoise(x, y, std::max(1, period / 4), period, seed) +
           0.3 * vnoise(x, y, std::max(1, period / 8), period, seed + 1) +
           0.15 * vnoise(x, y, std::max(1, period / 20), period, seed + 2);
}

// A grain of the pixel alone, -1..1.
double grain(int x, int y, int seed) { return lattice(x, y, seed) * 2 - 1; }

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------------------------------------
// Icons

const Mask* icon_mask(const std::string& name, int w, int h) {
    if (name.empty() || w <= 0 || h <= 0 || !current_icons())
        return nullptr;
    return &current_icons()->mask(name, w, h);
}

// How a stamped icon is coloured.
struct IconStyle {
    Rgb fill{60, 60, 60};
    Rgb rim = kInk;        // the outline
    bool outline = true;
    bool shadow = true;    // a soft shadow below and right
    bool flip = false;
    double light = 0.35;   // top lighter, bottom darker by this much
    int opacity = 255;
};

// The icon in the box (x, y, w, h), with its outline, shadow and shading.
void stamp_icon(Canvas& c, const std::string& name, int x, int y, int w, int h, const IconStyle& style) {
    const Mask* m = icon_mask(name, w, h);
    if (!m)
        return;
    auto cover = [&](int mx, int my) { return m->at(style.flip ? m->w - 1 - mx : mx, my); };
    if (style.shadow)
        for (int my = 0; my < h; ++my)
            for (int mx = 0; mx < w; ++mx)
                c.put(x + mx + 1, y + my + 2, Rgb{0, 0, 0}, cover(mx, my) * 70 / 255 * style.opacity / 255);
    if (style.outline) {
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
        const Rgb row = t < 0.5 ? mix(lighten(style.fill, style.light), style.fill, t * 2)
                                : mix(style.fill, shade(style.fill, 1 - style.light), (t - 0.5) * 2);
        for (int mx = 0; mx < w; ++mx) {
            const int a = cover(mx, my);
            if (a)
                c.put(x + mx, y + my, offset(row, static_cast<int>(grain(mx, my, 7) * 6)), a * style.opacity / 255);
        }
    }
}

// The picture's icon box: the listed one, else the kind's default (percent of the picture).
void icon_box(const PictureSpec& pic, int dx, int dy, int dw, int dh, int& x, int& y, int& w, int& h) {
    const int* b = pic.box[2] > 0 ? pic.box : nullptr;
    const int px = b ? b[0] : dx, py = b ? b[1] : dy, pw = b ? b[2] : dw, ph = b ? b[3] : dh;
    x = pic.w * px / 100;
    y = pic.h * py / 100;
    w = std::max(1, pic.w * pw / 100);
    h = std::max(1, pic.h * ph / 100);
}

// ---------------------------------------------------------------------------------------------
// Names

int trailing_number(const std::string& name) {
    std::string core = name.substr(0, name.find('['));
    std::size_t end = core.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(core[start - 1])))
        --start;
    return start == end ? -1 : std::stoi(core.substr(start, end - start));
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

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

// ---------------------------------------------------------------------------------------------
// Terrain. Every texture repeats every 40 pixels, so that cells of one family join without a
// seam; a variant blends into the plains' grass along the sides and corners it stands for.

Rgb grass_at(int x, int y) {
    const double n = fbm(x, y, kCell, 11);
    const double blades = grain(x, y, 12);
    Rgb c = mix(Rgb{78, 128, 52}, Rgb{128, 170, 72}, n);
    c = offset(c, static_cast<int>(blades * 10));
    if (lattice(((x % kCell) + kCell) % kCell, ((y % kCell) + kCell) % kCell, 13) > 0.985)
        c = mix(c, Rgb{230, 220, 120}, 0.6);  // a small flower
    return c;
}

Rgb water_at(int x, int y, bool deep) {
    const double n = fbm(x, y, kCell, 21);
    const double wave = std::sin(2 * kPi * (x / 20.0 + y / 40.0) + n * 4) * 0.5 + 0.5;
    Rgb c = deep ? mix(Rgb{22, 60, 128}, Rgb{40, 88, 160}, n) : mix(Rgb{40, 96, 168}, Rgb{62, 126, 190}, n);
    if (wave > 0.9)
        c = mix(c, Rgb{190, 220, 245}, (wave - 0.9) * 6);
    return offset(c, static_cast<int>(grain(x, y, 22) * 4));
}

// Round tree crowns on a grid that repeats every cell: returns the shaded crown colour and its
// coverage at the pixel.
double tree_at(int x, int y, int seed, double density, Rgb& out) {
    double best = 0;
    const int gx = ((x % kCell) + kCell) % kCell, gy = ((y % kCell) + kCell) % kCell;
    for (int i = 0; i < 10; ++i) {
        if (lattice(i, 0, seed + 3) > density)
            continue;
        const double cx = 4 + lattice(i, 1, seed) * 32, cy = 4 + lattice(i, 2, seed) * 32;
        const double r = 6 + lattice(i, 3, seed) * 4;
        for (int wy = -1; wy <= 1; ++wy)
            for (int wx = -1; wx <= 1; ++wx) {
                const double dx = gx - (cx + wx * kCell), dy = gy - (cy + wy * kCell);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < r && cy + wy * kCell >= best) {
                    const double lit = std::clamp(0.5 - (dx + dy) / (2.5 * r), 0.0, 1.0);
                    Rgb c = mix(Rgb{22, 70, 28}, Rgb{70, 132, 52}, lit * 0.9 + lattice(i, 4, seed) * 0.2);
                    c = offset(c, static_cast<int>(grain(x, y, 31) * 10));
                    if (d > r - 1.2)
                        c = Rgb{16, 44, 18};
                    out = c;
                    best = cy + wy * kCell + 0.001;
                }
            }
    }
    return best > 0 ? 1.0 : 0.0;
}

Rgb woods_at(int x, int y, int detail) {
    const double density = detail == 9 ? 1.0 : detail == 28 ? 0.35 : 0.8;
    Rgb c = mix(Rgb{44, 86, 36}, Rgb{74, 112, 48}, fbm(x, y, kCell, 32));
    Rgb tree;
    if (tree_at(x, y, 40 + (detail == 29 ? 5 : 0), density, tree) > 0)
        c = detail == 29 ? mix(tree, Rgb{100, 80, 50}, 0.45) : tree;
    return c;
}

// Rounded mounds: the height field is a sum of bumps that repeat every cell.
double hill_height(double x, double y, int detail) {
    const double gx = std::fmod(std::fmod(x, kCell) + kCell, kCell), gy = std::fmod(std::fmod(y, kCell) + kCell, kCell);
    double h = 0;
    const int count = detail == 9 ? 1 : 3;
    for (int i = 0; i < count; ++i) {
        const double cx = count == 1 ? 20 : 6 + lattice(i, 1, 50 + detail) * 28;
        const double cy = count == 1 ? 22 : 8 + lattice(i, 2, 50 + detail) * 26;
        const double r = count == 1 ? 17 : 9 + lattice(i, 3, 50 + detail) * 5;
        for (int wy = -1; wy <= 1; ++wy)
            for (int wx = -1; wx <= 1; ++wx) {
                const double dx = gx - cx - wx * kCell, dy = (gy - cy - wy * kCell) * 1.35;
                const double d2 = (dx * dx + dy * dy) / (r * r);
                if (d2 < 1)
                    h = std::max(h, std::sqrt(1 - d2));
            }
    }
    return h;
}

Rgb hills_at(int x, int y, int variant) {
    // The edge variants share the ordinary cell's mounds, so that they join it; the heart and
    // the variants all round have their own.
    const int detail = variant == 9 || variant >= 21 ? variant : 0;
    const double h = hill_height(x, y, detail);
    const double slope = hill_height(x - 1, y - 1, detail) - hill_height(x + 1, y + 1, detail);
    Rgb ground = mix(Rgb{120, 140, 64}, Rgb{150, 150, 80}, fbm(x, y, kCell, 52));
    Rgb c = mix(ground, Rgb{158, 136, 78}, h * 0.8);
    c = slope > 0 ? mix(c, Rgb{214, 200, 130}, std::min(1.0, slope * 3)) : mix(c, Rgb{70, 70, 36}, std::min(1.0, -slope * 3));
    if (detail == 28 && lattice(((x % kCell) + kCell) % kCell / 3, ((y % kCell) + kCell) % kCell / 3, 57) > 0.93)
        c = Rgb{120, 116, 110};  // boulders
    return offset(c, static_cast<int>(grain(x, y, 53) * 6));
}

Rgb swamp_at(int x, int y, int detail) {
    const double n = fbm(x, y, kCell, 61);
    Rgb c = mix(Rgb{66, 78, 40}, Rgb{98, 104, 52}, n);
    const double pool = fbm(x + 7, y + 3, kCell, 62);
    if (pool > (detail == 28 ? 0.45 : 0.58))
        c = mix(Rgb{48, 70, 62}, Rgb{84, 108, 96}, (pool - 0.5) * 2);
    const int gx = ((x % kCell) + kCell) % kCell, gy = ((y % kCell) + kCell) % kCell;
    if (lattice(gx / 2, gy / 5, 63) > 0.86 && (gy % 5) < 4)
        c = mix(Rgb{40, 56, 24}, Rgb{140, 140, 60}, (gy % 5) / 4.0);  // reeds
    return offset(c, static_cast<int>(grain(x, y, 64) * 5));
}

// Peaks that repeat every cell: the tallest covering the pixel gives its rock, the sunny west
// face lighter, the tops snow.
Rgb mountains_at(int x, int y, int detail) {
    const int gx = ((x % kCell) + kCell) % kCell, gy = ((y % kCell) + kCell) % kCell;
    Rgb c = mix(Rgb{104, 100, 92}, Rgb{134, 128, 116}, fbm(x, y, kCell, 71));
    const int peaks = detail == 29 ? 2 : 3;
    for (int i = 0; i < peaks; ++i) {
        const double px = detail == 28 && i == 0 ? 20 : 5 + lattice(i, 1, 72) * 30;
        const double base = detail == 28 && i == 0 ? 38 : 18 + lattice(i, 2, 72) * 20;
        const double height = detail == 28 && i == 0 ? 34 : 16 + lattice(i, 3, 72) * 10;
        for (int wx = -1; wx <= 1; ++wx) {
            const double dx = gx - px - wx * kCell;
            const double top = base - height;
            const double half = height * 0.75;
            if (gy > base || gy < top)
                continue;
            const double spread = (gy - top) / height * half;
            if (std::abs(dx) > spread)
                continue;
            const bool sunny = dx < 0;
            Rgb rock = sunny ? Rgb{168, 160, 148} : Rgb{88, 84, 82};
            rock = offset(rock, static_cast<int>(grain(x, y, 73) * 10));
            if (gy - top < height * 0.3)
                rock = sunny ? Rgb{246, 248, 252} : Rgb{190, 198, 214};
            c = rock;
        }
    }
    return c;
}

Rgb ground_at(int x, int y) {
    const double n = fbm(x, y, kCell, 81);
    Rgb c = mix(Rgb{116, 104, 66}, Rgb{142, 134, 84}, n);
    if (fbm(x + 13, y + 5, kCell, 82) > 0.62)
        c = mix(c, Rgb{96, 132, 60}, 0.7);  // tufts of grass
    return offset(c, static_cast<int>(grain(x, y, 83) * 8));
}

Rgb family_at(const std::string& family, int x, int y, int detail) {
    if (family == "water")
        return water_at(x, y, detail == 9 || detail == 21);
    if (family == "woods")
        return woods_at(x, y, detail);
    if (family == "hills")
        return hills_at(x, y, detail);
    if (family == "swamp")
        return swamp_at(x, y, detail);
    if (family == "mountains")
        return mountains_at(x, y, detail);
    if (family == "ground")
        return ground_at(x, y);
    return grass_at(x, y);
}

// The sides (N, E, S, W) where a variant meets the plains, and the corners (NE, NW, SE, SW)
// cut by the plains; the lists say the same in words.
struct Edges {
    bool n = false, e = false, s = false, w = false;
    bool ne = false, nw = false, se = false, sw = false;
};

Edges edges_of(int variant) {
    Edges e;
    switch (variant) {
    case 1: e.n = true; break;
    case 2: e.e = true; break;
    case 3: e.w = true; break;
    case 4: e.s = true; break;
    case 5: e.n = e.e = true; break;
    case 6: e.n = e.w = true; break;
    case 7: e.s = e.e = true; break;
    case 8: e.s = e.w = true; break;
    case 10: e.ne = true; break;
    case 11: e.nw = true; break;
    case 12: e.se = true; break;
    case 13: e.sw = true; break;
    case 14: e.n = e.e = e.s = e.w = true; break;
    case 15: e.n = e.s = true; break;
    case 16: e.e = e.w = true; break;
    case 17: e.n = e.e = e.w = true; break;
    case 18: e.n = e.e = e.s = true; break;
    case 19: e.e = e.s = e.w = true; break;
    case 20: e.n = e.s = e.w = true; break;
    default: break;
    }
    return e;
}

// How much of the family covers the pixel (1 inside, 0 at an open side).
double family_cover(const Edges& e, int x, int y, int w, int h) {
    const double fade = 13;
    const double jitter = (fbm(x, y, kCell, 91) - 0.5) * 8;
    double cover = 1;
    auto side = [&](bool open, double d) {
        if (open)
            cover *= smoothstep(0, fade, d + jitter * std::min(1.0, d / 4));
    };
    side(e.n, y);
    side(e.s, h - 1 - y);
    side(e.w, x);
    side(e.e, w - 1 - x);
    auto corner = [&](bool open, double cx, double cy) {
        if (open)
            cover *= smoothstep(fade * 0.6, fade * 1.6, std::hypot(x - cx, y - cy) + jitter);
    };
    corner(e.ne, w - 1, 0);
    corner(e.nw, 0, 0);
    corner(e.se, w - 1, h - 1);
    corner(e.sw, 0, h - 1);
    return cover;
}

void draw_terrain(Canvas& c, const PictureSpec& pic, const std::string& family) {
    const int number = std::max(0, trailing_number(pic.name));
    const int variant = family == "plains" || family == "ground" ? 0 : number;
    const Edges e = edges_of(variant);
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            const double cover = family_cover(e, x, y, c.w(), c.h());
            const Rgb own = family_at(family, x, y, variant);
            c.fill(x, y, cover >= 1 ? own : mix(grass_at(x, y), own, cover));
        }
}

// ---------------------------------------------------------------------------------------------
// Roads and bridges

// A dirt road leaving by the named sides ("NESW" letters), ruts and verge.
void draw_road(Canvas& c, const std::string& sides) {
    const int w = c.w(), h = c.h();
    const double cx = w / 2.0 - 0.5, cy = h / 2.0 - 0.5, half = 6.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = 1e9;
            auto segment = [&](bool on, double ex, double ey) {
                if (!on)
                    return;
                const double vx = ex - cx, vy = ey - cy;
                const double t = std::clamp(((x - cx) * vx + (y - cy) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
                d = std::min(d, std::hypot(x - (cx + vx * t), y - (cy + vy * t)));
            };
            segment(has(sides, "N"), cx, -1);
            segment(has(sides, "S"), cx, h);
            segment(has(sides, "W"), -1, cy);
            segment(has(sides, "E"), w, cy);
            d = std::min(d, std::hypot(x - cx, y - cy) + (sides.size() == 1 ? 0 : 100));
            const double wobble = (vnoise(x, y, 5, kCell, 101) - 0.5) * 2.2;
            const double edge = half + wobble;
            if (d > edge + 1.5)
                continue;
            Rgb dirt = mix(Rgb{150, 118, 72}, Rgb{186, 154, 104}, fbm(x, y, kCell, 102));
            dirt = offset(dirt, static_cast<int>(grain(x, y, 103) * 10));
            if (std::abs(d - 3) < 0.7)
                dirt = shade(dirt, 0.85);  // the ruts
            const int a = d > edge ? static_cast<int>(255 * (edge + 1.5 - d) / 1.5) : 255;
            c.put(x, y, d > edge - 1 ? shade(dirt, 0.75) : dirt, a);
        }
}

// A wooden bridge over water, running along its axis; the ends rest on stone. A broken one
// lacks a stretch of its deck, with ragged ends, where the water shows and two fallen planks
// float askew: the end piece away from its bank, the middle piece in its middle.
void draw_bridge(Canvas& c, bool vertical, const std::string& part, bool broken) {
    const int w = c.w(), h = c.h();
    const int len = vertical ? h : w;
    const int wide = vertical ? w : h;
    const bool nearEnd = part == "left" || part == "top", farEnd = part == "right" || part == "bottom";
    // The missing stretch along the axis; each column across ends it a few pixels off the line.
    const double gapStart = nearEnd ? len * 0.5 : farEnd ? -len : len * 0.35;
    const double gapEnd = nearEnd ? 2.0 * len : farEnd ? len * 0.5 : len * 0.65;
    auto missing = [&](int a, int b) {
        if (!broken)
            return false;
        const double ragged = (lattice(b / 2, 0, 114) - 0.5) * 6, ragged2 = (lattice(b / 2, 1, 114) - 0.5) * 6;
        return a >= gapStart + ragged && a < gapEnd + ragged2;
    };
    for (int a = 0; a < len; ++a)
        for (int b = 9; b < wide - 9; ++b) {
            if (missing(a, b))
                continue;
            const int x = vertical ? b : a, y = vertical ? a : b;
            const int across = b - 9, width = wide - 18;
            Rgb plank = mix(Rgb{112, 76, 40}, Rgb{150, 106, 60}, vnoise(a, b * 3, 4, kCell, 111));
            if (a % 5 == 0)
                plank = Rgb{70, 46, 24};  // the gaps between planks
            if (across < 2 || across >= width - 2)
                plank = Rgb{84, 56, 30};  // the rails
            const bool abutment = nearEnd ? a < 6 : farEnd ? a >= len - 6 : false;
            if (abutment)
                plank = offset(mix(Rgb{130, 128, 120}, Rgb{160, 156, 146}, vnoise(x, y, 3, kCell, 112)), 0);
            c.fill(x, y, offset(plank, static_cast<int>(grain(x, y, 113) * 6)));
        }
    // The shadow on the water beside the deck.
    for (int a = 0; a < len; ++a)
        for (int s = 0; s < 3; ++s) {
            const int b = wide - 9 + s;
            if (!missing(a, wide - 10))
                c.put(vertical ? b : a, vertical ? a : b, Rgb{0, 0, 0}, 90 - s * 25);
        }
    if (!broken)
        return;
    // Two wet planks in the water of the gap, turned off the deck's line, half under water.
    const double middle = (std::max(0.0, gapStart) + std::min<double>(len, gapEnd)) / 2;
    const struct {
        double along, across, turn;
    } fallen[] = {{middle - 3, wide * 0.36, 0.5}, {middle + 3, wide * 0.66, -0.35}};
    for (const auto& f : fallen) {
        const double ux = std::cos(f.turn), uy = std::sin(f.turn);
        for (int a = 0; a < len; ++a)
            for (int b = 0; b < wide; ++b) {
                const double da = a - f.along, db = b - f.across;
                const double u = db * ux + da * uy, v = -db * uy + da * ux;  // along and across the plank
                if (std::abs(u) > wide * 0.22 || std::abs(v) > 2)
                    continue;
                const int x = vertical ? b : a, y = vertical ? a : b;
                const Rgb wet = offset(mix(Rgb{92, 62, 32}, Rgb{128, 90, 50}, vnoise(u + 20, v * 3, 4, kCell, 115)),
                                       static_cast<int>(grain(x, y, 116) * 6));
                c.put(x, y, std::abs(v) > 1.5 ? shade(wet, 0.7) : wet, u > wide * 0.1 ? 140 : 240);
            }
    }
}

// ---------------------------------------------------------------------------------------------
// Sites, figures and other icon pictures

IconStyle style_of(const Rgb& fill, bool flip) {
    IconStyle s;
    s.fill = fill;
    s.flip = flip;
    return s;
}

// A site on its map cell: a patch of trodden ground, then the icon.
void draw_site(Canvas& c, const PictureSpec& pic) {
    int x, y, w, h;
    icon_box(pic, 8, 6, 84, 84, x, y, w, h);
    const int cx = c.w() / 2, cy = y + h - 3;
    for (int py = 0; py < c.h(); ++py)
        for (int px = 0; px < c.w(); ++px) {
            const double d = std::hypot((px - cx) / (c.w() * 0.42), (py - cy) / (c.h() * 0.16));
            if (d < 1)
                c.put(px, py, pic.bg, static_cast<int>(150 * (1 - d * d)));
        }
    stamp_icon(c, pic.icon, x, y, w, h, style_of(pic.fg, pic.flip));
    if (!pic.icon2.empty()) {
        IconStyle s = style_of(pic.fg2, false);
        stamp_icon(c, pic.icon2, c.w() * 55 / 100, 0, c.w() * 45 / 100, c.h() * 45 / 100, s);
    }
}

// Piece `n` (1 at the top left, row by row) of one icon drawn over columns x rows cells.
void draw_part(Canvas& c, const PictureSpec& pic, int columns, int rows) {
    const int n = std::max(1, trailing_number(pic.name)) - 1;
    const int col0 = n % columns, row0 = (n / columns) % rows;
    const int bigW = c.w() * columns, bigH = c.h() * rows;
    BITMAP* big = create_bitmap_ex(32, bigW, bigH);
    clear_to_color(big, makeacol32(0, 0, 0, 0));
    Canvas whole{big, true};
    // The ground of the whole place, fading at its rim.
    for (int y = 0; y < bigH; ++y)
        for (int x = 0; x < bigW; ++x) {
            const double d = std::hypot((x - bigW / 2.0) / (bigW * 0.5), (y - bigH * 0.6) / (bigH * 0.42));
            if (d < 1)
                whole.put(x, y, offset(pic.bg, static_cast<int>(grain(x, y, 121) * 8)), static_cast<int>(200 * std::min(1.0, (1 - d) * 4)));
        }
    stamp_icon(whole, pic.icon, bigW * 6 / 100, bigH * 2 / 100, bigW * 88 / 100, bigH * 92 / 100, style_of(pic.fg, pic.flip));
    if (!pic.icon2.empty() && has(pic.name, "[flag]"))
        stamp_icon(whole, pic.icon2, 0, 0, bigW * 30 / 100, bigH * 30 / 100, style_of(pic.fg2, false));
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            const int v = getpixel(big, col0 * c.w() + x, row0 * c.h() + y);
            c.put(x, y, Rgb{getr32(v), getg32(v), getb32(v)}, geta32(v));
        }
    destroy_bitmap(big);
}

// Stamps the icon as large as its silhouette, with the outline and the shadow round it, fits
// the box (x, y, w, h), keeping its shape: centred across, and standing on the box's foot or
// centred down. Nothing is drawn outside the box.
void stamp_fitted(Canvas& c, const std::string& name, int x, int y, int w, int h, const IconStyle& style, bool stand) {
    // The silhouette's extent on a mask of 128: the first size to try.
    const Mask* probe = icon_mask(name, 128, 128);
    if (!probe)
        return;
    auto bounds = [&](const Mask& m, int& x0, int& y0, int& x1, int& y1) {
        x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
        for (int my = 0; my < m.h; ++my)
            for (int mx = 0; mx < m.w; ++mx)
                if (m.at(mx, my) > 0) {
                    x0 = std::min(x0, mx);
                    x1 = std::max(x1, mx);
                    y0 = std::min(y0, my);
                    y1 = std::max(y1, my);
                }
        return x1 >= 0;
    };
    int x0, y0, x1, y1;
    if (!bounds(*probe, x0, y0, x1, y1))
        return;
    int side = static_cast<int>(std::min(w * 128.0 / (x1 - x0 + 1), h * 128.0 / (y1 - y0 + 1))) + 1;
    for (; side >= 4; --side) {
        const Mask& m = *icon_mask(name, side, side);
        if (!bounds(m, x0, y0, x1, y1))
            return;
        if (style.flip) {
            const int mirrored = side - 1 - x1;
            x1 = side - 1 - x0;
            x0 = mirrored;
        }
        // The outline's ring and the shadow's offset (below and right) round the silhouette.
        const int r = style.outline ? std::max(1, side / 40) : 0;
        const int left = r, top = r, right = std::max(r, style.shadow ? 1 : 0), bottom = std::max(r, style.shadow ? 2 : 0);
        const int drawnW = x1 - x0 + 1 + left + right, drawnH = y1 - y0 + 1 + top + bottom;
        if (drawnW > w || drawnH > h)
            continue;
        const int ix = x + (w - drawnW) / 2 + left - x0;
        const int iy = (stand ? y + h - drawnH : y + (h - drawnH) / 2) + top - y0;
        stamp_icon(c, name, ix, iy, side, side, style);
        return;
    }
}

// A unit on the battle field or in a list. The front view (the defender, facing the player)
// stands lit with a dark outline on a light ring; the rear view (the attacker, seen from behind)
// is mirrored, in shadow, with a light rim and a dark ring. A mounted unit's dismounted pictures
// show its second icon, the rider on foot. The figure, what it holds and its ring keep to the
// picture's box, so that units standing side by side each keep their own column.
void draw_figure(Canvas& c, const PictureSpec& pic) {
    const bool rear = has(pic.name, "_rear");
    const bool dismounted = has(pic.name, "dismounted");
    const std::string& icon = dismounted && !pic.icon2.empty() ? pic.icon2 : pic.icon;
    const int h = c.h();
    int bx, by, bw, bh;
    icon_box(pic, 5, 2, 90, 90, bx, by, bw, bh);
    // The ring under the feet, as wide as the box.
    const Rgb ring = rear ? Rgb{60, 30, 30} : Rgb{236, 226, 190};
    const double cx = bx + bw / 2.0, cy = h - h / 9.0, rx = bw / 2.0, ry = h * 0.1;
    for (int y = 0; y < h; ++y)
        for (int x = bx; x < bx + bw; ++x) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y - cy) / ry);
            if (d < 1)
                c.put(x, y, d > 0.7 ? ring : Rgb{0, 0, 0}, d > 0.7 ? 230 : 70);
        }
    IconStyle s = style_of(pic.fg, pic.flip != rear);
    if (rear) {
        s.fill = shade(pic.fg, 0.55);
        s.rim = Rgb{236, 226, 190};
        s.light = 0.15;
    }
    // The feet stand on the ring's middle; what the unit holds stands in front of it, on the
    // side it faces.
    const int foot = std::min(by + bh, h - h / 12);
    if (pic.held.empty()) {
        stamp_fitted(c, icon, bx, by, bw, foot - by, s, true);
        return;
    }
    const int figureW = bw * 82 / 100, heldW = bw * 55 / 100;
    stamp_fitted(c, icon, s.flip ? bx + bw - figureW : bx, by, figureW, foot - by, s, true);
    IconStyle held = s;
    held.fill = rear ? shade(pic.fg2, 0.6) : pic.fg2;
    stamp_fitted(c, pic.held, s.flip ? bx : bx + bw - heldW, h * 30 / 100, heldW, h * 52 / 100, held, false);
}

// A portrait card: a backdrop in the unit's colours, the unit large, a gilt frame; a soft
// shadow right and below.
void draw_portrait(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h(), m = std::max(3, std::min(w, h) / 20);
    const int cw = w - m, ch = h - m;
    for (int y = m; y < h; ++y)
        for (int x = m; x < w; ++x)
            c.put(x, y, Rgb{0, 0, 0}, 80);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const double t = static_cast<double>(y) / ch;
            Rgb back = mix(lighten(pic.bg, 0.35), shade(pic.bg, 0.55), t);
            back = offset(back, static_cast<int>((fbm(x, y, 160, 131) - 0.5) * 30));
            const double vign = std::hypot((x - cw / 2.0) / cw, (y - ch / 2.0) / ch);
            c.fill(x, y, shade(back, 1 - vign * 0.5));
        }
    int x, y, bw, bh;
    icon_box(pic, 8, 12, 84, 84, x, y, bw, bh);
    stamp_icon(c, pic.icon, x * cw / w, y * ch / h, bw * cw / w, bh * ch / h, style_of(pic.fg, pic.flip));
    if (!pic.held.empty())
        stamp_icon(c, pic.held, cw * 50 / 100, ch * 45 / 100, cw * 46 / 100, cw * 46 / 100, style_of(pic.fg2, pic.flip));
    const Rgb gold{196, 160, 72};
    for (int i = 0; i < 3; ++i) {
        const Rgb r = i == 1 ? gold : shade(gold, 0.55);
        for (int x = i; x < cw - i; ++x) {
            c.fill(x, i, r);
            c.fill(x, ch - 1 - i, r);
        }
        for (int y = i; y < ch - i; ++y) {
            c.fill(i, y, r);
            c.fill(cw - 1 - i, y, r);
        }
    }
}

// An army on the map: one to three figures by the army's size (the name's number), the
// fourth and fifth size adding a standard behind them.
void draw_army(Canvas& c, const PictureSpec& pic) {
    const int size = std::clamp(trailing_number(pic.name), 1, 5);
    const int w = c.w(), h = c.h();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x - w / 2.0) / (w * 0.45), (y - (h - 5.0)) / 4.0);
            if (d < 1)
                c.put(x, y, Rgb{0, 0, 0}, static_cast<int>(90 * (1 - d)));
        }
    if (size >= 4) {
        for (int y = 3; y < h - 6; ++y)
            c.fill(w - 9, y, Rgb{70, 44, 20});
        for (int y = 3; y < 13; ++y)
            for (int x = w - 8; x < w - 1 - (y - 3) / 3; ++x)
                c.fill(x, y, size == 5 ? Rgb{200, 160, 40} : lighten(pic.fg, 0.2));
    }
    const int figures = std::min(size, 3);
    const int fw = figures == 1 ? w * 80 / 100 : w * 62 / 100;
    for (int i = 0; i < figures; ++i) {
        const int x = figures == 1 ? w * 10 / 100 : (w - fw) * i / std::max(1, figures - 1);
        const int y = figures == 1 ? h * 6 / 100 : (i % 2 ? h * 2 / 100 : h * 14 / 100);
        stamp_icon(c, pic.icon, x, y, fw, fw, style_of(pic.fg, pic.flip));
    }
}

// A round token: a rimmed disc of the background colour, the icon inside.
void draw_token(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const double r = std::min(w, h) / 2.0 - 0.5, cx = w / 2.0 - 0.5, cy = h / 2.0 - 0.5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d > r + 0.5)
                continue;
            const int a = d > r - 0.5 ? static_cast<int>(255 * (r + 0.5 - d)) : 255;
            const double lit = std::clamp(0.5 - ((x - cx) + (y - cy)) / (3 * r), 0.0, 1.0);
            Rgb face = mix(shade(pic.bg, 0.75), lighten(pic.bg, 0.3), lit);
            if (d > r - std::max(1.0, r / 8))
                face = shade(pic.bg, 0.45);
            c.put(x, y, face, a);
        }
    int x, y, bw, bh;
    icon_box(pic, 16, 16, 68, 68, x, y, bw, bh);
    IconStyle s = style_of(pic.fg, pic.flip);
    s.shadow = w >= 20;
    s.outline = w >= 16;
    stamp_icon(c, pic.icon, x, y, bw, bh, s);
}

// An icon alone on the clear background.
void draw_plain_icon(Canvas& c, const PictureSpec& pic) {
    int x, y, bw, bh;
    icon_box(pic, 4, 4, 92, 92, x, y, bw, bh);
    IconStyle s = style_of(pic.fg, pic.flip);
    s.shadow = c.w() >= 20;
    s.outline = c.w() >= 12;
    stamp_icon(c, pic.icon, x, y, bw, bh, s);
    if (!pic.icon2.empty())
        stamp_icon(c, pic.icon2, c.w() / 2, c.h() / 2, c.w() / 2, c.h() / 2, style_of(pic.fg2, false));
}

// A small round mark of one colour, for marks too small for an icon.
void draw_dot(Canvas& c, const PictureSpec& pic) {
    PictureSpec plain = pic;
    plain.bg = pic.fg;
    plain.icon.clear();
    draw_token(c, plain);
}

// The sky, far hills and ground of a scene of w x h at the pixel. `soft` 0: the hills and the
// ground start at a line; more: they fade in over that many pixels on either side, so that
// nothing in the view reads as a line.
Rgb scene_at(const PictureSpec& pic, int x, int y, int w, int h, double soft) {
    const int horizon = h * 68 / 100;
    const int period = std::max(w, h) * 2;
    auto sky = [&] {
        Rgb p = mix(lighten(pic.bg, 0.45), pic.bg, static_cast<double>(y) / horizon);
        const double cloud = fbm(x * 2.0, y * 4.0, period * 2, 141);
        if (cloud > 0.6)
            p = mix(p, Rgb{240, 236, 226}, (cloud - 0.6) * 1.5);
        const double ridge = horizon - h * 0.12 * fbm(x, 0, period, 142) - h * 0.04;
        const Rgb hills = mix(pic.fg2, pic.bg, 0.45);
        if (soft <= 0)
            return y > ridge ? hills : p;
        return mix(p, hills, smoothstep(ridge - soft, ridge + soft, y));
    };
    auto ground = [&] {
        const Rgb p = mix(pic.fg2, shade(pic.fg2, 0.5), static_cast<double>(y - horizon) / (h - horizon));
        return offset(p, static_cast<int>((fbm(x, y, period, 143) - 0.5) * 30));
    };
    if (soft <= 0)
        return y < horizon ? sky() : ground();
    return mix(sky(), ground(), smoothstep(horizon - soft, horizon + soft, y));
}

// A dark edge three pixels wide round the picture.
void dark_edge(Canvas& c) {
    const int w = c.w(), h = c.h();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (d < 3)
                c.put(x, y, Rgb{30, 22, 14}, 255 - d * 60);
        }
}

// A scene: a sky or backdrop gradient, far hills, the ground, the icon standing on it and a
// second icon small beside it.
void draw_scene(Canvas& whole, const PictureSpec& pic) {
    // With alpha the scene is a card with a soft shadow right and below.
    const int m = whole.alpha ? std::min(8, std::min(whole.w(), whole.h()) / 8) : 0;
    for (int y = m; y < whole.h(); ++y)
        for (int x = m; x < whole.w(); ++x)
            if (x >= whole.w() - m || y >= whole.h() - m)
                whole.put(x, y, Rgb{0, 0, 0}, 80);
    BITMAP* inner = create_sub_bitmap(whole.bmp, 0, 0, whole.w() - m, whole.h() - m);
    Canvas c{inner, whole.alpha};
    const int w = c.w(), h = c.h();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.fill(x, y, offset(scene_at(pic, x, y, w, h, 0), static_cast<int>(grain(x, y, 144) * 4)));
    int x, y, bw, bh;
    icon_box(pic, 25, 14, 50, 66, x, y, bw, bh);
    stamp_icon(c, pic.icon, x, y, bw, bh, style_of(pic.fg, pic.flip));
    if (!pic.icon2.empty())
        stamp_icon(c, pic.icon2, w * 4 / 100, h * 50 / 100, w * 28 / 100, h * 38 / 100, style_of(lighten(pic.fg, 0.2), !pic.flip));
    dark_edge(c);
    destroy_bitmap(inner);
}

// A landscape to lay boards over: a scene whose sky, hills and meadow fade into each other with
// no line anywhere, so that a translucent board over it shows only soft colour, and the icon
// (a castle) standing in its box on a soft patch of shade, where the list keeps it clear of the
// boards.
void draw_landscape(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const double soft = h * 0.02;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.fill(x, y, offset(scene_at(pic, x, y, w, h, soft), static_cast<int>(grain(x, y, 144) * 4)));
    int x, y, bw, bh;
    icon_box(pic, 70, 40, 25, 30, x, y, bw, bh);
    const double cx = x + bw / 2.0, cy = y + bh * 0.97;
    for (int py = y; py < std::min(h, y + bh + bh / 8); ++py)
        for (int px = x - bw / 8; px < x + bw + bw / 8; ++px) {
            const double d = std::hypot((px - cx) / (bw * 0.62), (py - cy) / (bh * 0.07));
            if (d < 1)
                c.put(px, py, Rgb{40, 50, 20}, static_cast<int>(90 * (1 - d * d)));
        }
    stamp_icon(c, pic.icon, x, y, bw, bh, style_of(pic.fg, pic.flip));
    dark_edge(c);
}

// An avatar: head and shoulders on a round backdrop; with alpha the corners stay clear.
void draw_avatar(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const double cx = w / 2.0 - 0.5, cy = h / 2.0 - 0.5, rx = w / 2.0 - 1, ry = h / 2.0 - 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            if (d > 1)
                continue;
            Rgb p = mix(lighten(pic.bg, 0.3), shade(pic.bg, 0.6), d * d);
            if (d > 0.94)
                p = Rgb{190, 150, 70};
            c.put(x, y, p, d > 0.98 ? static_cast<int>(255 * (1 - d) * 50) : 255);
        }
    int x, y, bw, bh;
    icon_box(pic, 14, 12, 72, 76, x, y, bw, bh);
    stamp_icon(c, pic.icon, x, y, bw, bh, style_of(pic.fg, pic.flip));
    if (!pic.icon2.empty())
        stamp_icon(c, pic.icon2, w * 20 / 100, 0, w * 60 / 100, h * 36 / 100, style_of(pic.fg2, false));
}

// A player's banner: a pole, the cloth of the player's colour (from the name) and the emblem
// of the banner's kind.
void draw_banner(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    Rgb cloth{236, 236, 230}, emblem{40, 40, 60};
    if (has(pic.name, "Red")) {
        cloth = {196, 28, 28};
        emblem = {250, 220, 120};
    } else if (has(pic.name, "Black")) {
        cloth = {36, 34, 40};
        emblem = {220, 220, 220};
    } else if (has(pic.name, "Yellow")) {
        cloth = {232, 200, 32};
        emblem = {90, 40, 20};
    }
    for (int y = 0; y < h; ++y) {
        c.fill(1, y, Rgb{84, 50, 22});
        c.fill(2, y, Rgb{120, 80, 40});
    }
    const int bottom = h * 3 / 4;
    for (int y = 1; y <= bottom; ++y)
        for (int x = 3; x < w; ++x) {
            if (y > bottom - 4 && std::abs(x - (3 + w) / 2) < (y - (bottom - 4)) * 2)
                continue;  // the swallow-tail notch
            Rgb p = offset(cloth, static_cast<int>(std::sin(x * 0.7) * 10));
            if (x == w - 1 || y == 1)
                p = shade(cloth, 0.6);
            c.fill(x, y, p);
        }
    IconStyle s = style_of(emblem, false);
    s.shadow = false;
    s.outline = false;
    stamp_icon(c, pic.icon, 5, 3, w - 7, w - 7, s);
}

// A pointer: the arrow with a dark rim, and the icon of what a click does beside it.
void draw_cursor(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    if (!pic.icon.empty()) {
        IconStyle s = style_of(pic.fg, pic.flip);
        s.shadow = false;
        stamp_icon(c, pic.icon, w / 4, h / 4, w * 3 / 4, h * 3 / 4, s);
    }
    int points[14] = {0, 0, 0, h * 5 / 8, h / 6, h / 2, h / 3, h * 3 / 4, h * 5 / 12, h * 2 / 3, h / 4, h * 7 / 16, h / 2, h * 7 / 16};
    polygon(c.bmp, 7, points, col(Rgb{250, 246, 230}));
    for (int i = 0; i < 7; ++i) {
        const int j = (i + 1) % 7;
        line(c.bmp, points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], col(kInk));
    }
}

// ---------------------------------------------------------------------------------------------
// Boards, buttons and backgrounds

// Parchment: warm paper with soft stains and fibres, darker towards its edges, in a wooden
// frame.
void draw_panel(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const int frame = std::clamp(std::min(w, h) / 40, 2, 8);
    const Rgb paper = pic.bg;
    const int period = 256;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (d < frame) {
                const double grainW = vnoise(x * (d == x || d == w - 1 - x ? 3.0 : 0.3), y * (d == y || d == h - 1 - y ? 3.0 : 0.3), 4, 64, 151);
                Rgb wood = mix(Rgb{84, 52, 26}, Rgb{128, 84, 44}, grainW);
                if (d == 0)
                    wood = Rgb{52, 32, 16};  // the outer rim, one colour all round
                else if (d == frame - 1)
                    wood = Rgb{70, 44, 22};
                c.fill(x, y, wood);
                continue;
            }
            const double stain = fbm(x, y, period, 152);
            Rgb p = mix(shade(paper, 0.86), lighten(paper, 0.12), stain);
            p = offset(p, static_cast<int>(grain(x, y, 153) * 7));
            if (vnoise(x * 0.2, y * 4.0, 4, period, 154) > 0.8)
                p = shade(p, 0.96);  // fibres
            const double edge = std::min(1.0, (d - frame) / 24.0);
            c.fill(x, y, shade(p, 0.8 + 0.2 * edge));
        }
}

// Wood: planks with grain and knots, tinted with the listed colour.
void draw_wood(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const int plank = 48;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int board = y / plank;
            const double along = x + board * 97;
            const double g = vnoise(along * 0.08, (y % plank) * 1.2 + board * 31, 2, 512, 161);
            const double ring = std::sin((y % plank) * 0.55 + vnoise(along * 0.02, board, 4, 512, 162) * 9) * 0.5 + 0.5;
            Rgb p = mix(shade(pic.bg, 0.7), lighten(pic.bg, 0.12), 0.6 * g + 0.4 * ring);
            p = offset(p, static_cast<int>(grain(x, y, 163) * 5));
            if (y % plank == 0 || y % plank == plank - 1)
                p = shade(pic.bg, 0.4);
            if ((x + board * 211) % 311 == 0)
                p = shade(p, 0.7);  // the joints of the boards
            c.fill(x, y, p);
        }
}

// Button faces: flat slate with a bevel (the game writes the caption on them).
Rgb button_face(const std::string& state) {
    if (state == "focus")
        return {150, 170, 195};
    if (state == "press")
        return {70, 82, 98};
    return {108, 123, 139};
}

void bevel(Canvas& c, const Rgb& face, bool pressed) {
    const int w = c.w(), h = c.h();
    rectfill(c.bmp, 0, 0, w - 1, h - 1, col(face));
    const int light = col(lighten(face, 0.45));
    const int dark = col(shade(face, 0.45));
    hline(c.bmp, 0, 0, w - 1, pressed ? dark : light);
    vline(c.bmp, 0, 0, h - 1, pressed ? dark : light);
    hline(c.bmp, 0, h - 1, w - 1, pressed ? light : dark);
    vline(c.bmp, w - 1, 0, h - 1, pressed ? light : dark);
    rect(c.bmp, 0, 0, w - 1, h - 1, col({30, 30, 30}));
}

// A button face; one with an icon (a picture that is a button by itself, as the menu's link to
// the web service) carries it in a square in the middle, or in its listed box.
void draw_button(Canvas& c, const PictureSpec& pic, const std::string& state) {
    bevel(c, button_face(state), state == "press");
    if (pic.icon.empty())
        return;
    const int side = std::max(1, std::min(c.w(), c.h()) * 80 / 100);
    int x = (c.w() - side) / 2, y = (c.h() - side) / 2, w = side, h = side;
    if (pic.box[2] > 0)
        icon_box(pic, 0, 0, 0, 0, x, y, w, h);
    stamp_icon(c, pic.icon, x, y, w, h, style_of(pic.fg, pic.flip));
}

// An arrow of the compass on the clear picture: a shaft and a head pointing its way, light
// with a dark rim, so that it reads on any ground.
void draw_compass_arrow(Canvas& c, int dx, int dy, const Rgb& fill) {
    BITMAP* bmp = c.bmp;
    const double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
    const double cx = bmp->w / 2.0, cy = bmp->h / 2.0, r = std::min(bmp->w, bmp->h) / 2.0 - 3;
    auto at = [&](double along, double across, int* out) {
        out[0] = static_cast<int>(std::lround(cx + ux * along + px * across));
        out[1] = static_cast<int>(std::lround(cy + uy * along + py * across));
    };
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? 2 : 0;
        const int colour = pass == 0 ? col({60, 40, 20}) : col(fill);
        int shaft[8], head[6];
        at(-r * 0.7 - grow, -3 - grow, shaft);
        at(r * 0.2, -3 - grow, shaft + 2);
        at(r * 0.2, 3 + grow, shaft + 4);
        at(-r * 0.7 - grow, 3 + grow, shaft + 6);
        polygon(bmp, 4, shaft, colour);
        at(r + grow, 0, head);
        at(r * 0.1 - grow, -r * 0.55 - grow, head + 2);
        at(r * 0.1 - grow, r * 0.55 + grow, head + 4);
        triangle(bmp, head[0], head[1], head[2], head[3], head[4], head[5], colour);
    }
}

struct Way {
    const char* name;
    int dx, dy;
};
// Longest names first ("North-East" before "North").
const Way kCompass[] = {{"North-East", 1, -1}, {"North-West", -1, -1}, {"South-East", 1, 1}, {"South-West", -1, 1},
                        {"North", 0, -1},      {"South", 0, 1},        {"East", 1, 0},       {"West", -1, 0}};

void draw_arrow(Canvas& c, const std::string& direction, const std::string& state) {
    for (const Way& way : kCompass)
        if (direction == way.name) {
            draw_compass_arrow(c, way.dx, way.dy, Rgb{240, 210, 80});
            return;
        }
    const int w = c.w(), h = c.h();
    bevel(c, button_face(state), state == "press");
    const int m = std::max(3, std::min(w, h) / 4);
    const int tip = direction == "left" ? m : w - 1 - m;
    const int back = direction == "left" ? w - 1 - m : m;
    triangle(c.bmp, tip, h / 2, back, m, back, h - 1 - m, col({244, 232, 196}));
}

// The minimap's mark of a point of the compass: a needle pointing that way, the north one red.
void draw_compass(Canvas& c, const std::string& way) {
    for (const Way& known : kCompass)
        if (way.size() == 1 && known.name[0] == way[0] && std::string(known.name).size() <= 5) {
            draw_compass_arrow(c, known.dx, known.dy, way == "N" ? Rgb{220, 50, 40} : Rgb{240, 226, 180});
            return;
        }
}

void draw_frame(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const int t = std::max(2, std::min(w, h) / 16);
    for (int i = 0; i < t; ++i)
        for (int x = i; x < w - i; ++x)
            for (int y : {i, h - 1 - i}) {
                const Rgb g = i == 0 || i == t - 1 ? shade(pic.fg, 0.6) : offset(pic.fg, static_cast<int>(std::sin(x * 0.5) * 20));
                c.fill(x, y, g);
            }
    for (int i = 0; i < t; ++i)
        for (int y = i; y < h - i; ++y)
            for (int x : {i, w - 1 - i}) {
                const Rgb g = i == 0 || i == t - 1 ? shade(pic.fg, 0.6) : offset(pic.fg, static_cast<int>(std::sin(y * 0.5) * 20));
                c.fill(x, y, g);
            }
    for (int i = t; i < 2 * t; ++i) {
        for (int x = i; x < w - i; ++x) {
            c.put(x, i, Rgb{0, 0, 0}, 60);
            c.put(x, h - 1 - i, Rgb{0, 0, 0}, 60);
        }
        for (int y = i + 1; y < h - i - 1; ++y) {
            c.put(i, y, Rgb{0, 0, 0}, 60);
            c.put(w - 1 - i, y, Rgb{0, 0, 0}, 60);
        }
    }
    if (!pic.icon.empty())
        draw_plain_icon(c, pic);
}

// The coat of arms of the turn board: a heater shield quartered in the listed colours, the
// icon on it, crossed weapons behind it, and below it an empty scroll where the board writes
// the turn (its box, 50..250 x 295..320 of 300 x 340, stays plain).
void draw_arms(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    if (!pic.icon2.empty())
        stamp_icon(c, pic.icon2, 0, h * 4 / 100, w, h * 74 / 100, style_of(Rgb{170, 170, 180}, false));
    const double sx = w * 0.2, sw = w * 0.6, sy = h * 0.06, sh = h * 0.72;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x - sx) / sw, v = (y - sy) / sh;
            if (u < 0 || u > 1 || v < 0 || v > 1)
                continue;
            // The heater shape: straight sides down to 45%, then curving to the point.
            const double halfW = v < 0.45 ? 0.5 : 0.5 * std::sqrt(std::max(0.0, 1 - std::pow((v - 0.45) / 0.55, 2)));
            const double du = std::abs(u - 0.5);
            if (du > halfW)
                continue;
            const bool quarter = (u < 0.5) != (v < 0.45);
            Rgb p = quarter ? pic.bg : pic.fg2;
            p = mix(lighten(p, 0.2), shade(p, 0.7), v * 0.6 + u * 0.3);
            p = offset(p, static_cast<int>(grain(x, y, 181) * 6));
            if (halfW - du < 0.035 || v < 0.02)
                p = Rgb{200, 164, 70};  // the gilt rim
            c.fill(x, y, p);
        }
    stamp_icon(c, pic.icon, static_cast<int>(sx + sw * 0.2), static_cast<int>(sy + sh * 0.14), static_cast<int>(sw * 0.6),
               static_cast<int>(sw * 0.6), style_of(pic.fg, pic.flip));
    // The scroll: a ribbon from 40 to 260 across, 290 to 338 down (in a 300 x 340 picture),
    // with curled ends: the turn's label and, below it, the next player's name stand on it.
    const int top = h * 290 / 340, bottom = h * 338 / 340, left = w * 40 / 300, right = w * 260 / 300;
    for (int y = top; y <= bottom; ++y)
        for (int x = left - 14; x <= right + 14; ++x) {
            const bool end = x < left || x > right;
            if (end && (y < top + 6 || y > bottom - 2))
                continue;
            Rgb p = mix(Rgb{236, 222, 182}, Rgb{200, 180, 134}, static_cast<double>(y - top) / (bottom - top));
            if (end)
                p = shade(p, 0.75);
            if (y == top || y == bottom || x == left - 14 || x == right + 14)
                p = Rgb{120, 90, 50};
            c.fill(x, y + (end ? 4 : 0), offset(p, static_cast<int>(grain(x, y, 182) * 5)));
        }
}

// The help page's map: a few cells of the game's own terrain, a road and a castle.
void draw_help_map(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const int cell = 32;
    const char* layout[] = {"wwpphh", "wwppmm", "ssrrrr"};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int row = std::min(2, y / cell), column = std::min(5, x / cell);
            const char k = layout[row][column];
            const int tx = x * kCell / cell, ty = y * kCell / cell;
            Rgb p = k == 'w' ? woods_at(tx, ty, 0) : k == 'h' ? hills_at(tx, ty, 0) : k == 'm' ? mountains_at(tx, ty, 0)
                  : k == 's' ? water_at(tx, ty, false) : grass_at(tx, ty);
            c.fill(x, y, p);
        }
    for (int x = cell * 2; x < w; ++x)
        for (int y = cell * 2 + 12; y < cell * 2 + 20; ++y)
            c.fill(x, y, mix(Rgb{150, 118, 72}, Rgb{186, 154, 104}, vnoise(x, y, 4, 64, 191)));
    stamp_icon(c, pic.icon, w * 30 / 100, h * 8 / 100, w * 36 / 100, h * 56 / 100, style_of(pic.fg, false));
    if (!pic.icon2.empty())
        stamp_icon(c, pic.icon2, w * 70 / 100, h * 58 / 100, w * 22 / 100, h * 30 / 100, style_of(pic.fg2, false));
}

// A sheet of animation frames, columns x rows cells: the icon in every frame, each frame a
// little larger and brighter than the one before.
void draw_sheet(Canvas& c, const PictureSpec& pic, int columns, int rows) {
    const int cw = c.w() / columns, ch = c.h() / rows;
    const int frames = columns * rows;
    for (int i = 0; i < frames; ++i) {
        const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 1.0;
        const int x = (i % columns) * cw, y = (i / columns) * ch;
        const int size = static_cast<int>(std::min(cw, ch) * (0.6 + 0.35 * t));
        IconStyle s = style_of(mix(shade(pic.fg, 0.6), lighten(pic.fg, 0.3), t), pic.flip);
        s.shadow = false;
        stamp_icon(c, pic.icon, x + (cw - size) / 2, y + (ch - size) / 2, size, size, s);
    }
}

// The dark side's land mark over the terrain: sparse dark diagonal strokes on the mask colour,
// so that the ground shows between them.
void draw_hatch(Canvas& c) {
    for (int start = -c.h(); start < c.w(); start += 8)
        for (int y = 0; y < c.h(); y += 2) {
            const int x = start + y;
            if (x >= 0 && x < c.w() && (y / 2) % 3 != 2)
                c.fill(x, y, Rgb{40, 20, 40});
        }
}

// The map view's hovered-cell mark: one outline frame per 40-pixel-wide cell of the sheet, each
// frame brighter than the one before (the animation alternates them).
void draw_selection(Canvas& c) {
    const int frames = std::max(1, c.w() / 40);
    for (int i = 0; i < frames; ++i) {
        const int x = i * 40;
        const int shine = std::min(255, 170 + 85 * i);
        for (int t = 0; t < 2; ++t)
            rect(c.bmp, x + t, t, x + 39 - t, c.h() - 1 - t, col({shine, shine, 60}));
    }
}

// A piece of a castle's wall for the battlefield, on the mask colour: stone courses with
// staggered joints and battlements. The name's number picks the piece, two levels in pairs
// (odd: level 1, even: level 2, the stronger and darker): 1/2 the front, 3/4 the left corner,
// 5/6 the right corner, 7/8 the left tower, 9/10 the right tower, 11/12 the top. Every piece
// covers the picture's middle.
void draw_wall(Canvas& c, const PictureSpec& pic) {
    const int w = c.w(), h = c.h();
    const int number = std::max(0, trailing_number(pic.name));
    const int piece = std::max(0, number - 1) / 2;
    const bool strong = number > 0 && number % 2 == 0;
    const Rgb stone = strong ? Rgb{118, 116, 128} : Rgb{160, 156, 146};
    int x1 = 0, y1 = h * 3 / 10, x2 = w - 1, y2 = h - 1;
    bool merlons = true;
    switch (piece) {
    case 1: x1 = w * 3 / 10; break;
    case 2: x2 = w - 1 - w * 3 / 10; break;
    case 3:
    case 4:
        x1 = w / 6;
        x2 = w - 1 - w / 6;
        y1 = 0;
        merlons = false;
        break;
    case 5:
        y1 = h / 4;
        y2 = h - 1 - h / 4;
        merlons = false;
        break;
    default: break;
    }
    const int course = strong ? 5 : 7;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const int row = (y - y1) / course;
            Rgb p = offset(stone, static_cast<int>((vnoise(x, y, 4, 40, 201 + row) - 0.5) * 30 + grain(x, y, 202) * 6));
            if ((y - y1) % course == 0 || (x - x1 + (row % 2 ? course : 0) + 4) % (2 * course) == 0)
                p = shade(stone, 0.6);
            c.fill(x, y, p);
        }
    if (piece == 3 || piece == 4) {
        const int slit = piece == 3 ? x2 - w / 5 : x1 + w / 5;
        rectfill(c.bmp, slit - 1, h / 3, slit + 1, h / 3 + h / 5, col({30, 30, 30}));
    }
    if (merlons) {
        const int top = std::max(0, y1 - h / 6);
        for (int x = x1; x <= x2; x += w / 4)
            for (int y = top; y < y1; ++y)
                for (int xx = x; xx <= std::min(x2, x + w / 8); ++xx)
                    c.fill(xx, y, offset(stone, static_cast<int>(grain(xx, y, 203) * 8)));
    }
    rect(c.bmp, x1, y1, x2, y2, col(shade(stone, 0.45)));
}

// The columns and rows of a "<kind>:<columns>:<rows>" kind; false unless both are whole
// numbers from 1 to 64.
bool grid_of(const std::vector<std::string>& parts, int& columns, int& rows) {
    if (parts.size() != 3)
        return false;
    auto number = [](const std::string& text, int& value) {
        if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit))
            return false;
        value = std::stoi(text);
        return value >= 1 && value <= 64;
    };
    return number(parts[1], columns) && number(parts[2], rows);
}

const char* const kTerrainFamilies[] = {"plains", "water", "woods", "hills", "swamp", "mountains", "ground"};

bool is_road_sides(const std::string& sides) {
    return !sides.empty() && sides.size() <= 4 &&
           std::all_of(sides.begin(), sides.end(), [](char ch) { return ch == 'N' || ch == 'E' || ch == 'S' || ch == 'W'; });
}

}  // namespace

bool is_known_kind(const std::string& kind) {
    const auto parts = kind_parts(kind);
    const std::string& k = parts[0];
    int columns = 0, rows = 0;
    if (k == "sheet" || k == "part")
        return grid_of(parts, columns, rows);
    if (k == "terrain")
        return parts.size() == 2 && std::any_of(std::begin(kTerrainFamilies), std::end(kTerrainFamilies),
                                                [&](const char* f) { return parts[1] == f; });
    if (k == "road")
        return parts.size() == 2 && is_road_sides(parts[1]);
    if (k == "bridge")
        return (parts.size() == 3 || (parts.size() == 4 && parts[3] == "broken")) &&
               (parts[1] == "horizontal" || parts[1] == "vertical");
    if (k == "compass")
        return parts.size() == 2 && (parts[1] == "N" || parts[1] == "E" || parts[1] == "S" || parts[1] == "W");
    if (k == "button")
        return parts.size() == 1 || (parts.size() == 2 && (parts[1] == "idle" || parts[1] == "focus" || parts[1] == "press"));
    static const char* const plain[] = {"panel", "wood",  "arrow",  "site",  "figure", "portrait", "army",  "token",
                                        "icon",  "dot",   "scene",  "landscape", "avatar", "banner", "cursor",  "frame", "arms",
                                        "helpmap", "wall", "hatch", "selection", "clear"};
    return parts.size() == 1 && std::any_of(std::begin(plain), std::end(plain), [&](const char* p) { return k == p; });
}

bool kind_needs_icon(const std::string& kind) {
    const std::string k = kind_parts(kind)[0];
    static const char* const withIcon[] = {"site", "part", "figure", "portrait", "army", "token", "icon",
                                           "scene", "landscape", "avatar", "banner", "arms", "helpmap", "sheet"};
    return std::any_of(std::begin(withIcon), std::end(withIcon), [&](const char* p) { return k == p; });
}

BITMAP* draw_picture(const PictureSpec& own) {
    // A picture drawn as another is that one in its own size: the model's name gives the
    // numbers and words the drawing reads (a castle's piece, a road's way, a view).
    PictureSpec pic = own;
    if (!pic.as.empty())
        pic.name = pic.as;
    BITMAP* bmp = create_bitmap_ex(32, pic.w, pic.h);
    if (!bmp)
        return nullptr;
    const auto parts = kind_parts(pic.kind);
    const std::string& kind = parts[0];
    const std::string arg1 = parts.size() > 1 ? parts[1] : std::string();
    const std::string arg2 = parts.size() > 2 ? parts[2] : std::string();
    // Button states and arrow directions may come from the name instead.
    const std::string state = has(pic.name, "press") ? "press" : has(pic.name, "focus") ? "focus" : "idle";
    // Clear: fully transparent for alpha pictures, Allegro's mask colour for the others.
    clear_to_color(bmp, pic.alpha ? makeacol32(0, 0, 0, 0) : makeacol32(255, 0, 255, 255));
    Canvas c{bmp, pic.alpha};
    int columns = 0, rows = 0;
    if (kind == "panel")
        draw_panel(c, pic);
    else if (kind == "wood")
        draw_wood(c, pic);
    else if (kind == "button")
        draw_button(c, pic, arg1.empty() ? state : arg1);
    else if (kind == "arrow") {
        std::string way = has(pic.name, "left") ? "left" : "right";
        for (const Way& known : kCompass)
            if (pic.name.find(known.name) != std::string::npos) {
                way = known.name;
                break;
            }
        draw_arrow(c, way, state);
    } else if (kind == "compass")
        draw_compass(c, arg1);
    else if (kind == "terrain")
        draw_terrain(c, pic, arg1);
    else if (kind == "road")
        draw_road(c, arg1);
    else if (kind == "bridge")
        draw_bridge(c, arg1 == "vertical", arg2, parts.size() > 3);
    else if (kind == "site")
        draw_site(c, pic);
    else if (kind == "part" && grid_of(parts, columns, rows))
        draw_part(c, pic, columns, rows);
    else if (kind == "figure")
        draw_figure(c, pic);
    else if (kind == "portrait")
        draw_portrait(c, pic);
    else if (kind == "army")
        draw_army(c, pic);
    else if (kind == "token")
        draw_token(c, pic);
    else if (kind == "icon")
        draw_plain_icon(c, pic);
    else if (kind == "dot")
        draw_dot(c, pic);
    else if (kind == "scene")
        draw_scene(c, pic);
    else if (kind == "landscape")
        draw_landscape(c, pic);
    else if (kind == "avatar")
        draw_avatar(c, pic);
    else if (kind == "banner")
        draw_banner(c, pic);
    else if (kind == "cursor")
        draw_cursor(c, pic);
    else if (kind == "frame")
        draw_frame(c, pic);
    else if (kind == "arms")
        draw_arms(c, pic);
    else if (kind == "helpmap")
        draw_help_map(c, pic);
    else if (kind == "wall")
        draw_wall(c, pic);
    else if (kind == "hatch")
        draw_hatch(c);
    else if (kind == "clear")
        ;  // nothing: the picture is all mask (or clear), and what lies under it shows
    else if (kind == "selection")
        draw_selection(c);
    else if (kind == "sheet" && grid_of(parts, columns, rows))
        draw_sheet(c, pic, columns, rows);
    return bmp;
}

}  // namespace assetgen
