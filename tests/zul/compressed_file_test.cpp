/*
 * Tests CompressedFile, which stores each write as a block with a 13-byte header and reads blocks
 * back one at a time, following a file position. The header holds the raw size at byte 0, five
 * property bytes at byte 4 and the packed size at byte 9, followed by data that is either
 * LZMA-packed or stored raw. The fixture loads the LZMA library before each test and unloads it
 * after; some tests unload it midway to show which operations need it. Helpers patch header fields
 * in place, run bodies in forked children under address-space or file-size limits, and convert
 * blocks to and from the .lzma layout. That lets xz and lzma_alone check the stream in both
 * directions.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "zul/compressed_file.h"
#include "support/sanitized.h"
#include "zul/lzma_binding.h"

namespace {

namespace fs = std::filesystem;

using qvtest::kSanitized;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector rather than an error.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates any old content first. The ASSERT only returns from this helper, so a failed write is
// reported but the calling test carries on.
void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::uint32_t u32_at(const Bytes& b, std::size_t at) {
    // Little-endian. The top byte is cast to uint32 before the shift because a byte promoted to
    // int and shifted by 24 does not fit in int for values of 0x80 and above, such as 0xFF << 24.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Writes v little-endian into four existing bytes. b must already hold at least at + 4 bytes,
    // because nothing is resized.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes LZMA cannot shrink.
Bytes noise(std::size_t size) {
    Bytes bytes(size);
    std::ifstream in("/dev/urandom", std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

// Text shaped like a saved game: a serialization archive of numbers and names.
Bytes archive_text(std::size_t size) {
    std::string text = "22 serialization::archive 17 0 0 1 0\n";
    // The numbers change with i in different cycles (97, 5000, 13, 211, 5). The text therefore
    // repeats imperfectly: it packs well, unlike noise, but not to almost nothing, unlike a run of
    // one byte.
    for (unsigned i = 0; text.size() < size; ++i) {
        text += std::to_string(i % 97) + " 0 0 " + std::to_string(i * 7919 % 5000) +
                " 5 Knight " + std::to_string(i % 13) + " 1 0 " + std::to_string(i * 31 % 211) +
                (i % 5 == 0 ? " 11 Silverbrook\n" : " 0\n");
    }
    // Cuts the text to exactly size bytes, possibly in the middle of a line.
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

Bytes data_of(const CompressedFile& file) {
    const std::uint8_t* p = file.getData().get();
    // Copies exactly getSize() bytes, so a block of size 0 compares equal to an empty vector.
    return Bytes(p, p + file.getSize());
}

class CompressedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unloading first means every test starts from a freshly loaded library, even after an
        // earlier test unloaded it midway.
        deinit_lzma_library();
        ASSERT_TRUE(zul::init_lzma_library(QV_LZMA_LIBRARY));
    }
    void TearDown() override {
        // Leaves nothing loaded, so a test that does not load the library cannot depend on an
        // earlier one.
        deinit_lzma_library();
    }

    std::string path(const std::string& name) const { return dir_.file(name); }

    bool write(const std::string& name, const Bytes& data, bool append) {
        CompressedFile file(path(name));
        // Each call builds its own CompressedFile, so no object state carries from one write to
        // the next.
        return file.write(data.data(), static_cast<std::uint32_t>(data.size()), append);
    }

    // Every block of a file, read one after the other until read answers false.
    std::vector<Bytes> read_all(const std::string& name) {
        std::vector<Bytes> blocks;
        CompressedFile file(path(name));
        // Starts at the first block. Each successful read moves position past the block it
        // returned.
        int position = 0;
        while (file.read(&position))
            blocks.push_back(data_of(file));
        return blocks;
    }

    // Names in the folder: a failed write must leave no temporary file behind.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    qvtest::TempDir dir_;
};

TEST_F(CompressedFileTest, RepeatedBytesCompressAndReadBack) {
    const Bytes data(10000, 'x');
    ASSERT_TRUE(write("one.bin", data, false));
    const Bytes file = read_file(path("one.bin"));
    // Checked before any header field is read, so u32_at never indexes past a short file.
    ASSERT_GE(file.size(), 13u);
    EXPECT_EQ(u32_at(file, 0), 10000u);
    // The properties byte, and after it the four bytes the test expects to be 16 MiB, match what
    // the .lzma tools write.
    EXPECT_EQ(file[4], 93);
    EXPECT_EQ(u32_at(file, 5), 16u * 1024 * 1024);
    // Ten thousand identical bytes must pack to under 200 bytes, which shows this block was
    // compressed rather than stored raw.
    EXPECT_LT(u32_at(file, 9), 200u);
    // The file is exactly one header plus the packed bytes, so one write makes exactly one block.
    EXPECT_EQ(file.size(), 13u + u32_at(file, 9));

    CompressedFile reader(path("one.bin"));
    // A null position reads the first block.
    ASSERT_TRUE(reader.read(nullptr));
    EXPECT_EQ(data_of(reader), data);
}

TEST_F(CompressedFileTest, NoiseIsStoredRawAndReadsWithoutLibrary) {
    const Bytes data = noise(4096);
    ASSERT_TRUE(write("raw.bin", data, false));
    const Bytes file = read_file(path("raw.bin"));
    // Random bytes do not shrink, so they are stored as is. Only the raw size is set, the other
    // nine header bytes are zero, and the data follows unchanged.
    ASSERT_EQ(file.size(), 13u + 4096u);
    EXPECT_EQ(u32_at(file, 0), 4096u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 13), Bytes(9, 0));
    EXPECT_EQ(Bytes(file.begin() + 13, file.end()), data);

    // With the library unloaded, the raw block still reads, so raw blocks need no decoder.
    deinit_lzma_library();
    CompressedFile reader(path("raw.bin"));
    ASSERT_TRUE(reader.read(nullptr));
    EXPECT_EQ(data_of(reader), data);
}

TEST_F(CompressedFileTest, AppendedBlocksReadOneAfterAnother) {
    // Three kinds of data: packable text, noise stored raw, and a run of one byte. An empty block
    // sits between them, so the walk crosses both kinds of block and a zero-length one.
    const Bytes first = archive_text(5000), second = noise(300), third(700, 'q');
    ASSERT_TRUE(write("many.bin", first, false));
    ASSERT_TRUE(write("many.bin", second, true));
    ASSERT_TRUE(write("many.bin", Bytes(), true));  // an empty block in between
    ASSERT_TRUE(write("many.bin", third, true));

    CompressedFile file(path("many.bin"));
    int position = 0;
    ASSERT_TRUE(file.read(&position));
    EXPECT_EQ(data_of(file), first);
    // After the first block, position equals its 13-byte header plus its packed size.
    EXPECT_EQ(position, static_cast<int>(13 + u32_at(read_file(path("many.bin")), 9)));
    ASSERT_TRUE(file.read(&position));
    EXPECT_EQ(data_of(file), second);
    ASSERT_TRUE(file.read(&position));
    EXPECT_EQ(file.getSize(), 0u);
    ASSERT_TRUE(file.read(&position));
    EXPECT_EQ(data_of(file), third);
    // After the last block, position has reached the end of the file exactly.
    EXPECT_EQ(position, static_cast<int>(fs::file_size(path("many.bin"))));
    // At the end: no further block.
    const int end = position;
    // At the end, read answers false and leaves position where it was.
    EXPECT_FALSE(file.read(&position));
    EXPECT_EQ(position, end);

    // Without a position: always the first block.
    ASSERT_TRUE(file.read(nullptr));
    EXPECT_EQ(data_of(file), first);
    // Appending creates a missing file.
    ASSERT_TRUE(write("fresh.bin", third, true));
    EXPECT_EQ(read_all("fresh.bin"), std::vector<Bytes>{third});
}

TEST_F(CompressedFileTest, EmptyBlockReadsTrue) {
    ASSERT_TRUE(write("empty.bin", Bytes(), false));
    // An empty write is 13 zero bytes with no data after them, yet reading it answers true with
    // size 0.
    EXPECT_EQ(read_file(path("empty.bin")), Bytes(13, 0));
    CompressedFile file(path("empty.bin"));
    int position = 0;
    ASSERT_TRUE(file.read(&position));
    EXPECT_EQ(file.getSize(), 0u);
    // Position moves past the header alone, ready for a following block.
    EXPECT_EQ(position, 13);
}

TEST_F(CompressedFileTest, ReplacingAFileKeepsOnlyTheNewBlock) {
    ASSERT_TRUE(write("save.bin", archive_text(3000), false));
    ASSERT_TRUE(write("save.bin", Bytes(50, 'z'), true));
    // The mode is set to 0640 so the test can check that replacing the file keeps its permissions.
    ASSERT_TRUE(chmod(path("save.bin").c_str(), 0640) == 0);
    const Bytes fresh = archive_text(1234);
    ASSERT_TRUE(write("save.bin", fresh, false));
    EXPECT_EQ(read_all("save.bin"), std::vector<Bytes>{fresh});
    EXPECT_EQ(fs::status(path("save.bin")).permissions(), static_cast<fs::perms>(0640));
    // Only the target file exists afterwards. Any temporary file used for the replacement must be
    // gone.
    EXPECT_EQ(folder(), std::vector<std::string>{"save.bin"});
}

TEST_F(CompressedFileTest, WithoutLibraryWriteFailsAndLeavesTheFile) {
    const Bytes old = archive_text(2000);
    ASSERT_TRUE(write("save.bin", old, false));
    const Bytes before = read_file(path("save.bin"));
    deinit_lzma_library();
    // The text packs, so writing needs the library. Without it, replacing, appending and creating
    // a new file all fail.
    EXPECT_FALSE(write("save.bin", archive_text(500), false));
    EXPECT_FALSE(write("save.bin", archive_text(500), true));
    EXPECT_FALSE(write("other.bin", archive_text(500), false));
    // The earlier file keeps every byte, and no file appears beside it.
    EXPECT_EQ(read_file(path("save.bin")), before);
    EXPECT_EQ(folder(), std::vector<std::string>{"save.bin"});
    // A compressed block cannot be read either.
    CompressedFile file(path("save.bin"));
    // A packed block needs the decoder, so reading it also fails.
    EXPECT_FALSE(file.read(nullptr));
}

TEST_F(CompressedFileTest, MissingFileDoesNotRead) {
    CompressedFile file(path("nothing.bin"));
    int position = 0;
    EXPECT_FALSE(file.read(&position));
    EXPECT_FALSE(file.read(nullptr));
}

// Broken blocks answer false and crash nothing (the sanitizer build runs these too).
TEST_F(CompressedFileTest, BrokenBlocksDoNotRead) {
    ASSERT_TRUE(write("good.bin", archive_text(20000), false));
    const Bytes good = read_file(path("good.bin"));
    ASSERT_TRUE(write("raw.bin", noise(1000), false));
    const Bytes raw = read_file(path("raw.bin"));
    // The packed size is read from offset 9 of the good file. Several cases below are built from
    // this value.
    const std::uint32_t packed = u32_at(good, 9);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Seven bytes stop before the end of the 13-byte header.
    cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 7)});
    // One byte short of the packed data that the header promises.
    cases.push_back({"packed data cut short", Bytes(good.begin(), good.end() - 1)});
    cases.push_back({"raw data cut short", Bytes(raw.begin(), raw.end() - 1)});
    Bytes b = good;
    // A packed size far beyond the file's length.
    put_u32(b, 9, 0xFFFFFFFFu);
    cases.push_back({"packed size beyond the file", b});
    b = good;
    put_u32(b, 9, packed + 1);
    cases.push_back({"packed size one beyond the file", b});
    b = raw;
    put_u32(b, 0, 0xFFFFFFF0u);
    cases.push_back({"raw block larger than the file", b});
    b = good;
    put_u32(b, 0, CompressedFile::kMaxBlockRawSize + 1);
    cases.push_back({"raw size over the limit", b});
    b = good;
    // The stream decodes to 20000 bytes, so a claim of 20500 runs out of data before it is met.
    put_u32(b, 0, 20000 + 500);
    cases.push_back({"raw size larger than the stream", b});
    b = good;
    // One byte past the limit of kMaxExpansion raw bytes per packed byte, so the header alone must
    // refuse the block.
    put_u32(b, 0, packed * CompressedFile::kMaxExpansion + 1);
    cases.push_back({"raw size more than the packed bytes can give", b});
    b = good;
    b[4] = 225;
    cases.push_back({"impossible properties", b});
    // XOR-ing from a third of the way into the packed data to the end keeps the header and the
    // start of the stream intact. Decoding therefore starts normally and must fail later.
    b = good;
    for (std::size_t i = 13 + packed / 3; i < b.size(); ++i)
        b[i] ^= 0x5A;
    cases.push_back({"garbled stream", b});
    // Noise under a header with the usual property bytes, and a packed size equal to exactly the
    // bytes after the header. The header's sizes fit the file, so it must be refused on other
    // grounds.
    b = noise(4000);
    put_u32(b, 0, 50000);
    b[4] = 93;
    put_u32(b, 5, 1u << 24);
    put_u32(b, 9, 4000 - 13);
    cases.push_back({"garbage with a plausible header", b});

    // Every case goes to the same path and is read both with a position and from the start. Both
    // reads must answer false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path("broken.bin"), c.bytes);
        CompressedFile file(path("broken.bin"));
        int position = 0;
        EXPECT_FALSE(file.read(&position));
        EXPECT_FALSE(file.read(nullptr));
    }
}

// Runs body in a child process that may map at most room bytes more than it has now; true
// when the body answered true. A body that allocates more fails (bad_alloc) and answers false.
bool with_address_space_room(rlim_t room, const std::function<bool()>& body) {
    // Exit codes from the child: 3 means the limit could not be set, 2 means an exception escaped
    // the body, 1 means the body answered true, and 0 means it answered false.
    const pid_t pid = fork();
    if (pid == 0) {
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        if (!(statm >> pages))
            _exit(3);
        // The first field of /proc/self/statm is the process's total size in pages. The limit is
        // that size in bytes plus room.
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
        rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            _exit(3);
        try {
            _exit(body() ? 1 : 0);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit code 3 means no limit was in force, so the result would prove nothing. It is flagged as
    // a failure.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A block of 100 bytes whose header claims 268,535,456 raw bytes (a fuzzer's find: the packed
// stream is 100,000 zeros): refused from its header, before anything of that size is taken.
// The sanitizer builds reserve their memory up front, where an address-space limit tells
// nothing; there ASAN_OPTIONS=max_allocation_size_mb=64 does the same check.
TEST_F(CompressedFileTest, BlockClaimingMoreThanItsBytesCanGiveIsRefusedUnread) {
    const std::string fixture = std::string(QV_TEST_DATA_DIR) + "/blocks/claims_268mb.bin";
    const Bytes bytes = read_file(fixture);
    // The fixture's size and claimed raw size are checked first. A changed fixture then fails here
    // rather than passing for a different reason.
    ASSERT_EQ(bytes.size(), 97u);
    ASSERT_EQ(u32_at(bytes, 0), 268535456u);
    write_file(path("claims.bin"), bytes);
    CompressedFile file(path("claims.bin"));
    int position = 0;
    EXPECT_FALSE(file.read(&position));
    // A block refused from its header leaves position at 0.
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(file.read(nullptr));
    if (!kSanitized) {
        // 64u << 20 is 64 MiB of extra address space. The child answers true only when the read
        // refuses the block; an allocation of the claimed size would throw, giving exit 2, which
        // counts as false.
        EXPECT_TRUE(with_address_space_room(64u << 20, [&] {
            CompressedFile child(path("claims.bin"));
            return !child.read(nullptr);
        })) << "the read took more than 64 MB or did not refuse the block";
    }

    // The densest blocks LZMA writes stay well inside the bound: 16 MiB of zeros.
    const Bytes zeros(16u << 20, 0);
    ASSERT_TRUE(write("zeros.bin", zeros, false));
    const Bytes packed = read_file(path("zeros.bin"));
    // Real output packs more raw bytes per packed byte than a quarter of kMaxExpansion, so the
    // limit is within a factor of four of what LZMA produces. The read below shows the limit still
    // admits such a block.
    EXPECT_GT(u32_at(packed, 0) / u32_at(packed, 9), CompressedFile::kMaxExpansion / 4);
    CompressedFile reader(path("zeros.bin"));
    ASSERT_TRUE(reader.read(nullptr));
    EXPECT_EQ(data_of(reader), zeros);
}

TEST_F(CompressedFileTest, FailedDecodeShowsNoStaleData) {
    const Bytes text = archive_text(3000);
    ASSERT_TRUE(write("good.bin", text, false));
    const Bytes good = read_file(path("good.bin"));
    Bytes broken = good;
    broken[4] = 225;

    // One object reads good, broken and good again from the same path; the broken block
    // decodes into the buffer of the previous one.
    CompressedFile file(path("block.bin"));
    // The object already exists when the file is written. Each read sees the file's current bytes.
    write_file(path("block.bin"), good);
    ASSERT_TRUE(file.read(nullptr));
    write_file(path("block.bin"), broken);
    EXPECT_FALSE(file.read(nullptr));
    // After the failed decode the size is 0, so no bytes of the earlier good block remain visible.
    EXPECT_EQ(file.getSize(), 0u);
    write_file(path("block.bin"), good);
    ASSERT_TRUE(file.read(nullptr));
    EXPECT_EQ(data_of(file), text);
}

TEST_F(CompressedFileTest, UnwritableTargetsFailCleanly) {
    // A missing parent folder makes both a replacing write and an appending write fail.
    EXPECT_FALSE(write("missing/save.bin", archive_text(100), false));
    EXPECT_FALSE(write("missing/save.bin", archive_text(100), true));
    // A folder where the file should be: not replaced, nothing left behind.
    fs::create_directory(dir_.file("taken"));
    // A folder at the target path makes both kinds of write fail, and the folder must survive.
    EXPECT_FALSE(write("taken", archive_text(100), false));
    EXPECT_FALSE(write("taken", archive_text(100), true));
    EXPECT_TRUE(fs::is_directory(dir_.file("taken")));
    EXPECT_EQ(folder(), std::vector<std::string>{"taken"});
}

// Runs body in a child process whose files may not grow beyond limit bytes (a full disk as
// far as write() can tell); true when the body answered true.
bool with_file_size_limit(rlim_t limit, const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child. The body can then answer false.
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            _exit(3);
        // There is no catch here. An exception ends the child abnormally, and the parent's
        // WIFEXITED check reports it.
        _exit(body() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(CompressedFileTest, FullDiskLeavesThePreviousFileWhole) {
    const Bytes old = archive_text(4000);
    ASSERT_TRUE(write("save.bin", old, false));
    const Bytes before = read_file(path("save.bin"));
    // 64 KiB of noise stays raw, far beyond the 16 KiB limit.
    const Bytes big = noise(64 * 1024);

    // The failed replacement must leave the old file byte for byte, still readable as its one
    // block, with no file beside it.
    EXPECT_FALSE(with_file_size_limit(16 * 1024, [&] { return write("save.bin", big, false); }));
    EXPECT_EQ(read_file(path("save.bin")), before);
    EXPECT_EQ(read_all("save.bin"), std::vector<Bytes>{old});
    EXPECT_EQ(folder(), std::vector<std::string>{"save.bin"});

    // The same limit with room enough: the write goes through.
    EXPECT_TRUE(with_file_size_limit(16 * 1024, [&] { return write("save.bin", noise(100), false); }));
}

TEST_F(CompressedFileTest, FailedAppendLeavesTheFileAsItWas) {
    const Bytes first = archive_text(4000);
    ASSERT_TRUE(write("report.bin", first, false));
    const Bytes before = read_file(path("report.bin"));
    // The limit leaves 1000 bytes of room beyond the existing file.
    const rlim_t limit = before.size() + 1000;

    // 8000 bytes of noise are stored raw and need 8013 bytes, more than the room left. The append
    // must fail and cut nothing from the file, and it must leave no partial block behind.
    EXPECT_FALSE(with_file_size_limit(limit, [&] { return write("report.bin", noise(8000), true); }));
    EXPECT_EQ(read_file(path("report.bin")), before);
    EXPECT_EQ(read_all("report.bin"), std::vector<Bytes>{first});

    const Bytes small = noise(200);
    // 200 bytes of noise need 213 bytes, which fit in the room.
    EXPECT_TRUE(with_file_size_limit(limit, [&] { return write("report.bin", small, true); }));
    EXPECT_EQ(read_all("report.bin"), (std::vector<Bytes>{first, small}));
}

// The .lzma "alone" layout: the 5 property bytes, the raw size as 8 bytes little-endian, the
// LZMA stream.
Bytes block_to_alone(const Bytes& block) {
    // Block bytes 4 to 8 are the five property bytes. The 4-byte raw size is widened to 8 bytes,
    // then the packed data follows. Both layouts have 13-byte headers, arranged differently.
    Bytes alone(block.begin() + 4, block.begin() + 9);
    std::uint64_t raw = u32_at(block, 0);
    for (int i = 0; i < 8; ++i)
        alone.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
    alone.insert(alone.end(), block.begin() + 13, block.end());
    return alone;
}

Bytes alone_to_block(const Bytes& alone, std::uint32_t raw_size) {
    // The .lzma size field is dropped, so the caller supplies the raw size. The packed size is
    // everything after the 13-byte .lzma header.
    Bytes block(13);
    put_u32(block, 0, raw_size);
    std::copy(alone.begin(), alone.begin() + 5, block.begin() + 4);
    // The packed size is everything after the 13-byte .lzma header.
    put_u32(block, 9, static_cast<std::uint32_t>(alone.size() - 13));
    block.insert(block.end(), alone.begin() + 13, alone.end());
    return block;
}

// Checks that the file is executable, not just that it exists.
bool have_tool(const char* path) { return access(path, X_OK) == 0; }

struct Tool {
    const char* binary;
    const char* decode;  // %in% -> %out%
    const char* encode;
};

// Each tool's commands read %in% and write %out%. Any stderr output from lzma_alone is discarded.
const Tool kTools[] = {
    {"/usr/bin/xz", "/usr/bin/xz --format=lzma -d -c '%in%' > '%out%'",
     "/usr/bin/xz --format=lzma -6 -c '%in%' > '%out%'"},
    {"/usr/bin/lzma_alone", "/usr/bin/lzma_alone d '%in%' '%out%' 2>/dev/null",
     "/usr/bin/lzma_alone e '%in%' '%out%' 2>/dev/null"},
};

std::string command(std::string pattern, const std::string& in, const std::string& out) {
    // Replaces the first occurrence of each placeholder. A pattern missing one makes find return
    // npos, and replace then throws std::out_of_range.
    pattern.replace(pattern.find("%in%"), 4, in);
    pattern.replace(pattern.find("%out%"), 5, out);
    return pattern;
}

TEST_F(CompressedFileTest, BlocksInteroperateWithStandardLzmaTools) {
    // 300000 bytes gives a stream long enough to exercise more than a trivial decode.
    const Bytes text = archive_text(300000);
    ASSERT_TRUE(write("block.bin", text, false));
    write_file(path("block.lzma"), block_to_alone(read_file(path("block.bin"))));
    write_file(path("text.txt"), text);

    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.binary);
        // A missing tool is reported as a failure rather than skipped, so this check cannot pass
        // unnoticed.
        if (!have_tool(tool.binary)) {
            ADD_FAILURE() << tool.binary << " is missing (Debian packages xz-utils, lzma-alone)";
            continue;
        }
        // Our block, decoded by the tool.
        fs::remove(path("decoded.txt"));
        // The output file is removed first, so a file left by the previous tool cannot satisfy the
        // comparison.
        ASSERT_EQ(std::system(command(tool.decode, path("block.lzma"), path("decoded.txt")).c_str()), 0);
        EXPECT_TRUE(read_file(path("decoded.txt")) == text);

        // The tool's stream, read as a block.
        fs::remove(path("tool.lzma"));
        // The output file is removed first, so a file left by the previous tool cannot satisfy the
        // comparison.
        ASSERT_EQ(std::system(command(tool.encode, path("text.txt"), path("tool.lzma")).c_str()), 0);
        // The raw size comes from the text itself, because alone_to_block drops the tool's own
        // size field.
        write_file(path("tool.bin"),
                   alone_to_block(read_file(path("tool.lzma")), static_cast<std::uint32_t>(text.size())));
        CompressedFile file(path("tool.bin"));
        ASSERT_TRUE(file.read(nullptr));
        EXPECT_TRUE(data_of(file) == text);

        // The same stream declared longer than it decodes: the decoder stops early (at the
        // end mark xz writes, or when the bytes run out).
        write_file(path("tool.bin"), alone_to_block(read_file(path("tool.lzma")),
                                                    static_cast<std::uint32_t>(text.size() + 10)));
        // The same object reads the rewritten file, and a block promising 10 bytes more than its
        // stream gives must be refused.
        EXPECT_FALSE(file.read(nullptr));
    }
}

// A stream with the widest literal coder (lc 8, lp 4) decodes correctly elsewhere, but its
// decoder tables take 12 MB and are slow to walk: refused, as no block of ours uses one.
TEST_F(CompressedFileTest, BlocksWithMoreLiteralBitsThanOursAreRefused) {
    if (!have_tool("/usr/bin/lzma_alone")) {
        ADD_FAILURE() << "lzma_alone is missing (Debian package lzma-alone)";
        return;
    }
    const Bytes text = archive_text(20000);
    write_file(path("text.txt"), text);
    ASSERT_EQ(std::system(command("/usr/bin/lzma_alone e -lc8 -lp4 '%in%' '%out%' 2>/dev/null",
                                  path("text.txt"), path("wide.lzma"))
                              .c_str()),
              0);
    const Bytes alone = read_file(path("wide.lzma"));
    // The properties byte is (pb * 5 + lp) * 9 + lc, so pb 2, lp 4 and lc 8 give 134. This
    // confirms the tool used the requested options before the block is tried.
    ASSERT_EQ(alone.at(0), (2 * 5 + 4) * 9 + 8);
    write_file(path("wide.bin"), alone_to_block(alone, static_cast<std::uint32_t>(text.size())));
    CompressedFile file(path("wide.bin"));
    EXPECT_FALSE(file.read(nullptr));
}

}  // namespace
