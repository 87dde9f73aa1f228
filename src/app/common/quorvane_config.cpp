/*
 * Reads typed settings from one zul::Config and holds the object's mutex for every read. The ini
 * getters go through readInt, readFloat and readText, which take the lock and throw
 * ConfigValueError on a bad number. The start-up and web getters instead take the lock themselves
 * and correct bad values with a Warning, through read_bounded or their own check. The free
 * functions forward to the global configuration and give the same defaults while it is null. The
 * setters put values into the Config and save the file at once.
 */
#include "app/common/quorvane_config.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "zul/config.h"
#include "zul/log.h"

// This is null until start-up sets it, and every free getter below tests it at each call.
std::shared_ptr<QuorvaneConfig> configuration;
// This starts at 225, while get_config_dialog_alpha's own default is 255.
int dialog_alpha = 225;

namespace {

// These defaults are shared by the member getters and the free ones, so both give the same value
// whether or not configuration is set.
constexpr std::int32_t kDefaultFps = 60;
constexpr std::int32_t kDefaultLoopSleep = 1;
constexpr const char* kDefaultHost = "localhost:8443";
constexpr std::int32_t kDefaultRequestTimeout = 30;

// The text as a whole number; false for anything else (empty, trailing letters, out of range).
bool to_int(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    // errno is cleared first because strtoll sets it only on overflow (ERANGE), so a stale value
    // left by an earlier call would reject a good number.
    errno = 0;
    char* end = nullptr;
    // The text is parsed as long long and then range-checked, so "3000000000" is refused instead
    // of wrapping. "12abc" stops at 'a' and fails the *end check. Leading blanks are skipped by
    // strtoll, so " 7" passes, but "7 " fails.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || number < INT32_MIN ||
        number > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

// The key's value as a whole number within [low, high]; fallback for a value that is none.
std::int32_t read_bounded(zul::Config& config, const char* function, const std::string& key,
                          std::int32_t fallback, std::int32_t low, std::int32_t high) {
    // The default is passed as text, so a missing key goes through the same parse and comes back
    // as the fallback unchanged.
    const std::string text = config.getProperty(key, std::to_string(fallback));
    std::int32_t value = 0;
    if (!to_int(text, value)) {
        ZUL_LOG_WARNING(function) << key << " = \"" << text << "\" is not a whole number, using "
                                  << fallback;
        return fallback;
    }
    if (value < low || value > high) {
        // A number out of range is clamped to the nearer bound instead of being replaced by the
        // fallback: FPS = 5000 gives 1000, and FPS = 0 gives 1.
        const std::int32_t kept = value < low ? low : high;
        ZUL_LOG_WARNING(function) << key << " = " << value << " is out of range, using " << kept;
        return kept;
    }
    return value;
}

// The text as a float (an optional sign, digits, a point, an exponent), nothing else after it.
bool to_float(const std::string& text, float& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    // strtof accepts "inf" and "nan", which isfinite rejects. A value too large for a float sets
    // ERANGE and is refused as well.
    const float number = std::strtof(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

}  // namespace

std::int32_t QuorvaneConfig::readInt(const char* key, std::int32_t fallback) const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Unlike read_bounded, a bad number throws here instead of falling back, so SCREEN_X = abc
    // reaches the caller as ConfigValueError.
    const std::string text = config_->getProperty(key, std::to_string(fallback));
    std::int32_t value = 0;
    if (!to_int(text, value))
        throw ConfigValueError(config_->path() + ": " + key + " = \"" + text +
                               "\" is not a whole number");
    return value;
}

float QuorvaneConfig::readFloat(const char* key, float fallback) const {
    std::lock_guard<std::mutex> guard(mutex_);
    // The default is empty, so a missing key and a key with an empty value both give the fallback
    // without any parse.
    const std::string text = config_->getProperty(key, "");
    if (text.empty())
        return fallback;
    float value = 0;
    if (!to_float(text, value))
        throw ConfigValueError(config_->path() + ": " + key + " = \"" + text +
                               "\" is not a number");
    return value;
}

std::string QuorvaneConfig::readText(const char* key, const std::string& fallback) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return config_->getProperty(key, fallback);
}

// The matches are exact and case-sensitive. readText takes the non-recursive mutex itself, so this
// method must not hold it.
int QuorvaneConfig::get_config_gfx_mode() const {
    const std::string mode = readText("GFX_MODE", "");
    if (mode == "GFX_AUTODETECT_FULLSCREEN")
        return kGfxAutodetectFullscreen;
    if (mode == "GFX_SAFE")
        return kGfxSafe;
    if (mode == "GFX_AUTODETECT")
        return kGfxAutodetect;
    return kGfxAutodetectWindowed;
}

std::int32_t QuorvaneConfig::get_config_screen_x() const { return readInt("SCREEN_X", 1024); }
std::int32_t QuorvaneConfig::get_config_screen_y() const { return readInt("SCREEN_Y", 768); }
std::int32_t QuorvaneConfig::get_config_color_depth() const { return readInt("COLOR_DEPTH", 32); }
std::string QuorvaneConfig::get_config_font() const { return readText("FONT", "default.pcx"); }
std::int32_t QuorvaneConfig::get_config_dialog_alpha() const { return readInt("DIALOG_ALPHA", 255); }
std::string QuorvaneConfig::get_config_mouse() const { return readText("MOUSE", "QV"); }

// Only the exact text "true" counts; "True" or "1" give false.
bool QuorvaneConfig::is_mouse_sensitivity_handler() const {
    return readText("MOUSE_SENSIVITY_HANDLER", "") == "true";
}

float QuorvaneConfig::get_config_mouse_sensitivity() const {
    return readFloat("MOUSE_SENSIVITY", 0.6f);
}

std::string QuorvaneConfig::get_config_sleep() const { return readText("SLEEP", "WIN32"); }

std::int32_t QuorvaneConfig::get_config_map_scroll_speed() const {
    return readInt("MAP_SCROLL_SPEED", 0);
}

float QuorvaneConfig::get_config_army_speed() const { return readFloat("ARMY_SPEED", 0.25f); }

bool QuorvaneConfig::is_work_mode() const { return readText("WORK_MODE", "") == "true"; }

void QuorvaneConfig::set_config_fullscreen(bool fullscreen) {
    std::lock_guard<std::mutex> guard(mutex_);
    // putProperty changes the Config in memory, and save then writes the whole file under the same
    // lock, so no getter reads halfway through.
    config_->putProperty("GFX_MODE", fullscreen ? "GFX_AUTODETECT_FULLSCREEN" : "GFX_AUTODETECT_WINDOWED");
    config_->save();
}

void QuorvaneConfig::set_config_screen_size(std::int32_t width, std::int32_t height) {
    std::lock_guard<std::mutex> guard(mutex_);
    config_->putProperty("SCREEN_X", std::to_string(width));
    config_->putProperty("SCREEN_Y", std::to_string(height));
    config_->save();
}

QuorvaneConfig::QuorvaneConfig(const std::string& path)
    : config_(std::make_unique<zul::Config>(path, "", true)) {}

QuorvaneConfig::~QuorvaneConfig() = default;

std::int32_t QuorvaneConfig::get_config_fps() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // The lock is taken here because read_bounded does not lock. Calling one of the readX helpers
    // from inside this lock would deadlock on the non-recursive mutex.
    return read_bounded(*config_, "QuorvaneConfig::get_config_fps", "FPS", kDefaultFps, 1, 1000);
}

std::int32_t QuorvaneConfig::get_config_game_loop_sleep() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return read_bounded(*config_, "QuorvaneConfig::get_config_game_loop_sleep", "GAME_LOOP_SLEEP",
                        kDefaultLoopSleep, 0, INT32_MAX);
}

std::string QuorvaneConfig::get_battle_server_host() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return config_->getProperty("QVBS_HOST", kDefaultHost);
}

std::int32_t QuorvaneConfig::get_config_development() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // The bounds are the full int range, so no whole number is ever clamped; only text that is no
    // number falls back to 0.
    return read_bounded(*config_, "QuorvaneConfig::get_config_development", "DEVELOPMENT", 0,
                        INT32_MIN, INT32_MAX);
}

std::string QuorvaneConfig::get_config_ca_file() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return config_->getProperty("QVBS_CA_FILE", "");
}

std::int32_t QuorvaneConfig::get_config_request_timeout() const {
    std::lock_guard<std::mutex> guard(mutex_);
    const std::string text =
        config_->getProperty("QVBS_TIMEOUT", std::to_string(kDefaultRequestTimeout));
    std::int32_t value = 0;
    // Zero and negative values are refused too, so QVBS_TIMEOUT = 0 or -5 gives 30.
    if (!to_int(text, value) || value <= 0) {
        ZUL_LOG_WARNING("QuorvaneConfig::get_config_request_timeout")
            << "QVBS_TIMEOUT = \"" << text << "\" is not a positive whole number, using "
            << kDefaultRequestTimeout;
        return kDefaultRequestTimeout;
    }
    return value;
}

std::int32_t get_config_fps() {
    // While configuration is null, these give the same defaults a missing key would give.
    return configuration ? configuration->get_config_fps() : kDefaultFps;
}

std::int32_t get_config_game_loop_sleep() {
    return configuration ? configuration->get_config_game_loop_sleep() : kDefaultLoopSleep;
}

std::string get_battle_server_host() {
    return configuration ? configuration->get_battle_server_host() : kDefaultHost;
}

std::int32_t get_config_development() {
    return configuration ? configuration->get_config_development() : 0;
}

std::string get_config_ca_file() {
    return configuration ? configuration->get_config_ca_file() : std::string();
}

std::int32_t get_config_request_timeout() {
    return configuration ? configuration->get_config_request_timeout() : kDefaultRequestTimeout;
}
