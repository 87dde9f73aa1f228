// The game's named colours: Allegro colours for the current colour depth. They hold 0 until
// init_colors runs, which must happen after the graphics mode is set.
#ifndef ALW_COLORS_H
#define ALW_COLORS_H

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

// Fills every colour above with makecol, in the order they are declared.
void init_colors();

}  // namespace alw

#endif
