#include "app/common/quorvane_config.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "zul/config.h"
#include "zul/log.h"

std::shared_ptr<QuorvaneConfig> configuration;

namespace {

constexpr std::int32_t kDefaultFps = 60;
constexpr std::int32_t kDefaultLoopSleep = 1;
constexpr const char* kDefaultHost = "localhost:8443";
constexpr std::int32_t kDefaultRequestTimeout = 30;

// The text as a whole number; false for anything else (empty, trailing letters, out of range).
bool to_int(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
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
    const std::string text = config.getProperty(key, std::to_string(fallback));
    std::int32_t value = 0;
    if (!to_int(text, value)) {
        ZUL_LOG_WARNING(function) << key << " = \"" << text << "\" is not a whole number, using "
                                  << fallback;
        return fallback;
    }
    if (value < low || value > high) {
        const std::int32_t kept = value < low ? low : high;
        ZUL_LOG_WARNING(function) << key << " = " << value << " is out of range, using " << kept;
        return kept;
    }
    return value;
}

}  // namespace

QuorvaneConfig::QuorvaneConfig(const std::string& path)
    : config_(std::make_unique<zul::Config>(path, "", true)) {}

QuorvaneConfig::~QuorvaneConfig() = default;

std::int32_t QuorvaneConfig::get_config_fps() const {
    std::lock_guard<std::mutex> guard(mutex_);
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
    if (!to_int(text, value) || value <= 0) {
        ZUL_LOG_WARNING("QuorvaneConfig::get_config_request_timeout")
            << "QVBS_TIMEOUT = \"" << text << "\" is not a positive whole number, using "
            << kDefaultRequestTimeout;
        return kDefaultRequestTimeout;
    }
    return value;
}

std::int32_t get_config_fps() {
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
