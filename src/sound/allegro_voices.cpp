#include <allegro.h>
#include <dlfcn.h>

#include <cstring>

#include "sound/ogg_decoder.h"
#include "sound/voice_backend.h"

namespace qvsound {

namespace {

// Allegro's ALSA driver module brings in ALSA, which keeps the configuration files it read in a
// global cache until told to drop it. Allegro never does and unloads the module (and with it
// ALSA) at its exit: the cache would be left behind, unreachable. Dropped once the driver is
// gone, while ALSA is still loaded.
void release_alsa_configuration() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa)
        return;
    if (auto* release = reinterpret_cast<int (*)()>(::dlsym(alsa, "snd_config_update_free_global")))
        release();
    ::dlclose(alsa);
}

void remove_allegro_sound() {
    remove_sound();
    release_alsa_configuration();
}

class AllegroVoices : public VoiceBackend {
public:
    bool install(int wanted, int& voices, std::string& reason) override {
        voices = 0;
        if (!system_driver) {
            reason = "Allegro is not installed";
            return false;
        }
        reserve_voices(wanted, 0);
        if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
            reason = allegro_error;
            // A driver with fewer voices than asked for still plays: try its own number.
            reserve_voices(-1, 0);
            if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) != 0) {
                release_alsa_configuration();  // the drivers it tried may have read it
                return false;
            }
        }
        if (!digi_driver || digi_driver->id == DIGI_NONE) {
            reason = "Allegro found only its null driver" +
                     (reason.empty() ? std::string() : " (" + reason + ")");
            remove_allegro_sound();
            return false;
        }
        voices = digi_driver->voices;
        return true;
    }

    void remove() override { remove_allegro_sound(); }

    std::string driverName() override {
        return digi_driver && digi_driver->name ? digi_driver->name : "";
    }

    VoiceSample* createSample(const DecodedSound& sound) override {
        SAMPLE* sample = create_sample(16, sound.channels == 2 ? 1 : 0, sound.rate,
                                       static_cast<int>(sound.frames()));
        if (!sample)
            return nullptr;
        // Allegro's 16-bit samples are unsigned.
        auto* data = static_cast<std::uint16_t*>(sample->data);
        for (std::size_t i = 0; i < sound.samples.size(); ++i)
            data[i] = static_cast<std::uint16_t>(sound.samples[i]) ^ 0x8000u;
        return reinterpret_cast<VoiceSample*>(sample);
    }

    void destroySample(VoiceSample* sample) override {
        destroy_sample(reinterpret_cast<SAMPLE*>(sample));
    }

    int allocateVoice(VoiceSample* sample, bool loop) override {
        const int voice = allocate_voice(reinterpret_cast<SAMPLE*>(sample));
        if (voice < 0)
            return -1;
        voice_set_playmode(voice, loop ? PLAYMODE_LOOP : PLAYMODE_PLAY);
        voice_set_volume(voice, 255);
        voice_set_pan(voice, 128);
        return voice;
    }

    void releaseVoice(int voice) override { deallocate_voice(voice); }
    void startVoice(int voice) override { voice_start(voice); }
    void stopVoice(int voice) override { voice_stop(voice); }
    void setVoiceVolume(int voice, int volume) override { voice_set_volume(voice, volume); }
    bool voiceFinished(int voice) override { return voice_get_position(voice) < 0; }
};

}  // namespace

VoiceBackend& allegro_voices() {
    static AllegroVoices voices;
    return voices;
}

}  // namespace qvsound
