// The game's eleven fixed fonts, made once at start-up from the font library and then read
// by every dialog, panel and text display event. Each accessor returns null before
// init_game_fonts and when its face is not in the library; the fonts belong to the library's
// cache and stay valid until it is released at shut-down.
#ifndef QV_APP_GAME_FONTS_H
#define QV_APP_GAME_FONTS_H

#include <string>

namespace alw {
class Font;
}

// Philosopher 14, 18, 22; Sylfaen 15, 17, 24; QuattrocentoSans-Regular at the layout's
// "info_fontsize" and that + 2; Play-Regular at the layout's "console_fontsize", 16, 18 (in
// that order of requests). The layout must have been loaded; without one the two layout
// sizes are 0 and those handles null.
void init_game_fonts();
// The first font asked for that the library could not give ("Sylfaen 15"); empty when every
// one is there.
std::string missing_game_font();

// Every handle null again (the font library is about to release the fonts).
void release_game_fonts();

alw::Font* get_font_philosopher14();
alw::Font* get_font_philosopher18();
alw::Font* get_font_philosopher22();
alw::Font* get_font_sylfaen15();
alw::Font* get_font_sylfaen17();
alw::Font* get_font_sylfaen24();
alw::Font* get_font_quattrocento_info();
alw::Font* get_font_quattrocento_info_large();
alw::Font* get_font_play_console();
alw::Font* get_font_play16();
alw::Font* get_font_play18();

#endif
