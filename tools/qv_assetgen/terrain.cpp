// Terrain, roads, bridges and the map's marks. Every terrain texture repeats every 40 pixels,
// so that cells of one family join without a seam; a variant blends into the plains' grass along
// the sides and corners it stands for.
#include <algorithm>
#include <cmath>
#include <string>

#include "drawing.h"

namespace assetgen {

namespace {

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

}  // namespace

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

}  // namespace assetgen
