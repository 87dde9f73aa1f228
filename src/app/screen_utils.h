// Small display-side services of the shell: applying the technical configuration at start-up,
// the screen's size and centring boxes on it.
#ifndef QV_APP_SCREEN_UTILS_H
#define QV_APP_SCREEN_UTILS_H

#include <string>

#include "zul/point.h"

// Creates `configuration` on "config/config.ini" (an empty file is made when it is missing)
// and applies what takes effect at once: dialog_alpha from "DIALOG_ALPHA", who draws the
// pointer ("MOUSE": "QV" the game, else the system) and the sleep method of the loops
// ("SLEEP": "ALLEGRO", "WIN32", "LIBC", anything else no sleep). Every number the game reads
// from the file later is read here once, so that one that is no number stops the start with
// its ConfigValueError instead of leaving a getter in the middle of a game.
void read_config(const std::string& path = "config/config.ini");

// The width and height of the graphics mode in use; (0, 0) without one.
zul::Point screen_size();
// (outer - inner) / 2 when outer is larger, else 0.
int centre_offset(int outer, int inner);
// The top-left corner that centres a box of inner's size in one of outer's size.
zul::Point centre_position(const zul::Point& outer, const zul::Point& inner);
zul::Point centre_on_screen(const zul::Point& size);

#endif
