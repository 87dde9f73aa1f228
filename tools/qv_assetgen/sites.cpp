// Sites, figures and other icon pictures: a site on its cell, a castle's pieces, units on the
// battle field, in lists and on the map, tokens, avatars, banners, pointers, a castle's wall
// pieces for the battle field and sheets of animation frames.
#include <algorithm>
#include <cmath>
#include <string>

#include "drawing.h"

namespace assetgen {

namespace {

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

}  // namespace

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

}  // namespace assetgen
