#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "zul/lzma_binding.h"

namespace {

class LzmaBinding : public ::testing::Test {
protected:
    void SetUp() override { deinit_lzma_library(); }
    void TearDown() override { deinit_lzma_library(); }
};

TEST_F(LzmaBinding, LoadsOnceFromAnAbsolutePathAndReleases) {
    ASSERT_TRUE(zul::init_lzma_library(QV_LZMA_LIBRARY));
    EXPECT_TRUE(lzma_library_loaded());
    void* module = zul::g_lzma_library.module;
    EXPECT_NE(zul::g_lzma_library.compress, nullptr);
    EXPECT_NE(zul::g_lzma_library.uncompress, nullptr);

    // Bound already: nothing is loaded again, whatever the path.
    EXPECT_TRUE(zul::init_lzma_library("/nonexistent/libLZMA.so"));
    EXPECT_EQ(zul::g_lzma_library.module, module);

    EXPECT_TRUE(deinit_lzma_library());
    EXPECT_FALSE(lzma_library_loaded());
    EXPECT_EQ(zul::g_lzma_library.module, nullptr);
    EXPECT_EQ(zul::g_lzma_library.compress, nullptr);
    EXPECT_EQ(zul::g_lzma_library.uncompress, nullptr);
    // Nothing left to release.
    EXPECT_FALSE(deinit_lzma_library());
}

TEST_F(LzmaBinding, DefaultPathIsBesideTheExecutable) {
    // The test program and the library are both built into the build's bin/ folder.
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string folder(exe, static_cast<std::size_t>(n));
    folder.erase(folder.rfind('/') + 1);
    EXPECT_EQ(zul::default_lzma_library_path(), folder + "libLZMA.so");
    EXPECT_TRUE(zul::init_lzma_library());
    EXPECT_TRUE(lzma_library_loaded());
}

TEST_F(LzmaBinding, FailuresLeaveTheBindingEmpty) {
    // A library without the two entry points: the C library, wherever it lives.
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
    ASSERT_EQ(info.dli_fname[0], '/');
    const std::vector<std::string> paths = {
        "/nonexistent/libLZMA.so",  // cannot be loaded
        "libLZMA.so",               // a bare name: never looked up on the search path
        "bin/libLZMA.so",           // relative
        "",
        info.dli_fname,             // loads, but lacks LzmaCompress and LzmaUncompress
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(zul::init_lzma_library(path));
        EXPECT_FALSE(lzma_library_loaded());
        EXPECT_EQ(zul::g_lzma_library.module, nullptr);
        EXPECT_EQ(zul::g_lzma_library.compress, nullptr);
        EXPECT_EQ(zul::g_lzma_library.uncompress, nullptr);
    }
}

TEST_F(LzmaBinding, CompressWithoutLibraryCallsNothing) {
    std::vector<std::uint8_t> in(100, 'a'), out(100, 0xEE);
    const zul::LzmaCompressResult r = zul::lzma_compress(out.data(), 100, in.data(), 100);
    EXPECT_EQ(r.code, -1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.packed_size, 0u);
    EXPECT_EQ(r.props_size, 5u);
    for (std::uint8_t b : r.props)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(out, std::vector<std::uint8_t>(100, 0xEE));
}

TEST_F(LzmaBinding, CompressUsesTheBlockParameters) {
    ASSERT_TRUE(zul::init_lzma_library(QV_LZMA_LIBRARY));
    std::vector<std::uint8_t> in(1000, 'a'), out(1000);
    zul::LzmaCompressResult r = zul::lzma_compress(out.data(), 1000, in.data(), 1000);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.code, 0);
    EXPECT_GT(r.packed_size, 0u);
    EXPECT_LT(r.packed_size, 100u);
    EXPECT_EQ(r.props_size, 5u);
    // lc 3, lp 0, pb 2 -> (2 * 5 + 0) * 9 + 3 = 93; dictionary 16 MiB little-endian.
    const std::uint8_t expected[5] = {93, 0x00, 0x00, 0x00, 0x01};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.props[i], expected[i]) << i;

    // An output buffer too small for the stream: the library's code 7.
    r = zul::lzma_compress(out.data(), 3, in.data(), 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, zul::kLzmaOutputTooSmall);
}

}  // namespace
