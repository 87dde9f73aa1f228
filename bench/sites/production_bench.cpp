// The production pass of a busy new turn, with the game's own rules data on a 100 x 100 map of
// plains: the current player's 200 mills have posted their guards (three peasants each, into
// the mill's army) and 100 summons of two wolves wait to be placed beside their casters, while
// 300 events of other players wait in the same queue (each counted down only in its owner's
// turn, so only looked at). One pass makes 800 units in 300 armies.
//
// Goal: a pass under 5 ms (a new turn must not stall the screen).
//
// Run by hand: build/bin/bench_production
#include <benchmark/benchmark.h>


#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "sites/settlement_events.h"
#include "sites/unit_produce_manager.h"
#include "support/rules_data_once.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

using qvtest::load_rules_once;

// A new game's state with the five players, every cell plains, player 1 current; then the
// queue of the busy turn.
void prepare_turn() {
    qvx::reset_game_state();
    player_count = 5;
    init_all_obj_lists();
    for (int y = 0; y < map_grid_height; ++y)
        for (int x = 0; x < map_grid_width; ++x)
            get_map_pos(x, y)->terrain_code = 1;
    current_player_index = 1;
    current_player = Player::list[1];
    Player* owner = Player::list[1];
    Player* other = Player::list[2];
    int placed = 0;
    for (int y = 2; y < 98 && placed < 300; y += 4)
        for (int x = 2; x < 98 && placed < 300; x += 4, ++placed) {
            if (placed < 200) {
                Mill* mill = Mill::createItemAt(x, y, owner);
                mill->postEvent(new LocalGuardsEvent(mill));
            } else {
                auto* wolves = new UnitTypeProduceEvent(unit_kinds::kWolf, 2, owner,
                                                        {zul::Point(x, y)}, move_walking, true);
                wolves->free = true;
                unitProduceManager.postEvent(wolves);
            }
            auto* waiting = new UnitTypeProduceEvent(unit_kinds::kPeasant, 1, other,
                                                     {zul::Point(x + 1, y)}, move_walking, true);
            waiting->countdown = 5;
            waiting->setState(zul::Event::eNew);
            unitProduceManager.postEvent(waiting);
        }
}

void BM_ProductionPassOfABusyTurn(benchmark::State& state) {
    load_rules_once();
    zul::srand(1);
    std::int64_t units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare_turn();
        state.ResumeTiming();
        process_production_events();
        state.PauseTiming();
        units = 0;
        for (const Unit* unit : Unit::list)
            units += unit != nullptr && unit->isInUse() ? 1 : 0;
        unitProduceManager.deleteAllEvents();
        state.ResumeTiming();
    }
    state.counters["units made"] = static_cast<double>(units - 1);  // unit 0 is the fortification's
    qvx::reset_game_state();
}
BENCHMARK(BM_ProductionPassOfABusyTurn)->Unit(benchmark::kMillisecond);

}  // namespace
