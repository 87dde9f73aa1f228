// Bringing the whole program up, in one fixed order on the main thread, behind a splash
// picture with the step's text and a growing progress line; and taking it down at the end.
#ifndef QV_APP_STARTUP_H
#define QV_APP_STARTUP_H

#include <atomic>
#include <memory>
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
