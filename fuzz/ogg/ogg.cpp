// A sound file as the game loads it: read from a file of the data folder and decoded whole.
// What comes back must be what the decoder promises (one or two channels, a rate in range,
// whole frames); a refusal must leave nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "sound/ogg_decoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = qvfuzz::work_folder().write("sound.ogg", qvfuzz::bytes(data, size));
    std::string bytes;
    std::string error;
    if (!qvsound::read_sound_file(path, bytes, error))
        std::abort();  // the file was just written
    qvsound::DecodedSound sound;
    // A few seconds at most: the game's limit is minutes, too long for one input's second.
    constexpr std::int64_t kFrames = 200000;
    if (!qvsound::decode_ogg_vorbis(bytes, sound, error, kFrames)) {
        if (error.empty() || !sound.samples.empty() || sound.channels != 0)
            std::abort();
        return 0;
    }
    if (sound.channels < 1 || sound.channels > 2 || sound.rate < 8000 || sound.rate > 192000 ||
        sound.samples.empty() || sound.samples.size() % sound.channels != 0 ||
        static_cast<std::int64_t>(sound.frames()) > kFrames)
        std::abort();
    std::size_t sum = 0;
    for (std::int16_t s : sound.samples)
        sum += static_cast<std::uint16_t>(s);
    qvfuzz::touch(sum);
    return 0;
}
