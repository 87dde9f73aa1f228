// The army menu and disbanding on the 100 x 100 map "Great Expanse" with all its sites and 300
// armies of five units: the menu of a 20-unit army in its castle (every availability test,
// the castle, neighbour and site lookups among them) and the disbanding of one unit (the site
// told, the unit deleted, the rest closing ranks and the fog of war worked out again for the
// player). Goals: the menu under 20 us (it opens on a click); a disband under 2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "army/army.h"
#include "army/army_commands.h"
#include "army/unit.h"
#include "expanse_map.h"
#include "sites/city.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace {

Unit* new_unit(Player* owner) {
    Unit* unit = Unit::newItem(owner);
    unit->type = 15;
    unit->moves = unit->maxMoves = 4;
    unit->energy = unit->maxEnergy = 20;
    return unit;
}

struct World {
    World() {
        ok = map.ok;
        // The armies: every 23rd free plains cell, owners in turn.
        int placed = 0;
        for (int i = 0; i < map_width * map_height && placed < 300; i += 23) {
            const MapPos* cell = get_map_pos(i % map_width, i / map_width);
            if (!cell->isPlains() || cell->site != nullptr || cell->getArmy() != nullptr)
                continue;
            Player* owner = Player::list[1 + placed % 4];
            Army* other = Army::createItemAt(cell->x, cell->y, owner);
            for (int u = 0; u < 5; ++u)
                other->addUnits({new_unit(owner)});
            ++placed;
        }
        // The measured army: 20 units at the centre of the first castle that has an owner.
        for (City* city : City::list) {
            Player* owner = PlayerUtil::getPlayerById(city->getOwner());
            if (!city->isInUse() || owner == nullptr || owner->getId() == 0)
                continue;
            current_player = owner;
            current_player_index = owner->getId();
            army = Army::createItemAtPoint(city->getCenter(), owner);
            for (int u = 0; u < Army::kMaxUnits; ++u)
                army->addUnits({new_unit(owner)});
            break;
        }
    }
    qvbench::ExpanseMap map{"bench_commands_great_expanse.map"};
    bool ok = false;
    Army* army = nullptr;
};

void BM_ArmyMenuInACastle(benchmark::State& state) {
    World world;
    if (!world.ok || world.army == nullptr) {
        state.SkipWithError("the map was refused or has no owned castle");
        return;
    }
    const auto commands = ArmyCommandRegister::instance();
    std::size_t entries = 0;
    for (auto _ : state) {
        const std::vector<const ArmyCommand*> menu = commands->getAvailableCommands(world.army);
        entries = menu.size();
        benchmark::DoNotOptimize(menu.data());
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ArmyMenuInACastle)->Unit(benchmark::kMicrosecond);

void BM_DisbandOneUnit(benchmark::State& state) {
    World world;
    if (!world.ok || world.army == nullptr) {
        state.SkipWithError("the map was refused or has no owned castle");
        return;
    }
    Player* owner = current_player;
    for (auto _ : state) {
        state.PauseTiming();
        world.army->unselectAll();
        world.army->selected[0] = 1;
        state.ResumeTiming();
        Army::destroySelectedUnits(world.army);
        state.PauseTiming();
        world.army->addUnits({new_unit(owner)});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DisbandOneUnit)->Unit(benchmark::kMicrosecond);

}  // namespace
