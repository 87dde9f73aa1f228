// The game's sound hooks over the recording layer: the sound switch, the army step, the battle
// sound through the battle engine's door, the theme following the options, and the GUI
// toolkit's callbacks.
#include <gtest/gtest.h>

#include <string>

#include "alw/gui_callbacks.h"
#include "app/common/services.h"
#include "sound/game_sounds.h"
#include "sound/sound_player.h"
#include "support/recording_sound_layer.h"
#include "zul/log_capture.h"

namespace {

using qvsound::SoundOptions;

// Each test starts a player over its own recording layer and installs it as the global player. The
// options source captures this and returns a copy of options on every call, so a test changes what
// the hooks see by assigning to options between calls.
class GameSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player.init());
        qvsound::set_sound_player(&player);
        qvsound::set_sound_options_source([this] { return options; });
        // Clearing after init drops the start-up calls, so the journal counts below see only what
        // the test itself triggers.
        layer.journal.clear();
    }
    // Every global that the set-up or a test replaces is put back empty here, so no test inherits
    // a player, an options source or a callback table from the one before.
    void TearDown() override {
        qvsound::set_sound_player(nullptr);
        qvsound::set_sound_options_source({});
        alw::set_gui_callbacks(alw::GuiCallbacks());
    }

    // The count matches a piece of a journal line. The theme's line ends in " loop" and is still
    // counted as one load in the menu test.
    int loads(const std::string& file) const { return layer.count("createSound " + file); }
    int plays() const { return layer.count("playSound"); }
    SoundInfo theme() const { return player.getSoundInfo(qvsound::kMainTheme); }
    // Reads the first channel of the theme's record, so the theme must already be loaded before
    // this is called.
    bool themePaused() const { return layer.channel(theme().channels().front()).paused; }

    qvtest::LogCapture log;
    qvtest::RecordingSoundLayer layer;
    // Declared after layer, so the layer it is built over is constructed first and destroyed after
    // it.
    FModSoundPlayer player{layer};
    SoundOptions options;  // music and sound off, volumes 100
    qvsound::GameSoundService battle;
    // Declared after battle, so battle is constructed before it and destroyed after it.
    qvx::ScopedSoundService scopedBattle{battle};
};

// With soundOn at its default off, none of the hooks reach playSound and the battle handle stays
// empty. A stop with no battle sends no stop to the layer.
TEST_F(GameSounds, NothingIsHeardWithSoundOff) {
    options.musicOn = true;  // the music switch plays no part in the hooks
    play_button_focus_sound();
    play_button_press_sound();
    play_army_step_sound(false);
    play_army_step_sound(true);
    play_battle_sound();
    EXPECT_EQ(plays(), 0);
    EXPECT_FALSE(g_battle_sound);
    stop_battle_sound();
    EXPECT_EQ(layer.count("stop"), 0);
}

// With no player set, every hook and apply_sound_options return without a single layer call, even
// with both switches on.
TEST_F(GameSounds, WithNothingFilledTheHooksDoNothing) {
    qvsound::set_sound_player(nullptr);
    options.soundOn = true;
    options.musicOn = true;
    play_button_focus_sound();
    play_army_step_sound(true);
    play_battle_sound();
    stop_battle_sound();
    qvsound::apply_sound_options();
    EXPECT_TRUE(layer.journal.empty());
    EXPECT_FALSE(g_battle_sound);

    // No source of options: the defaults, sound off.
    qvsound::set_sound_player(&player);
    // An empty source makes the hooks fall back to the default options, whose sound switch is off,
    // so the press plays nothing.
    qvsound::set_sound_options_source({});
    play_button_press_sound();
    EXPECT_EQ(plays(), 0);
}

// Each button file is loaded on its first play and reused afterwards: three plays give one load
// per file.
TEST_F(GameSounds, ButtonsPlayTheirFilesOnce) {
    options.soundOn = true;
    play_button_focus_sound();
    play_button_press_sound();
    play_button_press_sound();
    EXPECT_EQ(loads(qvsound::kButtonFocusSound), 1);
    EXPECT_EQ(loads(qvsound::kButtonPressSound), 1);
    EXPECT_EQ(plays(), 3);
    EXPECT_EQ(layer.count("setPaused"), 3);
    // Three plays gave three setPaused lines, and the last journal entry ends in " 0", so a button
    // play ends by unpausing its channel.
    EXPECT_EQ(layer.journal.back().substr(layer.journal.back().size() - 2), " 0");
}

// An unforced step is skipped while a copy is still playing. A forced one starts another channel
// on the same record, which gives two channels.
TEST_F(GameSounds, UnforcedStepsNeverOverlapAForcedOneAddsACopy) {
    options.soundOn = true;
    play_army_step_sound(false);
    play_army_step_sound(false);  // the first still plays
    EXPECT_EQ(plays(), 1);
    play_army_step_sound(true);
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(player.getSoundInfo(qvsound::kArmyStepSound).channels().size(), 2u);

    // Once every copy has ended, an unforced step plays again.
    const SoundInfo steps = player.getSoundInfo(qvsound::kArmyStepSound);
    // Finishing each channel through the layer is what makes the record count as no longer
    // playing.
    for (auto channel : steps.channels())
        layer.finish(channel);
    play_army_step_sound(false);
    EXPECT_EQ(plays(), 3);
    EXPECT_EQ(loads(qvsound::kArmyStepSound), 1);
}

// The battle sound is created with the loop flag and started unpaused. Its handle in
// g_battle_sound stays until stop_battle_sound clears it.
TEST_F(GameSounds, TheBattleSoundLoopsUntilStoppedEvenWithSoundSwitchedOff) {
    options.soundOn = true;
    play_battle_sound();
    ASSERT_TRUE(g_battle_sound);
    ASSERT_TRUE(g_battle_sound->isValid());
    EXPECT_EQ(layer.count("createSound " + std::string(qvsound::kBattleSound) + " loop"), 1);
    const auto channel = g_battle_sound->channels().front();
    EXPECT_FALSE(layer.channel(channel).paused);

    // The switch goes off before the stop to show that the stop does not depend on it.
    options.soundOn = false;
    stop_battle_sound();
    EXPECT_TRUE(layer.channel(channel).stopped);
    EXPECT_FALSE(g_battle_sound);
    EXPECT_FALSE(player.getSoundInfo(qvsound::kBattleSound).isPlaying());

    // The next battle reuses the loaded sound.
    options.soundOn = true;
    play_battle_sound();
    EXPECT_TRUE(g_battle_sound->isPlaying());
    // One createSound across both battles, because the second play reuses the record loaded by the
    // first.
    EXPECT_EQ(layer.count("createSound"), 1);
    qvsound::set_sound_player(nullptr);  // a player going away takes the battle sound along
    EXPECT_FALSE(g_battle_sound);
}

// A music volume of 40 becomes 0.4, both as the music master volume and on the theme's channel.
TEST_F(GameSounds, MusicOnAtTheMenuStartsTheThemeOncePausedThenResumesIt) {
    options.musicOn = true;
    options.musicVolume = 40;
    qvsound::apply_sound_options();
    EXPECT_EQ(layer.count("createSound " + std::string(qvsound::kMainTheme) + " loop"), 1);
    ASSERT_TRUE(theme().isValid());
    const std::string channel = std::to_string(theme().channels().front().id);
    // Started paused, given its volume, then resumed by the music switch.
    const auto& j = layer.journal;
    // Gives the index of the first journal line equal to line. A missing line gives the journal's
    // size, which places it after every line that is present.
    const auto at = [&](const std::string& line) {
        return std::find(j.begin(), j.end(), line) - j.begin();
    };
    EXPECT_LT(at("setPaused channel " + channel + " 1"), at("setVolume channel " + channel + " 0.4"));
    EXPECT_LT(at("setVolume channel " + channel + " 0.4"), at("setPaused channel " + channel + " 0"));
    EXPECT_FALSE(themePaused());
    EXPECT_FLOAT_EQ(player.musicMasterVolume(), 0.4f);

    // A second apply with the theme already loaded neither reloads it nor adds a channel.
    qvsound::apply_sound_options();  // the menu again
    EXPECT_EQ(loads(qvsound::kMainTheme), 1);
    EXPECT_EQ(theme().channels().size(), 1u);
}

// Turning music off and on pauses and resumes the theme's one channel, with one load, one play and
// the same channel handle throughout.
TEST_F(GameSounds, MusicOffAndOnPausesAndResumesTheSameTheme) {
    options.musicOn = true;
    qvsound::apply_sound_options();
    const auto channel = theme().channels().front();
    options.musicOn = false;
    qvsound::apply_sound_options();
    EXPECT_TRUE(themePaused());
    options.musicOn = true;
    qvsound::apply_sound_options();
    EXPECT_FALSE(themePaused());
    EXPECT_EQ(loads(qvsound::kMainTheme), 1);
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(theme().channels().front(), channel);
}

// Two applies with music off load nothing, and looking up the unloaded theme gives an invalid
// record. The first apply with music on loads the theme and leaves it playing.
TEST_F(GameSounds, MusicOffAtStartNeverLoadsTheThemeUntilTurnedOn) {
    qvsound::apply_sound_options();
    qvsound::apply_sound_options();
    EXPECT_EQ(loads(qvsound::kMainTheme), 0);
    EXPECT_FALSE(theme().isValid());
    options.musicOn = true;
    qvsound::apply_sound_options();
    EXPECT_EQ(loads(qvsound::kMainTheme), 1);
    EXPECT_FALSE(themePaused());
}

// A sound volume of 60 sets the master to 0.6. The later 0 is refused with the logged warning, and
// 0.6 stays.
TEST_F(GameSounds, AZeroVolumeIsRefusedAndThePreviousOneStays) {
    options.soundOn = true;
    options.soundVolume = 60;
    qvsound::apply_sound_options();
    options.soundVolume = 0;
    qvsound::apply_sound_options();
    EXPECT_FLOAT_EQ(player.soundMasterVolume(), 0.6f);
    EXPECT_TRUE(log.contains("[FModSoundPlayer::changeSoundMasterVolume] Value out of range!"));
}

// The sound switch pauses and resumes channels that are already playing, here the battle loop,
// without stopping them.
TEST_F(GameSounds, SoundOffPausesTheSoundsAlreadyPlaying) {
    options.soundOn = true;
    play_battle_sound();
    options.soundOn = false;
    qvsound::apply_sound_options();
    EXPECT_TRUE(layer.channel(g_battle_sound->channels().front()).paused);
    options.soundOn = true;
    qvsound::apply_sound_options();
    EXPECT_FALSE(layer.channel(g_battle_sound->channels().front()).paused);
    // Stopped so the battle handle is empty when the test ends.
    stop_battle_sound();
}

namespace {
// Counts its calls, which makes list_hover a distinct function pointer that can be recognised in
// the table.
int g_list_hover_calls = 0;
void list_hover(alw::DialogComponent*) { ++g_list_hover_calls; }
// Do-nothing targets that fill the other entries, so the test can see which ones
// init_button_sounds replaces or clears.
void other_component(alw::DialogComponent*) {}
void other_dialog(alw::AllegroDialogBase*) {}
}  // namespace

// init_button_sounds keeps the list hover entry and clears button release and dialog construction.
// It puts its own callbacks in button hover, button press and list select.
TEST_F(GameSounds, ButtonSoundsGoIntoTheToolkitsCallbacks) {
    alw::GuiCallbacks before;
    before.onButtonHover = other_component;
    before.onButtonPress = other_component;
    before.onButtonRelease = other_component;
    before.onListHover = list_hover;
    before.onListSelect = other_component;
    before.onDialogConstructed = other_dialog;
    alw::set_gui_callbacks(before);

    init_button_sounds();
    const alw::GuiCallbacks after = alw::get_gui_callbacks();
    EXPECT_EQ(after.onButtonRelease, nullptr);
    EXPECT_EQ(after.onDialogConstructed, nullptr);
    EXPECT_EQ(after.onListHover, &list_hover);
    ASSERT_NE(after.onButtonHover, nullptr);
    ASSERT_NE(after.onButtonPress, nullptr);
    ASSERT_NE(after.onListSelect, nullptr);

    // Each entry plays its file.
    options.soundOn = true;
    struct Entry {
        const char* name;
        alw::GuiCallbacks::ComponentCallback callback;
        const char* file;
    };
    // List select plays the press sound, the same file as a button press.
    for (const Entry& e : {Entry{"button hover", after.onButtonHover, qvsound::kButtonFocusSound},
                           Entry{"button press", after.onButtonPress, qvsound::kButtonPressSound},
                           Entry{"list select", after.onListSelect, qvsound::kButtonPressSound}}) {
        SCOPED_TRACE(e.name);
        const int before_plays = plays();
        // The callbacks are called with a null component, so they play their sound without reading
        // it.
        e.callback(nullptr);
        EXPECT_EQ(plays(), before_plays + 1);
        EXPECT_TRUE(player.getSoundInfo(e.file).isValid());
    }
}

// set_gui_callbacks returns the table it replaces, and a default-built table has null entries, so
// the last set leaves list hover null again.
TEST(GuiCallbacks, SetGivesBackThePreviousTable) {
    alw::GuiCallbacks table;
    table.onListHover = [](alw::DialogComponent*) {};
    const alw::GuiCallbacks first = alw::set_gui_callbacks(table);
    EXPECT_EQ(first.onListHover, nullptr);
    const alw::GuiCallbacks second = alw::set_gui_callbacks(alw::GuiCallbacks());
    EXPECT_EQ(second.onListHover, table.onListHover);
    EXPECT_EQ(alw::get_gui_callbacks().onListHover, nullptr);
}

}  // namespace
