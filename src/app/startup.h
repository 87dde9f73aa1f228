// Bringing the whole program up, in one fixed order on the main thread, behind a splash
// picture with the step's text and a growing progress line; and taking it down at the end.
#ifndef QV_APP_STARTUP_H
#define QV_APP_STARTUP_H

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "alw/bitmap.h"

namespace game {
class QuorvaneOptions;
}

// Set right after Allegro is installed, cleared after allegro_exit in deinit_game.
extern std::atomic<bool> allegro_installed;
// Set first thing in deinit_game, cleared at its end.
extern std::atomic<bool> game_deinitialising;

// A request to end the program (SIGTERM, SIGINT or the window's close button): only the flag is
// set there; the frame loops see it and end the run in order.
void request_shutdown();
bool shutdown_requested();
// Puts request_shutdown on SIGTERM and SIGINT (after Allegro's own handlers).
void install_shutdown_signals();

// Logs "alarm_exit() -> " + text, shows the text, calls allegro_exit and ends the process with
// exit code 1.
[[noreturn]] void alarm_exit(const std::string& text);

void init_allegro();

// A file the start reads that cannot be used: a player's own file (options, configuration,
// profile) or the game's data. what() is the reader's own message, the one the player is shown;
// the log's Error line also names the file and says what to do about it. The start ends with
// exit code 1 and leaves the file as it is: a damaged file is no fault of the program, so no
// crash report is made of it.
class StartFileError : public std::runtime_error {
public:
    StartFileError(std::string file, const std::string& message, std::string advice)
        : std::runtime_error(message), file_(std::move(file)), advice_(std::move(advice)) {}

    // "<file> cannot be used: <message> - <advice>"
    std::string logLine() const;

private:
    std::string file_;
    std::string advice_;
};

// The technical configuration, "config/config.ini", and what to do when it cannot be used.
extern const char* const kConfigPath;
extern const char* const kConfigAdvice;
// What to do when the game's own data (assets, gui, maps, the datafiles) cannot be used.
extern const char* const kDataAdvice;

// Runs a step of the start that reads the file; any exception of it becomes a StartFileError
// that names the file with the advice (one that already is keeps its own).
template <class Step>
void read_start_file(const std::string& file, const std::string& advice, Step step) {
    try {
        step();
    } catch (const StartFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw StartFileError(file, e.what(), advice);
    }
}

// The splash of start-up: every show_splash clears the back buffer, writes the step's text, a
// progress line 10 pixels longer than the last, the picture (once PNG reading is there) a bit
// more opaque each time, and flips. Creating it creates the double buffer.
class SplashScreen {
public:
    SplashScreen();
    void show_splash(const std::string& text);

    int opacity() const { return opacity_; }
    int progressEnd() const { return progressEnd_; }
    bool hasPicture() const { return !picture_.empty(); }

private:
    int opacity_ = 50;
    int progressEnd_ = 10;
    alw::albitmap picture_;
};

// Unit template id -> its value (ids 0 to 78); a missing id is logged as a Warning.
void init_unitCostMap();

// The whole start-up with the user options (which init_video_mode may change).
void init_game(const std::shared_ptr<game::QuorvaneOptions>& options);
// The whole shut-down.
void deinit_game();

#endif
