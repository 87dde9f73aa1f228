/*
 * Decodes an in-memory Ogg Vorbis file into interleaved 16-bit samples, and reads such files from
 * disk under a size cap. decode_ogg_vorbis hands vorbisfile a MemoryFile through read, seek and
 * tell callbacks and checks the format. It then reads 8 KB blocks, guarding the length limit and
 * each chained link's format. Only after that does ends_with_complete_stream rescan the raw bytes
 * with libogg's page sync. Every refusal goes through fail, which empties the output.
 */
#include "sound/ogg_decoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace qvsound {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// The bytes seen by vorbisfile as a seekable file.
struct MemoryFile {
    const std::string* bytes;
    std::size_t position = 0;
};

std::size_t read_memory(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0)
        return 0;
    const std::size_t left = file->bytes->size() - file->position;
    // Only whole items are copied: with size 2, count 10 and 5 bytes left, 2 items (4 bytes) are
    // copied and the odd byte is not.
    const std::size_t items = std::min(count, left / size);
    std::memcpy(ptr, file->bytes->data() + file->position, items * size);
    file->position += items * size;
    return items;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(file->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(file->position);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Bounding the offset by the size first keeps base + offset from overflowing, since base is
    // never above the size either.
    if (offset > size || offset < -size)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size)
        return -1;
    file->position = static_cast<std::size_t>(target);
    return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

// A whole stream ends with a complete page that carries the end-of-stream mark; a file cut
// anywhere after its headers still decodes in part, so the cut is found here.
bool ends_with_complete_stream(const std::string& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    bool last_eos = false;
    std::size_t offset = 0;
    constexpr std::size_t kChunk = 64 * 1024;
    ogg_page page;
    while (offset < bytes.size()) {
        const std::size_t n = std::min(kChunk, bytes.size() - offset);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
        if (!buffer)
            break;
        std::memcpy(buffer, bytes.data() + offset, n);
        ogg_sync_wrote(&sync, static_cast<long>(n));
        offset += n;
        long got;
        // pageseek gives a positive length for a whole page, a negative count for skipped bytes
        // and 0 when it needs more input. Only whole pages set last_eos, so it ends as the mark of
        // the final complete page.
        while ((got = ogg_sync_pageseek(&sync, &page)) != 0) {
            if (got > 0)
                last_eos = ogg_page_eos(&page) != 0;
        }
    }
    // Bytes left over belong to a page that never ended.
    const bool whole = sync.fill == sync.returned;
    ogg_sync_clear(&sync);
    return whole && last_eos;
}

bool fail(DecodedSound& out, std::string& error, const std::string& reason) {
    out = DecodedSound();
    error = reason;
    return false;
}

}  // namespace

bool decode_ogg_vorbis(const std::string& bytes, DecodedSound& out, std::string& error,
                       std::int64_t maxFrames) {
    out = DecodedSound();
    if (bytes.empty())
        return fail(out, error, "the file is empty");
    if (bytes.size() > kMaxSoundFileBytes)
        return fail(out, error, "the file is larger than 64 MB");

    MemoryFile file{&bytes};
    // There is no close callback because the MemoryFile lives on this stack and the bytes belong
    // to the caller.
    const ov_callbacks callbacks = {read_memory, seek_memory, nullptr, tell_memory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0)
        return fail(out, error, "not an Ogg Vorbis stream");

    // Runs ov_clear on every return after a successful open, each fail included.
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};

    const vorbis_info* info = ov_info(&vf, -1);
    if (!info)
        return fail(out, error, "not an Ogg Vorbis stream");
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels < 1 || channels > 2)
        return fail(out, error, "the stream has " + std::to_string(channels) +
                                    " channels (1 or 2 are played)");
    if (rate < kMinRate || rate > kMaxRate)
        return fail(out, error, "the stream's rate of " + std::to_string(rate) +
                                    " Hz is outside 8000 to 192000 Hz");
    // At 44,100 Hz the limit is 26,460,000 frames. A maxFrames of 44,100 lowers it to one second,
    // and stereo then makes the sample limit 88,200.
    std::int64_t limit = static_cast<std::int64_t>(rate) * kMaxSoundSeconds;
    if (maxFrames > 0)
        limit = std::min(limit, maxFrames);
    const auto sample_limit = static_cast<std::size_t>(limit) * static_cast<std::size_t>(channels);

    out.channels = channels;
    out.rate = static_cast<int>(rate);
    // Matches the host's byte order so that ov_read's bytes read back correctly as int16_t; it is
    // 0 on a little-endian machine.
    const int big_endian = [] {
        const std::uint16_t one = 1;
        unsigned char first;
        std::memcpy(&first, &one, 1);
        return first == 0 ? 1 : 0;
    }();
    std::int16_t buffer[4096];
    for (;;) {
        int section = 0;
        const long got = ov_read(&vf, reinterpret_cast<char*>(buffer), sizeof buffer, big_endian,
                                 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0)
            return fail(out, error, "the stream is damaged");
        // A chained file may change its format from one link to the next.
        const vorbis_info* link = ov_info(&vf, section);
        // Checked for every block, because section may name a later link whose channels or rate
        // differ from the first link's.
        if (!link || link->channels != channels || link->rate != rate)
            return fail(out, error, "the stream changes its channels or rate");
        const std::size_t count = static_cast<std::size_t>(got) / sizeof(std::int16_t);
        // Checked before the insert, so the vector never grows past the limit. The message turns
        // frames back into seconds: 26,460,000 / 44,100 gives 600.
        if (out.samples.size() + count > sample_limit)
            return fail(out, error, "the sound is longer than the limit of " +
                                        std::to_string(limit / rate) + " s");
        out.samples.insert(out.samples.end(), buffer, buffer + count);
    }
    // Drops a trailing partial frame: 7 stereo samples become 6.
    out.samples.resize(out.samples.size() - out.samples.size() % channels);
    if (out.samples.empty())
        return fail(out, error, "the stream holds no sound");
    // Runs only after a full decode, because vorbisfile decodes a file cut after its headers up to
    // the cut.
    if (!ends_with_complete_stream(bytes))
        return fail(out, error, "the file is cut short (its last page is missing)");
    return true;
}

bool read_sound_file(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    char buffer[64 * 1024];
    // Loops while a full block was read or a final short read still returned bytes. The cap is
    // checked after each append, so at most one block past 64 MB is ever held.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxSoundFileBytes) {
            bytes.clear();
            error = "the file is larger than 64 MB";
            return false;
        }
    }
    // Reaching end of file sets failbit, which is expected here; only badbit means a read error.
    if (in.bad()) {
        bytes.clear();
        error = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace qvsound
