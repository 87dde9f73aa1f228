// The sound player's costs on the frame thread, on Allegro's null driver (the bookkeeping is
// the same with a device; the mixing is Allegro's own thread):
// - the army step hook, called at every tick of the map view while an army walks, when the
//   step sound already plays (the common case) and when it starts another copy;
// - a button press with the file's ten channels all playing (the oldest is stopped);
// - the main menu's first set-up with music on: the 24 s theme read and decoded whole.
// Goals: a hook under 5 us (a frame has 16,700); the theme's start under 100 ms.
#include <benchmark/benchmark.h>

#include "sound/allegro_sound_layer.h"
#include "sound/game_sounds.h"
#include "sound/sound_player.h"
#include "sound/allegro_none.h"  // tests/sound
#include "zul/log.h"

namespace {

struct Quiet {
    Quiet() {
        qvtest::install_allegro_without_display();
        zul::get_log().enabled = false;
    }
};

qvsound::SoundOptions sound_on() {
    qvsound::SoundOptions options;
    options.soundOn = true;
    options.musicOn = true;
    return options;
}

// A started player behind the hooks, sound and music on.
struct Installed {
    Quiet quiet;
    FModSoundPlayer player;
    Installed() {
        player.init();
        qvsound::set_sound_player(&player);
        qvsound::set_sound_options_source(sound_on);
    }
    ~Installed() {
        qvsound::set_sound_player(nullptr);
        qvsound::set_sound_options_source({});
    }
};

void BM_ArmyStepWhilePlaying(benchmark::State& state) {
    Installed installed;
    play_army_step_sound(true);
    for (auto _ : state)
        play_army_step_sound(false);  // still playing: looked up, not played
}
BENCHMARK(BM_ArmyStepWhilePlaying);

void BM_ForcedArmyStep(benchmark::State& state) {
    Installed installed;
    for (auto _ : state)
        play_army_step_sound(true);  // ten copies kept, the oldest stopped
}
BENCHMARK(BM_ForcedArmyStep);

void BM_ButtonPressTenPlaying(benchmark::State& state) {
    Installed installed;
    for (int i = 0; i < 10; ++i)
        play_button_press_sound();
    for (auto _ : state)
        play_button_press_sound();
}
BENCHMARK(BM_ButtonPressTenPlaying);

void BM_ThemeFirstStart(benchmark::State& state) {
    Quiet quiet;
    for (auto _ : state) {
        FModSoundPlayer player;
        player.init();
        qvsound::apply_sound_options(player, sound_on());
        benchmark::DoNotOptimize(player.getSoundInfo(qvsound::kMainTheme).isValid());
    }
}
BENCHMARK(BM_ThemeFirstStart)->Unit(benchmark::kMillisecond);

}  // namespace
