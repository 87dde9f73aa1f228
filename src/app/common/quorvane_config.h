// The installation's technical settings, "config/config.ini" (key = value lines), as far as
// the engine reads them: the frame rate, the loops' sleep and the web service's settings.
// Every getter reads its key at each call with its own default; a missing file or key never
// stops the game. The getters may be called from any thread (web requests run on workers).
#ifndef QV_APP_COMMON_QUORVANE_CONFIG_H
#define QV_APP_COMMON_QUORVANE_CONFIG_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace zul {
class Config;
}

class QuorvaneConfig {
public:
    // Opens (or creates empty) the file at path.
    explicit QuorvaneConfig(const std::string& path = "config/config.ini");
    ~QuorvaneConfig();
    QuorvaneConfig(const QuorvaneConfig&) = delete;
    QuorvaneConfig& operator=(const QuorvaneConfig&) = delete;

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
    mutable std::mutex mutex_;
    std::unique_ptr<zul::Config> config_;
};

// The one configuration object, set at start-up (null before).
extern std::shared_ptr<QuorvaneConfig> configuration;

// The getters on `configuration`; the defaults (60 and 1) while there is none.
std::int32_t get_config_fps();
std::int32_t get_config_game_loop_sleep();
std::string get_battle_server_host();
std::int32_t get_config_development();
std::string get_config_ca_file();
std::int32_t get_config_request_timeout();

#endif
