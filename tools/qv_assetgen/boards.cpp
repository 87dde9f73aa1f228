// Boards, buttons and backgrounds: parchment, wood, button faces, arrows and the compass's
// needles, frames, the turn board's coat of arms, scenes and the menus' landscape.
#include <algorithm>
#include <cmath>
#include <string>

#include "drawing.h"

namespace assetgen {

namespace {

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

}  // namespace

// Longest names first ("North-East" before "North").
const Way kCompass[] = {{"North-East", 1, -1}, {"North-West", -1, -1}, {"South-East", 1, 1}, {"South-West", -1, 1},
                        {"North", 0, -1},      {"South", 0, 1},        {"East", 1, 0},       {"West", -1, 0}};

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
void draw_wood(Canvas& c, const PictureSpec& pic, int plank, int joint) {
    const int w = c.w(), h = c.h();
    // Rows counted from a plank's first row: a joint's two dark rows are a plank's last and
    // the next one's first.
    const int shift = ((plank - 1 - joint) % plank + plank) % plank;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int board = (y + shift) / plank;
            const int across = (y + shift) % plank;
            const double along = x + board * 97;
            const double g = vnoise(along * 0.08, across * 1.2 + board * 31, 2, 512, 161);
            const double ring = std::sin(across * 0.55 + vnoise(along * 0.02, board, 4, 512, 162) * 9) * 0.5 + 0.5;
            // Grain no darker than four fifths of the tint, so black text reads on any plank.
            Rgb p = mix(shade(pic.bg, 0.8), lighten(pic.bg, 0.12), 0.6 * g + 0.4 * ring);
            p = offset(p, static_cast<int>(grain(x, y, 163) * 5));
            if (across == 0 || across == plank - 1)
                p = shade(pic.bg, 0.4);
            if ((x + board * 211) % 311 == 0)
                p = shade(p, 0.7);  // the joints of the boards
            c.fill(x, y, p);
        }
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

}  // namespace assetgen
