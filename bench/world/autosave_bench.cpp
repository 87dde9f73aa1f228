// The autosave around an attack on the largest game (the saved-game tests' fixture: Great
// Expanse, 100 x 100, five players, 500 armies of 2000 units): the render thread's part (the
// archive text made and handed to the saver's worker, which compresses and writes it meanwhile),
// with autosaves back to back (the worker always busy) and with the worker idle, beside the
// archive text alone (its floor) and the plain synchronous save_game of the same game. Goal: the render thread's part under 40 ms.
// Run by hand, in the repository root: build/bin/bench_world_autosave
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/common/background_save.h"
#include "support/saved_game_fixture.h"
#include "support/temp_dir.h"
#include "world/saved_game.h"

namespace {

qvtest::TempDir& folder() {
    static qvtest::TempDir dir;
    return dir;
}

void game() {
    static const bool made = [] {
        if (::chdir(QV_SOURCE_DIR) != 0)
            std::abort();
        zul::get_log().enabled = false;
        qvtest::build_saved_game_fixture();
        return true;
    }();
    (void)made;
}

void BM_AutosaveRenderThreadPart(benchmark::State& state) {
    game();
    qvx::BackgroundSaver saver(folder().file("autosave.sav"));
    for (auto _ : state)
        saver.save();
    saver.wait();  // after the timed loop
    state.counters["files_written"] = saver.writesEnded();
}
BENCHMARK(BM_AutosaveRenderThreadPart)->Unit(benchmark::kMillisecond);

// The usual case: the worker is idle when the attack's autosave comes (a step's second one
// follows a battle).
void BM_AutosaveRenderThreadPartWorkerIdle(benchmark::State& state) {
    game();
    qvx::BackgroundSaver saver(folder().file("autosave.sav"));
    for (auto _ : state) {
        saver.save();
        state.PauseTiming();
        saver.wait();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutosaveRenderThreadPartWorkerIdle)->Unit(benchmark::kMillisecond);

// The floor of the render thread's part: the archive text alone.
void BM_ArchiveTextAlone(benchmark::State& state) {
    game();
    for (auto _ : state)
        benchmark::DoNotOptimize(write_game_archive());
}
BENCHMARK(BM_ArchiveTextAlone)->Unit(benchmark::kMillisecond);

void BM_SynchronousSave(benchmark::State& state) {
    game();
    const std::string path = folder().file("by_hand.sav");
    for (auto _ : state)
        save_game(path);
}
BENCHMARK(BM_SynchronousSave)->Unit(benchmark::kMillisecond);

}  // namespace
