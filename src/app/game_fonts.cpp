/*
 * Keeps the game's fixed fonts in a table indexed by FontIndex. font_requests builds the face and
 * size for each slot, reading the two layout-dependent sizes from the current resolution config.
 * init_game_fonts fills the table from the font library, missing_game_font walks the same list to
 * report the first empty slot, and release_game_fonts clears it. The accessors only read the
 * table, so they return null before init_game_fonts and after release_game_fonts.
 */
#include "app/game_fonts.h"

#include <memory>
#include <string>
#include <vector>

#include "alw/font_library.h"
#include "app/resolution_config.h"

namespace {

// Slot order of game_fonts; eFontCount sizes the table and must stay last.
enum FontIndex {
    ePhilosopher14,
    ePhilosopher18,
    ePhilosopher22,
    eSylfaen15,
    eSylfaen17,
    eSylfaen24,
    eQuattrocentoInfo,
    eQuattrocentoInfoLarge,
    ePlayConsole,
    ePlay16,
    ePlay18,
    eFontCount
};

// Handles into the library's cache, not owned here; zero-initialized, so each slot is null until
// filled.
alw::Font* game_fonts[eFontCount] = {};

struct FontRequest {
    FontIndex index;
    const char* face;
    int size;
};

// The requests in their order; the two layout sizes are 0 without a layout.
std::vector<FontRequest> font_requests() {
    // The layout is read on each call, so init_game_fonts and missing_game_font see the same sizes
    // only while the same layout stays loaded.
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    const int info = layout ? layout->infoFontSize : 0;
    const int console = layout ? layout->consoleFontSize : 0;
    // The large info font follows the info size by 2, e.g. an info size of 13 gives 15.
    return {
        {ePhilosopher14, "Philosopher", 14},
        {ePhilosopher18, "Philosopher", 18},
        {ePhilosopher22, "Philosopher", 22},
        {eSylfaen15, "Sylfaen", 15},
        {eSylfaen17, "Sylfaen", 17},
        {eSylfaen24, "Sylfaen", 24},
        {eQuattrocentoInfo, "QuattrocentoSans-Regular", info},
        {eQuattrocentoInfoLarge, "QuattrocentoSans-Regular", info + 2},
        {ePlayConsole, "Play-Regular", console},
        {ePlay16, "Play-Regular", 16},
        {ePlay18, "Play-Regular", 18},
    };
}

}  // namespace

void init_game_fonts() {
    alw::FontLibrary* library = alw::FontLibrary::getInstance();
    // Without a library every slot keeps its previous value.
    if (!library)
        return;
    for (const FontRequest& request : font_requests())
        game_fonts[request.index] =
            request.size > 0 ? library->getFont(request.face, request.size, 0) : nullptr;
}

std::string missing_game_font() {
    // Only slots with a positive size are checked, so a slot skipped for want of a layout is not
    // reported; the text is face, a space and size, e.g. "Play-Regular 16".
    for (const FontRequest& request : font_requests())
        if (request.size > 0 && game_fonts[request.index] == nullptr)
            return std::string(request.face) + " " + std::to_string(request.size);
    return std::string();
}

void release_game_fonts() {
    // Only the handles are cleared; nothing is freed here.
    for (alw::Font*& font : game_fonts)
        font = nullptr;
}

alw::Font* get_font_philosopher14() { return game_fonts[ePhilosopher14]; }
alw::Font* get_font_philosopher18() { return game_fonts[ePhilosopher18]; }
alw::Font* get_font_philosopher22() { return game_fonts[ePhilosopher22]; }
alw::Font* get_font_sylfaen15() { return game_fonts[eSylfaen15]; }
alw::Font* get_font_sylfaen17() { return game_fonts[eSylfaen17]; }
alw::Font* get_font_sylfaen24() { return game_fonts[eSylfaen24]; }
alw::Font* get_font_quattrocento_info() { return game_fonts[eQuattrocentoInfo]; }
alw::Font* get_font_quattrocento_info_large() { return game_fonts[eQuattrocentoInfoLarge]; }
alw::Font* get_font_play_console() { return game_fonts[ePlayConsole]; }
alw::Font* get_font_play16() { return game_fonts[ePlay16]; }
alw::Font* get_font_play18() { return game_fonts[ePlay18]; }
