#include "alw/colors.h"

#include <allegro.h>

namespace alw {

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
}

}  // namespace alw
