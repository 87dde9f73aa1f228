// The LZMA library, bound at run time: the two calls of the LZMA SDK's LzmaLib interface.
//
// The library is our own libLZMA.so (src/zul/lzmalib), built into the build's bin/ folder
// beside the executables. It is loaded from an absolute path only, by default the folder of
// the running executable, never by a bare name looked up on the library search path.
#ifndef ZUL_LZMA_BINDING_H
#define ZUL_LZMA_BINDING_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace zul {

// LzmaLib's LzmaCompress and LzmaUncompress.
using LzmaCompressFn = int (*)(unsigned char* dest, std::size_t* dest_len, const unsigned char* src,
                               std::size_t src_len, unsigned char* out_props,
                               std::size_t* out_props_size, int level, unsigned dict_size, int lc,
                               int lp, int pb, int fb, int num_threads);
using LzmaUncompressFn = int (*)(unsigned char* dest, std::size_t* dest_len,
                                 const unsigned char* src, std::size_t* src_len,
                                 const unsigned char* props, std::size_t props_size);

// The library's result codes that callers act on.
constexpr int kLzmaOk = 0;
constexpr int kLzmaOutputTooSmall = 7;
// The library is not bound (our own code, never returned by the library).
constexpr int kLzmaNotBound = -1;

constexpr std::uint32_t kLzmaPropsSize = 5;

// The compression parameters of every block.
constexpr int kLzmaLevel = 5;
constexpr unsigned kLzmaDictionarySize = 16u * 1024u * 1024u;
constexpr int kLzmaLc = 3;
constexpr int kLzmaLp = 0;
constexpr int kLzmaPb = 2;
constexpr int kLzmaFb = 32;
// Asked of the library; ours is built single-threaded and ignores it.
constexpr int kLzmaThreads = 2;

// File name of the library in the executable's folder.
extern const char* const kLzmaLibraryFileName;  // "libLZMA.so"

// The binding: all three empty until bound, emptied again when the library is released.
struct LzmaLibrary {
    void* module = nullptr;
    LzmaCompressFn compress = nullptr;
    LzmaUncompressFn uncompress = nullptr;
};
extern LzmaLibrary g_lzma_library;

// What one compression gave.
struct LzmaCompressResult {
    int code = kLzmaNotBound;   // the library's result, kLzmaNotBound when it is not bound
    bool ok = false;            // code == kLzmaOk
    std::uint32_t packed_size = 0;
    std::uint32_t props_size = kLzmaPropsSize;
    std::uint8_t props[kLzmaPropsSize] = {0, 0, 0, 0, 0};
};

// The absolute path of kLzmaLibraryFileName in the running executable's folder ("" when the
// executable's path cannot be found).
std::string default_lzma_library_path();

// Loads the library from default_lzma_library_path() and binds both entry points. True when
// bound. A missing entry point releases the library again and leaves the binding empty. A call
// while bound answers true and loads nothing.
bool init_lzma_library();
// The same from the given absolute path (a relative path is refused).
bool init_lzma_library(const std::string& path);

// Compresses src into dest (capacity bytes) with the block parameters above.
LzmaCompressResult lzma_compress(std::uint8_t* dest, std::uint32_t capacity,
                                 const std::uint8_t* src, std::uint32_t length);

}  // namespace zul

// The application shell's view of the binding.
// True when the library and both entry points are bound.
bool lzma_library_loaded();
// Releases the library and empties the binding in every case; true when a loaded library was
// released (dlclose succeeded), false when none was loaded or releasing it failed.
bool deinit_lzma_library();

#endif
