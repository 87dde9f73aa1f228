// The neutral player's turn of the wild sites, with the game's own rules data on the 100 x 100
// map "Great Expanse": the evolution pass over every site of the map, then the raids of 16
// bandit lairs (each raising its band and looking for targets scans the area around it, which
// recomputes the neutral player's fog of war) beside 20 ghost ambushes, with no enemy in reach.
//
// Goal: under 2 ms for the whole turn.
//
// Run by hand: build/bin/bench_wild_sites
#include <benchmark/benchmark.h>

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


}  // namespace
