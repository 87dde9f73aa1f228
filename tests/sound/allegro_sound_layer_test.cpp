// The Allegro sound layer: on Allegro's null driver (no window, no device: a build server) the
// player starts silently and its channels keep time; damaged files give the empty record; and
// over fake voices, how channels hold, pause and free Allegro's voices.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "allegro_none.h"
#include "sound/allegro_sound_layer.h"
#include "sound/game_sounds.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_player.h"
#include "sound/voice_backend.h"
#include "support/temp_dir.h"
#include "zul/log_capture.h"

namespace {

using qvsound::AllegroSoundLayer;
using qvsound::ChannelHandle;
using qvsound::SoundHandle;
using qvsound::SystemHandle;

// ---- On Allegro's null driver, with a clock the test moves.

class NullDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // Both steps are assertions, so a failed Allegro install or player init ends SetUp and
        // skips the test body.
        ASSERT_TRUE(qvtest::install_allegro_without_display());
        ASSERT_TRUE(player.init());
    }

    // Declared first so the capture is built before the layer and player and destroyed after them;
    // the layer must precede the player because members are built in declaration order and the
    // player is given a reference to the layer.
    qvtest::LogCapture log;
    std::int64_t now = 1000;
    // The layer reads its clock through this lambda, so a test moves time only by adding to now,
    // which starts at 1000.
    AllegroSoundLayer layer{qvsound::allegro_voices(), [this] { return now; }};
    FModSoundPlayer player{layer};
};

TEST_F(NullDriver, StartsSilentlyWithOneWarning) {
    EXPECT_FALSE(layer.audible());
    EXPECT_TRUE(log.contains("[Info] [FModSoundPlayer::init] Initializing FMOD system..."));
    EXPECT_TRUE(log.contains("[Info] [fmod_startup] FMOD VERSION: 44010"));
    EXPECT_TRUE(log.contains("[Info] [FModSoundPlayer::init] ...FMOD system created."));
    // Counting every warning line, not just finding one, shows that the null driver causes exactly
    // one warning during init.
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("[Warning]") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.contains("[Warning] [qvsound::AllegroSoundLayer::createSystem] No sound device, "
                             "the game plays silently: "));
}

// The step's decoded length is 300 ms: started at 1000, it still plays at 1299 and has ended at
// 1300, so a silent channel ends once the elapsed time reaches the length.
TEST_F(NullDriver, AStepPlaysForItsDecodedLengthThenNot) {
    const SoundInfo step = player.playSoundFile(qvsound::kArmyStepSound, false, false);
    ASSERT_TRUE(step.isValid());
    EXPECT_EQ(layer.soundLengthMs(step.sound()), 300);
    now += 299;
    EXPECT_TRUE(step.isPlaying());
    now += 1;
    EXPECT_FALSE(step.isPlaying());
    // The next play drops the ended channel.
    EXPECT_EQ(player.playSoundFile(qvsound::kArmyStepSound, false, false).channels().size(), 1u);
}

// The battle sound is 4000 ms long but was played looping, so 60 s later it still plays; only stop
// ends it.
TEST_F(NullDriver, ALoopingSoundPlaysOnUntilStopped) {
    SoundInfo battle = player.playSoundFile(qvsound::kBattleSound, true, false);
    ASSERT_TRUE(battle.isValid());
    EXPECT_EQ(layer.soundLengthMs(battle.sound()), 4000);
    now += 60 * 1000;
    EXPECT_TRUE(battle.isPlaying());
    battle.stop();
    EXPECT_FALSE(player.getSoundInfo(qvsound::kBattleSound).isPlaying());
}

// Paused time is not counted: 100 ms before the pause, 10 s paused, then 199 ms makes 299 ms of
// play, and one more millisecond reaches the 300 ms length.
TEST_F(NullDriver, APausedSoundDoesNotAge) {
    SoundInfo step = player.playSoundFile(qvsound::kArmyStepSound, false, false);
    now += 100;
    step.pause(true);
    now += 10 * 1000;
    EXPECT_TRUE(step.isPlaying());  // paused still counts as playing
    step.pause(false);
    now += 199;
    EXPECT_TRUE(step.isPlaying());
    now += 1;
    EXPECT_FALSE(step.isPlaying());

    // Started paused: no time passes until it is resumed.
    SoundInfo theme = player.playSoundFile(qvsound::kMainTheme, false, true);
    // The theme was started paused, so 60 s pass without it aging; after pauseMusic(false) resumes
    // it, the test expects it to have ended within 24 s.
    now += 60 * 1000;
    EXPECT_TRUE(theme.isPlaying());
    player.pauseMusic(false);
    now += 24 * 1000;
    EXPECT_FALSE(theme.isPlaying());
}

TEST_F(NullDriver, ABadFileGivesTheEmptyRecord) {
    qvtest::TempDir dir;
    const std::string step = qvtest::TempDir::read(qvsound::kArmyStepSound);
    // The file must be long enough that halving it, cutting before its last "OggS" page marker or
    // dropping one byte each leaves a nonempty but damaged file.
    ASSERT_GT(step.size(), 1000u);
    struct Bad {
        const char* name;
        std::string path;
    };
    const std::vector<Bad> cases = {
        {"missing", dir.file("missing.ogg")},
        {"empty", dir.write("empty.ogg", "")},
        {"cut in half", dir.write("half.ogg", step.substr(0, step.size() / 2))},
        {"cut before its last page", dir.write("last.ogg", step.substr(0, step.rfind("OggS")))},
        {"one byte short", dir.write("short.ogg", step.substr(0, step.size() - 1))},
        {"not a sound", dir.write("text.ogg", "<weapons>\n</weapons>\n")},
        {"three channels", std::string(QV_TEST_DATA_DIR) + "/three_channels.ogg"},
        {"a folder", dir.path()},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log per case ties each checked warning and path to that case alone.
        log.clear();
        const SoundInfo info = player.playSoundFile(c.path, false, false);
        EXPECT_FALSE(info.isValid());
        EXPECT_FALSE(info.isPlaying());
        // A failed load leaves no sound record in the player, so nothing from one bad case carries
        // into the next.
        EXPECT_TRUE(player.sounds().empty());
        EXPECT_TRUE(log.contains("[Warning] [qvsound::AllegroSoundLayer::createSound] Cannot "));
        EXPECT_TRUE(log.contains(c.path));
    }
    // A good file still plays after them.
    EXPECT_TRUE(player.playSoundFile(qvsound::kArmyStepSound, false, false).isValid());
}

TEST_F(NullDriver, AfterReleaseEveryHandleIsRefused) {
    const SoundInfo step = player.playSoundFile(qvsound::kArmyStepSound, false, false);
    player.release();
    bool playing = true;
    // playing starts true so the check shows that a refused query still writes false to its
    // output.
    EXPECT_EQ(layer.isPlaying(step.channels().front(), &playing), qvsound::kResultInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(layer.releaseSound(step.sound()), qvsound::kResultInvalidHandle);
    // A new player over the same layer starts again.
    FModSoundPlayer again(layer);
    EXPECT_TRUE(again.init());
    EXPECT_TRUE(again.playSoundFile(qvsound::kButtonFocusSound, false, false).isValid());
}

// ---- Over fake voices: the layer as it runs with a sound device.

class FakeVoices : public qvsound::VoiceBackend {
public:
    // Setting device to false makes install fail with the reason "no card"; available is how many
    // voices a successful install reports.
    bool device = true;
    int available = 2;
    // Every backend call the layer makes is appended here in order, and the tests compare whole
    // sequences of it.
    std::vector<std::string> journal;
    // Tests insert a voice number here to make voiceFinished report that voice as having played to
    // its end.
    std::set<int> finished;  // voices that played to their end
    int liveSamples = 0;

    bool install(int wanted, int& voices, std::string& reason) override {
        journal.push_back("install " + std::to_string(wanted));
        if (!device) {
            reason = "no card";
            return false;
        }
        voices = available;
        return true;
    }
    void remove() override { journal.push_back("remove"); }
    std::string driverName() override { return "fake card"; }
    // Returns a fake pointer numbered 1, 2, ... by how many samples have been made, so it is never
    // null; the fake never reads through it.
    qvsound::VoiceSample* createSample(const qvsound::DecodedSound& sound) override {
        ++liveSamples;
        frames_.push_back(sound.frames());
        return reinterpret_cast<qvsound::VoiceSample*>(frames_.size());
    }
    void destroySample(qvsound::VoiceSample*) override { --liveSamples; }
    // Hands out the lowest voice not busy and clears its finished mark, so a reused voice does not
    // read as already ended; with all voices busy it returns -1 and journals nothing.
    int allocateVoice(qvsound::VoiceSample*, bool loop) override {
        for (int v = 0; v < available; ++v) {
            if (!busy_.count(v)) {
                busy_.insert(v);
                finished.erase(v);
                journal.push_back("allocate " + std::to_string(v) + (loop ? " loop" : ""));
                return v;
            }
        }
        return -1;
    }
    void releaseVoice(int voice) override {
        busy_.erase(voice);
        journal.push_back("release " + std::to_string(voice));
    }
    void startVoice(int voice) override { journal.push_back("start " + std::to_string(voice)); }
    void stopVoice(int voice) override { journal.push_back("stop " + std::to_string(voice)); }
    void setVoiceVolume(int voice, int volume) override {
        journal.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume));
    }
    bool voiceFinished(int voice) override { return finished.count(voice) > 0; }

private:
    std::set<int> busy_;
    std::vector<std::size_t> frames_;
};

class WithDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(layer.createSystem(&system), qvsound::kResultOk);
        // Clearing the journal after creating the system and the step sound leaves each test
        // seeing only the calls it causes.
        ASSERT_EQ(layer.init(system, 100, 0), qvsound::kResultOk);
        ASSERT_EQ(layer.createSound(system, qvsound::kArmyStepSound, qvsound::kModeDefault, &step),
                  qvsound::kResultOk);
        voices.journal.clear();
    }
    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value.
    ChannelHandle play(SoundHandle sound, bool paused = false) {
        ChannelHandle channel;
        EXPECT_EQ(layer.playSound(system, qvsound::kAnyFreeChannel, sound, paused, &channel),
                  qvsound::kResultOk);
        return channel;
    }
    // The result code is ignored, so a refused handle reads as not playing.
    bool playing(ChannelHandle channel) {
        bool answer = false;
        layer.isPlaying(channel, &answer);
        return answer;
    }

    qvtest::LogCapture log;
    FakeVoices voices;
    std::int64_t now = 0;
    AllegroSoundLayer layer{voices, [this] { return now; }};
    SystemHandle system;
    SoundHandle step;
};

TEST_F(WithDevice, TheSystemReportsItsDriver) {
    EXPECT_TRUE(layer.audible());
    int drivers = 0;
    EXPECT_EQ(layer.getNumDrivers(system, &drivers), qvsound::kResultOk);
    EXPECT_EQ(drivers, 1);
    // Six bytes hold five characters and the terminator, so "fake card" comes back cut to "fake ".
    char name[6];
    EXPECT_EQ(layer.getDriverInfo(system, 0, name, sizeof name), qvsound::kResultOk);
    EXPECT_STREQ(name, "fake ");
    SystemHandle second;
    EXPECT_EQ(layer.createSystem(&second), qvsound::kResultAlreadyCreated);
    EXPECT_FALSE(log.contains("[Warning]"));
}

// The voice is released on the query that sees it finished, so "release 0" is the last journal
// entry after playing returns false.
TEST_F(WithDevice, AChannelHoldsAVoiceUntilItEnds) {
    const ChannelHandle channel = play(step);
    EXPECT_EQ(voices.journal, (std::vector<std::string>{"allocate 0", "start 0"}));
    now += 10 * 1000;  // a heard channel ends with its voice, not by the clock
    EXPECT_TRUE(playing(channel));
    voices.finished.insert(0);
    EXPECT_FALSE(playing(channel));
    EXPECT_EQ(voices.journal.back(), "release 0");
    EXPECT_EQ(layer.voicesInUse(), 0);
    // The handle stays known (not playing) until stopped; then it is refused.
    EXPECT_EQ(layer.setVolume(channel, 0.5f), qvsound::kResultOk);
    EXPECT_EQ(layer.stop(channel), qvsound::kResultOk);
    EXPECT_EQ(layer.stop(channel), qvsound::kResultInvalidHandle);
}

TEST_F(WithDevice, PauseStopsTheVoiceAndResumeStartsIt) {
    const ChannelHandle channel = play(step, true);
    EXPECT_EQ(voices.journal, (std::vector<std::string>{"allocate 0"}));
    // The voice is marked finished while the channel is paused, yet the channel still plays,
    // because the layer does not ask the backend about a paused channel.
    voices.finished.insert(0);  // a voice never started reads as ended: not asked while paused
    EXPECT_TRUE(playing(channel));
    voices.finished.clear();
    layer.setPaused(channel, false);
    layer.setPaused(channel, true);
    // A second pause with no resume adds no second "stop 0" to the journal.
    layer.setPaused(channel, true);  // no change
    layer.setPaused(channel, false);
    EXPECT_EQ(voices.journal,
              (std::vector<std::string>{"allocate 0", "start 0", "stop 0", "start 0"}));
}

// 0.5 becomes 128, since 0.5 × 255 = 127.5 is rounded up, and 1.0 becomes 255; 1.5 is refused with
// no volume call journaled.
TEST_F(WithDevice, VolumeIsScaledTo255) {
    const ChannelHandle channel = play(step);
    EXPECT_EQ(layer.setVolume(channel, 0.5f), qvsound::kResultOk);
    EXPECT_EQ(layer.setVolume(channel, 1.0f), qvsound::kResultOk);
    EXPECT_EQ(layer.setVolume(channel, 1.5f), qvsound::kResultInvalidParam);
    EXPECT_EQ(voices.journal,
              (std::vector<std::string>{"allocate 0", "start 0", "volume 0 128", "volume 0 255"}));
}

// With two voices available, the third channel gets none and makes no allocate call; it plays
// silently and ends by the clock at 300 ms, while a and b, which hold voices, keep playing past
// it.
TEST_F(WithDevice, WithEveryVoiceTakenAChannelPlaysSilentlyByTheClock) {
    const ChannelHandle a = play(step);
    const ChannelHandle b = play(step);
    const ChannelHandle silent = play(step);
    EXPECT_EQ(layer.voicesInUse(), 2);
    EXPECT_EQ(voices.journal,
              (std::vector<std::string>{"allocate 0", "start 0", "allocate 1", "start 1"}));
    now += 299;
    EXPECT_TRUE(playing(silent));
    now += 1;
    EXPECT_FALSE(playing(silent));
    EXPECT_TRUE(playing(a));
    EXPECT_TRUE(playing(b));

    // A voice that has finished is freed for the next channel.
    voices.finished.insert(1);
    const ChannelHandle c = play(step);
    EXPECT_EQ(voices.journal.back(), "start 1");
    EXPECT_FALSE(playing(b));
    EXPECT_TRUE(playing(c));
}

// Stopping frees voice 0 and the next play gets voice 0 again; calls through the old handle are
// refused without reaching the backend, so they cannot pause, change or stop the new channel.
TEST_F(WithDevice, AStaleHandleNeverReachesAReusedVoice) {
    const ChannelHandle old = play(step);
    layer.stop(old);
    const ChannelHandle reused = play(step);  // gets voice 0 again
    ASSERT_EQ(voices.journal.back(), "start 0");
    voices.journal.clear();
    EXPECT_EQ(layer.setPaused(old, true), qvsound::kResultInvalidHandle);
    EXPECT_EQ(layer.setVolume(old, 0.1f), qvsound::kResultInvalidHandle);
    EXPECT_EQ(layer.stop(old), qvsound::kResultInvalidHandle);
    EXPECT_TRUE(voices.journal.empty());
    EXPECT_TRUE(playing(reused));
}

TEST_F(WithDevice, ReleasingASoundStopsItsChannels) {
    SoundHandle loop;
    ASSERT_EQ(layer.createSound(system, qvsound::kBattleSound, qvsound::kModeLoopNormal, &loop),
              qvsound::kResultOk);
    const ChannelHandle a = play(step);
    const ChannelHandle b = play(loop);
    // Entries 0 and 1 are the step's allocate and start, so entry 2 is the loop sound's allocate,
    // carrying the loop flag from kModeLoopNormal.
    EXPECT_EQ(voices.journal[2], "allocate 1 loop");
    EXPECT_EQ(voices.liveSamples, 2);
    // Releasing the step destroys its sample and invalidates its channel, but leaves the loop
    // sound's channel playing.
    EXPECT_EQ(layer.releaseSound(step), qvsound::kResultOk);
    EXPECT_EQ(layer.stop(a), qvsound::kResultInvalidHandle);
    EXPECT_TRUE(playing(b));
    EXPECT_EQ(voices.liveSamples, 1);
    // Releasing the system destroys the remaining sample, removes the backend last, makes the
    // layer inaudible and invalidates every channel handle.
    EXPECT_EQ(layer.releaseSystem(system), qvsound::kResultOk);
    EXPECT_EQ(voices.liveSamples, 0);
    EXPECT_EQ(voices.journal.back(), "remove");
    EXPECT_FALSE(layer.audible());
    EXPECT_EQ(layer.stop(b), qvsound::kResultInvalidHandle);
}

// A failed install's reason is appended to the one warning; the player still inits, and its sounds
// stay valid while no sample is created and install, asked for 64 voices, is the only backend
// call.
TEST(AllegroSoundLayer, WithoutADeviceItWarnsOnceAndMakesNoSamples) {
    qvtest::LogCapture log;
    FakeVoices voices;
    voices.device = false;
    AllegroSoundLayer layer(voices, [] { return std::int64_t(0); });
    FModSoundPlayer player(layer);
    ASSERT_TRUE(player.init());
    EXPECT_TRUE(log.contains("[Warning] [qvsound::AllegroSoundLayer::createSystem] No sound "
                             "device, the game plays silently: no card"));
    EXPECT_TRUE(player.playSoundFile(qvsound::kArmyStepSound, false, false).isValid());
    EXPECT_EQ(voices.liveSamples, 0);
    EXPECT_EQ(voices.journal, (std::vector<std::string>{"install 64"}));
}

}  // namespace
