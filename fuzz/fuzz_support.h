// What every fuzz target shares: a quiet process (nothing on standard output), the input as a
// string, and a private folder for the files a reader wants to open.
//
// A target feeds the bytes to its reader the way the game does (from a file when the game
// reads a file) and walks what comes back, so that a broken result is touched and checked by
// the sanitizers. Each input must leave the process as it found it: libFuzzer runs millions of
// inputs in one process and reports memory that an input leaves behind.
#ifndef QV_FUZZ_FUZZ_SUPPORT_H
#define QV_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

#include "support/temp_dir.h"

namespace qvfuzz {

// The readers report faults on standard output (and in the log: see quiet_log.h); at millions
// of inputs that costs more than the reading and hides the sanitizer's report. Call once, from
// LLVMFuzzerInitialize.
inline void quiet() {
    static struct : std::streambuf {
        int overflow(int c) override { return c; }
    } nowhere;
    std::cout.rdbuf(&nowhere);
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The process's private folder, removed at exit: inputs that a reader opens by path are
// written here.
inline const qvtest::TempDir& work_folder() {
    static const qvtest::TempDir folder;
    return folder;
}

// Folds a value into a sink that the optimiser cannot drop, so that a walk really reads what
// the reader returned.
inline void touch(std::size_t value) {
    static volatile std::size_t sink = 0;
    sink = sink + value;
}
inline void touch(const std::string& text) {
    std::size_t sum = text.size();
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    touch(sum);
}

}  // namespace qvfuzz

#endif
