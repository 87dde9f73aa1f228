// Decodes a whole Ogg Vorbis file into 16-bit samples. Sound files come from the data folder,
// which players can change, so every byte is treated as outside input: the stream must hold
// one or two channels at a rate from 8,000 to 192,000 Hz and decode, within a limit of
// length, to whole frames; anything else is refused with a reason and no samples. Memory grows
// with what is decoded, never with what the file claims.
#ifndef QV_SOUND_OGG_DECODER_H
#define QV_SOUND_OGG_DECODER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvsound {

struct DecodedSound {
    int channels = 0;  // 1 or 2
    int rate = 0;      // frames per second
    std::vector<std::int16_t> samples;  // signed, interleaved by channel

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    // The decoded length in milliseconds, rounded down.
    std::int64_t lengthMs() const {
        return rate ? static_cast<std::int64_t>(frames()) * 1000 / rate : 0;
    }
};

// The longest sound decoded: ten minutes at the stream's rate.
constexpr std::int64_t kMaxSoundSeconds = 600;
// The largest sound file read.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

// Decodes the bytes of a file; false with the reason in `error` (and `out` emptied) when they
// are not a stream this game plays. `maxFrames` (when above 0) lowers the length limit.
bool decode_ogg_vorbis(const std::string& bytes, DecodedSound& out, std::string& error,
                       std::int64_t maxFrames = 0);

// Reads a file (at most kMaxSoundFileBytes) into `bytes`; false with the reason when it cannot.
bool read_sound_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace qvsound

#endif
