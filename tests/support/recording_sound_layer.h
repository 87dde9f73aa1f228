// A sound layer for tests: answers as a test sets it up (version, drivers, capabilities, the
// first init's result, files that cannot be loaded) and writes every call but the playing
// queries to a journal, one short line each ("createSound assets/a.ogg loop -> sound 2",
// "playSound sound 2 paused -> channel 3", "setVolume channel 3 0.5", "stop channel 3").
// Channels play until the test ends them (finish) or they are stopped; a stopped channel's
// handle answers kResultInvalidHandle, as the real layer's does.
#ifndef QV_TESTS_SUPPORT_RECORDING_SOUND_LAYER_H
#define QV_TESTS_SUPPORT_RECORDING_SOUND_LAYER_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sound/sound_layer.h"

namespace qvtest {

// Stands in for the sound layer. One counter hands out the ids of systems, sounds and channels
// alike. Calls that take a system handle are checked against the one current system, and channel
// calls go through live(), which turns away unknown and stopped channels.
class RecordingSoundLayer : public qvsound::SoundLayer {
public:
    // A played channel's state. playing drops only through finish or stop. stopped is set by stop,
    // or by releasing the channel's sound, and makes every later channel call answer
    // kResultInvalidHandle.
    struct Channel {
        std::uint64_t sound = 0;
        bool paused = false;
        float volume = 1.0f;
        bool playing = true;
        bool stopped = false;
    };

    // Answers.
    unsigned version = qvsound::kRequiredVersion;
    int drivers = 1;
    unsigned caps = 0;
    // Returned by getDriverCaps beside caps.
    int driverSpeakerMode = 5;
    // Returned by the first init that passes the system check; later inits answer kResultOk.
    int firstInitResult = qvsound::kResultOk;
    // createSound answers kResultFileNotFound for these names.
    std::set<std::string> badFiles;

    std::vector<std::string> journal;
    // Entries are never erased, so channel() can still read a stopped or finished channel.
    std::map<std::uint64_t, Channel> channels;
    std::map<std::uint64_t, std::string> sounds;  // loaded sounds by id: their file names

    // The test's hand on a channel: it has played to its end.
    void finish(qvsound::ChannelHandle channel) { channels.at(channel.id).playing = false; }
    // map::at throws std::out_of_range for an id that was never played.
    const Channel& channel(qvsound::ChannelHandle handle) const { return channels.at(handle.id); }
    // Journal lines that begin with the text.
    int count(const std::string& prefix) const {
        // A prefix match: count("stop") counts "stop channel 3" but not "setPaused channel 3 1".
        return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const std::string& l) {
            return l.compare(0, prefix.size(), prefix) == 0;
        }));
    }

    // The new system replaces any earlier one as current, so the earlier handle then fails the
    // system check.
    int createSystem(qvsound::SystemHandle* system) override {
        system->id = next_++;
        system_ = system->id;
        return log("createSystem -> system " + std::to_string(system->id));
    }
    int getVersion(qvsound::SystemHandle s, unsigned* v) override {
        *v = version;
        return log("getVersion", s);
    }
    int getNumDrivers(qvsound::SystemHandle s, int* n) override {
        *n = drivers;
        return log("getNumDrivers", s);
    }
    int setOutput(qvsound::SystemHandle s, int output) override {
        return log("setOutput " + std::to_string(output), s);
    }
    int getDriverCaps(qvsound::SystemHandle s, int driver, unsigned* c, int* mode) override {
        *c = caps;
        *mode = driverSpeakerMode;
        return log("getDriverCaps " + std::to_string(driver), s);
    }
    int setSpeakerMode(qvsound::SystemHandle s, int mode) override {
        return log("setSpeakerMode " + std::to_string(mode), s);
    }
    int setDspBufferSize(qvsound::SystemHandle s, unsigned length, int buffers) override {
        return log("setDspBufferSize " + std::to_string(length) + " " + std::to_string(buffers), s);
    }
    int getDriverInfo(qvsound::SystemHandle s, int driver, char* name, int length) override {
        std::strncpy(name, "recording", static_cast<std::size_t>(length));
        return log("getDriverInfo " + std::to_string(driver), s);
    }
    int setSoftwareFormat(qvsound::SystemHandle s, int rate, int, int, int, int) override {
        return log("setSoftwareFormat " + std::to_string(rate), s);
    }
    // inits_ counts only inits that passed the check, so a test can make the first one fail and
    // every later one succeed.
    int init(qvsound::SystemHandle s, int count, unsigned flags) override {
        const int result = log("init " + std::to_string(count) + " " + std::to_string(flags), s);
        if (result == qvsound::kResultOk && inits_++ == 0)
            return firstInitResult;
        return result;
    }
    // The release is logged and checked before system_ is cleared. After it, every system call is
    // journaled with "-> no system".
    int releaseSystem(qvsound::SystemHandle s) override {
        const int result = log("releaseSystem", s);
        system_ = 0;
        return result;
    }
    // The handle is reset before any check, so a failed call leaves it at its default.
    int createSound(qvsound::SystemHandle s, const std::string& file, unsigned mode,
                    qvsound::SoundHandle* sound) override {
        *sound = qvsound::SoundHandle();
        // " loop" is added only when mode equals kModeLoopNormal exactly, not when it merely
        // contains that flag.
        std::string line = "createSound " + file + (mode == qvsound::kModeLoopNormal ? " loop" : "");
        if (s.id != system_ || badFiles.count(file)) {
            journal.push_back(line + " -> failed");
            return qvsound::kResultFileNotFound;
        }
        sound->id = next_++;
        sounds[sound->id] = file;
        journal.push_back(line + " -> sound " + std::to_string(sound->id));
        return qvsound::kResultOk;
    }
    // A sound that is unknown or already released answers kResultInvalidHandle. Its channels
    // become stopped, but their playing flag is left as it was.
    int releaseSound(qvsound::SoundHandle sound) override {
        journal.push_back("releaseSound " + std::to_string(sound.id));
        if (!sounds.erase(sound.id))
            return qvsound::kResultInvalidHandle;
        for (auto& entry : channels)
            if (entry.second.sound == sound.id)
                entry.second.stopped = true;
        return qvsound::kResultOk;
    }
    // A new channel starts playing, with volume 1 and the paused flag as given.
    int playSound(qvsound::SystemHandle s, int, qvsound::SoundHandle sound, bool paused,
                  qvsound::ChannelHandle* channel) override {
        *channel = qvsound::ChannelHandle();
        if (s.id != system_ || !sounds.count(sound.id)) {
            journal.push_back("playSound sound " + std::to_string(sound.id) + " -> failed");
            return qvsound::kResultInvalidHandle;
        }
        channel->id = next_++;
        channels[channel->id] = Channel{sound.id, paused};
        journal.push_back("playSound sound " + std::to_string(sound.id) +
                          (paused ? " paused" : "") + " -> channel " + std::to_string(channel->id));
        return qvsound::kResultOk;
    }
    int setPaused(qvsound::ChannelHandle c, bool paused) override {
        journal.push_back("setPaused channel " + std::to_string(c.id) + (paused ? " 1" : " 0"));
        Channel* ch = live(c);
        if (!ch)
            return qvsound::kResultInvalidHandle;
        ch->paused = paused;
        return qvsound::kResultOk;
    }
    int setVolume(qvsound::ChannelHandle c, float volume) override {
        std::ostringstream line;
        line << "setVolume channel " << c.id << " " << volume;
        journal.push_back(line.str());
        Channel* ch = live(c);
        if (!ch)
            return qvsound::kResultInvalidHandle;
        ch->volume = volume;
        return qvsound::kResultOk;
    }
    // Left out of the journal. An unknown or stopped channel reports false with
    // kResultInvalidHandle.
    int isPlaying(qvsound::ChannelHandle c, bool* playing) override {
        Channel* ch = live(c);
        *playing = ch && ch->playing;
        return ch ? qvsound::kResultOk : qvsound::kResultInvalidHandle;
    }
    // Stopping a channel twice is journaled both times, but the second answers
    // kResultInvalidHandle.
    int stop(qvsound::ChannelHandle c) override {
        journal.push_back("stop channel " + std::to_string(c.id));
        Channel* ch = live(c);
        if (!ch)
            return qvsound::kResultInvalidHandle;
        ch->stopped = true;
        ch->playing = false;
        return qvsound::kResultOk;
    }

private:
    // Used where no system handle exists yet (createSystem).
    int log(const std::string& line) {
        journal.push_back(line);
        return qvsound::kResultOk;
    }
    int log(const std::string& line, qvsound::SystemHandle s) {
        // Id 0 is turned away as well, so system calls made before createSystem, or after
        // releaseSystem, fail.
        if (s.id != system_ || s.id == 0) {
            journal.push_back(line + " -> no system");
            return qvsound::kResultInvalidHandle;
        }
        journal.push_back(line);
        return qvsound::kResultOk;
    }
    // Returns null for an unknown or stopped channel, and the entry itself otherwise.
    Channel* live(qvsound::ChannelHandle c) {
        auto it = channels.find(c.id);
        return it == channels.end() || it->second.stopped ? nullptr : &it->second;
    }

    // Starts at 1 so that 0, a default handle's id, is never handed out. Because the count is
    // shared, createSystem gets 1, the first sound 2 and its first channel 3.
    std::uint64_t next_ = 1;
    std::uint64_t system_ = 0;
    // Counts the inits that passed the system check, for firstInitResult.
    int inits_ = 0;
};

}  // namespace qvtest

#endif
