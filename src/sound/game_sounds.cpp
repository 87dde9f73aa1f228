/*
 * Connects the game's sound hooks to one installed player and one options source, both held in
 * this file's globals. Each hook asks player_for_sound, which reads the options fresh each time,
 * so a change to the sound switch applies at the next call. apply_sound_options pushes the options
 * into a player. GameSoundService starts and stops the looping battle sound kept in
 * g_battle_sound.
 */
#include "sound/game_sounds.h"

#include "alw/gui_callbacks.h"
#include "sound/sound_player.h"

std::shared_ptr<SoundInfo> g_battle_sound;

namespace qvsound {

const char* const kButtonFocusSound = "assets/sounds/button_focus.ogg";
const char* const kButtonPressSound = "assets/sounds/button_press.ogg";
const char* const kArmyStepSound = "assets/sounds/army_step.ogg";
const char* const kBattleSound = "assets/sounds/battle.ogg";
const char* const kMainTheme = "assets/music/QuorvaneMainTheme.ogg";

namespace {

FModSoundPlayer* g_player = nullptr;
std::function<SoundOptions()> g_options;

// The player when sound is on, else null.
FModSoundPlayer* player_for_sound() {
    // Both are needed: an installed player and the sound switch on right now. With no options
    // source the defaults have sound off, so the hooks stay silent.
    return g_player && current_sound_options().soundOn ? g_player : nullptr;
}

void play_once(const char* file) {
    if (FModSoundPlayer* player = player_for_sound())
        player->playSoundFile(file, false, false);
}

// The toolkit's callbacks take the widget or dialog; the sounds take nothing.
void on_button_hover(alw::DialogComponent*) { play_button_focus_sound(); }
void on_button_press(alw::DialogComponent*) { play_button_press_sound(); }

}  // namespace

void set_sound_player(FModSoundPlayer* player) {
    // The held battle record names channels of the old player's layer, so it is dropped before the
    // pointer changes.
    g_battle_sound.reset();
    g_player = player;
}

FModSoundPlayer* sound_player() { return g_player; }

void set_sound_options_source(std::function<SoundOptions()> source) {
    g_options = std::move(source);
}

SoundOptions current_sound_options() { return g_options ? g_options() : SoundOptions(); }

void apply_sound_options(FModSoundPlayer& player, const SoundOptions& options) {
    // The theme is looked up first so that repeated applies never start a second copy. It starts
    // paused, and the pause switch below decides whether it is heard.
    if (options.musicOn && !player.getSoundInfo(kMainTheme).isValid())
        player.playSoundFile(kMainTheme, true, true);
    // Percent becomes the player's 0..1 scale: 75 gives 0.75. A 0 gives 0.0, which the player
    // refuses, so the earlier volume stays.
    player.changeMusicMasterVolume(static_cast<float>(options.musicVolume) / 100.0f);
    player.pauseMusic(!options.musicOn);
    player.changeSoundMasterVolume(static_cast<float>(options.soundVolume) / 100.0f);
    player.pauseSound(!options.soundOn);
}

void apply_sound_options() {
    if (g_player)
        apply_sound_options(*g_player, current_sound_options());
}

void GameSoundService::playBattleSound() {
    FModSoundPlayer* player = player_for_sound();
    if (!player)
        return;
    g_battle_sound = std::make_shared<SoundInfo>();
    *g_battle_sound = player->playSoundFile(kBattleSound, true, false);
}

void GameSoundService::stopBattleSound() {
    // Whatever the switch says now: a battle sound started before sound was turned off stops.
    if (g_battle_sound) {
        g_battle_sound->stop();
        g_battle_sound.reset();
    }
}

}  // namespace qvsound

void play_button_focus_sound() { qvsound::play_once(qvsound::kButtonFocusSound); }

void play_button_press_sound() { qvsound::play_once(qvsound::kButtonPressSound); }

void play_army_step_sound(bool force) {
    FModSoundPlayer* player = qvsound::player_for_sound();
    if (!player)
        return;
    // An unforced step is skipped while any channel of the step sound still plays, and a paused
    // channel counts as playing.
    if (force || !player->getSoundInfo(qvsound::kArmyStepSound).isPlaying())
        player->playSoundFile(qvsound::kArmyStepSound, false, false);
}

void init_button_sounds() {
    // Starts from the toolkit's current callbacks, so fields not assigned here, such as the list
    // hover, keep their values.
    alw::GuiCallbacks callbacks = alw::get_gui_callbacks();
    callbacks.onButtonHover = qvsound::on_button_hover;
    callbacks.onButtonPress = qvsound::on_button_press;
    callbacks.onButtonRelease = nullptr;
    callbacks.onListSelect = qvsound::on_button_press;
    callbacks.onDialogConstructed = nullptr;
    alw::set_gui_callbacks(callbacks);
}
