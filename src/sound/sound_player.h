// The game's sound player: plays its effects and music (Ogg files) through the sound layer.
// It starts the sound system, loads each file once and plays it on as many channels as needed
// (at most 10 a file), keeps one record per file name, sorts every file into sound or music
// (music when its name holds "music" in any case) and applies a master volume and a pause
// switch to each kind.
//
// The application object holds one player, constructs it first, initialises it last and
// destroys it with itself. All calls come from the game's frame thread; the player has no lock.
// Without a sound device everything works silently (see allegro_sound_layer.h).
#ifndef QV_SOUND_SOUND_PLAYER_H
#define QV_SOUND_SOUND_PLAYER_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sound/sound_layer.h"

// One file's record: its loaded sound, the channels it was started on (oldest first, at most
// 10), the CRC-32 of its name and its kind. Records are values: a copy acts on the same
// channels (stopping a copy stops them), while the player's own record keeps listing them
// until its next play drops those that no longer play. Two records are equal when their CRCs
// are. An empty record (no sound, no channel, CRC 0, sound kind) does nothing.
class SoundInfo {
public:
    static constexpr std::size_t kMaxChannels = 10;

    SoundInfo() = default;
    SoundInfo(qvsound::SoundLayer* layer, qvsound::SoundHandle sound,
              qvsound::ChannelHandle channel, std::uint32_t crc, bool isSound);

    // A loaded sound with at least one channel.
    bool isValid() const { return sound_ && !channels_.empty(); }
    // At least one channel still plays (a failing call counts as not playing).
    bool isPlaying() const;
    // Drops the channels that no longer play (stopping them), then the oldest when 10 are
    // left, and appends the new one.
    void addChannel(qvsound::ChannelHandle channel);
    // Stops every channel and forgets them.
    void stop();
    void pause(bool paused);
    void setVolume(float volume);

    qvsound::SoundHandle sound() const { return sound_; }
    const std::deque<qvsound::ChannelHandle>& channels() const { return channels_; }
    std::uint32_t crc() const { return crc_; }
    bool isSound() const { return isSound_; }

    friend bool operator==(const SoundInfo& a, const SoundInfo& b) { return a.crc_ == b.crc_; }
    friend bool operator!=(const SoundInfo& a, const SoundInfo& b) { return a.crc_ != b.crc_; }

private:
    qvsound::SoundLayer* layer_ = nullptr;
    qvsound::SoundHandle sound_;
    std::deque<qvsound::ChannelHandle> channels_;
    std::uint32_t crc_ = 0;
    bool isSound_ = true;
};

// The start-up of the sound system: creates it, checks its version, picks silent output when
// there is no driver, else sets up driver 0, and initialises it with 100 channels. False only
// for a system older than the required version; the system field is filled either way.
bool fmod_startup(qvsound::SoundLayer& layer, qvsound::SystemHandle* system);

class FModSoundPlayer {
public:
    // Over the program's layer (Allegro's digital sound).
    FModSoundPlayer();
    // Over another layer (tests); the layer must outlive the player.
    explicit FModSoundPlayer(qvsound::SoundLayer& layer);
    // Releases everything.
    ~FModSoundPlayer();
    FModSoundPlayer(const FModSoundPlayer&) = delete;
    FModSoundPlayer& operator=(const FModSoundPlayer&) = delete;

    // Starts the sound system; true when it runs. A second call after a success does nothing.
    // A failed start-up releases the system again: plays then give the empty record.
    bool init();
    // Plays a file on a new channel: loaded on its first play (looping when asked; the first
    // play fixes the mode), then started (paused when asked) at its kind's master volume.
    // Gives a copy of the file's record; the empty record when there is no system or the file
    // cannot be loaded.
    SoundInfo playSoundFile(const std::string& fileName, bool loop, bool startPaused);
    // A copy of the record of a file name (as written: the name is the key), or the empty one.
    SoundInfo getSoundInfo(const std::string& fileName) const;
    // Master volumes, above 0 and at most 1; others are refused with a Warning and change
    // nothing (muting is the pause switch).
    void changeSoundMasterVolume(float volume);
    void changeMusicMasterVolume(float volume);
    // Pauses or resumes every channel of a kind already started; not kept for later plays.
    void pauseSound(bool paused);
    void pauseMusic(bool paused);
    void releaseSounds();
    bool release();

    bool hasSystem() const { return static_cast<bool>(system_); }
    bool isInitialised() const { return initialised_; }
    float soundMasterVolume() const { return soundMasterVolume_; }
    float musicMasterVolume() const { return musicMasterVolume_; }
    const std::vector<SoundInfo>& sounds() const { return sounds_; }

    // The CRC-32 (zlib's) of a file name.
    static std::uint32_t nameCrc(const std::string& fileName);
    // True when the name holds "music" in any case.
    static bool isMusicName(const std::string& fileName);

private:
    void changeMasterVolume(bool sound, float volume);
    void pauseKind(bool sound, bool paused);

    qvsound::SoundLayer& layer_;
    qvsound::SystemHandle system_;
    bool initialised_ = false;
    float soundMasterVolume_ = 1.0f;
    float musicMasterVolume_ = 1.0f;
    std::vector<SoundInfo> sounds_;
};

#endif
