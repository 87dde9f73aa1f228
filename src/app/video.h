// The start-up steps that set up the screen and the pictures the rest of the game draws from:
// the graphics mode with its fall-back, Allegro's text font and the TrueType font library, the
// three picture datafiles and the tables cut from them, the weapon and armour pictures, the
// named datafiles of the resource manager, and their release at shut-down. Main thread only.
#ifndef QV_APP_VIDEO_H
#define QV_APP_VIDEO_H

#include <memory>
#include <string>
#include <vector>

#include "alw/allegro_fwd.h"

namespace alw {
class albitmap;
}

namespace game {
class QuorvaneOptions;
}

using PictureTable = std::vector<std::shared_ptr<alw::albitmap>>;

// The pictures of start-up, kept for the whole run (40 x 40 each unless said otherwise).
extern DATAFILE* units_datafile;
extern DATAFILE* tiles_datafile;
extern DATAFILE* weapons_datafile;
extern PictureTable tile_pictures;        // 175, the city management dialog's
extern PictureTable map_object_pictures;  // 175 more copies, the map view's
extern PictureTable siege_pictures;       // 13: the battlefield's ground (0) and wall pieces
extern PictureTable unit_pictures;        // 184; 6 and 152 the carts, 7 the siege engine
extern PictureTable weapon_pictures;      // 59
// (tiles across + 2) x 40 by (tiles down + 2) x 40: the layout's map view with a spare cell
// on every side.
extern std::shared_ptr<alw::albitmap> map_view_buffer;
// 400 x 280: the battle display's field.
extern std::shared_ptr<alw::albitmap> battle_view_buffer;

// The video mode: the options override config.ini when their "use_defaults" is off (written
// back), then the mode is set at the configured size, or at 800 x 600 when a larger one is
// refused; no mode at all ends the program through alarm_exit. Then the options record the
// mode in use, the layout of its size is loaded and the display-switch handling is set.
void init_video_mode(const std::shared_ptr<game::QuorvaneOptions>& options);
// use_defaults on, fullscreen as given, resolution 1 when large, else 0.
void update_video_options(game::QuorvaneOptions& options, bool fullscreen, bool large);
void switch_in_callback();
void switch_out_callback();

// Allegro's text font from "assets/fonts/" + "FONT" (kept when the file cannot be loaded or
// its name is not a plain file name: Warning), the small text font, then the font library over
// "assets/fonts/library/" and the game fonts.
void init_font();
// Puts Allegro's own font back and frees the loaded ones; releases the game fonts and the
// font library.
void deinit_font();
// The small text font "assets/fonts/small.pcx", for a text that must keep to a map cell where
// Allegro's text font is too wide; null before init_font and when it cannot be loaded.
FONT* small_text_font();

void init_graphics();
void init_resources();
void init_wp_pics();
void init_armour_pics();
void release_graphics();
// The datafile at the path; throws qvx::QuorvaneExceptionBase (name + " loading failed!").
DATAFILE* qv_load_datafile(const std::string& name);

#endif
