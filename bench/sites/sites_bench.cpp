// The sites' share of the turns and the random placement of sites.
//
//  - One player's site turn and the evolution pass over 500 sites of mixed kinds (castles
//    among them, each posting its hook): goal under 1 ms for both together.
//  - The new game's placement with every factor 2 on the 100 x 100 map "Great Expanse" with
//    300 armies on it: goal under 20 ms. Beside it the placement of the mills alone, once with
//    the army test reading the cell's army places (ours) and once scanning the army pool for
//    each candidate cell (the plain form).
//  - The per-turn top-up on that map with the plant tile taken away (plants and bandit lairs
//    try every cell in vain each turn): goal under 2 ms.
//
// Run by hand: build/bin/bench_sites
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "army/army.h"
#include "great_expanse_map.h"
#include "campaign/action_hook.h"
#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/static_map_object_register.h"
#include "sites/static_object_deployer.h"
#include "sites/village.h"
#include "world/game_play_settings.h"
#include "world/map_file.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

using namespace stobj::algo;

// --- The sites' turn ---------------------------------------------------------------------

void build_mixed_sites() {
    zul::get_log().enabled = false;
    player_count = 5;
    init_all_obj_lists();
    Player* owners[] = {Player::list[1], Player::list[2], Player::list[0]};
    for (int i = 0; i < 500; ++i) {
        Player* owner = owners[i % 3];
        const int x = 1 + (i * 7) % 97;
        const int y = 1 + (i * 13) % 97;
        switch (i % 6) {
        case 0: City::createItemAt(x, y, owner); break;
        case 1: Village::createItemAt(x, y, owner); break;
        case 2: Mine::createItemAt(x, y, owner); break;
        case 3: Mill::createItemAt(x, y, owner); break;
        case 4: Tower::createItemAt(x, y, owner); break;
        default: Plant::createItemAt(x, y, owner); break;
        }
    }
    current_player_index = 1;
    current_player = Player::list[1];
}

void BM_SiteTurnAndEvolution(benchmark::State& state) {
    build_mixed_sites();
    for (auto _ : state) {
        StaticMapObjectRegister::instance().nextTurn();
        StaticMapObjectRegister::instance().evolveTurn();
        qvx::game_hook_tracker().clearPostedQueue();
    }
    state.counters["sites"] = static_cast<double>(zul::HasGlobalArray<StaticMapObj>::array.size());
    deinit_all_obj_lists();
}
BENCHMARK(BM_SiteTurnAndEvolution)->Unit(benchmark::kMicrosecond);

// --- Placement -------------------------------------------------------------------------------

// "Great Expanse" loaded as a new game, with 300 armies on free land cells.
void load_great_expanse(bool withoutPlantTile) {
    if (!benchsites::load_great_expanse_map("bench_sites_great_expanse.map"))
        return;
    zul::srand(5);
    int armies = 0;
    for (int i = 0; armies < 300 && i < 100000; ++i) {
        MapPos* cell = get_map_pos(zul::random_range(1, 98), zul::random_range(1, 98));
        if (cell->isWaterTile() || cell->hasStaticObject() || cell->getArmy() != nullptr)
            continue;
        Army::createItemAt(cell->x, cell->y, Player::list[1 + armies % 4]);
        ++armies;
    }
    if (withoutPlantTile)
        for (int i = 0; i < map_cell_count; ++i)
            if (map_cells()[i].isPlantTile())
                map_cells()[i].terrain_code = 58;
    qvx::GamePlaySettings::instance.creatures = 2;
    qvx::GamePlaySettings::instance.resources = 2;
    qvx::GamePlaySettings::instance.plants = 2;
}

// The sites of the placed kinds that the map did not bring.
std::set<const StaticMapObj*> placed_kinds() {
    std::set<const StaticMapObj*> sites;
    auto add = [&](const auto& list) {
        for (const auto* site : list)
            if (site->isInUse())
                sites.insert(site);
    };
    add(Mine::list);
    add(Mill::list);
    add(Plant::list);
    add(BanditLair::list);
    add(HalflingHome::list);
    return sites;
}

void remove_placed(const std::set<const StaticMapObj*>& own) {
    for (const StaticMapObj* site : placed_kinds())
        if (own.count(site) == 0)
            const_cast<StaticMapObj*>(site)->removeFromList();
}

void BM_DeployAll(benchmark::State& state) {
    load_great_expanse(false);
    const std::set<const StaticMapObj*> own = placed_kinds();
    for (auto _ : state) {
        StaticObjectDeployer::deployAll();
        state.PauseTiming();
        remove_placed(own);
        state.ResumeTiming();
    }
    deinit_all_obj_lists();
}
BENCHMARK(BM_DeployAll)->Unit(benchmark::kMillisecond);

// The plain form of the army test: a scan of the army pool for the candidate cell.
class ArmyPoolScanCondition : public Condition {
public:
    ArmyPoolScanCondition(int n, const zul::Rect& r, Player* o) : Condition(n, r, o) {}
    bool isSatisfied(const MapPos& cell) const override { return Army::getItemAt(cell.x, cell.y) == nullptr; }
};

template <bool kPoolScan>
void BM_DeployMills(benchmark::State& state) {
    load_great_expanse(false);
    const std::set<const StaticMapObj*> own = placed_kinds();
    for (auto _ : state) {
        ConditionCollection mills(30, deploy_rect, Player::list[0]);
        if (kPoolScan)
            mills.add(new ArmyPoolScanCondition(30, deploy_rect, Player::list[0]));
        else
            mills.add(new ArmyCondition(30, deploy_rect, Player::list[0], false));
        mills.add(new NearTerrainCondition(30, deploy_rect, Player::list[0], &MapPos::isPlains, &MapPos::isWaterTile));
        DeployObject<Mill>(mills);
        state.PauseTiming();
        remove_placed(own);
        state.ResumeTiming();
    }
    deinit_all_obj_lists();
}
BENCHMARK_TEMPLATE(BM_DeployMills, false)->Name("BM_DeployMills/cell_places")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_DeployMills, true)->Name("BM_DeployMills/army_pool_scan")->Unit(benchmark::kMicrosecond);

void BM_DeployPerTurnWithoutPlantTile(benchmark::State& state) {
    load_great_expanse(true);
    StaticObjectDeployer::deployAll();  // the halfling homes reach their number
    for (auto _ : state)
        StaticObjectDeployer::deployPerTurn();
    state.counters["plants"] = StaticObjectDeployer::countPlants();
    deinit_all_obj_lists();
}
BENCHMARK(BM_DeployPerTurnWithoutPlantTile)->Unit(benchmark::kMicrosecond);

}  // namespace
