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

#include <algorithm>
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

// One play of an effect, timed: the sound's start lies between `before` and `after` (its play
// call), its end between the last look that found it playing and the first that found it
// stopped.
struct Timing {
    long long shortest = -1;  // -1 it never played, -2 it still played after the limit
    long long longest = -1;
    bool clean() const { return shortest >= 0 && longest - shortest <= kCleanSpreadMs; }
    long long ms() const { return (shortest + longest) / 2; }
    // A timing this uncertain was disturbed (the process not run for a while on a busy
    // machine) and is taken again.
    static constexpr long long kCleanSpreadMs = 10;
};

Timing time_play(const FModSoundPlayer& player, const char* file, void (*play)(), long long limit_ms) {
    Timing timing;
    const auto before = Clock::now();
    play();
    const auto after = Clock::now();
    const SoundInfo record = player.getSoundInfo(file);
    if (!record.isPlaying())
        return timing;
    auto lastPlaying = Clock::now();
    for (;;) {
        const auto look = Clock::now();
        if (!record.isPlaying()) {
            const auto ms = [](Clock::duration d) {
                return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
            };
            timing.shortest = std::max(0LL, ms(lastPlaying - after));
            timing.longest = ms(look - before);
            return timing;
        }
        lastPlaying = look;
        if (ms_since(after) > limit_ms) {
            timing.shortest = timing.longest = -2;
            return timing;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The effect played until one play is timed cleanly (at most five times); the last timing.
Timing played(const FModSoundPlayer& player, const char* file, void (*play)(), long long limit_ms) {
    Timing timing;
    for (int attempt = 0; attempt < 5; ++attempt) {
        timing = time_play(player, file, play, limit_ms);
        if (timing.shortest < 0 || timing.clean())
            break;
    }
    return timing;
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
                const Timing timing = played(player, e.file, e.play, e.length + 1000);
                const long long ms = timing.shortest < 0 ? timing.shortest : timing.ms();
                // Within 50 ms of its length whichever moments in the timing's bounds it
                // started and ended at.
                report(std::string(e.file) + ": played " + std::to_string(ms) + " ms (made " +
                           std::to_string(e.length) + " ms)" +
                           (timing.shortest >= 0 && !timing.clean()
                                ? ", between " + std::to_string(timing.shortest) + " and " +
                                      std::to_string(timing.longest) + " ms"
                                : ""),
                       timing.shortest >= e.length - 50 && timing.longest <= e.length + 50);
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
