// The installation's technical settings, "config/config.ini" (key = value lines): graphics
// mode, screen size, colour depth, fonts, the pointer, the sleep method, the frame pace, a few
// switches and the web service's settings. Every getter reads its key at each call with its
// own default; a missing file or key never stops the game. A value that must be a number and
// is none (SCREEN_X = abc) throws ConfigValueError naming the file, the key and the value,
// except where a getter says it corrects it. The getters may be called from any thread (web
// requests run on workers).
#ifndef QV_APP_COMMON_QUORVANE_CONFIG_H
#define QV_APP_COMMON_QUORVANE_CONFIG_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "world/exceptions.h"

namespace zul {
class Config;
}

// A setting that cannot be read as its type.
class ConfigValueError : public qvx::QuorvaneExceptionBase {
public:
    using qvx::QuorvaneExceptionBase::QuorvaneExceptionBase;
};

// Allegro's graphics driver ids, as get_config_gfx_mode answers them (Allegro's own values).
constexpr int kGfxAutodetect = 0;
constexpr int kGfxAutodetectFullscreen = 1;
constexpr int kGfxAutodetectWindowed = 2;
constexpr int kGfxSafe = ('S' << 24) | ('A' << 16) | ('F' << 8) | 'E';

class QuorvaneConfig {
public:
    // Opens (or creates empty) the file at path.
    explicit QuorvaneConfig(const std::string& path = "config/config.ini");
    ~QuorvaneConfig();
    QuorvaneConfig(const QuorvaneConfig&) = delete;
    QuorvaneConfig& operator=(const QuorvaneConfig&) = delete;

    // "GFX_MODE": "GFX_AUTODETECT_FULLSCREEN", "GFX_SAFE" and "GFX_AUTODETECT" select their
    // drivers, every other text (also empty and "gfx_safe") the windowed autodetection.
    int get_config_gfx_mode() const;
    // "SCREEN_X" (1024), "SCREEN_Y" (768), "COLOR_DEPTH" (32).
    std::int32_t get_config_screen_x() const;
    std::int32_t get_config_screen_y() const;
    std::int32_t get_config_color_depth() const;
    // "FONT": Allegro's text font, a file under "assets/fonts/" (default "default.pcx").
    std::string get_config_font() const;
    // "DIALOG_ALPHA" (255): the opacity of the in-game dialogs' backgrounds.
    std::int32_t get_config_dialog_alpha() const;
    // "MOUSE" ("QV": the game draws its own pointer; anything else leaves it to the system).
    std::string get_config_mouse() const;
    // "MOUSE_SENSIVITY_HANDLER": true only for "true".
    bool is_mouse_sensitivity_handler() const;
    // "MOUSE_SENSIVITY" (0.6).
    float get_config_mouse_sensitivity() const;
    // "SLEEP" ("WIN32"): "ALLEGRO", "WIN32", "LIBC" or anything else (no sleep).
    std::string get_config_sleep() const;
    // "MAP_SCROLL_SPEED" (0) and "ARMY_SPEED" (0.25).
    std::int32_t get_config_map_scroll_speed() const;
    float get_config_army_speed() const;
    // "WORK_MODE": true only for "true" (quitting asks nothing).
    bool is_work_mode() const;

    // Set "GFX_MODE" to the full-screen or the windowed autodetection, resp. "SCREEN_X" and
    // "SCREEN_Y" to the numbers, then write the file back whole. A key the file lacks is
    // added at its end (so the video options reach the next start). Throws the
    // configuration's saving exception when the file cannot be written (the old file is then
    // left whole).
    void set_config_fullscreen(bool fullscreen);
    void set_config_screen_size(std::int32_t width, std::int32_t height);

    // "FPS", default 60, kept within 1..1000; a value that is no whole number gives 60. Both
    // corrections are logged as a Warning.
    std::int32_t get_config_fps() const;
    // "GAME_LOOP_SLEEP" in milliseconds, default 1, never below 0; a value that is no whole
    // number gives 1. Both corrections are logged as a Warning.
    std::int32_t get_config_game_loop_sleep() const;
    // "QVBS_HOST": the web service's host and port, default "localhost:8443". Requests go to
    // "www." + this host.
    std::string get_battle_server_host() const;
    // "DEVELOPMENT", default 0; a value that is no whole number gives 0 and a Warning. Above 0
    // the web requests are marked as development requests.
    std::int32_t get_config_development() const;
    // "QVBS_CA_FILE": a PEM file of certificates trusted beside the system's, default empty.
    std::string get_config_ca_file() const;
    // "QVBS_TIMEOUT": seconds a web request may take, default 30; a value that is no positive
    // whole number gives 30 and a Warning.
    std::int32_t get_config_request_timeout() const;

private:
    // The file's reader keeps a cursor, so one getter reads at a time.
    std::int32_t readInt(const char* key, std::int32_t fallback) const;
    float readFloat(const char* key, float fallback) const;
    std::string readText(const char* key, const std::string& fallback) const;

    mutable std::mutex mutex_;
    std::unique_ptr<zul::Config> config_;
};

// The one configuration object, set at start-up (null before).
extern std::shared_ptr<QuorvaneConfig> configuration;

// The opacity (0..255) of the in-game dialogs' backgrounds: 225 until read_config sets it from
// "DIALOG_ALPHA".
extern int dialog_alpha;

// The getters on `configuration`; the defaults (60 and 1) while there is none.
std::int32_t get_config_fps();
std::int32_t get_config_game_loop_sleep();
std::string get_battle_server_host();
std::int32_t get_config_development();
std::string get_config_ca_file();
std::int32_t get_config_request_timeout();

#endif
