/*
 * Sets up the screen, the fonts and the start-up pictures, and releases them at shut-down.
 * init_video_mode writes the options into the configuration, sets the graphics mode with an 800 x
 * 600 fall-back, records the configured mode back into the options and loads the screen layout.
 * init_graphics loads three datafiles, copies their pictures into 40 x 40 tables and sizes the map
 * buffer from that layout. init_wp_pics and init_armour_pics look pictures up in weapon_pictures,
 * so they find none before init_graphics has filled it. init_font replaces Allegro's global font
 * and keeps the old one, which deinit_font puts back.
 */
#include "app/video.h"

#include <allegro.h>

#include <stdexcept>
#include <string>

#include "alw/bitmap.h"
#include "alw/datafile.h"
#include "alw/font_library.h"
#include "alw/resource_manager.h"
#include "app/common/quorvane_config.h"
#include "app/common/quorvane_options.h"
#include "app/crash.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/startup.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "world/exceptions.h"
#include "zul/format.h"
#include "zul/log.h"

// Set by init_graphics; release_graphics unloads units_datafile and tiles_datafile and sets them
// back to null.
DATAFILE* units_datafile = nullptr;
DATAFILE* tiles_datafile = nullptr;
DATAFILE* weapons_datafile = nullptr;
PictureTable tile_pictures;
PictureTable map_object_pictures;
PictureTable siege_pictures;
PictureTable unit_pictures;
PictureTable weapon_pictures;
std::shared_ptr<alw::albitmap> map_view_buffer;
std::shared_ptr<alw::albitmap> battle_view_buffer;

namespace {

// Set only together with loaded_font, so deinit_font restores Allegro's font only when init_font
// really replaced it.
FONT* saved_default_font = nullptr;
FONT* loaded_font = nullptr;
FONT* loaded_small_font = nullptr;
const char* const kSmallFontPath = "assets/fonts/small.pcx";

// Copies of the first count pictures of a datafile (objects that are no bitmaps stay empty;
// a datafile that holds fewer gives fewer, with a Warning).
void copy_pictures(const DATAFILE* datafile, int count, PictureTable& table, const char* what) {
    // Clearing first makes a repeated call replace the table instead of appending to it.
    table.clear();
    for (int i = 0; i < count; ++i) {
        // A null datafile stops at i = 0 ("only 0 of N"). DAT_END marks the end of the datafile's
        // array. Example: tiles holding 170 objects for a count of 175 logs "tiles: only 170 of
        // 175 pictures" and leaves 170 entries.
        if (!datafile || datafile[i].type == DAT_END) {
            ZUL_LOG_WARNING("init_graphics")
                << zul::Format("%1%: only %2% of %3% pictures") % what % i % count;
            return;
        }
        // Each entry is a fresh bitmap, so the table owns its pictures apart from the datafile. A
        // larger source is cut to its top-left 40 x 40. A non-bitmap object still takes a slot, so
        // table index i stays datafile index i.
        auto picture = std::make_shared<alw::albitmap>(40, 40);
        if (datafile[i].type == DAT_BITMAP)
            blit(static_cast<BITMAP*>(datafile[i].dat), picture->get(), 0, 0, 0, 0, 40, 40);
        table.push_back(picture);
    }
}

// Walks entries 0..index first, so an index at or past DAT_END gives null instead of reading
// beyond the array. Example: nested(tiles, 1) on a datafile with one object meets DAT_END at i =
// 1. It returns null, and copy_pictures then warns "only 0 of 13".
const DATAFILE* nested(const DATAFILE* datafile, int index) {
    for (int i = 0; datafile && i <= index; ++i)
        if (datafile[i].type == DAT_END)
            return nullptr;
    return datafile && datafile[index].type == DAT_FILE
               ? static_cast<const DATAFILE*>(datafile[index].dat)
               : nullptr;
}

// An index outside the loaded table gives a null picture instead of an out-of-range access.
// Example: the -1 code in init_wp_pics, or 58 when only 50 weapons loaded.
std::shared_ptr<alw::albitmap> weapon_picture(int index) {
    return index >= 0 && index < static_cast<int>(weapon_pictures.size()) ? weapon_pictures[index]
                                                                          : nullptr;
}

}  // namespace

void init_video_mode(const std::shared_ptr<game::QuorvaneOptions>& options) {
    if (!options->useDefaults) {
        // The options' mode is written into the configuration (a file that cannot take it ends
        // the start with its name).
        read_start_file(kConfigPath, kConfigAdvice, [&] {
            configuration->set_config_fullscreen(options->fullscreen);
            ZUL_LOG_INFO("init_video_mode")
                << zul::Format("Overriding video options settings. Fullscreen = %1%") %
                       (options->fullscreen ? 1 : 0);
            // Resolution 1 gives 1024 x 768 and 0 gives 800 x 600. Any other value leaves the
            // configured size, and it is still logged.
            if (options->resolution == 1)
                configuration->set_config_screen_size(1024, 768);
            else if (options->resolution == 0)
                configuration->set_config_screen_size(800, 600);
            ZUL_LOG_INFO("init_video_mode")
                << zul::Format("Overriding video options settings. ScreenSize = %1%") %
                       options->resolution;
        });
    }
    // Allegro takes the colour depth from set_color_depth when set_gfx_mode runs, so it must come
    // first.
    set_color_depth(configuration->get_config_color_depth());
    const int driver = configuration->get_config_gfx_mode();
    const int width = configuration->get_config_screen_x();
    const int height = configuration->get_config_screen_y();
    // The desktop size is asked for before the mode changes. If the query fails, it stays 0 x 0.
    int desktopWidth = 0;
    int desktopHeight = 0;
    if (get_desktop_resolution(&desktopWidth, &desktopHeight) != 0)
        desktopWidth = desktopHeight = 0;
    if (set_gfx_mode(driver, width, height, 0, 0) != 0) {
        const std::string text = "Error initialising video mode: " + std::to_string(driver) +
                                 " (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        ZUL_LOG_INFO("init_video_mode") << text;
        // Only a size larger than 800 x 600 in both directions gets a second try. Example: 1024 x
        // 768 refused, 800 x 600 accepted, and 800 x 600 is written to the configuration. A
        // refused 800 x 600 ends the program with the error text.
        if (width > 800 && height > 600 && set_gfx_mode(driver, 800, 600, 0, 0) == 0)
            read_start_file(kConfigPath, kConfigAdvice,
                            [] { configuration->set_config_screen_size(800, 600); });
        else
            alarm_exit(text);
    }
    // Only a fullscreen mode hands the desktop size, which may be 0 x 0, to
    // set_crash_desktop_mode.
    if (!is_windowed_mode())
        set_crash_desktop_mode(desktopWidth, desktopHeight);
    // Passes the configured driver and width: fullscreen only for GFX_AUTODETECT_FULLSCREEN, large
    // only for a width of exactly 1024.
    update_video_options(*options, driver == GFX_AUTODETECT_FULLSCREEN, width == 1024);
    read_start_file("the screen's layout (assets/skins)", kDataAdvice, load_resolution_config);
    // Allegro converts bitmaps to the screen's colour depth as they are loaded. This must be set
    // before init_graphics loads the datafiles.
    set_color_conversion(COLORCONV_TOTAL);
    // SWITCH_PAUSE stops the program while it is switched away. This call and the two callback
    // calls are only logged, and a failure does not stop the start.
    ZUL_LOG_INFO("init_video_mode") << (set_display_switch_mode(SWITCH_PAUSE) == 0
                                            ? "set_display_switch_mode() -> success!"
                                            : "set_display_switch_mode() -> failed!");
    ZUL_LOG_INFO("init_video_mode")
        << (set_display_switch_callback(SWITCH_IN, switch_in_callback) == 0
                ? "SWITCH_IN callback activated"
                : "SWITCH_IN callback not available");
    ZUL_LOG_INFO("init_video_mode")
        << (set_display_switch_callback(SWITCH_OUT, switch_out_callback) == 0
                ? "SWITCH_OUT callback activated"
                : "SWITCH_OUT callback not available");
}

void update_video_options(game::QuorvaneOptions& options, bool fullscreen, bool large) {
    options.useDefaults = true;
    options.fullscreen = fullscreen;
    options.resolution = large ? 1 : 0;
}

// Both display-switch callbacks only write a log line.
void switch_in_callback() { ZUL_LOG_INFO("switch_in_callback") << "switch_in_callback()"; }

void switch_out_callback() { ZUL_LOG_INFO("switch_out_callback") << "switch_out_callback()"; }

void init_font() {
    std::string name;
    try {
        // A configuration that cannot be read ends the program through alarm_exit instead of
        // falling back to the default font.
        name = configuration->get_config_font();
    } catch (const std::exception& e) {
        alarm_exit(std::string("Error reading config in init_font() -> ") + e.what());
    }
    // The name is a file of the fonts folder, never a path elsewhere.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        ZUL_LOG_WARNING("init_font") << "FONT = \"" << name
                                     << "\" is not a file of assets/fonts: Allegro's font is kept";
    } else {
        const std::string path = "assets/fonts/" + name;
        FONT* loaded = load_font(path.c_str(), nullptr, nullptr);
        if (!loaded) {
            ZUL_LOG_WARNING("init_font") << path << " cannot be loaded: Allegro's font is kept";
        } else {
            // The previous global font is kept before the swap so deinit_font can put it back.
            saved_default_font = font;
            loaded_font = loaded;
            font = loaded;
        }
    }
    // The small font is loaded at most once; later calls keep the one already loaded.
    if (!loaded_small_font) {
        loaded_small_font = load_font(kSmallFontPath, nullptr, nullptr);
        if (!loaded_small_font)
            ZUL_LOG_WARNING("init_font")
                << kSmallFontPath << " cannot be loaded: the path costs keep to Allegro's text font";
    }
    alw::FontLibrary::init();
    // Without a library instance, the game fonts are not set up and no font is checked.
    if (alw::FontLibrary* library = alw::FontLibrary::getInstance()) {
        library->scanFontFolder("assets/fonts/library/");
        init_game_fonts();
        // Every text of the game is written with these: without one the first board would fail.
        const std::string missing = missing_game_font();
        if (!missing.empty())
            throw std::runtime_error("Font " + missing + " not found in assets/fonts/library/");
    }
}

FONT* small_text_font() { return loaded_small_font; }

void deinit_font() {
    if (loaded_font) {
        // The global font is put back before the loaded one is destroyed, so it never points to a
        // freed font.
        font = saved_default_font;
        destroy_font(loaded_font);
        loaded_font = nullptr;
        saved_default_font = nullptr;
    }
    if (loaded_small_font) {
        destroy_font(loaded_small_font);
        loaded_small_font = nullptr;
    }
    release_game_fonts();
    alw::FontLibrary::deinit();
}

DATAFILE* qv_load_datafile(const std::string& name) {
    ZUL_LOG_INFO("qv_load_datafile") << zul::Format("loading (%1%)") % name;
    // A failed load is logged only as the attempt before the throw; the exception carries the
    // name.
    DATAFILE* datafile = load_datafile(name.c_str());
    if (!datafile)
        throw qvx::QuorvaneExceptionBase(name + " loading failed!");
    return datafile;
}

void init_graphics() {
    ZUL_LOG_INFO("init_graphics") << "set up double buffer...";
    units_datafile = qv_load_datafile("units.dat");
    tiles_datafile = qv_load_datafile("tiles.dat");
    weapons_datafile = qv_load_datafile("weapons.dat");
    // Two separate copies of the same 175 pictures of the first nested datafile, so a change to
    // one table's bitmaps leaves the other's as they were.
    copy_pictures(nested(tiles_datafile, 0), 175, tile_pictures, "tiles");
    copy_pictures(nested(tiles_datafile, 0), 175, map_object_pictures, "map objects");
    ZUL_LOG_INFO("init_graphics") << "tiles and map objects loaded...";
    copy_pictures(nested(tiles_datafile, 1), 13, siege_pictures, "siege objects");
    ZUL_LOG_INFO("init_graphics") << "siege objects loaded...";
    // Units and weapons are copied from the top level of their datafiles, not from a nested one.
    copy_pictures(units_datafile, 184, unit_pictures, "units");
    ZUL_LOG_INFO("init_graphics") << "units loaded...";
    copy_pictures(weapons_datafile, 59, weapon_pictures, "weapons");
    ZUL_LOG_INFO("init_graphics") << "weapons loaded...";
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    // Without a layout, both counts are 0 and the buffer is 80 x 80. Example: a layout of 15 x 11
    // tiles gives (15+2)*40 by (11+2)*40 = 680 x 520.
    const int columns = layout ? layout->tilesOnScreen.x : 0;
    const int rows = layout ? layout->tilesOnScreen.y : 0;
    map_view_buffer = std::make_shared<alw::albitmap>((columns + 2) * 40, (rows + 2) * 40);
    map_view_buffer->clear(0);
    battle_view_buffer = std::make_shared<alw::albitmap>(400, 280);
    battle_view_buffer->clear(0);
}

void init_resources() {
    static const char* const resources[][2] = {
        {"gui/buttons", "gui/buttons.dat"},
        {"gui/arrows", "gui/arrows.dat"},
        {"gui/dialogs", "gui/dialogs.dat"},
        {"map", "assets/images/map.dat"},
        {"help", "assets/help/help.dat"},
        {"player/side_images", "assets/images/player/side_images.dat"},
        {"units", "units.dat"},
        {"campaign", "assets/images/campaign.dat"},
        {"profile", "assets/images/profile.dat"},
        {"gfx", "gfx.dat"},
        {"skin/common", "assets/skins/common.dat"},
        {"skin/dwarf", "assets/skins/dwarf.dat"},
        {"skin/dark", "assets/skins/dark.dat"},
        {"units_v1", "units_v1.dat"},
        {"units_v2", "units_v2.dat"},
        {"terrain_v1", "terrain_v1.dat"},
        {"mapobjects_v1", "mapobjects_v1.dat"},
        {"armies_v1", "armies_v1.dat"},
    };
    // Each name is registered with an aldatafile built from the path beside it. units.dat is
    // registered here as well as being loaded by init_graphics.
    const std::shared_ptr<alw::ResourceManager> manager = alw::ResourceManager::getInstance();
    for (const auto& resource : resources)
        manager->addDataFile(resource[0], std::make_unique<alw::aldatafile>(resource[1]));
}

void init_wp_pics() {
    // Entry i is the weapon_pictures index for weapons_table[i]; -1 gives that weapon a null
    // picture through weapon_picture.
    static const int weapon_codes[] = {10, 0,  13, 2,  16, 18, 5, 12, 4, 8, 3,  1, 6,  6, 11, 6, 57,
                                       8,  8,  12, 17, 8,  -1, 8, 13, 6, 11, 8, 4, 19, 20, 8, 1};
    for (int i = 0; i < 33 && i < weapons_count; ++i)
        weapons_table[i].picture = weapon_picture(weapon_codes[i]);
    // Shields 1..10 and armour 1..28 take their own pic index, and entry 0 of each table is left
    // untouched. Each loop also stops at the table's count.
    for (int i = 1; i <= 10 && i < shields_count; ++i)
        shields_table[i].picture = weapon_picture(shields_table[i].pic);
}

void init_armour_pics() {
    for (int i = 1; i <= 28 && i < armour_count; ++i)
        armour_table[i].picture = weapon_picture(armour_table[i].pic);
}

void release_graphics() {
    // The buffers and picture tables hold copies, so they can be dropped independently of
    // unloading the datafiles.
    battle_view_buffer.reset();
    map_view_buffer.reset();
    map_object_pictures.clear();
    unit_pictures.clear();
    if (units_datafile) {
        unload_datafile(units_datafile);
        units_datafile = nullptr;
    }
    if (tiles_datafile) {
        unload_datafile(tiles_datafile);
        tiles_datafile = nullptr;
    }
}
