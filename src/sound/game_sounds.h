// The game's sounds: the hooks that buttons, lists, army steps and battles call, the looping
// battle sound, and the main theme that follows the sound options.
//
// The hooks reach the sound player and the four sound options through one access point that
// the application object fills: the player it holds, and the source of the options it keeps.
// With no player the hooks do nothing; with no source of options they read the options'
// defaults (music and sound off, volumes 100 percent), so nothing is heard.
//
// Everything here runs on the game's frame thread, like the player.
#ifndef QV_SOUND_GAME_SOUNDS_H
#define QV_SOUND_GAME_SOUNDS_H

#include <functional>
#include <memory>

#include "app/common/services.h"

class FModSoundPlayer;
class SoundInfo;

namespace qvsound {

// The sound files of the game, relative to the data folder.
extern const char* const kButtonFocusSound;  // "assets/sounds/button_focus.ogg"
extern const char* const kButtonPressSound;  // "assets/sounds/button_press.ogg"
extern const char* const kArmyStepSound;     // "assets/sounds/army_step.ogg"
extern const char* const kBattleSound;       // "assets/sounds/battle.ogg", looping
extern const char* const kMainTheme;         // "assets/music/QuorvaneMainTheme.ogg", looping

// The options the sounds follow (volumes in percent, 0 to 100).
struct SoundOptions {
    bool musicOn = false;
    int musicVolume = 100;
    bool soundOn = false;
    int soundVolume = 100;
};

// The access point. The player must outlive its installation (install null before it goes);
// installing another player, or none, empties the held battle sound first.
void set_sound_player(FModSoundPlayer* player);
FModSoundPlayer* sound_player();
// The source of the options, read at each hook; empty gives the defaults.
void set_sound_options_source(std::function<SoundOptions()> source);
SoundOptions current_sound_options();

// Applies the options to the player, as the main menu does at each set-up and the sound
// options dialog after a change: the theme is started (looping, paused) when music is on and
// it has not been started yet; then the music volume, the music pause switch, the sound
// volume and the sound pause switch. A volume of 0 percent is refused by the player (muting
// is the switch). The one-argument form uses the access point's player and options.
void apply_sound_options(FModSoundPlayer& player, const SoundOptions& options);
void apply_sound_options();

// The battle engine's door (qvx::sound()) filled with the game's battle sound.
class GameSoundService : public qvx::SoundService {
public:
    void playBattleSound() override;
    void stopBattleSound() override;
};

}  // namespace qvsound

// The battle sound while a battle runs (when sound is on); empty between battles. It belongs to
// the sound player rather than to one game: a battle fills and empties it within its own loop.
extern std::shared_ptr<SoundInfo> g_battle_sound;

// The hooks. Each does nothing while sound is off (the music switch plays no part), except
// init_button_sounds and stop_battle_sound.
void play_button_focus_sound();
void play_button_press_sound();
// A step of an army: unforced steps never overlap the step sound with itself; a forced one
// (a move the player ordered) starts another copy.
void play_army_step_sound(bool force);
// Puts the button and list sounds into the GUI toolkit's callbacks: a button's hover plays the
// focus sound, its press and a list's pick the press sound; a button's release and a dialog's
// construction call nothing; a list's hover keeps what the toolkit had.
void init_button_sounds();

#endif
