/*
 * Binds the two LzmaLib entry points from a shared library at run time and wraps compression with
 * fixed block parameters. init_lzma_library takes a path, by default the running executable's own
 * folder read from /proc/self/exe, opens it with dlopen and fills g_lzma_library only when both
 * symbols resolve. lzma_compress reads that global and reports an unbound library through the
 * result's default code. lzma_library_loaded and deinit_lzma_library, declared outside the
 * namespace, test and release the same global; deinit empties the binding whether or not dlclose
 * succeeds.
 */
#include "zul/lzma_binding.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

#include "zul/format.h"
#include "zul/log.h"

namespace zul {

const char* const kLzmaLibraryFileName = "libLZMA.so";

LzmaLibrary g_lzma_library;

std::string default_lzma_library_path() {
    char buffer[PATH_MAX];
    // One byte is held back from the buffer; readlink writes no terminator, so the string is built
    // from the returned length n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return std::string();
    std::string exe(buffer, static_cast<std::size_t>(n));
    // Keeps the folder with its trailing slash, so "/a/b/app" gives "/a/b/" followed by the
    // library's file name.
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return exe.substr(0, slash + 1) + kLzmaLibraryFileName;
}

bool init_lzma_library() {
    if (lzma_library_loaded())
        return true;
    return init_lzma_library(default_lzma_library_path());
}

bool init_lzma_library(const std::string& path) {
    if (lzma_library_loaded())
        return true;
    // The empty string that default_lzma_library_path returns on failure is refused here as well.
    if (path.empty() || path[0] != '/') {
        ZUL_LOG_ERROR("zul::init_lzma_library")
            << Format("Refusing to load the LZMA library from a relative path: '%1%'") % path;
        return false;
    }
    // RTLD_NOW resolves all of the library's symbols at load, so an unresolved symbol fails here
    // rather than on a later call; RTLD_LOCAL keeps its symbols out of global lookup.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        ZUL_LOG_ERROR("zul::init_lzma_library")
            << Format("Failed to load %1%: %2%") % path % (error ? error : "unknown error");
        return false;
    }
    auto compress = reinterpret_cast<LzmaCompressFn>(::dlsym(module, "LzmaCompress"));
    auto uncompress = reinterpret_cast<LzmaUncompressFn>(::dlsym(module, "LzmaUncompress"));
    if (compress == nullptr || uncompress == nullptr) {
        ZUL_LOG_ERROR("zul::init_lzma_library")
            << Format("%1% lacks LzmaCompress or LzmaUncompress") % path;
        ::dlclose(module);
        // The global stays fully empty, so lzma_library_loaded keeps answering false after a
        // failed attempt.
        g_lzma_library = LzmaLibrary();
        return false;
    }
    // The fields are written only after both symbols were found, so the binding is never half
    // filled.
    g_lzma_library.module = module;
    g_lzma_library.compress = compress;
    g_lzma_library.uncompress = uncompress;
    return true;
}

LzmaCompressResult lzma_compress(std::uint8_t* dest, std::uint32_t capacity,
                                 const std::uint8_t* src, std::uint32_t length) {
    LzmaCompressResult result;
    if (g_lzma_library.compress == nullptr)
        return result;
    // packed goes in as the space available in dest and comes back as the number of bytes written.
    std::size_t packed = capacity;
    // The library refuses, with a parameter error, a props size below five.
    std::size_t props_size = kLzmaPropsSize;
    unsigned char props[kLzmaPropsSize] = {0, 0, 0, 0, 0};
    result.code = g_lzma_library.compress(dest, &packed, src, length, props, &props_size,
                                          kLzmaLevel, kLzmaDictionarySize, kLzmaLc, kLzmaLp,
                                          kLzmaPb, kLzmaFb, kLzmaThreads);
    // packed_size and the props are copied even when the code is an error, so callers must check
    // ok first.
    result.ok = result.code == kLzmaOk;
    result.packed_size = static_cast<std::uint32_t>(packed);
    result.props_size = static_cast<std::uint32_t>(props_size);
    std::memcpy(result.props, props, kLzmaPropsSize);
    return result;
}

}  // namespace zul

// All three fields must be set; deinit_lzma_library and a failed init clear them together.
bool lzma_library_loaded() {
    return zul::g_lzma_library.module != nullptr && zul::g_lzma_library.compress != nullptr &&
           zul::g_lzma_library.uncompress != nullptr;
}

bool deinit_lzma_library() {
    void* module = zul::g_lzma_library.module;
    // The binding is emptied before dlclose, so no caller sees function pointers into a released
    // module, even when dlclose fails.
    zul::g_lzma_library = zul::LzmaLibrary();
    if (module == nullptr)
        return false;
    return ::dlclose(module) == 0;
}
