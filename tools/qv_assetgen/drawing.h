// What the drawings share (colours and pixels, noise, icons, names), and the drawing of each
// kind of picture, by the file that draws it: terrain.cpp (terrain, roads, bridges and the
// map's marks), sites.cpp (sites, figures and other icon pictures) and boards.cpp (boards,
// buttons and backgrounds). art.cpp picks the drawing by the picture's kind.
#ifndef QV_ASSETGEN_DRAWING_H
#define QV_ASSETGEN_DRAWING_H

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "art.h"
#include "icons.h"

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCell = 40;  // the map cell; terrain textures repeat every 40 pixels

// ---------------------------------------------------------------------------------------------
// Colours and pixels

Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb shade(const Rgb& c, double f);
Rgb lighten(const Rgb& c, double f);
Rgb offset(const Rgb& c, int d);
int col(const Rgb& c, int a = 255);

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

std::uint32_t hash3(int x, int y, int seed);
double lattice(int x, int y, int seed);
// Value noise in 0..1 with lattice step `step`, repeating every `period` pixels (period a
// multiple of step).
double vnoise(double x, double y, int step, int period, int seed);
// Three octaves, 0..1.
double fbm(double x, double y, int period, int seed);
// A grain of the pixel alone, -1..1.
double grain(int x, int y, int seed);
double smoothstep(double e0, double e1, double x);

// ---------------------------------------------------------------------------------------------
// Icons

const Mask* icon_mask(const std::string& name, int w, int h);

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
void stamp_icon(Canvas& c, const std::string& name, int x, int y, int w, int h, const IconStyle& style);
// The picture's icon box: the listed one, else the kind's default (percent of the picture).
void icon_box(const PictureSpec& pic, int dx, int dy, int dw, int dh, int& x, int& y, int& w, int& h);
IconStyle style_of(const Rgb& fill, bool flip);

// ---------------------------------------------------------------------------------------------
// Names

int trailing_number(const std::string& name);
bool has(const std::string& text, const char* word);
std::vector<std::string> kind_parts(const std::string& kind);

// ---------------------------------------------------------------------------------------------
// Terrain, roads, bridges and the map's marks (terrain.cpp)

void draw_terrain(Canvas& c, const PictureSpec& pic, const std::string& family);
void draw_road(Canvas& c, const std::string& sides);
void draw_bridge(Canvas& c, bool vertical, const std::string& part, bool broken);
void draw_help_map(Canvas& c, const PictureSpec& pic);
void draw_hatch(Canvas& c);
void draw_selection(Canvas& c);

// ---------------------------------------------------------------------------------------------
// Sites, figures and other icon pictures (sites.cpp)

void draw_site(Canvas& c, const PictureSpec& pic);
void draw_part(Canvas& c, const PictureSpec& pic, int columns, int rows);
void draw_figure(Canvas& c, const PictureSpec& pic);
void draw_portrait(Canvas& c, const PictureSpec& pic);
void draw_army(Canvas& c, const PictureSpec& pic);
void draw_token(Canvas& c, const PictureSpec& pic);
void draw_plain_icon(Canvas& c, const PictureSpec& pic);
void draw_dot(Canvas& c, const PictureSpec& pic);
void draw_avatar(Canvas& c, const PictureSpec& pic);
void draw_banner(Canvas& c, const PictureSpec& pic);
void draw_cursor(Canvas& c, const PictureSpec& pic);
void draw_sheet(Canvas& c, const PictureSpec& pic, int columns, int rows);
void draw_wall(Canvas& c, const PictureSpec& pic);

// ---------------------------------------------------------------------------------------------
// Boards, buttons and backgrounds (boards.cpp)

// A point of the compass by name, and its step on the screen.
struct Way {
    const char* name;
    int dx, dy;
};
extern const Way kCompass[8];

void draw_panel(Canvas& c, const PictureSpec& pic);
// Planks plank pixels high, the dark rows of their joints at joint and joint + 1 and every
// plank height above and below.
void draw_wood(Canvas& c, const PictureSpec& pic, int plank, int joint);
void draw_button(Canvas& c, const PictureSpec& pic, const std::string& state);
void draw_arrow(Canvas& c, const std::string& direction, const std::string& state);
void draw_compass(Canvas& c, const std::string& way);
void draw_frame(Canvas& c, const PictureSpec& pic);
void draw_arms(Canvas& c, const PictureSpec& pic);
void draw_scene(Canvas& whole, const PictureSpec& pic);
void draw_landscape(Canvas& c, const PictureSpec& pic);

}  // namespace assetgen

#endif
