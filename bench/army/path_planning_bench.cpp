// Army::planPath on the 100 x 100 map "Great Expanse" with all its sites: the grid filled for
// the army and searched, to a far cell and to a cell no path reaches. Goal: under 1 ms each,
// fill and search together.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "army/army.h"
#include "army/path_planning.h"
#include "army/unit.h"
#include "expanse_map.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace {

struct World {
    World() {
        // A walker of four move points on the first plains cell from the top-left corner.
        for (int i = 0; i < map_width * map_height && army == nullptr; ++i) {
            const MapPos* cell = get_map_pos(i % map_width, i / map_width);
            if (cell->isPlains() && cell->site == nullptr && cell->getArmy() == nullptr) {
                army = Army::createItemAt(cell->x, cell->y, current_player);
                Unit* unit = Unit::newItem(current_player);
                unit->moves = unit->maxMoves = 4;
                army->addUnits({unit});
            }
        }
        ok = map.ok;
    }
    // The plains cell farthest (by steps) from the army that a plan reaches.
    zul::Point farCell() {
        for (int d = map_width - 1; d > 0; --d)
            for (int y = map_height - 1; y >= 0; --y) {
                const int x = std::min(map_width - 1, army->x + d);
                const MapPos* cell = get_map_pos(x, y);
                if (!cell->isPlains() || cell->site != nullptr)
                    continue;
                army->path.clear();
                army->planPath(zul::Point(x, y));
                if (!army->path.empty())
                    return zul::Point(x, y);
            }
        return army->getPosition();
    }
    qvbench::ExpanseMap map{"bench_path_great_expanse.map"};
    bool ok = false;
    Army* army = nullptr;
};

void BM_PlanPathToAFarCell(benchmark::State& state) {
    World world;
    if (!world.ok || world.army == nullptr) {
        state.SkipWithError("the map was refused");
        return;
    }
    const zul::Point target = world.farCell();
    for (auto _ : state) {
        world.army->path.clear();
        world.army->planPath(target);
        benchmark::DoNotOptimize(world.army->path.data());
    }
    state.counters["steps"] = static_cast<double>(world.army->path.size());
}
BENCHMARK(BM_PlanPathToAFarCell)->Unit(benchmark::kMicrosecond);

void BM_PlanPathToAnUnreachableCell(benchmark::State& state) {
    World world;
    if (!world.ok || world.army == nullptr) {
        state.SkipWithError("the map was refused");
        return;
    }
    // A cell walled in by mountains: every neighbour closed, so the search spends the map.
    const zul::Point target(map_width - 2, map_height - 2);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                get_map_pos(target.x + dx, target.y + dy)->terrain_code = 152;
    for (auto _ : state) {
        world.army->planPath(target);
        benchmark::DoNotOptimize(world.army->path.data());
    }
}
BENCHMARK(BM_PlanPathToAnUnreachableCell)->Unit(benchmark::kMicrosecond);

// The fill alone, for the army of the far-cell plan: what the search adds is the difference.
void BM_FillGridForALandArmy(benchmark::State& state) {
    World world;
    if (!world.ok || world.army == nullptr) {
        state.SkipWithError("the map was refused");
        return;
    }
    AbstractMap& grid = AbstractMap::instance();
    for (auto _ : state) {
        const LandMoveStep step(*world.army);
        zul::AbstractCell* cell = grid.cells().data();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x)
                step.fill(*cell++, *get_map_pos(x, y));
        benchmark::DoNotOptimize(grid.cells().data());
    }
}
BENCHMARK(BM_FillGridForALandArmy)->Unit(benchmark::kMicrosecond);

}  // namespace
