// A computer player's whole turn without a screen (Player::computerTurn: its new turn, the army
// AI's commands and patterns, then the agents on their own thread until they end the turn, no
// sleep between passes) on our largest map, "Great Expanse" (100 x 100), with our rules and
// agents, five players (the neutral player and four computers) and 300 armies of 1000 units,
// each army's units born a few cells away (so that they walk home) and armies of every player
// near the others' villages (so that the defence plans attacks). One iteration plays the four
// computers' turns in order; the time per player is a quarter of it. Goal: under 100 ms per
// player.
//
// Beside it, the path probes that the AI plans by the hundred each turn, against the plain
// form (the army's own plan, which fills the whole map's grid first): a probe to a cell four
// steps away, goal under 50 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "ai/army_moves.h"
#include "ai/bridge/computer_players.h"
#include "ai/trace.h"
#include "app/common/army_move.h"
#include "app/common/clock_service.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/expanse_map.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/unit_template.h"
#include "sites/village.h"
#include "support/rules_data_once.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

constexpr int kArmies = 300;
constexpr int kUnits = 1000;

// Standard output and the AI's tracing go nowhere while the benchmark runs.
struct Nowhere : std::streambuf {
    int overflow(int c) override { return c; }
};

// A walkable free cell at or near (x, y), scanning along the row.
const MapPos* free_cell_near(int x, int y) {
    for (int d = 0; d < map_width; ++d) {
        const MapPos* cell = get_map_pos((x + d) % map_width, y);
        if (cell != nullptr && cell->site == nullptr && cell->getArmy() == nullptr &&
            cell->getWalkingCost().mp > 0 && !cell->isWaterTile())
            return cell;
    }
    return nullptr;
}

class World {
public:
    World() : map_("bench_ai_computer_turn.map") {
        qvtest::load_rules_once();  // the source folder: our rules and the agents' rules files
        for (int id = 1; id < 5; ++id) {
            Player::list[id]->setActive(true);
            Player::list[id]->setControl(Player::kComputer);
        }
        zul::srand(5);
        std::vector<Village*> villages;
        for (Village* village : Village::list)
            if (village != nullptr && village->isInUse() && village->owner > 0)
                villages.push_back(village);
        const std::vector<int> kinds{32, 33, 35, 36, 38};  // castle-built men of our templates
        int unitsLeft = kUnits;
        for (int a = 0; a < kArmies; ++a) {
            const int owner = a % 5;
            Player* player = Player::list[owner];
            // Every third army stands beside another player's village, the rest spread out.
            int x = 3 + (a * 37) % 94;
            int y = 3 + (a * 53) % 94;
            if (a % 3 == 0 && !villages.empty()) {
                const Village* village = villages[static_cast<std::size_t>(a / 3) % villages.size()];
                x = village->x + 2;
                y = village->y;
            }
            const MapPos* cell = free_cell_near(x, y);
            if (cell == nullptr)
                continue;
            Army* army = Army::createItemAt(cell->x, cell->y, player);
            const int count = unitsLeft / (kArmies - a);
            std::vector<Unit*> units;
            for (int u = 0; u < count; ++u) {
                Unit* unit = new_unit_from_template(get_unit_template(kinds[static_cast<std::size_t>(u) % kinds.size()]), player);
                unit->birthplace = zul::Point(std::max(1, cell->x - 3), cell->y);
                units.push_back(unit);
            }
            army->addUnits(units);
            unitsLeft -= count;
        }
        turn_counter = 2;
        std::cout.rdbuf(&nowhere_);
        ai::set_trace_stream(&trace);
    }
    ~World() {
        ai::set_trace_stream(nullptr);
        std::cout.rdbuf(saved_);
        qvx::reset_game_state();
    }

    qvx::FixedClock clock{1700000000};
    qvx::ScopedClockService clockInstalled{clock};
    qvx::ArmyMover mover;
    qvx::ScopedArmyOrderService moverInstalled{mover};
    ai::AgentComputerPlayers computers;
    qvx::ScopedComputerPlayerService computersInstalled{computers};
    std::ostringstream trace;

    // Lines of the AI's tracing that begin with the text.
    int traced(const std::string& start) const {
        std::istringstream in(trace.str());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    qvbench::ExpanseMap map_;
    Nowhere nowhere_;
    std::streambuf* saved_ = std::cout.rdbuf();
};

void BM_FourComputerTurns(benchmark::State& state) {
    World world;
    int turns = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        for (int id = 1; id < 5; ++id) {
            current_player_index = id;
            current_player = Player::list[id];
            const auto start = std::chrono::steady_clock::now();
            current_player->computerTurn();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            ++turns;
        }
    }
    state.counters["slowest turn ms"] = slowest;
    state.counters["moves"] = world.traced("AI moveArmy() ");
    state.counters["targets"] = world.traced("AI targetScore: ");
    std::size_t armies = 0;
    for (const Army* army : Army::list)
        armies += army != nullptr && army->isInUse() ? 1 : 0;
    state.counters["armies"] = static_cast<double>(armies);
}
BENCHMARK(BM_FourComputerTurns)->Unit(benchmark::kMillisecond)->Iterations(10);

// A probe of one unit to a cell four steps away, and the army's own plan to it.
struct ProbeWorld {
    ProbeWorld() : map_("bench_ai_probe.map") {
        qvtest::load_rules_once();
        const MapPos* cell = free_cell_near(40, 50);
        army = Army::createItemAt(cell->x, cell->y, current_player);
        Unit* unit = new_unit_from_template(get_unit_template(32), current_player);
        army->addUnits({unit});
        target = free_cell_near(cell->x + 4, cell->y)->getPosition();
    }
    ~ProbeWorld() { qvx::reset_game_state(); }
    qvbench::ExpanseMap map_;
    Army* army = nullptr;
    zul::Point target;
};

void BM_ProbeFourSteps(benchmark::State& state) {
    ProbeWorld world;
    ai::PathProbe probe(world.army, world.army->getUnits());
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe.planTo(world.target));
    }
    state.counters["steps"] = static_cast<double>(probe.path.size());
}
BENCHMARK(BM_ProbeFourSteps)->Unit(benchmark::kMicrosecond);

void BM_ArmyPlanFourSteps(benchmark::State& state) {
    ProbeWorld world;
    for (auto _ : state) {
        world.army->path.clear();
        world.army->planPath(world.target);
        benchmark::DoNotOptimize(world.army->path.size());
    }
}
BENCHMARK(BM_ArmyPlanFourSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
