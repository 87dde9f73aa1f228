// The neutral player's turn of the wild sites, with the game's own rules data on the 100 x 100
// map "Great Expanse": the evolution pass over every site of the map, then the raids of 16
// bandit lairs (each raising its band and looking for targets scans the area around it, which
// recomputes the neutral player's fog of war) beside 20 ghost ambushes, with no enemy in reach.
//
// Goal: under 2 ms for the whole turn.
//
// Also: every army's concealment among up to 3,000 ambushes (BM_StealthOfEveryArmyAmongAmbushes).
//
// Run by hand: build/bin/bench_wild_sites
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "army/army.h"
#include "great_expanse_map.h"
#include "sites/basic_sites.h"
#include "sites/static_map_object_register.h"
#include "sites/static_object_deployer.h"
#include "support/rules_data_once.h"
#include "world/game_play_settings.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// The cell is land a site may take: no water, mountains, site or army.
bool free_land(const MapPos* cell) {
    return cell != nullptr && !cell->isWaterTile() && !cell->isMountains() && !cell->hasStaticObject() &&
           cell->getArmy() == nullptr;
}

// The map's own sites, then 16 bandit lairs and 20 ghost ambushes on free land; the neutral
// player current, as in its turn.
bool load_wild_great_expanse() {
    qvtest::load_rules_once();
    qvx::reset_game_state();
    if (!benchsites::load_great_expanse_map("bench_wild_sites_great_expanse.map"))
        return false;
    zul::srand(5);
    Player* neutral = Player::list[0];
    int lairs = 0;
    int ambushes = 0;
    for (int i = 0; (lairs < 16 || ambushes < 20) && i < 100000; ++i) {
        const int x = zul::random_range(2, 97);
        const int y = zul::random_range(2, 97);
        if (!free_land(get_map_pos(x, y)))
            continue;
        if (lairs < 16) {
            BanditLair::createItemAt(x, y, neutral);
            ++lairs;
        } else {
            stobj::algo::GhostAmbushCreator::newItem(x, y, neutral);
            ++ambushes;
        }
    }
    current_player_index = 0;
    current_player = neutral;
    return true;
}

void BM_NeutralTurnOfWildSites(benchmark::State& state) {
    if (!load_wild_great_expanse()) {
        state.SkipWithError("the map did not load");
        return;
    }
    for (auto _ : state) {
        StaticMapObjectRegister::instance().evolveTurn();
        for (BanditLair* lair : BanditLair::list)
            if (lair->isInUse())
                lair->performActiveBehavior();
    }
    int bandits = 0;
    for (const BanditLair* lair : BanditLair::list)
        if (lair->isInUse() && lair->getArmy() != nullptr)
            bandits += lair->getArmy()->getUnitCount();
    state.counters["bandits"] = bandits;
    state.counters["ambushes"] = static_cast<double>(Ambush::list.size());
    qvx::reset_game_state();
}
BENCHMARK(BM_NeutralTurnOfWildSites)->Unit(benchmark::kMicrosecond);

// Every army's concealment asked once, as the map and the minimap ask it each frame, with the
// argument's number of ghost ambushes (each with its ghost on it) spread over Great Expanse's
// free land. Goal: the time per army stays the same however many ambushes lie on the map
// (items_per_second flat, the fitted complexity O(N)).
void BM_StealthOfEveryArmyAmongAmbushes(benchmark::State& state) {
    qvtest::load_rules_once();
    qvx::reset_game_state();
    if (!benchsites::load_great_expanse_map("bench_wild_sites_great_expanse.map")) {
        state.SkipWithError("the map did not load");
        return;
    }
    Player* neutral = Player::list[0];
    const int wanted = static_cast<int>(state.range(0));
    int made = 0;
    for (int i = 0; made < wanted && i < map_width * map_height; ++i) {
        // Every other cell of every other row first, then the cells between.
        const int pass = i / (map_width * map_height / 4);
        const int k = i % (map_width * map_height / 4);
        const int x = 2 * (k % (map_width / 2)) + pass % 2;
        const int y = 2 * (k / (map_width / 2)) + pass / 2;
        if (!free_land(get_map_pos(x, y)))
            continue;
        stobj::algo::GhostAmbushCreator::newItem(x, y, neutral);
        ++made;
    }
    std::vector<const Army*> armies;
    for (const Army* army : Army::list)
        if (army->isInUse())
            armies.push_back(army);
    for (auto _ : state)
        for (const Army* army : armies)
            benchmark::DoNotOptimize(army->getStealth());
    state.SetComplexityN(made);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(armies.size()));
    state.counters["ambushes"] = made;
    state.counters["armies"] = static_cast<double>(armies.size());
    qvx::reset_game_state();
}
BENCHMARK(BM_StealthOfEveryArmyAmongAmbushes)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);


}  // namespace
