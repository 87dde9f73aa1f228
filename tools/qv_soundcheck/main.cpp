// qv_soundcheck [data folder]
//
// Plays every game sound through the game's own sound player and layer (Allegro's digital
// sound), as the game does: the theme as the main menu starts it, then the button focus and
// press sounds through the GUI toolkit's callbacks, an army step, and two seconds of the
// battle loop through the battle engine's door. Heard where a sound device exists; where none
// does (or without a display, where Allegro is installed without a system driver) it all runs
// silently, and the lengths are kept by the clock. The log goes to standard output at Debug,
// with one line per sound: how long it played against its decoded length.
//
// Exit codes: 0 every sound played as expected, 1 the sound system did not start or a sound
// did not play as expected, 2 a bad command line or a data folder that cannot be entered.
#include <allegro.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "alw/gui_callbacks.h"
#include "app/common/services.h"
#include "sound/game_sounds.h"
#include "sound/sound_player.h"
#include "zul/log.h"

namespace {

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Allegro with the system driver of the display, else without one.
bool install_allegro_for_sound() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display && allegro_init() == 0)
        return true;
    return install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
}

// Waits until the file's record stops playing; the time it played, -1 when it never did,
// -2 when it still plays after the limit.
long long played_ms(const FModSoundPlayer& player, const char* file, long long limit_ms) {
    const auto start = Clock::now();
    const SoundInfo record = player.getSoundInfo(file);
    if (!record.isPlaying())
        return -1;
    while (record.isPlaying()) {
        if (ms_since(start) > limit_ms)
            return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ms_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    const char* const kUsage = "usage: qv_soundcheck [data folder]\n";
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::cerr << kUsage;
        return 2;
    }
    if (argc == 2 && chdir(argv[1]) != 0) {
        std::cerr << "qv_soundcheck: cannot enter " << argv[1] << "\n";
        return 2;
    }
    zul::get_log().threshold = zul::eLogDebug;
    zul::get_log().resetLevel();
    if (!install_allegro_for_sound()) {
        std::cerr << "qv_soundcheck: Allegro cannot be installed: " << allegro_error << "\n";
        return 1;
    }

    int failed = 0;
    const auto report = [&failed](const std::string& what, bool ok) {
        std::cout << (ok ? "ok   " : "FAIL ") << what << "\n";
        failed += ok ? 0 : 1;
    };
    {
        FModSoundPlayer player;
        if (!player.init()) {
            std::cout << "FAIL the sound system did not start\n";
            return 1;
        }
        qvsound::set_sound_player(&player);
        qvsound::set_sound_options_source([] {
            qvsound::SoundOptions options;
            options.musicOn = true;
            options.soundOn = true;
            return options;
        });
        qvsound::GameSoundService battle;
        qvx::ScopedSoundService scoped(battle);
        init_button_sounds();

        // The main menu's set-up starts the theme.
        qvsound::apply_sound_options();
        const SoundInfo theme = player.getSoundInfo(qvsound::kMainTheme);
        report(std::string(qvsound::kMainTheme) + ": looping", theme.isValid() && theme.isPlaying());

        // The effects, one after the other, each waited for.
        const alw::GuiCallbacks gui = alw::get_gui_callbacks();
        struct Effect {
            const char* file;
            long long length;  // as made
            void (*play)();
        };
        const Effect effects[] = {
            {qvsound::kButtonFocusSound, 60, [] { alw::get_gui_callbacks().onButtonHover(nullptr); }},
            {qvsound::kButtonPressSound, 120, [] { alw::get_gui_callbacks().onButtonPress(nullptr); }},
            {qvsound::kArmyStepSound, 300, [] { play_army_step_sound(true); }},
        };
        if (!gui.onButtonHover || !gui.onButtonPress) {
            report("the button sounds are in the GUI callbacks", false);
        } else {
            for (const Effect& e : effects) {
                e.play();
                const long long ms = played_ms(player, e.file, e.length + 1000);
                report(std::string(e.file) + ": played " + std::to_string(ms) + " ms (made " +
                           std::to_string(e.length) + " ms)",
                       ms >= e.length - 50 && ms <= e.length + 50);
            }
        }

        play_battle_sound();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const bool looping = g_battle_sound && g_battle_sound->isPlaying();
        stop_battle_sound();
        report(std::string(qvsound::kBattleSound) + ": looping, then stopped",
               looping && !player.getSoundInfo(qvsound::kBattleSound).isPlaying());

        qvsound::set_sound_player(nullptr);
        qvsound::set_sound_options_source({});
    }
    std::cout << (5 - failed) << " sounds played, " << failed << " failed\n";
    return failed ? 1 : 0;
}
