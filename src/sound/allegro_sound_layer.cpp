/*
 * Implements the handle-based sound interface over a VoiceBackend. At most one System exists at a
 * time, held in system_, with maps of decoded sounds and playing channels keyed by ids drawn from
 * the single counter nextId_. Callers create the system, init it, create sounds, and then play
 * them on channels that can be paused, given a volume, polled and stopped. A channel either holds
 * a backend voice or runs silently, timing itself with the clock from its sound's length.
 * releaseSystem, also called by the destructor, frees voices, then samples, then the driver.
 */
#include "sound/allegro_sound_layer.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "sound/ogg_decoder.h"
#include "sound/voice_backend.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvsound {

// voicesInUse counts channels whose voice is 0 or above and is capped by voiceLimit, which install
// reports. device false means every channel is silent.
struct AllegroSoundLayer::System {
    std::uint64_t id = 0;
    bool device = false;  // playing through a sound device
    bool initialised = false;
    int voiceLimit = 0;
    int voicesInUse = 0;
    std::map<std::uint64_t, Sound> sounds;
    std::map<std::uint64_t, Channel> channels;
};

namespace {

std::int64_t steady_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

AllegroSoundLayer::AllegroSoundLayer() : AllegroSoundLayer(allegro_voices(), steady_ms) {}

// An empty clock falls back to the steady clock.
AllegroSoundLayer::AllegroSoundLayer(VoiceBackend& voices, Clock clock)
    : voices_(voices), clock_(clock ? std::move(clock) : Clock(steady_ms)) {}

AllegroSoundLayer::~AllegroSoundLayer() {
    if (system_)
        releaseSystem(SystemHandle{system_->id});
}

AllegroSoundLayer::System* AllegroSoundLayer::find(SystemHandle system) {
    // The handle must carry the live system's id. Ids only grow, so a handle kept from a released
    // system never matches a later one.
    return system_ && system && system.id == system_->id ? system_.get() : nullptr;
}

// Channels are looked up only in the live system, so every channel handle fails once the system is
// released.
AllegroSoundLayer::Channel* AllegroSoundLayer::find(ChannelHandle channel) {
    if (!system_)
        return nullptr;
    auto it = system_->channels.find(channel.id);
    return it == system_->channels.end() ? nullptr : &it->second;
}

int AllegroSoundLayer::createSystem(SystemHandle* system) {
    if (!system)
        return kResultInvalidParam;
    // A second system is refused while one exists.
    if (system_)
        return kResultAlreadyCreated;
    auto made = std::make_unique<System>();
    made->id = nextId_++;
    std::string reason;
    made->device = voices_.install(kVoices, made->voiceLimit, reason);
    // A failed install still creates the system, but as a silent one.
    if (!made->device) {
        made->voiceLimit = 0;
        ZUL_LOG_WARNING("qvsound::AllegroSoundLayer::createSystem")
            << zul::Format("No sound device, the game plays silently: %1%") % reason;
    }
    // The handle is written only once creation has succeeded.
    system->id = made->id;
    system_ = std::move(made);
    return kResultOk;
}

int AllegroSoundLayer::getVersion(SystemHandle system, unsigned* version) {
    if (!find(system) || !version)
        return kResultInvalidHandle;
    *version = kRequiredVersion;
    return kResultOk;
}

int AllegroSoundLayer::getNumDrivers(SystemHandle system, int* drivers) {
    System* s = find(system);
    if (!s || !drivers)
        return kResultInvalidHandle;
    *drivers = s->device ? 1 : 0;
    return kResultOk;
}

int AllegroSoundLayer::setOutput(SystemHandle system, int output) {
    System* s = find(system);
    if (!s)
        return kResultInvalidHandle;
    if (output != kOutputNoSound)
        return kResultInvalidParam;
    // Switching to silence removes the driver only while no channels exist. Otherwise the device
    // stays and the call reports InvalidParam.
    if (s->device && s->channels.empty()) {
        voices_.remove();
        s->device = false;
        s->voiceLimit = 0;
    }
    return s->device ? kResultInvalidParam : kResultOk;
}

int AllegroSoundLayer::getDriverCaps(SystemHandle system, int driver, unsigned* caps,
                                     int* speakerMode) {
    System* s = find(system);
    if (!s)
        return kResultInvalidHandle;
    // Only driver 0 exists, and only with a device. Both output pointers are optional.
    if (!s->device || driver != 0)
        return kResultInvalidParam;
    if (caps)
        *caps = 0;
    if (speakerMode)
        *speakerMode = kSpeakerModeStereo;
    return kResultOk;
}

int AllegroSoundLayer::setSpeakerMode(SystemHandle system, int) {
    return find(system) ? kResultOk : kResultInvalidHandle;
}

int AllegroSoundLayer::setDspBufferSize(SystemHandle system, unsigned, int) {
    return find(system) ? kResultOk : kResultInvalidHandle;
}

int AllegroSoundLayer::getDriverInfo(SystemHandle system, int driver, char* name, int length) {
    System* s = find(system);
    if (!s)
        return kResultInvalidHandle;
    if (!s->device || driver != 0 || !name || length <= 0)
        return kResultInvalidParam;
    const std::string text = voices_.driverName();
    // The copy is cut to length - 1 bytes and terminated: a 10-character name with length 4 gives
    // its first 3 characters.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
    return kResultOk;
}

int AllegroSoundLayer::setSoftwareFormat(SystemHandle system, int, int, int, int, int) {
    return find(system) ? kResultOk : kResultInvalidHandle;
}

int AllegroSoundLayer::init(SystemHandle system, int channels, unsigned) {
    System* s = find(system);
    if (!s)
        return kResultInvalidHandle;
    if (channels <= 0)
        return kResultInvalidParam;
    // The channel count must be positive but is not stored, and playback is not limited by it.
    s->initialised = true;
    return kResultOk;
}

int AllegroSoundLayer::releaseSystem(SystemHandle system) {
    System* s = find(system);
    if (!s)
        return kResultInvalidHandle;
    // Voices are released before the samples they play are destroyed. Removing the driver and
    // resetting system_ come last, because freeVoice still updates system_.
    for (auto& entry : s->channels)
        freeVoice(entry.second);
    for (auto& entry : s->sounds)
        if (entry.second.sample)
            voices_.destroySample(entry.second.sample);
    if (s->device)
        voices_.remove();
    system_.reset();
    return kResultOk;
}

int AllegroSoundLayer::createSound(SystemHandle system, const std::string& file, unsigned mode,
                                   SoundHandle* sound) {
    System* s = find(system);
    if (!s || !sound)
        return kResultInvalidHandle;
    *sound = SoundHandle();
    if (!s->initialised)
        return kResultNotInitialised;
    std::string bytes;
    std::string error;
    if (!read_sound_file(file, bytes, error)) {
        ZUL_LOG_WARNING("qvsound::AllegroSoundLayer::createSound")
            << zul::Format("Cannot read the sound file %1%: %2%") % file % error;
        return kResultFileNotFound;
    }
    DecodedSound decoded;
    if (!decode_ogg_vorbis(bytes, decoded, error)) {
        ZUL_LOG_WARNING("qvsound::AllegroSoundLayer::createSound")
            << zul::Format("Cannot play the sound file %1%: %2%") % file % error;
        return kResultFileBad;
    }
    Sound made;
    made.lengthMs = decoded.lengthMs();
    // Looping comes only from the mode bit and is copied into each channel played from this sound.
    made.loop = (mode & kModeLoopNormal) != 0;
    // Backend samples are made only with a device. A silent system keeps only the length and loop
    // flag.
    if (s->device) {
        made.sample = voices_.createSample(decoded);
        if (!made.sample) {
            ZUL_LOG_WARNING("qvsound::AllegroSoundLayer::createSound")
                << zul::Format("Cannot make the samples of %1%") % file;
            return kResultFileBad;
        }
    }
    // Sounds, channels and systems share one id counter, so their ids never collide.
    sound->id = nextId_++;
    s->sounds.emplace(sound->id, made);
    return kResultOk;
}

int AllegroSoundLayer::releaseSound(SoundHandle sound) {
    if (!system_)
        return kResultInvalidHandle;
    auto it = system_->sounds.find(sound.id);
    if (it == system_->sounds.end())
        return kResultInvalidHandle;
    // Every channel playing this sound is stopped and erased before its sample is destroyed.
    for (auto c = system_->channels.begin(); c != system_->channels.end();) {
        if (c->second.sound == sound.id) {
            freeVoice(c->second);
            c = system_->channels.erase(c);
        } else {
            ++c;
        }
    }
    if (it->second.sample)
        voices_.destroySample(it->second.sample);
    system_->sounds.erase(it);
    return kResultOk;
}

void AllegroSoundLayer::freeVoice(Channel& channel) {
    // A silent channel has nothing to free. Setting -1 keeps a second call from releasing the
    // voice or lowering the count again.
    if (channel.voice < 0)
        return;
    voices_.releaseVoice(channel.voice);
    channel.voice = -1;
    --system_->voicesInUse;
}

void AllegroSoundLayer::refresh(Channel& channel) {
    // Ended, looping and paused channels keep their state, so a looping channel never ends on its
    // own.
    if (channel.ended || channel.loop || channel.paused)
        return;
    if (channel.voice >= 0) {
        if (voices_.voiceFinished(channel.voice)) {
            channel.ended = true;
            freeVoice(channel);
        }
        return;
    }
    // A silent channel ends once its play time reaches the sound's length: 1000 ms played before a
    // resume plus 600 ms since it makes 1600 ≥ 1500.
    channel.ended = channel.playedMs + (clock_() - channel.resumedAt) >= channel.lengthMs;
}

void AllegroSoundLayer::freeFinishedVoices() {
    // Only voiced channels are refreshed, to give back voices whose playback has finished.
    for (auto& entry : system_->channels)
        if (entry.second.voice >= 0)
            refresh(entry.second);
}

int AllegroSoundLayer::playSound(SystemHandle system, int channelIndex, SoundHandle sound,
                                 bool paused, ChannelHandle* channel) {
    System* s = find(system);
    if (!s || !channel)
        return kResultInvalidHandle;
    *channel = ChannelHandle();
    if (!s->initialised)
        return kResultNotInitialised;
    auto it = s->sounds.find(sound.id);
    if (it == s->sounds.end())
        return kResultInvalidHandle;
    // The index is only checked against kAnyFreeChannel and otherwise ignored.
    if (channelIndex < kAnyFreeChannel)
        return kResultInvalidParam;
    Channel made;
    made.sound = sound.id;
    made.loop = it->second.loop;
    made.lengthMs = it->second.lengthMs;
    made.paused = paused;
    // Stamped even when the channel starts paused. Resuming stamps it again.
    made.resumedAt = clock_();
    if (it->second.sample) {
        // When every voice is taken, finished ones are reclaimed first. If none is free, or
        // allocation fails, the channel is still made but plays silently.
        if (s->voicesInUse >= s->voiceLimit)
            freeFinishedVoices();
        if (s->voicesInUse < s->voiceLimit) {
            made.voice = voices_.allocateVoice(it->second.sample, made.loop);
            if (made.voice >= 0) {
                ++s->voicesInUse;
                if (!paused)
                    voices_.startVoice(made.voice);
            }
        }
    }
    channel->id = nextId_++;
    s->channels.emplace(channel->id, made);
    return kResultOk;
}

int AllegroSoundLayer::setPaused(ChannelHandle handle, bool paused) {
    Channel* channel = find(handle);
    if (!channel)
        return kResultInvalidHandle;
    // Refreshed first, so a channel that has already ended ignores pause and resume.
    refresh(*channel);
    if (channel->ended || channel->paused == paused)
        return kResultOk;
    const std::int64_t now = clock_();
    if (paused) {
        // Pausing banks the time since the last resume: resumed at 2000 and paused at 2700 adds
        // 700 ms.
        channel->playedMs += now - channel->resumedAt;
        if (channel->voice >= 0)
            voices_.stopVoice(channel->voice);
    } else {
        channel->resumedAt = now;
        if (channel->voice >= 0)
            voices_.startVoice(channel->voice);
    }
    channel->paused = paused;
    return kResultOk;
}

int AllegroSoundLayer::setVolume(ChannelHandle handle, float volume) {
    Channel* channel = find(handle);
    if (!channel)
        return kResultInvalidHandle;
    // The negated test also rejects NaN.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return kResultInvalidParam;
    // Scaled to 0..255 and rounded: 0.5 becomes 128. A silent channel accepts the volume but keeps
    // none.
    if (channel->voice >= 0)
        voices_.setVoiceVolume(channel->voice, static_cast<int>(std::lround(volume * 255.0f)));
    return kResultOk;
}

int AllegroSoundLayer::isPlaying(ChannelHandle handle, bool* playing) {
    Channel* channel = find(handle);
    // playing is set to false when the handle is invalid.
    if (!channel || !playing) {
        if (playing)
            *playing = false;
        return kResultInvalidHandle;
    }
    refresh(*channel);
    *playing = !channel->ended;
    return kResultOk;
}

int AllegroSoundLayer::stop(ChannelHandle handle) {
    Channel* channel = find(handle);
    if (!channel)
        return kResultInvalidHandle;
    freeVoice(*channel);
    // The channel is erased, so its handle becomes invalid even though the sound stays.
    system_->channels.erase(handle.id);
    return kResultOk;
}

bool AllegroSoundLayer::audible() const { return system_ && system_->device; }

int AllegroSoundLayer::voicesInUse() const { return system_ ? system_->voicesInUse : 0; }

std::int64_t AllegroSoundLayer::soundLengthMs(SoundHandle sound) const {
    // -1 for no system or an unknown sound.
    if (!system_)
        return -1;
    auto it = system_->sounds.find(sound.id);
    return it == system_->sounds.end() ? -1 : it->second.lengthMs;
}

}  // namespace qvsound
