/*
 * Plays effects and music over a SoundLayer. fmod_startup brings up the layer's system, and
 * FModSoundPlayer keeps one SoundInfo per file name in sounds_, each tracking the channels of one
 * loaded sound. playSoundFile finds the record by the name's CRC-32 and loads the file only on
 * first use. It starts a new channel paused, sets its volume and then applies startPaused. Master
 * volumes and pause switches walk sounds_ and act on one kind. init must succeed before plays
 * reach the layer, and release lets init run again.
 */
#include "sound/sound_player.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/crc.hpp>

#include <sstream>

#include "sound/allegro_sound_layer.h"
#include "zul/format.h"
#include "zul/log.h"

using qvsound::ChannelHandle;
using qvsound::SoundHandle;
using qvsound::SoundLayer;
using qvsound::SystemHandle;

namespace {

// Every layer call's result, at Debug. Most games run with Debug dropped: the check spares
// the formatting of some twenty lines a play.
void log_result(const char* function, int result) {
    const zul::LogStream& log = zul::get_log();
    if (log.enabled && zul::eLogDebug >= log.threshold)
        ZUL_LOG_DEBUG(function) << zul::Format("FMOD Result: %1%") % result;
}

std::string hex(unsigned value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

qvsound::AllegroSoundLayer& program_layer() {
    // One layer for the process, built on first use and shared by every player made with the
    // default constructor.
    static qvsound::AllegroSoundLayer layer;
    return layer;
}

}  // namespace

// ---- SoundInfo

SoundInfo::SoundInfo(SoundLayer* layer, SoundHandle sound, ChannelHandle channel,
                     std::uint32_t crc, bool isSound)
    : layer_(layer), sound_(sound), channels_{channel}, crc_(crc), isSound_(isSound) {}

bool SoundInfo::isPlaying() const {
    if (!layer_)
        return false;
    // One playing channel is enough to answer true, and a paused channel counts as playing for the
    // layer.
    for (ChannelHandle channel : channels_) {
        bool playing = false;
        if (layer_->isPlaying(channel, &playing) == qvsound::kResultOk && playing)
            return true;
    }
    return false;
}

void SoundInfo::addChannel(ChannelHandle channel) {
    if (!layer_)
        return;
    // Each old channel that no longer plays is stopped and left out of the list; the result code
    // of that stop is not looked at.
    std::deque<ChannelHandle> kept;
    for (ChannelHandle c : channels_) {
        bool playing = false;
        if (layer_->isPlaying(c, &playing) == qvsound::kResultOk && playing)
            kept.push_back(c);
        else
            layer_->stop(c);
    }
    // With 10 still playing, the oldest is stopped, so the count is still 10 after the append.
    if (kept.size() >= kMaxChannels) {
        layer_->stop(kept.front());
        kept.pop_front();
    }
    kept.push_back(channel);
    channels_.swap(kept);
}

void SoundInfo::stop() {
    if (layer_)
        for (ChannelHandle channel : channels_)
            log_result("SoundInfo::stop", layer_->stop(channel));
    channels_.clear();
}

void SoundInfo::pause(bool paused) {
    if (layer_)
        for (ChannelHandle channel : channels_)
            log_result("SoundInfo::pause", layer_->setPaused(channel, paused));
}

void SoundInfo::setVolume(float volume) {
    if (layer_)
        for (ChannelHandle channel : channels_)
            log_result("SoundInfo::setVolume", layer_->setVolume(channel, volume));
}

// ---- Start-up

bool fmod_startup(SoundLayer& layer, SystemHandle* system) {
    const char* const kFunction = "fmod_startup";
    // Result codes here are only logged; the start-up refuses only on the version check.
    log_result(kFunction, layer.createSystem(system));

    unsigned version = 0;
    log_result(kFunction, layer.getVersion(*system, &version));
    ZUL_LOG_INFO(kFunction) << "FMOD VERSION: " << hex(version);
    if (version < qvsound::kRequiredVersion) {
        ZUL_LOG_ERROR(kFunction)
            << zul::Format("Error!  You are using an old version of FMOD %1%.  This program "
                           "requires %2%") %
                   hex(version) % hex(qvsound::kRequiredVersion);
        return false;
    }

    int drivers = 0;
    log_result(kFunction, layer.getNumDrivers(*system, &drivers));
    // With no driver the output is set to silent, and the system is still initialised below.
    if (drivers == 0) {
        log_result(kFunction, layer.setOutput(*system, qvsound::kOutputNoSound));
    } else {
        unsigned caps = 0;
        int speakerMode = 0;
        log_result(kFunction, layer.getDriverCaps(*system, 0, &caps, &speakerMode));
        // Adopts the speaker mode that driver 0 reports; if init then refuses it, stereo is tried.
        log_result(kFunction, layer.setSpeakerMode(*system, speakerMode));
        if (caps & qvsound::kCapsHardwareEmulated)
            log_result(kFunction, layer.setDspBufferSize(*system, 1024, 10));
        char name[256] = {0};
        log_result(kFunction, layer.getDriverInfo(*system, 0, name, sizeof name));
    }

    // The first init's result is looked at only for kResultOutputCreateBuffer, and true is
    // returned whatever the init calls answer.
    if (layer.init(*system, 100, 0) == qvsound::kResultOutputCreateBuffer) {
        // The output cannot take the driver's speaker mode: stereo then.
        log_result(kFunction, layer.setSpeakerMode(*system, qvsound::kSpeakerModeStereo));
        log_result(kFunction, layer.init(*system, 100, 0));
    }
    return true;
}

// ---- FModSoundPlayer

FModSoundPlayer::FModSoundPlayer() : FModSoundPlayer(program_layer()) {}

FModSoundPlayer::FModSoundPlayer(SoundLayer& layer) : layer_(layer) {}

FModSoundPlayer::~FModSoundPlayer() {
    release();
    sounds_.clear();
}

bool FModSoundPlayer::init() {
    // Both must hold: release clears them together, and a failed start-up leaves both cleared, so
    // init can be called again.
    if (initialised_ && system_)
        return true;
    ZUL_LOG_INFO("FModSoundPlayer::init") << "Initializing FMOD system...";
    // fmod_startup fills system_ even when it returns false, which is why a failed start is
    // followed by a release.
    initialised_ = fmod_startup(layer_, &system_);
    if (initialised_ && system_) {
        ZUL_LOG_INFO("FModSoundPlayer::init") << "...FMOD system created.";
        return true;
    }
    ZUL_LOG_ERROR("FModSoundPlayer::init") << "...FMOD system creation failed.";
    // A system that failed its start-up is not used: release it, so that plays answer the
    // empty record instead of playing through it.
    if (system_) {
        log_result("FModSoundPlayer::init", layer_.releaseSystem(system_));
        system_ = SystemHandle();
    }
    initialised_ = false;
    return false;
}

std::uint32_t FModSoundPlayer::nameCrc(const std::string& fileName) {
    boost::crc_32_type crc;
    crc.process_bytes(fileName.data(), fileName.size());
    return crc.checksum();
}

bool FModSoundPlayer::isMusicName(const std::string& fileName) {
    return boost::algorithm::icontains(fileName, "music");
}

SoundInfo FModSoundPlayer::getSoundInfo(const std::string& fileName) const {
    ZUL_LOG_DEBUG("FModSoundPlayer::getSoundInfo") << "Get sound info: " << fileName;
    // The key is the CRC of the exact string, so paths spelled differently give different records.
    const std::uint32_t crc = nameCrc(fileName);
    for (const SoundInfo& info : sounds_) {
        if (info.crc() == crc) {
            ZUL_LOG_DEBUG("FModSoundPlayer::getSoundInfo") << "Sound info found! CRC: " << crc;
            return info;
        }
    }
    return SoundInfo();
}

SoundInfo FModSoundPlayer::playSoundFile(const std::string& fileName, bool loop,
                                         bool startPaused) {
    const char* const kFunction = "FModSoundPlayer::playSoundFile";
    SoundInfo record = getSoundInfo(fileName);
    // Without a system, a copy of the existing record, or the empty one, comes back and nothing
    // plays.
    if (!system_)
        return record;

    SoundHandle sound;
    // A known file reuses its loaded sound. The loop flag passed now is then ignored, and the
    // first play's mode holds.
    if (record.isValid()) {
        sound = record.sound();
    } else {
        log_result(kFunction, layer_.createSound(system_, fileName,
                                                 loop ? qvsound::kModeLoopNormal
                                                      : qvsound::kModeDefault,
                                                 &sound));
        if (!sound)
            return record;
    }
    ZUL_LOG_DEBUG(kFunction)
        << zul::Format("Created sound... (%1%) and trying to play....") % fileName;

    ChannelHandle channel;
    // The channel always starts paused, so the volume below is set before anything is heard;
    // startPaused is applied last.
    log_result(kFunction,
               layer_.playSound(system_, qvsound::kAnyFreeChannel, sound, true, &channel));

    const bool music = isMusicName(fileName);
    if (record.isValid()) {
        for (SoundInfo& kept : sounds_) {
            // Records compare by CRC. The kept record in sounds_ is updated and then copied back,
            // so the caller sees the new channel list.
            if (kept == record) {
                kept.addChannel(channel);
                // setVolume reapplies the master volume to every channel of the record, not only
                // the new one.
                kept.setVolume(kept.isSound() ? soundMasterVolume_ : musicMasterVolume_);
                record = kept;
                break;
            }
        }
    } else {
        // The kind is fixed here: a name containing music in any case makes a music record, and
        // anything else a sound record.
        record = SoundInfo(&layer_, sound, channel, nameCrc(fileName), !music);
        record.setVolume(record.isSound() ? soundMasterVolume_ : musicMasterVolume_);
        sounds_.push_back(record);
    }
    layer_.setPaused(channel, startPaused);
    return record;
}

void FModSoundPlayer::changeMasterVolume(bool sound, float volume) {
    float& master = sound ? soundMasterVolume_ : musicMasterVolume_;
    const char* function = sound ? "FModSoundPlayer::changeSoundMasterVolume"
                                 : "FModSoundPlayer::changeMusicMasterVolume";
    ZUL_LOG_DEBUG(function) << (sound ? "Change SOUND master volume to "
                                      : "Change MUSIC master volume to ")
                            << volume << " from " << master;
    if (volume == master)
        return;
    // The accepted range is above 0 up to 1: 0.5 is taken, while 0 and 1.2 are refused. The
    // negated comparison also refuses NaN.
    if (!(volume > 0.0f) || volume > 1.0f) {
        ZUL_LOG_WARNING(function) << "Value out of range!";
        return;
    }
    master = volume;
    // The new master reaches every started channel of this kind, and later plays read the stored
    // value.
    for (SoundInfo& info : sounds_)
        if (info.isSound() == sound)
            info.setVolume(volume);
}

void FModSoundPlayer::changeSoundMasterVolume(float volume) { changeMasterVolume(true, volume); }

void FModSoundPlayer::changeMusicMasterVolume(float volume) { changeMasterVolume(false, volume); }

void FModSoundPlayer::pauseKind(bool sound, bool paused) {
    ZUL_LOG_DEBUG(sound ? "FModSoundPlayer::pauseSound" : "FModSoundPlayer::pauseMusic")
        << (sound ? "Pause SOUND channels: " : "Pause MUSIC channels: ") << (paused ? 1 : 0);
    // Only channels already started are affected; a channel started later follows its own
    // startPaused.
    for (SoundInfo& info : sounds_)
        if (info.isSound() == sound)
            info.pause(paused);
}

void FModSoundPlayer::pauseSound(bool paused) { pauseKind(true, paused); }

void FModSoundPlayer::pauseMusic(bool paused) { pauseKind(false, paused); }

void FModSoundPlayer::releaseSounds() {
    for (const SoundInfo& info : sounds_) {
        ZUL_LOG_DEBUG("FModSoundPlayer::releaseSounds")
            << zul::Format("Releasing sound (%1%)") % info.sound().id;
        // Under the layer's contract, releasing a sound also stops every channel playing it, so
        // the records need no separate stop.
        log_result("FModSoundPlayer::releaseSounds", layer_.releaseSound(info.sound()));
    }
    sounds_.clear();
}

bool FModSoundPlayer::release() {
    releaseSounds();
    if (system_) {
        ZUL_LOG_DEBUG("FModSoundPlayer::release") << "Releasing FMOD system...";
        log_result("FModSoundPlayer::release", layer_.releaseSystem(system_));
        system_ = SystemHandle();
        initialised_ = false;
        ZUL_LOG_DEBUG("FModSoundPlayer::release") << "...done.";
    }
    return true;
}
