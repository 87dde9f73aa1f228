// A whole round of the turn engine without agents and dialogs: five players (the neutral
// player, one human and three computers) on a 100 x 100 map with 300 armies and 1000 units,
// cities and villages. One iteration is one end_turn of the human player, which plays the
// computers' and the neutral player's turns and begins the human's next turn. Run by hand:
// build/bin/bench_world_turn_round (the round should stay under 20 ms). The same round with our
// skill records, every unit a Home Guard and a Patriot (born beside its army) and every army
// led by a bard: their new-turn logics (a 7-cell search for a site of the side per unit, the
// homeland test, the song) run for each army of the four sides that are not neutral; also under
// 20 ms. Beside it, the reset of that whole game (qvx::reset_game_state, run at every new game
// and load): under 5 ms.
//
// A round of our largest map, Great Expanse, as a new game plays it: our rules and the map's
// 24 castles, 72 villages and 30 orc huts with the random sites of a new game, one human and
// three computer players (whose agents end their turns at once), every site's upkeep,
// production, growth, emerging units and evolution and the production events on. Thirty
// rounds of one game in a row (the neutral castles' garrisons and leaders grow all the while),
// each under 20 ms. Run in the repository root after a build (the map file is made there).
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include <cstdlib>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/rule_tables.h"
#include "rules/rules_block.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "sites/city.h"
#include "sites/static_map_object_register.h"
#include "sites/static_object_deployer.h"
#include "sites/unit_produce_manager.h"
#include "world/game_play_settings.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "sites/village.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

constexpr int kArmies = 300;
constexpr int kUnits = 1000;

std::vector<UnitTemplate> templates(79);
std::vector<RaceData> races(22);
std::vector<WeaponSkillData> weaponSkills(33);

void build_world() {
    zul::get_log().enabled = false;
    unit_templates_table = templates.data();
    unit_templates_count = static_cast<int>(templates.size());
    races_table = races.data();
    races_count = static_cast<int>(races.size());
    weapon_skills_table = weaponSkills.data();
    weapon_skills_count = static_cast<int>(weaponSkills.size());
    for (int i = 0; i < 79; ++i) {
        templates[i].type = i;
        templates[i].typeName = "Kind";
        templates[i].typeNamePl = "Kinds";
    }
    qvx::reset_game_state();
    init_all_obj_lists();
    MapPos* cells = map_cells();
    for (int i = 0; i < map_cell_count; ++i) {
        cells[i].terrain_code = (i % 7 == 0) ? 60 : 1;  // plains with some forest
        cells[i].third_code = i % 13 == 0 ? 1 : 0;
    }
    init_map();
    for (int id = 0; id < 5; ++id) {
        Player& player = *Player::list[id];
        player.setActive(true);
        if (id == 0)
            continue;
        player.setSide(Player::kMen);
        player.setControl(id == 1 ? Player::kHuman : Player::kComputer);
        player.setGold(1.0e9f);
        for (int c = 0; c < 3; ++c) {
            City* city = City::createItemAt(10 + 20 * c, 5 + 22 * (id - 1), &player);
            city->population = 5 + c;
        }
        Village::createItemAt(70, 5 + 22 * (id - 1), &player);
    }
    zul::srand(3);
    int unitsLeft = kUnits;
    for (int a = 0; a < kArmies; ++a) {
        const int owner = a % 5;
        Player* player = Player::list[owner];
        const int cell = (a * 31) % 8100;  // 31 and 8100 share no factor: every army its own cell
        const int x = 5 + cell % 90;
        const int y = 5 + cell / 90;
        Army* army = Army::createItemAt(x, y, player);
        const int count = unitsLeft / (kArmies - a);
        std::vector<Unit*> units;
        for (int u = 0; u < count; ++u) {
            Unit* unit = Unit::newItem(player);
            unit->type = 1 + u % 20;
            unit->relinkRecords();
            unit->maxHitPoints = unit->hitPoints = 20;
            unit->maxEnergy = unit->energy = 30;
            unit->maxMoves = unit->moves = 30;
            unit->range = 3 + u % 3;
            unit->detect = 1 + u % 2;
            unit->ration = 1;
            unit->food = 1000000;
            unit->maxFood = 1000000;
            unit->upkeep = 1;
            units.push_back(unit);
        }
        army->addUnits(units);
        army->setOwner(player);
        unitsLeft -= count;
    }
    turn_counter = 2;
    current_player_index = 1;
    current_player = Player::list[1];
}

void BM_WholeRound(benchmark::State& state) {
    build_world();
    for (auto _ : state) {
        end_turn(true);
        benchmark::DoNotOptimize(turn_counter);
    }
    state.counters["units"] = static_cast<double>(PlayerUtil::getPlayerUnits(*Player::list[1]).size() * 5);
    qvx::reset_game_state();
}
BENCHMARK(BM_WholeRound)->Unit(benchmark::kMillisecond);

// Every unit a Home Guard and a Patriot born where its army stands, every army's first unit a
// bard; our skill records read from the source tree.
void teach_new_turn_skills() {
    std::filesystem::current_path(QV_SOURCE_DIR);
    qvx::LoadUnitSkills(&unit_skills);
    for (Army* army : Army::list) {
        if (army == nullptr || !army->isInUse())
            continue;
        const std::vector<Unit*> units = army->getUnits();
        for (Unit* unit : units) {
            unit->skills.add(unit, eCountryDefenderSkill, 1, false, "");
            unit->skills.add(unit, ePatriotSkill, 2, false, "");
            unit->birthplace = army->getPosition();
        }
        if (!units.empty())
            units.front()->skills.add(units.front(), eBardSkill, 3, false, "");
    }
}

void BM_WholeRoundWithSkills(benchmark::State& state) {
    build_world();
    teach_new_turn_skills();
    for (auto _ : state) {
        end_turn(true);
        benchmark::DoNotOptimize(turn_counter);
    }
    qvx::reset_game_state();
    qvx::UnloadUnitSkills(&unit_skills);
}
BENCHMARK(BM_WholeRoundWithSkills)->Unit(benchmark::kMillisecond);

// A new game of Great Expanse with our rules: the map's first choice for each slot (one human
// player of men, three computers), the random sites placed, the first neutral turn played and
// the turn handed to the human player. False when the rules or the map did not load.
bool start_great_expanse() {
    if (::chdir(QV_SOURCE_DIR) != 0)
        return false;
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    zul::srand(11);
    // The other benchmarks' small tables are vectors of this file: the loaders take the tables
    // over and must not free those.
    unit_templates_table = nullptr;
    unit_templates_count = 0;
    races_table = nullptr;
    races_count = 0;
    weapon_skills_table = nullptr;
    weapon_skills_count = 0;
    load_rules_data();
    init_all_obj_lists();
    if (!load_map("maps/great_expanse.map", MapHeader()))
        return false;
    reset_play_globals();
    stobj::algo::StaticObjectDeployer::deployAll();
    current_player_index = 0;
    current_player = Player::list.at(0);
    StaticMapObjectRegister::instance().clearVisualEvents();
    StaticMapObjectRegister::instance().recreateVisualEvents();
    current_player->neutralTurn();
    end_turn(true);
    return true;
}

void BM_GreatExpanseRound(benchmark::State& state) {
    if (!start_great_expanse()) {
        state.SkipWithError("the rules or maps/great_expanse.map did not load");
        return;
    }
    for (auto _ : state) {
        end_turn(true);
        benchmark::DoNotOptimize(turn_counter);
    }
    int units = 0;
    for (const Unit* unit : Unit::list)
        units += unit != nullptr && unit->isInUse() ? 1 : 0;
    state.counters["units_at_end"] = units;
    state.counters["events_at_end"] = unitProduceManager.getEventCount();
    unitProduceManager.deleteAllEvents();
    qvx::reset_game_state();
    release_rules_data();
}
BENCHMARK(BM_GreatExpanseRound)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ResetWholeGame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        build_world();
        state.ResumeTiming();
        qvx::reset_game_state();
    }
}
BENCHMARK(BM_ResetWholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
