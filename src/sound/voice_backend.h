// The digital voices under the Allegro sound layer: Allegro's digital sound driver in the
// program (allegro_voices()), a fake in the tests, so that the layer's handling of real voices
// (pausing by stopping and starting, a finished voice freed for the next sound, every voice
// taken) is tested where no sound device exists.
#ifndef QV_SOUND_VOICE_BACKEND_H
#define QV_SOUND_VOICE_BACKEND_H

#include <string>

namespace qvsound {

struct DecodedSound;
struct VoiceSample;  // a sound in the backend's own form

class VoiceBackend {
public:
    virtual ~VoiceBackend() = default;

    // Installs the digital sound with the voices asked for: true with a sound device (and the
    // voices it gives in `voices`); false, installing nothing, with the reason in `reason`.
    virtual bool install(int wanted, int& voices, std::string& reason) = 0;
    virtual void remove() = 0;
    virtual std::string driverName() = 0;

    // Null when the samples cannot be made.
    virtual VoiceSample* createSample(const DecodedSound& sound) = 0;
    virtual void destroySample(VoiceSample* sample) = 0;

    // A voice holding the sample, centred, at full volume, stopped; -1 when none is free.
    virtual int allocateVoice(VoiceSample* sample, bool loop) = 0;
    virtual void releaseVoice(int voice) = 0;
    virtual void startVoice(int voice) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setVoiceVolume(int voice, int volume) = 0;  // 0 to 255
    // True once a voice that plays once has played to its end.
    virtual bool voiceFinished(int voice) = 0;
};

// Allegro's digital sound. Allegro itself must be installed first (allegro_init, or
// install_allegro with SYSTEM_NONE where there is no display); without it install refuses.
VoiceBackend& allegro_voices();

}  // namespace qvsound

#endif
