// The game's named colours: Allegro colours for the current colour depth. They hold 0 until
// init_colors runs, which must happen after the graphics mode is set.
#ifndef ALW_COLORS_H
#define ALW_COLORS_H

#include "alw/allegro_fwd.h"
#include "zul/geometry.h"

namespace alw {

extern int color_black;
extern int color_white;
extern int color_red;
extern int color_dark_red;
extern int color_yellow;
extern int color_green;
extern int color_lime;
extern int color_dark_green;
extern int color_darker_green;
extern int color_olive;
extern int color_gray;
extern int color_dark_gray;
extern int color_slate;
extern int color_dark_rose;
extern int color_brown;
extern int color_navy;
extern int color_blue;
extern int color_gold;
extern int color_parchment;
extern int color_light_blue;
extern int color_azure;
extern int color_mask;

// Fills every colour above with makecol, in the order they are declared, and makes the brown
// Allegro's GUI text colour (gui_fg_color: menu items).
void init_colors();

// Contrast as the web's accessibility guidelines measure it: the relative luminance of a
// colour (0 black to 1 white, from its sRGB components), and the ratio (L1 + 0.05) / (L2 + 0.05)
// of the lighter to the darker, 1 to 21. Text reads from 4.5:1. Colours are 0xRRGGBB.
constexpr double kReadableContrast = 4.5;
// What the toolkit aims at when it picks a text's colour against a background's pixels: a
// textured background is rarely one colour.
constexpr double kTextContrast = 5.5;
double relative_luminance(int rgb);
double contrast_ratio(int rgbA, int rgbB);
// The colour itself when it stands at least `ratio` against the background; otherwise the
// colour mixed towards black or white, whichever gets there with less change (one of the two
// always can for ratios up to 4.5), just far enough. 0xRRGGBB in and out.
int readable_rgb(int rgb, int backgroundRgb, double ratio = kReadableContrast);
// The same for colours of the current depth (makecol).
int readable_colour(int colour, int background, double ratio = kReadableContrast);
// Black or white, whichever stands out more from the colour (of the current depth): the ring
// around an outlined text of that colour.
int outline_for(int colour);
// An Allegro colour of the current depth as 0xRRGGBB, and back.
int colour_rgb(int colour);
int rgb_colour(int rgb);
// The mean colour (0xRRGGBB) of the picture's pixels inside the rectangle (clipped to the
// picture), mask-coloured pixels left out; -1 when none is left.
int mean_rgb(BITMAP* picture, int x, int y, int w, int h);
// The colour of the pixels of the middle brightness in the rectangle (0xRRGGBB; -1 when it
// holds none but the mask colour): the colour most of a textured background is near.
int median_rgb(BITMAP* picture, int x, int y, int w, int h);
// The colour (of the current depth) made readable against the canvas under the box (x1, y1)
// to (x2, y2), taken as its median colour; the colour itself when the box holds no pixel of
// the canvas.
int readable_on(BITMAP* canvas, const zul::Rect& box, int colour, double ratio = kTextContrast);

}  // namespace alw

#endif
