// One battle of 20 swordsmen (template 32) against 20 orc warriors (template 15) of our balance
// data, the defenders on plains, fought unseen from the fighter lists to its end, seeded anew
// for every fight, the log off. The units are made from their templates before each fight,
// untimed. Reported: the time per battle and the rounds fought ("rounds", the mean).
// A second run fights the same battles in detailed mode (every message line formatted, drawn
// by the quiet screen), for the price of the messages.
// A third run is the military advisor's estimate: ten fresh battles, each a silent simulation
// of the two armies standing on the map (the sides cloned, fought, the clones deleted). A
// fourth gives every striker a slayer skill against the other side (the swordsmen hunt orcs at
// level 2, the orcs men at level 1), so that every strike finds its slayer bonus; and one
// strike's slayer bonus is timed alone.
// Goals: the unseen battle under 1 ms, with or without slayers; the advisor's ten runs under
// 10 ms in all. Run by hand:
// build/bin/bench_army_battle
#include <benchmark/benchmark.h>

#include <vector>

#include "abilities/weapon_handlers.h"
#include "app/common/clock_service.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_unit.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "support/rules_data_once.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

constexpr int kSwordsman = 32;
constexpr int kOrcWarrior = 15;
constexpr int kSideSize = 20;

using qvtest::load_rules_once;

// A fresh world with the two armies: the attacker at (11, 10), the defender at (10, 10) on
// plains.
std::vector<Unit*> make_army(int templateId, int player, int x, Army*& holder) {
    std::vector<Unit*> units;
    const UnitTemplate unitTemplate = get_unit_template(templateId);
    for (int i = 0; i < kSideSize; ++i)
        units.push_back(new_unit_from_template(unitTemplate, Player::list[player]));
    holder = Army::createItemAt(x, 10, Player::list[player]);
    holder->addUnits(units);
    return units;
}

void fight_battles(benchmark::State& state, bool detailed, bool slayers) {
    load_rules_once();
    std::uint32_t seed = 1;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qvx::reset_game_state();
        init_all_obj_lists();
        for (int x : {10, 11})
            get_map_pos(x, 10)->terrain_code = 1;  // plains
        zul::srand(seed++);
        Army* attacking = nullptr;
        Army* defending = nullptr;
        const std::vector<Unit*> attackers = make_army(kSwordsman, 1, 11, attacking);
        const std::vector<Unit*> defenders = make_army(kOrcWarrior, 2, 10, defending);
        if (slayers) {
            for (Unit* u : attackers)
                u->addSkill(eOrcSlayerSkill, 2, true, "");
            for (Unit* u : defenders)
                u->addSkill(eHumanSlayerSkill, 1, true, "");
        }
        state.ResumeTiming();

        battle::Battle b;
        qvtest::set_up_battle(b, attackers, defenders);
        b.defenderArmyId = defending->id;
        b.settings.detailed = detailed;
        b.prepareUnitsForBattle();
        b.chooseStartingWeapons();
        b.mainLoop();
        rounds += b.roundCounter;
        benchmark::DoNotOptimize(b.outcome.attackers.remainingHitPoints);
    }
    state.counters["rounds"] =
        benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
    qvx::reset_game_state();
}

void BM_UnseenBattle(benchmark::State& state) { fight_battles(state, false, false); }

void BM_UnseenBattleOfSlayers(benchmark::State& state) { fight_battles(state, false, true); }

// One strike's slayer bonus: a swordsman holding every skill of his template and the orc
// slayer at level 2 against an orc (state 1: the bonus is found), or against a man (state 0:
// none of his skills hunts the target).
void BM_SlayerBonusOfAStrike(benchmark::State& state) {
    load_rules_once();
    qvx::reset_game_state();
    init_all_obj_lists();
    Army* holder = nullptr;
    Unit* slayer = make_army(kSwordsman, 1, 11, holder).front();
    slayer->addSkill(eOrcSlayerSkill, 2, true, "");
    Unit* foe = new_unit_from_template(get_unit_template(state.range(0) == 1 ? kOrcWarrior : kSwordsman),
                                       Player::list[2]);
    battle::BattleUnit striker(slayer);
    battle::BattleUnit target(foe);
    battle::Battle b;
    int bonus = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(yb::slayer_bonus(&target, &striker, &b, bonus));
        benchmark::ClobberMemory();
    }
    state.counters["skills held"] = static_cast<double>(slayer->skills.states.size());
    qvx::reset_game_state();
}

void BM_AdvisorTenSimulations(benchmark::State& state) {
    load_rules_once();
    qvx::FixedClock clock(1700000000);  // the runs are seeded by the clock and their count
    qvx::ScopedClockService clockInstalled(clock);
    qvx::reset_game_state();
    init_all_obj_lists();
    for (int x : {10, 11})
        get_map_pos(x, 10)->terrain_code = 1;  // plains
    zul::srand(1);
    Army* attacking = nullptr;
    Army* defending = nullptr;
    make_army(kSwordsman, 1, 11, attacking);
    make_army(kOrcWarrior, 2, 10, defending);
    std::int64_t wins = 0;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            battle::Battle b;
            wins += b.simulate(attacking, defending, nullptr) ? 1 : 0;
        }
    }
    state.counters["attacker wins"] =
        benchmark::Counter(static_cast<double>(wins), benchmark::Counter::kAvgIterations);
    qvx::reset_game_state();
}

void BM_DetailedBattle(benchmark::State& state) { fight_battles(state, true, false); }

BENCHMARK(BM_UnseenBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailedBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvisorTenSimulations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnseenBattleOfSlayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlayerBonusOfAStrike)->Arg(0)->Arg(1);

}  // namespace
