// The sound player over the recording layer: its start-up, the records and channels of each
// file, the master volumes and pause switches, release, and a failed start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_player.h"
#include "support/recording_sound_layer.h"
#include "zul/log_capture.h"

namespace {

using qvtest::RecordingSoundLayer;

// Kept as std::string so they can be joined to journal prefixes. kTheme's name contains "music",
// which puts it in the music kind; kStep is of the sound kind.
const std::string kStep = "assets/sounds/army_step.ogg";
const std::string kTheme = "assets/music/QuorvaneMainTheme.ogg";

// A started player over a fresh recording layer, its log captured at Debug.
struct Started {
    qvtest::LogCapture log;
    RecordingSoundLayer layer;
    FModSoundPlayer player{layer};
    Started() { EXPECT_TRUE(player.init()); }

    // Counts the captured log lines that contain piece anywhere, so a piece matches with or
    // without the level and method prefix.
    int lines(const std::string& piece) const {
        const auto all = log.lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& l) {
            return l.find(piece) != std::string::npos;
        }));
    }
};

// A named check that runs against its own fresh Started.
struct Case {
    const char* name;
    std::function<void(Started&)> run;
};

// Each case runs on a new player and layer, as the loop below builds one per case, so journal and
// log counts start from what init left.
TEST(SoundPlayer, RecordsChannelsVolumesAndSwitches) {
    const std::vector<Case> cases = {
        {"two plays make one sound and two channels",
         [](Started& s) {
             // Two plays of one file share one record and one createSound, and each play adds its
             // own channel.
             s.player.playSoundFile(kStep, false, false);
             const SoundInfo second = s.player.playSoundFile(kStep, false, false);
             EXPECT_EQ(s.player.sounds().size(), 1u);
             EXPECT_EQ(second.channels().size(), 2u);
             EXPECT_EQ(s.layer.count("createSound"), 1);
             EXPECT_EQ(s.layer.count("playSound"), 2);
         }},
        {"eleven plays leave ten channels, the first stopped",
         [](Started& s) {
             // Channels per record are capped at ten. The eleventh play stops the oldest channel,
             // the only stop in the journal, and drops it from the list.
             const SoundInfo first = s.player.playSoundFile(kStep, false, false);
             SoundInfo last;
             for (int i = 0; i < 10; ++i)
                 last = s.player.playSoundFile(kStep, false, false);
             ASSERT_EQ(last.channels().size(), 10u);
             EXPECT_TRUE(s.layer.channel(first.channels().front()).stopped);
             EXPECT_EQ(std::count(last.channels().begin(), last.channels().end(),
                                  first.channels().front()),
                       0);
             EXPECT_EQ(s.layer.count("stop"), 1);
         }},
        {"channels that ended are stopped and dropped at the next play",
         [](Started& s) {
             const SoundInfo first = s.player.playSoundFile(kStep, false, false);
             const SoundInfo second = s.player.playSoundFile(kStep, false, false);
             // The finished first channel is stopped and removed when the third play prunes the
             // list, which leaves second and third in order.
             s.layer.finish(first.channels().front());
             const SoundInfo third = s.player.playSoundFile(kStep, false, false);
             EXPECT_EQ(third.channels(), (std::deque<qvsound::ChannelHandle>{
                                             second.channels().back(), third.channels().back()}));
             EXPECT_TRUE(s.layer.channel(first.channels().front()).stopped);
         }},
        {"0.0 is refused with a Warning and keeps the volume",
         [](Started& s) {
             // The default master volume is 1.0. 0.0 lies outside the accepted range and is
             // refused with a Warning.
             s.player.changeSoundMasterVolume(0.0f);
             EXPECT_EQ(s.player.soundMasterVolume(), 1.0f);
             EXPECT_EQ(s.lines("[Warning] [FModSoundPlayer::changeSoundMasterVolume] Value out of range!"), 1);
         }},
        {"above 1 and not a number are refused as well",
         [](Started& s) {
             // Values above 1 and NaN are both refused, with one warning each, which leaves the
             // default 1.0.
             s.player.changeMusicMasterVolume(1.5f);
             s.player.changeMusicMasterVolume(std::numeric_limits<float>::quiet_NaN());
             EXPECT_EQ(s.player.musicMasterVolume(), 1.0f);
             EXPECT_EQ(s.lines("Value out of range!"), 2);
         }},
        {"1.0 is taken",
         [](Started& s) {
             // 1.0 is accepted, so the upper bound is inside the range while 0.0 is not.
             s.player.changeSoundMasterVolume(0.5f);
             s.player.changeSoundMasterVolume(1.0f);
             EXPECT_EQ(s.player.soundMasterVolume(), 1.0f);
             EXPECT_EQ(s.lines("Value out of range!"), 0);
         }},
        {"a repeated value writes only the Debug line",
         [](Started& s) {
             // With a channel playing, setting the same 0.5 again logs one Debug line and sends no
             // call to the layer.
             s.player.playSoundFile(kStep, false, false);
             s.player.changeSoundMasterVolume(0.5f);
             s.log.clear();
             const std::size_t journal = s.layer.journal.size();
             s.player.changeSoundMasterVolume(0.5f);
             EXPECT_EQ(s.log.lines().size(), 1u);
             EXPECT_EQ(s.lines("[Debug] [FModSoundPlayer::changeSoundMasterVolume] Change SOUND "
                               "master volume to 0.5 from 0.5"),
                       1);
             EXPECT_EQ(s.layer.journal.size(), journal);
         }},
        {"a new sound after 0.5 starts at 0.5",
         [](Started& s) {
             // A new channel takes the current master volume of its kind when it starts.
             s.player.changeSoundMasterVolume(0.5f);
             const SoundInfo info = s.player.playSoundFile(kStep, false, false);
             EXPECT_EQ(s.layer.channel(info.channels().front()).volume, 0.5f);
         }},
        {"a change reaches the channels of its kind only",
         [](Started& s) {
             // Only sound channels follow the sound master; the theme's music channel keeps 1.0.
             const SoundInfo step = s.player.playSoundFile(kStep, false, false);
             const SoundInfo theme = s.player.playSoundFile(kTheme, true, false);
             s.player.changeSoundMasterVolume(0.25f);
             EXPECT_EQ(s.layer.channel(step.channels().front()).volume, 0.25f);
             EXPECT_EQ(s.layer.channel(theme.channels().front()).volume, 1.0f);
         }},
        {"MUSIC in capitals gets the music volume",
         [](Started& s) {
             // The music check ignores letter case, so a "MUSIC" folder puts the file in the music
             // kind at 0.3.
             s.player.changeMusicMasterVolume(0.3f);
             const SoundInfo info = s.player.playSoundFile("assets/MUSIC/march.ogg", false, false);
             EXPECT_FALSE(info.isSound());
             EXPECT_EQ(s.layer.channel(info.channels().front()).volume, 0.3f);
         }},
        {"one file named in two letter cases is loaded twice",
         [](Started& s) {
             // Records are keyed by a case-sensitive name CRC, so two spellings of one file make
             // two records and two loads.
             s.player.playSoundFile("assets/sounds/Army_Step.ogg", false, false);
             s.player.playSoundFile(kStep, false, false);
             EXPECT_EQ(s.player.sounds().size(), 2u);
             EXPECT_EQ(s.layer.count("createSound"), 2);
             EXPECT_NE(s.player.getSoundInfo(kStep), s.player.getSoundInfo("assets/sounds/Army_Step.ogg"));
         }},
        {"pausing music pauses the music started, a later play is heard",
         [](Started& s) {
             // pauseMusic affects the music channels present at the call. Sound channels keep
             // playing, and a music file started afterwards is not paused.
             const SoundInfo theme = s.player.playSoundFile(kTheme, true, false);
             const SoundInfo step = s.player.playSoundFile(kStep, false, false);
             s.player.pauseMusic(true);
             EXPECT_TRUE(s.layer.channel(theme.channels().front()).paused);
             EXPECT_FALSE(s.layer.channel(step.channels().front()).paused);
             const SoundInfo march = s.player.playSoundFile("assets/music/march.ogg", false, false);
             EXPECT_FALSE(s.layer.channel(march.channels().front()).paused);
         }},
        {"a play asked paused stays paused",
         [](Started& s) {
             // A play asked to start paused ends with a pause line for its channel, not a resume.
             const SoundInfo theme = s.player.playSoundFile(kTheme, true, true);
             EXPECT_TRUE(s.layer.channel(theme.channels().front()).paused);
             EXPECT_EQ(s.layer.journal.back(),
                       "setPaused channel " + std::to_string(theme.channels().front().id) + " 1");
         }},
        {"the first play fixes the loop mode",
         [](Started& s) {
             // The loop flag comes from the first play, when the file is created. Later plays
             // reuse the record without reloading.
             s.player.playSoundFile(kTheme, true, false);
             s.player.playSoundFile(kTheme, false, false);
             EXPECT_EQ(s.layer.count("createSound " + kTheme + " loop"), 1);
             EXPECT_EQ(s.layer.count("createSound"), 1);
         }},
        {"a file that cannot be loaded gives the empty record",
         [](Started& s) {
             // A file the layer refuses gives a default record with CRC 0, and nothing is stored
             // or played.
             s.layer.badFiles.insert(kStep);
             const SoundInfo info = s.player.playSoundFile(kStep, false, false);
             EXPECT_FALSE(info.isValid());
             EXPECT_EQ(info.crc(), 0u);
             EXPECT_TRUE(s.player.sounds().empty());
             EXPECT_EQ(s.layer.count("playSound"), 0);
         }},
        {"a copy stops the channels its record lists",
         [](Started& s) {
             // A copy of the record holds the same channel handles. Stopping it stops the channels
             // in the player's record, which stays valid.
             SoundInfo copy = s.player.playSoundFile(kStep, false, false);
             copy.stop();
             EXPECT_FALSE(s.player.getSoundInfo(kStep).isPlaying());
             EXPECT_TRUE(s.player.getSoundInfo(kStep).isValid());
             EXPECT_EQ(s.lines("[SoundInfo::stop] FMOD Result: 0"), 1);
         }},
        {"a second init does nothing",
         [](Started& s) {
             // A second init succeeds without creating another system.
             EXPECT_TRUE(s.player.init());
             EXPECT_EQ(s.layer.count("createSystem"), 1);
         }},
        {"after release plays give the empty record",
         [](Started& s) {
             // Release frees each loaded sound and the system. Later plays return an empty record
             // without calling createSound.
             s.player.playSoundFile(kStep, false, false);
             EXPECT_TRUE(s.player.release());
             EXPECT_EQ(s.layer.count("releaseSound"), 1);
             EXPECT_EQ(s.layer.count("releaseSystem"), 1);
             EXPECT_FALSE(s.player.playSoundFile(kStep, false, false).isValid());
             EXPECT_EQ(s.layer.count("createSound"), 1);
             EXPECT_TRUE(s.log.contains("[FModSoundPlayer::release] ...done."));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started started;
        c.run(started);
    }
}

// The start-up's calls for the layer's answers.
TEST(SoundPlayer, StartUpFollowsTheDriver) {
    // Each case sets the layer's answers before the player is built and lists the full journal
    // that init must produce, in order.
    struct StartCase {
        const char* name;
        std::function<void(RecordingSoundLayer&)> setUp;
        std::vector<std::string> journal;
    };
    // With no driver, the caps and info calls are skipped and an output is set instead. Emulated
    // hardware adds the DSP buffer call between speaker mode and driver info. If the first init
    // returns kResultOutputCreateBuffer, the speaker mode is set again and init is repeated.
    const std::vector<StartCase> cases = {
        {"no driver: silent output",
         [](RecordingSoundLayer& l) { l.drivers = 0; },
         {"createSystem -> system 1", "getVersion", "getNumDrivers", "setOutput 2", "init 100 0"}},
        {"a driver: its speaker mode",
         [](RecordingSoundLayer&) {},
         {"createSystem -> system 1", "getVersion", "getNumDrivers", "getDriverCaps 0",
          "setSpeakerMode 5", "getDriverInfo 0", "init 100 0"}},
        {"emulated hardware: a longer DSP buffer",
         [](RecordingSoundLayer& l) { l.caps = qvsound::kCapsHardwareEmulated; },
         {"createSystem -> system 1", "getVersion", "getNumDrivers", "getDriverCaps 0",
          "setSpeakerMode 5", "setDspBufferSize 1024 10", "getDriverInfo 0", "init 100 0"}},
        {"the output refuses the speaker mode: stereo and a second init",
         [](RecordingSoundLayer& l) { l.firstInitResult = qvsound::kResultOutputCreateBuffer; },
         {"createSystem -> system 1", "getVersion", "getNumDrivers", "getDriverCaps 0",
          "setSpeakerMode 5", "getDriverInfo 0", "init 100 0", "setSpeakerMode 2", "init 100 0"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::LogCapture log;
        RecordingSoundLayer layer;
        c.setUp(layer);
        FModSoundPlayer player(layer);
        EXPECT_TRUE(player.init());
        EXPECT_EQ(layer.journal, c.journal);
        // Every successful start-up logs the same start, version, result and success lines,
        // whatever the driver.
        EXPECT_TRUE(log.contains("[Info] [FModSoundPlayer::init] Initializing FMOD system..."));
        EXPECT_TRUE(log.contains("[Info] [fmod_startup] FMOD VERSION: 44010"));
        EXPECT_TRUE(log.contains("[Debug] [fmod_startup] FMOD Result: 0"));
        EXPECT_TRUE(log.contains("[Info] [FModSoundPlayer::init] ...FMOD system created."));
    }
}

// Mended: a start-up refused for an old version no longer leaves a system that later plays use.
TEST(SoundPlayer, AnOldVersionFailsTheStartAndReleasesTheSystem) {
    qvtest::LogCapture log;
    RecordingSoundLayer layer;
    // The layer reports a version lower than the required one printed in the error line below.
    layer.version = 0x44000;
    FModSoundPlayer player(layer);
    EXPECT_FALSE(player.init());
    EXPECT_TRUE(log.contains("[Info] [fmod_startup] FMOD VERSION: 44000"));
    EXPECT_TRUE(log.contains("[Error] [fmod_startup] Error!  You are using an old version of "
                             "FMOD 44000.  This program requires 44010"));
    EXPECT_TRUE(log.contains("[Error] [FModSoundPlayer::init] ...FMOD system creation failed."));
    // The failed start-up releases the system it created and stops before asking for drivers.
    // Without a system, later plays create nothing.
    EXPECT_EQ(layer.count("releaseSystem"), 1);
    EXPECT_EQ(layer.count("getNumDrivers"), 0);
    EXPECT_FALSE(player.hasSystem());
    EXPECT_FALSE(player.playSoundFile(kStep, false, false).isValid());
    EXPECT_EQ(layer.count("createSound"), 0);
}

TEST(SoundPlayer, NamesKeyTheRecordsAndSortTheKinds) {
    // zlib's CRC-32 of the bytes as written.
    EXPECT_EQ(FModSoundPlayer::nameCrc("123456789"), 0xCBF43926u);
    // nameCrc works on the exact bytes, so letter case changes the key, while isMusicName finds
    // "music" in any letter case.
    EXPECT_NE(FModSoundPlayer::nameCrc(kStep), FModSoundPlayer::nameCrc("assets/sounds/ARMY_STEP.ogg"));
    EXPECT_TRUE(FModSoundPlayer::isMusicName(kTheme));
    EXPECT_TRUE(FModSoundPlayer::isMusicName("a/MuSiC.ogg"));
    EXPECT_FALSE(FModSoundPlayer::isMusicName(kStep));
    // A default SoundInfo is the empty record: invalid, not playing, of the sound kind, and with
    // CRC 0.
    const SoundInfo empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_TRUE(empty.isSound());
    EXPECT_EQ(empty.crc(), 0u);
}

}  // namespace
