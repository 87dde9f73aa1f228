/*
 * Writes and reads the blocks of a compressed file. write compresses into a buffer it keeps
 * between calls, and stores the raw bytes when LZMA cannot shrink them. It then builds the 13-byte
 * header and passes header and body either to writeNew, which replaces the whole file, or to
 * writeAppend, which adds at the end and cuts the file back on failure. read seeks to an offset
 * and checks the header against the size limits and the bytes left before allocating. It then
 * copies a raw body into a fresh buffer or decodes LZMA data into data_. Passing the returned
 * *position back in reads the next block.
 */
#include "zul/compressed_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "zul/format.h"
#include "zul/log.h"
#include "zul/lzma_binding.h"
#include "zul/platform.h"

namespace {

// Stores the value low byte first, so 300 becomes the bytes 44, 1, 0, 0.
void put_u32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Builds the value from the highest byte down, so the bytes 44, 1, 0, 0 give back 300.
std::uint32_t get_u32(const std::uint8_t* in) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// Reads exactly size bytes; false when the file ends first or reading fails.
bool read_exact(std::FILE* file, std::uint8_t* data, std::size_t size) {
    return std::fread(data, 1, size, file) == size;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

CompressedFile::CompressedFile(const std::string& path) : path_(path) {}

bool CompressedFile::write(const void* data, std::uint32_t size, bool append) {
    // This check comes first, before the buffer grows or anything is compressed.
    if (size > kMaxBlockRawSize) {
        ZUL_LOG_ERROR("CompressedFile::write")
            << zul::Format("Block of %1% bytes for %2% exceeds the limit of %3% bytes") % size %
                   path_ % kMaxBlockRawSize;
        return false;
    }
    // An empty block still needs valid pointers for the library and for write().
    static const std::uint8_t kNothing = 0;
    const std::uint8_t* raw = size > 0 ? static_cast<const std::uint8_t*>(data) : &kNothing;

    // The buffer only grows and is kept between writes. A first write of size 0 still allocates
    // one byte, so the pointer passed to the library is never null.
    if (size > compression_capacity_ || !compression_buffer_) {
        compression_buffer_.reset(new std::uint8_t[size > 0 ? size : 1]);
        compression_capacity_ = size;
    }
    // The packed data may not be larger than the raw data: capacity = size.
    const zul::LzmaCompressResult packed =
        zul::lzma_compress(compression_buffer_.get(), size, raw, size);
    // LZMA reports too small an output when the packed form would not be smaller than the raw
    // bytes, so the block is stored raw. Any other failure code ends the write.
    const bool stored_raw = !packed.ok && packed.code == zul::kLzmaOutputTooSmall;
    if (!packed.ok && !stored_raw) {
        ZUL_LOG_ERROR("CompressedFile::write")
            << zul::Format("Compression for %1% failed with code %2%") % path_ % packed.code;
        return false;
    }

    std::uint8_t header[kHeaderSize] = {};
    put_u32(header, size);
    if (!stored_raw)
        std::memcpy(header + 4, packed.props, zul::kLzmaPropsSize);
    // A packed size of 0 is what tells read that the body is raw.
    put_u32(header + 9, stored_raw ? 0 : packed.packed_size);
    const std::uint8_t* body = stored_raw ? raw : compression_buffer_.get();
    const std::uint32_t body_size = stored_raw ? size : packed.packed_size;
    return append ? writeAppend(header, body, body_size) : writeNew(header, body, body_size);
}

bool CompressedFile::writeNew(const std::uint8_t* header, const std::uint8_t* body,
                              std::uint32_t body_size) {
    std::string block(reinterpret_cast<const char*>(header), kHeaderSize);
    block.append(reinterpret_cast<const char*>(body), body_size);
    if (!zul::platform::replace_file(path_, block)) {
        ZUL_LOG_ERROR("CompressedFile::write") << zul::Format("Writing %1% failed") % path_;
        return false;
    }
    return true;
}

bool CompressedFile::writeAppend(const std::uint8_t* header, const std::uint8_t* body,
                                 std::uint32_t body_size) {
    std::FILE* file = std::fopen(path_.c_str(), "abe");
    if (file == nullptr) {
        ZUL_LOG_ERROR("CompressedFile::write")
            << zul::Format("Cannot open %1%: %2%") % path_ % std::strerror(errno);
        return false;
    }
    // Unbuffered: after an error no stale bytes wait to be flushed behind the cut.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const int fd = ::fileno(file);
    struct stat st;
    // The length before writing is the point a failure cuts back to. When fstat fails it is -1,
    // and nothing is written at all.
    const off_t old_size = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    bool ok = old_size >= 0 && std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize &&
              std::fwrite(body, 1, body_size, file) == body_size && ::fsync(fd) == 0;
    // errno is kept before ftruncate or fclose can change it, so the log names the first error.
    int error = errno;
    // Take a partly written block back out, so the file stays as it was.
    if (!ok && old_size >= 0)
        ::ftruncate(fd, old_size);
    // A close that fails after good writes also fails the write. The file is then cut back by
    // path, since the descriptor is gone.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
        ::truncate(path_.c_str(), old_size);
    }
    if (!ok) {
        ZUL_LOG_ERROR("CompressedFile::write")
            << zul::Format("Appending to %1% failed: %2%") % path_ % std::strerror(error);
    }
    return ok;
}

bool CompressedFile::read(int* position) {
    FilePtr file(std::fopen(path_.c_str(), "rbe"));
    if (!file)
        return false;
    struct stat st;
    if (::fstat(::fileno(file.get()), &st) != 0)
        return false;
    // Zero, a negative value or no position at all means the first block.
    const off_t offset = (position != nullptr && *position > 0) ? *position : 0;
    // An offset at or past the end means there is no block there, which ends a loop of chained
    // reads.
    if (offset >= st.st_size || ::fseeko(file.get(), offset, SEEK_SET) != 0)
        return false;
    const std::uint64_t left = static_cast<std::uint64_t>(st.st_size - offset);

    std::uint8_t header[kHeaderSize];
    if (!read_exact(file.get(), header, kHeaderSize))
        return false;
    const std::uint32_t raw_size = get_u32(header);
    const std::uint32_t packed_size = get_u32(header + 9);
    // These checks run before anything is allocated. A packed size of 10 allows at most 163,840
    // raw bytes. The written property byte 93 gives lc 3 and lp 0, a sum within kMaxLiteralBits.
    if (raw_size > kMaxBlockRawSize)
        return false;
    // Stored data is bounded by the file below; packed data by what LZMA can expand it to.
    if (packed_size != 0 && raw_size > static_cast<std::uint64_t>(packed_size) * kMaxExpansion)
        return false;
    // The first property byte is (pb * 5 + lp) * 9 + lc.
    if (packed_size != 0 && header[4] % 9 + header[4] / 9 % 5 > kMaxLiteralBits)
        return false;
    const std::uint32_t body_size = packed_size == 0 ? raw_size : packed_size;
    // The body must fit in the bytes the file holds after the header.
    if (body_size > left - kHeaderSize)
        return false;
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + kHeaderSize + body_size;
    // *position is an int, so a block ending past INT_MAX cannot be chained to. Without a position
    // this check is skipped.
    if (position != nullptr && end > static_cast<std::uint64_t>(INT_MAX))
        return false;

    if (packed_size == 0) {
        // A raw block gets a new buffer each time, so data handed out by an earlier getData is
        // left as it was.
        std::shared_ptr<std::uint8_t[]> buffer(new std::uint8_t[raw_size > 0 ? raw_size : 1]);
        if (!read_exact(file.get(), buffer.get(), raw_size))
            return false;
        if (position != nullptr)
            *position = static_cast<int>(end);
        data_ = buffer;
        data_size_ = raw_size;
        return true;
    }

    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[packed_size]);
    if (!read_exact(file.get(), packed.get(), packed_size))
        return false;
    // *position is moved before decoding, so a block that then fails to decode has still been
    // passed over.
    if (position != nullptr)
        *position = static_cast<int>(end);
    // Only packed blocks need the bound library.
    if (zul::g_lzma_library.uncompress == nullptr)
        return false;
    // The previous buffer is reused when the last block was at least this large, so decoding
    // overwrites data an earlier getData returned.
    if (raw_size > data_size_ || !data_)
        data_.reset(new std::uint8_t[raw_size > 0 ? raw_size : 1]);
    std::size_t out_size = raw_size;
    std::size_t in_size = packed_size;
    const int code = zul::g_lzma_library.uncompress(data_.get(), &out_size, packed.get(), &in_size,
                                                    header + 4, zul::kLzmaPropsSize);
    // The decoder may stop early (an end mark, too few bytes): the block is not whole then.
    if (code != zul::kLzmaOk || out_size != raw_size) {
        // After a failed decode getSize reads 0, and the next packed block with a nonzero raw size
        // gets a new buffer.
        data_size_ = 0;
        return false;
    }
    data_size_ = raw_size;
    return true;
}
