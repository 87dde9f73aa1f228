// The program's sound layer, on Allegro's digital sound. One system per process (Allegro has
// one sound driver). Creating it installs the driver with 64 voices (Allegro's most; fewer
// when the driver has fewer); a sound file is read and decoded whole when it is created; a
// channel is a handle of ours that holds one Allegro voice: volume times 255, paused by
// stopping the voice and resumed by starting it, looping by the voice's loop mode; stopping
// frees the voice, and a voice that has played to its end is freed for the next sound.
//
// Without a sound device (the install fails, or only Allegro's null driver is there, as on a
// build server) the layer reports no driver, writes one Warning with Allegro's reason, and
// plays silently: so do channels made while every voice is taken. A silent channel keeps the
// same bookkeeping as a heard one and plays for the sound's decoded length, paused time not
// counted (a looping one until it is stopped).
//
// The layer reports version 0x44010; the speaker mode, DSP buffer and software format are
// accepted and have no effect. Calls come from one thread (the game's frame thread).
#ifndef QV_SOUND_ALLEGRO_SOUND_LAYER_H
#define QV_SOUND_ALLEGRO_SOUND_LAYER_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "sound/sound_layer.h"

namespace qvsound {

class VoiceBackend;
struct VoiceSample;

class AllegroSoundLayer : public SoundLayer {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;
    static constexpr int kVoices = 64;

    // Over Allegro's voices and the steady clock.
    AllegroSoundLayer();
    AllegroSoundLayer(VoiceBackend& voices, Clock clock);
    ~AllegroSoundLayer() override;
    AllegroSoundLayer(const AllegroSoundLayer&) = delete;
    AllegroSoundLayer& operator=(const AllegroSoundLayer&) = delete;

    int createSystem(SystemHandle* system) override;
    int getVersion(SystemHandle system, unsigned* version) override;
    int getNumDrivers(SystemHandle system, int* drivers) override;
    int setOutput(SystemHandle system, int output) override;
    int getDriverCaps(SystemHandle system, int driver, unsigned* caps, int* speakerMode) override;
    int setSpeakerMode(SystemHandle system, int speakerMode) override;
    int setDspBufferSize(SystemHandle system, unsigned length, int buffers) override;
    int getDriverInfo(SystemHandle system, int driver, char* name, int length) override;
    int setSoftwareFormat(SystemHandle system, int rate, int format, int outputChannels,
                          int inputChannels, int resampler) override;
    int init(SystemHandle system, int channels, unsigned flags) override;
    int releaseSystem(SystemHandle system) override;
    int createSound(SystemHandle system, const std::string& file, unsigned mode,
                    SoundHandle* sound) override;
    int releaseSound(SoundHandle sound) override;
    int playSound(SystemHandle system, int channelIndex, SoundHandle sound, bool paused,
                  ChannelHandle* channel) override;
    int setPaused(ChannelHandle channel, bool paused) override;
    int setVolume(ChannelHandle channel, float volume) override;
    int isPlaying(ChannelHandle channel, bool* playing) override;
    int stop(ChannelHandle channel) override;

    // True while a system plays through a sound device (false: silent, or no system).
    bool audible() const;
    // Voices held by channels now.
    int voicesInUse() const;
    // The decoded length of a sound in milliseconds, -1 for no such sound.
    std::int64_t soundLengthMs(SoundHandle sound) const;

private:
    struct Sound {
        VoiceSample* sample = nullptr;
        std::int64_t lengthMs = 0;
        bool loop = false;
    };
    struct Channel {
        std::uint64_t sound = 0;
        int voice = -1;  // -1: silent
        bool loop = false;
        bool paused = false;
        bool ended = false;
        std::int64_t lengthMs = 0;
        std::int64_t playedMs = 0;   // played before the last resume
        std::int64_t resumedAt = 0;  // clock when last started or resumed
    };
    struct System;

    System* find(SystemHandle system);
    Channel* find(ChannelHandle channel);
    // Brings a channel's ended state up to date; a voice that finished is freed.
    void refresh(Channel& channel);
    void freeVoice(Channel& channel);
    void freeFinishedVoices();

    VoiceBackend& voices_;
    Clock clock_;
    std::unique_ptr<System> system_;
    std::uint64_t nextId_ = 1;
};

}  // namespace qvsound

#endif
