// Saving and loading a whole game of the largest map: Great Expanse with its sites, five
// players, 500 armies of 2000 units with skills and effects (the saved-game tests' fixture).
// Each step apart: writing the archive text, compressing it into the block (beside xz
// --format=lzma -5 on the same text), reading the block back, a whole load of the file, and
// the relinking alone. Goals: writing the text under 100 ms, relinking under 100 ms, a whole
// load (decompressing included) under 100 ms. Run by hand, in the repository root:
// build/bin/bench_world_saved_game
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/saved_game_fixture.h"
#include "support/temp_dir.h"
#include "world/saved_game.h"
#include "zul/compressed_file.h"

namespace {

struct Game {
    std::string text;
    std::string path;
    std::uint32_t packedSize = 0;
};

qvtest::TempDir& folder() {
    static qvtest::TempDir dir;
    return dir;
}

// The fixture's game, in place and saved, once per run.
const Game& game() {
    static const Game made = [] {
        if (::chdir(QV_SOURCE_DIR) != 0)
            std::abort();
        zul::get_log().enabled = false;
        qvtest::build_saved_game_fixture();
        Game g;
        g.text = write_game_archive();
        g.path = folder().file("great_expanse.sav");
        save_game(g.path);
        std::ifstream in(g.path, std::ios::binary | std::ios::ate);
        g.packedSize = static_cast<std::uint32_t>(in.tellg());
        return g;
    }();
    return made;
}

void sizes(benchmark::State& state) {
    state.counters["raw_KB"] = static_cast<double>(game().text.size()) / 1024.0;
    state.counters["packed_KB"] = static_cast<double>(game().packedSize) / 1024.0;
}

void BM_WriteArchiveText(benchmark::State& state) {
    game();
    for (auto _ : state)
        benchmark::DoNotOptimize(write_game_archive());
    sizes(state);
}
BENCHMARK(BM_WriteArchiveText)->Unit(benchmark::kMillisecond);

void BM_CompressBlock(benchmark::State& state) {
    const std::string& text = game().text;
    const std::string path = folder().file("block.sav");
    for (auto _ : state) {
        CompressedFile file(path);
        if (!file.write(text.data(), static_cast<std::uint32_t>(text.size()), false))
            state.SkipWithError("the block was not written");
    }
    sizes(state);
}
BENCHMARK(BM_CompressBlock)->Unit(benchmark::kMillisecond);

// The same text through xz's LZMA-alone format at preset 5 (one process per run).
void BM_XzLzmaPreset5(benchmark::State& state) {
    const std::string text = folder().write("archive.txt", game().text);
    const std::string command = "xz --format=lzma -5 -c '" + text + "' > '" + folder().file("archive.lzma") + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("xz failed");
    std::ifstream in(folder().file("archive.lzma"), std::ios::binary | std::ios::ate);
    state.counters["packed_KB"] = static_cast<double>(in.tellg()) / 1024.0;
}
BENCHMARK(BM_XzLzmaPreset5)->Unit(benchmark::kMillisecond);

void BM_DecompressBlock(benchmark::State& state) {
    const std::string& path = game().path;
    for (auto _ : state) {
        CompressedFile file(path);
        if (!file.read(nullptr))
            state.SkipWithError("the block was not read");
    }
    sizes(state);
}
BENCHMARK(BM_DecompressBlock)->Unit(benchmark::kMillisecond);

// load_game: the block read and uncompressed, the running game set aside, the archive read and
// checked, the world relinked, the old game dropped.
void BM_LoadWholeGame(benchmark::State& state) {
    const std::string& path = game().path;
    for (auto _ : state)
        load_game(path);
    sizes(state);
}
BENCHMARK(BM_LoadWholeGame)->Unit(benchmark::kMillisecond);

// The archive read from its text (no block), with everything else of a load.
void BM_ReadArchiveText(benchmark::State& state) {
    const std::string& text = game().text;
    for (auto _ : state)
        read_game_archive(text.data(), text.size(), "bench");
}
BENCHMARK(BM_ReadArchiveText)->Unit(benchmark::kMillisecond);

void BM_RelinkAfterReading(benchmark::State& state) {
    game();
    for (auto _ : state)
        relink_game_world();
}
BENCHMARK(BM_RelinkAfterReading)->Unit(benchmark::kMillisecond);

}  // namespace
