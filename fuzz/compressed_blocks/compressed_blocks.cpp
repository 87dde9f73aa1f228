// A file of compressed blocks (the container of saved games and crash reports) read block by
// block as a saved game is, with the LZMA library loaded from the program's folder by its
// absolute path. Seeds (corpus/, written by our own writer): three blocks (LZMA, raw, empty),
// one LZMA block of XML, 100000 zero bytes packed into 84, and those 84 bytes under a header
// that claims 268,535,456 raw bytes (refused unread; run with -malloc_limit_mb=64 it shows that
// no reader allocates what a header merely claims), and a block of lc 7 and lp 4 (refused: its
// decoder's tables made each read take half a second).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "zul/compressed_file.h"
#include "zul/lzma_binding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    if (!zul::init_lzma_library())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = qvfuzz::work_folder().write("blocks.bin", qvfuzz::bytes(data, size));
    CompressedFile file(path);
    int position = 0;
    while (true) {
        const int before = position;
        if (!file.read(&position))
            break;
        // Each block read moves on past its header, so the walk ends.
        if (position < before + static_cast<int>(CompressedFile::kHeaderSize))
            std::abort();
        const std::uint8_t* block = file.getData().get();
        qvfuzz::touch(std::string(reinterpret_cast<const char*>(block), file.getSize()));
    }
    // The first block again, without a position.
    if (file.read(nullptr))
        qvfuzz::touch(file.getSize());
    return 0;
}
