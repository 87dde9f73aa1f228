/*
 * Brings the program up and takes it down around Allegro. init_game runs a fixed sequence: random
 * seed, crash handler, Allegro and input, configuration, video mode, fonts and colours. Then,
 * behind a SplashScreen registered as the display service, it loads libraries, pictures, rules,
 * names, object lists, unit values and messages. Each file-reading step goes through
 * read_start_file, so a failure surfaces as a StartFileError naming the file. Shutdown requests
 * from signals and the close button only set an atomic flag. deinit_game frees pictures and
 * buffers before allegro_exit and clears both state flags at the very end.
 */
#include "app/startup.h"

#include <allegro.h>
#include <jpgalleg.h>
#include <loadpng.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>

#include "abilities/spell_force.h"
#include "alw/allegro_config.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/mouse.h"
#include "alw/pointer_device.h"
#include "alw/resource_manager.h"
#include "app/common/quorvane_config.h"
#include "app/common/quorvane_options.h"
#include "app/common/services.h"
#include "app/common/user_messages.h"
#include "app/common/version.h"
#include "app/crash.h"
#include "app/game_fonts.h"
#include "app/play_services.h"
#include "app/screen_utils.h"
#include "app/video.h"
#include "army/unit_lists.h"
#include "play/play_screen_draw.h"
#include "rules/rules_block.h"
#include "rules/unit_template.h"
#include "sites/unit_produce_manager.h"
#include "sound/game_sounds.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/random_names.h"
#include "zul/event_poster.h"
#include "zul/lzma_binding.h"
#include "zul/log.h"
#include "zul/random.h"
#include "zul/system.h"

std::atomic<bool> allegro_installed{false};
std::atomic<bool> game_deinitialising{false};

namespace {

// The signal handler and the close-button callback do nothing but store true here;
// shutdown_requested reads it.
std::atomic<bool> g_shutdown_requested{false};

void on_shutdown_signal(int) { g_shutdown_requested = true; }
void on_close_button() { g_shutdown_requested = true; }

// Adapts Allegro's rest to the hook signature installed in init_allegro.
void allegro_rest(std::uint32_t milliseconds) { rest(milliseconds); }

// The splash of the running start-up, for the start-up texts of the rules block.
SplashScreen* g_splash = nullptr;

// Active only during init_game's splash phase; texts arriving when g_splash is null are dropped.
class SplashDisplay : public qvx::DisplayService {
public:
    void showSplashText(const std::string& text) override {
        if (g_splash)
            g_splash->show_splash(text);
    }
};

// Built on first call; every id from 0 to 78 has one entry. init_unitCostMap copies it into
// unitValues.
const std::map<int, int>& unit_values_table() {
    static const std::map<int, int> table = {
        {0, 1475},  {1, 1450},  {2, 200},   {3, 1200},  {4, 1250},  {5, 100},   {6, 0},
        {7, 10000}, {8, 1400},  {9, 300},   {10, 800},  {11, 1100}, {12, 1150}, {13, 20},
        {14, 3000}, {15, 900},  {16, 950},  {17, 100},  {18, 1330}, {19, 1320}, {20, 1340},
        {21, 1000}, {22, 800},  {23, 800},  {24, 1350}, {25, 1600}, {26, 1600}, {27, 1400},
        {28, 1200}, {29, 150},  {30, 800},  {31, 50},   {32, 1000}, {33, 1050}, {34, 1050},
        {35, 50},   {36, 1450}, {37, 1000}, {38, 50},   {39, 1100}, {40, 2000}, {41, 150},
        {42, 500},  {43, 100},  {44, 1000}, {45, 950},  {46, 1075}, {47, 50},   {48, 900},
        {49, 1025}, {50, 50},   {51, 950},  {52, 1125}, {53, 900},  {54, 1075}, {55, 10},
        {56, 1},    {57, 100},  {58, 950},  {59, 900},  {60, 60},   {61, 60},   {62, 10},
        {63, 1700}, {64, 50},   {65, 40},   {66, 4000}, {67, 5000}, {68, 5000}, {69, 1500},
        {70, 1175}, {71, 150},  {72, 150},  {73, 55},   {74, 55},   {75, 5000}, {76, 1},
        {77, 850},  {78, 1},
    };
    return table;
}

}  // namespace

const char* const kConfigPath = "config/config.ini";
const char* const kConfigAdvice =
    "correct the value or delete the file to start with the default configuration";
const char* const kDataAdvice = "build the game again (bash scripts/play)";

// For file "config/config.ini" and message "bad value" this gives "config/config.ini cannot be
// used: bad value - correct the value or delete the file ...".
std::string StartFileError::logLine() const {
    return file_ + " cannot be used: " + what() + " - " + advice_;
}

void request_shutdown() { g_shutdown_requested = true; }
bool shutdown_requested() { return g_shutdown_requested; }

// SA_RESTART makes system calls interrupted by these signals resume rather than fail with EINTR.
// Installing replaces any earlier handler, which is why init_allegro calls this after Allegro is
// up.
void install_shutdown_signals() {
    struct sigaction action = {};
    action.sa_handler = on_shutdown_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void alarm_exit(const std::string& text) {
    ZUL_LOG_INFO("alarm_exit") << "alarm_exit() -> " << text;
    // Out of a full-screen mode first: the message's window would sit behind it.
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    allegro_message("%s", text.c_str());
    // Ends the process with code 1, so nothing after a call to alarm_exit runs.
    allegro_exit();
    std::exit(1);
}

// A failed allegro_init throws, while a failed mouse shows a message and exits with code 1.
void init_allegro() {
    if (allegro_init() != 0)
        throw std::runtime_error(std::string("Allegro could not start: ") + allegro_error);
    // Allegro's X11 driver puts handlers of its own on the crash signals: ours again.
    setup_exception_handler();
    install_keyboard();
    // Modifier tracking becomes the low-level keyboard callback, and two synthetic calls set up
    // its state before any real key event arrives.
    keyboard_lowlevel_callback = track_modifier_keys;
    track_modifier_keys(117 + 128);
    track_modifier_keys(115 + 128);
    if (install_mouse() < 0) {
        allegro_message("Error initialising mouse ...\n");
        allegro_exit();
        std::exit(1);
    }
    alw::install_allegro_pointer_device();
    install_timer();
    zul::system::set_allegro_rest_hook(allegro_rest);
    // Dialog focus does not follow the pointer; a click is needed to move it.
    gui_mouse_focus = 0;
    install_shutdown_signals();
    set_close_button_callback(on_close_button);
}

// The buffer has to exist before the first show_splash, which returns early on a null buffer.
SplashScreen::SplashScreen() { alw::DoubleBuffer::init(); }

void SplashScreen::show_splash(const std::string& text) {
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    if (!buffer)
        return;
    clear_bitmap(buffer);
    // Falls back to Allegro's default font while the play font is not loaded.
    if (alw::Font* splashFont = get_font_play18())
        splashFont->textout(text, buffer, 10, 10, alw::color_white, true);
    else
        textout_ex(buffer, font, text.c_str(), 10, 10, alw::color_white, -1);
    // The first call draws from x 10 to 10, the next from 10 to 20, then 10 to 30, and so on.
    hline(buffer, 10, 30, progressEnd_, alw::color_white);
    progressEnd_ += 10;
    // Tried on every call until it loads, so calls before loadpng_init simply show no picture.
    if (picture_.empty()) {
        BITMAP* loaded = load_bitmap("assets/images/splash.png", nullptr);
        if (loaded)
            picture_.reset(loaded);
    }
    if (!picture_.empty()) {
        const zul::Point at = centre_on_screen(picture_.getSize());
        // The opacity percentage is scaled to 0–255: 50 gives 127, 55 gives 140, and the cap of
        // 100 gives 255.
        alw::draw_bitmap(picture_.get(), buffer, at.x, at.y, true, opacity_ * 255 / 100);
        opacity_ = std::min(100, opacity_ + 5);
    }
    alw::DoubleBuffer::flip();
}

// insert never overwrites, so ids already in unitValues keep their values; the loop then logs any
// id from 0 to 78 still missing.
void init_unitCostMap() {
    for (const auto& entry : unit_values_table())
        unitValues.insert(entry);
    for (int id = 0; id <= 78; ++id)
        if (unitValues.find(id) == unitValues.end())
            ZUL_LOG_INFO("init_unitCostMap")
                << "WARNING: unit [" << id << "] is not in unitValues map!";
}

void init_game(const std::shared_ptr<game::QuorvaneOptions>& options) {
    // Seeded from the clock in whole seconds, so two starts within the same second share a random
    // sequence.
    zul::srand(static_cast<std::uint32_t>(std::time(nullptr)));
    // Installed before Allegro starts; init_allegro installs it a second time.
    if (setup_exception_handler())
        ZUL_LOG_INFO("init_game") << "setup_exception_handler - done";
    ZUL_LOG_INFO("init_game") << "Initing game...";
    init_allegro();
    allegro_installed = true;
    ZUL_LOG_INFO("init_game") << "init_allegro - done";
    read_start_file(kConfigPath, kConfigAdvice, [] { read_config(); });
    ZUL_LOG_INFO("init_game") << "read_config - done";
    init_video_mode(options);
    set_window_title(game_product_name(true).c_str());
    if (!is_windowed_mode() && configuration->is_mouse_sensitivity_handler()) {
        alw::mouse::install();
        alw::mouse::set_sensitivity(configuration->get_config_mouse_sensitivity());
    }
    ZUL_LOG_INFO("init_game") << "init_video_mode - done";
    read_start_file("the game's fonts (assets/fonts)", kDataAdvice, init_font);
    ZUL_LOG_INFO("init_game") << "init_font - done";
    alw::init_colors();
    ZUL_LOG_INFO("init_game") << "init_colors - done";

    // The splash, its display service and the SplashGone guard are locals. Leaving init_game,
    // normally or by exception, first resets g_splash to null, then ends the service registration,
    // and only then destroys the splash.
    SplashScreen splash;
    g_splash = &splash;
    SplashDisplay splashDisplay;
    qvx::ScopedDisplayService splashTexts(splashDisplay);
    struct SplashGone {
        ~SplashGone() { g_splash = nullptr; }
    } splashGone;

    splash.show_splash("Load lzma library...");
    zul::init_lzma_library();
    ZUL_LOG_INFO("init_game") << "init_lzma_library - done";
    splash.show_splash("Init graphics...");
    // PNG and JPEG loaders are installed here, so the splash picture can appear from the next
    // show_splash on.
    loadpng_init();
    jpgalleg_init();
    read_start_file("the game's pictures (the datafiles)", kDataAdvice, init_graphics);
    ZUL_LOG_INFO("init_game") << "init_graphics - done";
    splash.show_splash("Init resources...");
    // Uses the same file label as init_graphics, since both steps read the datafiles.
    read_start_file("the game's pictures (the datafiles)", kDataAdvice, init_resources);
    ZUL_LOG_INFO("init_game") << "init_resources - done";
    // The tooltip font is set only after init_font and the resources have loaded.
    alw::init_tooltip_style();
    alw::ToolTipStyle style = alw::get_tooltip_style();
    style.font = get_font_play_console();
    alw::set_tooltip_style(style);
    read_start_file("the game's sounds (assets/sounds)", kDataAdvice, init_button_sounds);
    ZUL_LOG_INFO("init_game") << "setup_quorvane_gui_skin - done";
    alw::dump_allegro_config("logs/configuration.txt");
    ZUL_LOG_INFO("init_game") << "log_user_configuration() - done";
    // This step shows no splash text of its own; the rules block posts its texts through
    // SplashDisplay.
    read_start_file("the balance files (assets/balance)", kDataAdvice, load_rules_data);
    splash.show_splash("Init weapon and shield pics...");
    init_wp_pics();
    ZUL_LOG_INFO("init_game") << "init_wp_pics - done";
    splash.show_splash("Init armour pics...");
    init_armour_pics();
    ZUL_LOG_INFO("init_game") << "init_armour_pics - done";
    splash.show_splash("Init names...");
    read_start_file("the name lists (assets/names)", kDataAdvice, init_names);
    ZUL_LOG_INFO("init_game") << "init_names - done";
    splash.show_splash("Init game objects...");
    init_all_obj_lists();
    ZUL_LOG_INFO("init_game") << "init_all_obj_lists - done";
    init_unitCostMap();
    ZUL_LOG_INFO("init_game") << "init_unitCostMap - done";
    create_messanger();
    read_start_file("assets/messages/user_messages.xml", kDataAdvice, [] { init_messages(); });
    ZUL_LOG_INFO("init_game") << "init_messages - done";
    ZUL_LOG_INFO("init_game") << "Init game... done";
    // Sites and spell books post through these two doors: to the game's own queues.
    zul::EventPoster<UnitProduceManager>::setManager(&unitProduceManager);
    zul::EventPoster<qvx::SpellForce>::setManager(&qvx::spell_force());
}

// Sets game_deinitialising first. Subsystems, rule data, the remaining picture lists, play-screen
// pictures, the weapons datafile and the double buffer are all released before allegro_exit.
void deinit_game() {
    ZUL_LOG_INFO("deinit_game") << "Deiniting game...";
    game_deinitialising = true;
    alw::mouse::deinstall();
    deinit_lzma_library();
    deinit_font();
    alw::ResourceManager::getInstance()->cleanUp();
    release_graphics();
    deinit_all_obj_lists();
    release_rules_data();
    // The remaining pictures go before Allegro does (the rule records held some of them).
    tile_pictures.clear();
    siege_pictures.clear();
    weapon_pictures.clear();
    release_play_screen_pictures();
    // Set to null after unloading, so a second deinit_game skips it.
    if (weapons_datafile) {
        unload_datafile(weapons_datafile);
        weapons_datafile = nullptr;
    }
    alw::DoubleBuffer::deinit();
    ZUL_LOG_INFO("deinit_game") << "Calling allegro_exit()...";
    allegro_exit();
    set_crash_desktop_mode(0, 0);
    // Both flags are cleared last, so code reading them sees teardown in progress until Allegro is
    // gone.
    allegro_installed = false;
    game_deinitialising = false;
    ZUL_LOG_INFO("deinit_game") << "Deinit game... done.";
}
