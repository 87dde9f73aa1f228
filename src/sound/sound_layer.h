// The sound layer under the game's sound player: a small interface of our own, one call for
// each operation the player needs of a sound system (create and start it, load a sound, play
// it on a channel, pause, set the volume, ask whether a channel still plays, stop, release).
// Every call answers a result code, 0 for success; the player logs the codes and goes on.
//
// The program's layer sits on Allegro's digital sound (allegro_sound_layer.h); tests use a
// recording layer (tests/support/recording_sound_layer.h). Handles are numbers of the layer's
// own, never reused within a run: a handle of a stopped channel or a released sound answers
// kResultInvalidHandle and can never reach something made later.
#ifndef QV_SOUND_SOUND_LAYER_H
#define QV_SOUND_SOUND_LAYER_H

#include <cstdint>
#include <string>

namespace qvsound {

// A handle of the layer: 0 is no object.
template <class Tag>
struct Handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
    friend bool operator!=(Handle a, Handle b) { return a.id != b.id; }
};
using SystemHandle = Handle<struct SystemTag>;
using SoundHandle = Handle<struct SoundTag>;
using ChannelHandle = Handle<struct ChannelTag>;

// Result codes.
enum Result : int {
    kResultOk = 0,
    kResultInvalidHandle = 1,   // no such system, sound or channel (or one already gone)
    kResultAlreadyCreated = 2,  // the one system of the process exists already
    kResultNotInitialised = 3,  // the system has not been initialised
    kResultFileNotFound = 4,    // the sound file cannot be opened or read
    kResultFileBad = 5,         // the file is not a sound this layer can decode
    kResultInvalidParam = 6,    // an argument out of its range
    // The output refused the speaker mode when the system was initialised: the start-up sets
    // stereo and initialises again.
    kResultOutputCreateBuffer = 56,
};

// The version the layer reports; the player refuses anything older than kRequiredVersion.
constexpr unsigned kRequiredVersion = 0x44010;

constexpr int kOutputNoSound = 2;      // setOutput: silent output
constexpr int kSpeakerModeStereo = 2;  // setSpeakerMode
constexpr unsigned kCapsHardwareEmulated = 2;  // getDriverCaps: hardware mixing is emulated
constexpr unsigned kModeDefault = 0;   // createSound: play once
constexpr unsigned kModeLoopNormal = 2;  // createSound: loop
constexpr int kAnyFreeChannel = -1;    // playSound
constexpr int kSoundFormatFloat = 5;   // setSoftwareFormat
constexpr int kResamplerLinear = 1;    // setSoftwareFormat

class SoundLayer {
public:
    virtual ~SoundLayer() = default;

    // The system: created, asked about, set up, initialised, released.
    virtual int createSystem(SystemHandle* system) = 0;
    virtual int getVersion(SystemHandle system, unsigned* version) = 0;
    virtual int getNumDrivers(SystemHandle system, int* drivers) = 0;
    virtual int setOutput(SystemHandle system, int output) = 0;
    virtual int getDriverCaps(SystemHandle system, int driver, unsigned* caps,
                              int* speakerMode) = 0;
    virtual int setSpeakerMode(SystemHandle system, int speakerMode) = 0;
    virtual int setDspBufferSize(SystemHandle system, unsigned length, int buffers) = 0;
    // The driver's name, zero-terminated, cut to the buffer's length.
    virtual int getDriverInfo(SystemHandle system, int driver, char* name, int length) = 0;
    virtual int setSoftwareFormat(SystemHandle system, int rate, int format, int outputChannels,
                                  int inputChannels, int resampler) = 0;
    virtual int init(SystemHandle system, int channels, unsigned flags) = 0;
    virtual int releaseSystem(SystemHandle system) = 0;

    // Sounds: a file loaded whole (mode kModeLoopNormal or kModeDefault); *sound stays empty
    // when it cannot be loaded.
    virtual int createSound(SystemHandle system, const std::string& file, unsigned mode,
                            SoundHandle* sound) = 0;
    // Releasing a sound first stops every channel that plays it.
    virtual int releaseSound(SoundHandle sound) = 0;

    // Channels: a sound started on a new channel, paused when asked.
    virtual int playSound(SystemHandle system, int channelIndex, SoundHandle sound, bool paused,
                          ChannelHandle* channel) = 0;
    virtual int setPaused(ChannelHandle channel, bool paused) = 0;
    // Volume from 0.0 to 1.0.
    virtual int setVolume(ChannelHandle channel, float volume) = 0;
    // A paused channel still plays; one that ended, or was stopped, does not.
    virtual int isPlaying(ChannelHandle channel, bool* playing) = 0;
    virtual int stop(ChannelHandle channel) = 0;
};

}  // namespace qvsound

#endif
