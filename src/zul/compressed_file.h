// One file of LZMA-compressed blocks: the container of saved games and crash reports.
//
// A block, all numbers unsigned 32-bit little-endian:
//
//   offset  size  field
//   0       4     raw size: bytes of the uncompressed data (at most kMaxBlockRawSize, and
//                 for LZMA data at most kMaxExpansion times the packed size)
//   4       5     LZMA properties as LzmaCompress wrote them (first byte 93 = lc 3, lp 0, pb 2,
//                 then the dictionary size; lc + lp at most 4, see kMaxLiteralBits); five zero
//                 bytes when the data is stored raw
//   9       4     packed size: LZMA bytes that follow; 0 when the data is stored raw
//   13      ...   the LZMA stream (no end mark), or the raw bytes
//
// Several blocks may follow one another in a file. Compression needs the LZMA library bound
// (zul/lzma_binding.h); a raw block reads without it.
//
// The class lives in the global namespace, where the game's code knows it.
#ifndef ZUL_COMPRESSED_FILE_H
#define ZUL_COMPRESSED_FILE_H

#include <cstdint>
#include <memory>
#include <string>

class CompressedFile {
public:
    // The largest raw size a block may have: bigger ones are neither written nor read.
    static constexpr std::uint32_t kMaxBlockRawSize = 512u * 1024u * 1024u;
    static constexpr std::uint32_t kHeaderSize = 13;
    // The most raw bytes one packed LZMA byte may stand for. LZMA's best case, a long run of
    // one byte, gives about 7,100 raw bytes a packed byte (64 MiB of zeros pack into 9,542
    // bytes); twice that and more is kept as margin. A block that claims more is refused
    // before anything is allocated, so a small file cannot make a reader take hundreds of MB.
    static constexpr std::uint32_t kMaxExpansion = 16384;
    // The most literal context and position bits (lc + lp) a block may use: the decoder's
    // tables grow as 768 << (lc + lp), 6 MB at the format's 12 and slow to walk. We write 3;
    // LZMA's later formats allow no more than 4 either.
    static constexpr int kMaxLiteralBits = 4;

    explicit CompressedFile(const std::string& path);

    // Writes data as one block. append false replaces the file: the block goes to a temporary
    // file beside it that is renamed over the target only when every write, the flush and the
    // close succeeded, so a failure leaves the previous file whole. append true adds the block
    // at the end (creating the file when missing); on a failure the file is cut back to its
    // old length. Data that LZMA cannot shrink is stored raw. False when the library is not
    // bound, when compression fails otherwise, when size exceeds kMaxBlockRawSize, or on any
    // file error; nothing is written then.
    bool write(const void* data, std::uint32_t size, bool append);

    // Reads one block: at *position when position is given and *position > 0, else from the
    // start. On success the block's bytes are in getData() / getSize(), and *position (when
    // given) holds the offset just past the block, ready for the next read. False when the
    // file cannot be opened, when there is no block at the position (at or past the end), when
    // the header or the data is cut short, when the raw size exceeds kMaxBlockRawSize or (LZMA
    // data) kMaxExpansion times the packed size, when the properties use more than
    // kMaxLiteralBits, when the library is needed but not bound, or when the LZMA data does
    // not decode to exactly the raw size. A block of raw size 0 reads as true with size 0.
    bool read(int* position);

    // The data of the last block read. Shared with this object: a later read may reuse the
    // buffer and overwrite it.
    std::shared_ptr<std::uint8_t[]> getData() const { return data_; }
    std::uint32_t getSize() const { return data_size_; }

private:
    bool writeNew(const std::uint8_t* header, const std::uint8_t* body, std::uint32_t body_size);
    bool writeAppend(const std::uint8_t* header, const std::uint8_t* body,
                     std::uint32_t body_size);

    std::string path_;
    std::shared_ptr<std::uint8_t[]> compression_buffer_;
    std::uint32_t compression_capacity_ = 0;
    std::shared_ptr<std::uint8_t[]> data_;
    std::uint32_t data_size_ = 0;
};

#endif
