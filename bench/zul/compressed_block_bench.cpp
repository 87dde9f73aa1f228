// Writing and reading one compressed block of 2 MB of saved-game-like text, with the packed
// size beside what `xz --format=lzma -6` makes of the same bytes.
// Run by hand: build/bin/bench_zul_compressed_block (the LZMA library sits beside it).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zul/compressed_file.h"
#include "zul/lzma_binding.h"
#include "zul/random.h"

namespace {

constexpr std::size_t kTextSize = 2 * 1024 * 1024;

// A text archive as the saved game writes it: a header, the map's cells, then players with
// their armies and units, their fields as numbers with a few names among them.
std::string saved_game_text() {
    static const char* const kNames[] = {"Knight", "Archer", "Spearman", "Mage", "Griffin",
                                         "Silverbrook", "Ravenhold", "Ashford", "Dunmoor",
                                         "Ironvale"};
    zul::srand(20240611);
    std::string text = "22 serialization::archive 17 0 0 2 0 0 0 120 120\n";
    // The cells: terrain in runs, an overlay code and a visibility level.
    for (int cell = 0; cell < 120 * 120; ++cell) {
        const int terrain = (cell / 7 + cell / 120 / 5) % 8;
        text += std::to_string(terrain) + " " + std::to_string(zul::random_range(0, 3) == 0 ? zul::random_range(1, 40) : 0) +
                " 0 " + std::to_string(zul::random_range(0, 2)) + "\n";
    }
    for (int unit = 0; text.size() < kTextSize; ++unit) {
        text += "0 0 " + std::to_string(unit) + " " + std::to_string(zul::random_range(0, 7)) +
                " 1 0 " + std::to_string(zul::random_range(1, 60)) + " " +
                std::to_string(zul::random_range(0, 119)) + " " + std::to_string(zul::random_range(0, 119)) +
                " " + std::to_string(zul::random_range(0, 40)) + " 100 " +
                std::to_string(zul::random_range(0, 3000)) + " 6 " + kNames[zul::random_range(0, 9)] +
                " 3 0 0 " + std::to_string(zul::random_range(0, 102)) + " " +
                std::to_string(zul::random_range(0, 5)) + " 0 0 0 1\n";
    }
    text.resize(kTextSize);
    return text;
}

struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/qv-bench-lzma-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        dir = pattern;
        if (!zul::init_lzma_library()) {
            std::fprintf(stderr, "cannot load %s\n", zul::default_lzma_library_path().c_str());
            std::abort();
        }
        text = saved_game_text();
        block_path = dir + "/save.bin";
        CompressedFile file(block_path);
        if (!file.write(text.data(), static_cast<std::uint32_t>(text.size()), false))
            std::abort();
        packed_size = static_cast<double>(std::filesystem::file_size(block_path));

        const std::string text_path = dir + "/save.txt";
        std::ofstream(text_path, std::ios::binary) << text;
        const std::string xz_path = dir + "/save.lzma";
        const std::string command =
            "xz --format=lzma -6 -c '" + text_path + "' > '" + xz_path + "'";
        xz_size = std::system(command.c_str()) == 0
                      ? static_cast<double>(std::filesystem::file_size(xz_path))
                      : -1;
    }
    ~Fixture() {
        deinit_lzma_library();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string dir;
    std::string text;
    std::string block_path;
    double packed_size = 0;  // the whole block file, header included
    double xz_size = 0;      // the .lzma file, its 13-byte header included
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void set_counters(benchmark::State& state) {
    Fixture& f = fixture();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
    state.counters["raw_bytes"] = static_cast<double>(f.text.size());
    state.counters["block_bytes"] = f.packed_size;
    state.counters["xz6_bytes"] = f.xz_size;
    state.counters["block_vs_xz6"] = f.xz_size > 0 ? f.packed_size / f.xz_size : 0;
}

void BM_WriteBlock(benchmark::State& state) {
    Fixture& f = fixture();
    CompressedFile file(f.dir + "/write.bin");
    for (auto _ : state) {
        if (!file.write(f.text.data(), static_cast<std::uint32_t>(f.text.size()), false))
            state.SkipWithError("write failed");
    }
    set_counters(state);
}
BENCHMARK(BM_WriteBlock)->Unit(benchmark::kMillisecond);

void BM_ReadBlock(benchmark::State& state) {
    Fixture& f = fixture();
    CompressedFile file(f.block_path);
    for (auto _ : state) {
        if (!file.read(nullptr))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.getData().get());
    }
    set_counters(state);
}
BENCHMARK(BM_ReadBlock)->Unit(benchmark::kMillisecond);

}  // namespace
