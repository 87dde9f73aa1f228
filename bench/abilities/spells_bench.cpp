// The spells' share of a human turn, on the 100 x 100 grid with 1000 armies in the pool (the
// area scans look armies, battlefields and graveyards up by cell):
//
//  - One "Heal" from the book's checks to its effect, charge, record, sprite and deed (the
//    army command's cast and its pass without a click): goal under 20 us.
//  - A map click that lets 20 waiting "Magic Vision" events act (each reveals 49 cells):
//    goal under 1 ms.
//  - "Banish Undead" scanning its 3 x 3 area among the 1000 armies: goal under 100 us.
//  - The new turn of 300 casters, each with a spell recharging: goal under 100 us.
//
// Run by hand: build/bin/bench_spells
#include <benchmark/benchmark.h>

#include <vector>

#include "abilities/spell_book.h"
#include "abilities/spell_caster.h"
#include "abilities/spell_caster_recipes.h"
#include "abilities/spell_force.h"
#include "abilities/spells.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

// "Select unit" answers with the last unit offered.
class PickLast : public qvx::PlayScreenService {
public:
    Unit* selectUnitInStack(const std::vector<Unit*>& units) override {
        return units.empty() ? nullptr : units.back();
    }
    int postMapPosGridSprite(const std::string&, const zul::Point&, const zul::Point&, bool, int,
                             double) override {
        return 1;
    }
};

// A new game: players, 1000 armies of one unit each spread over the grid (men's, with the
// dark side's every fourth), the men's player current.
void build_world() {
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    init_all_obj_lists();
    for (int i = 0; i < 1000; ++i) {
        const int owner = i % 4 == 3 ? 3 : 1;
        Unit* unit = Unit::newItem(Player::list[owner]);
        unit->maxHitPoints = 20;
        unit->hitPoints = 20;
        unit->moves = unit->maxMoves = 8;
        unit->energy = unit->maxEnergy = 20;
        Army::createItemAt(i % 100, (i / 100) * 9 + 2, Player::list[owner])->addUnits({unit});
    }
    current_player = Player::list[1];
}

// A caster of the book in a new army of the men's player at (x, y).
Unit* caster_at(int book, int x, int y) {
    Unit* unit = Unit::newItem(Player::list[1]);
    unit->maxHitPoints = 20;
    unit->hitPoints = 20;
    unit->moves = unit->maxMoves = 8;
    unit->energy = unit->maxEnergy = 20;
    qvx::createspellcaster(book, unit->id, unit->spellCaster);
    Army::createItemAt(x, y, Player::list[1])->addUnits({unit});
    return unit;
}

void BM_HealCastAndEffect(benchmark::State& state) {
    build_world();
    PickLast screen;
    qvx::ScopedPlayScreenService scope(screen);
    Unit* healer = caster_at(qvx::eWhiteSpellBook, 50, 50);
    Unit* wounded = Unit::newItem(Player::list[1]);
    wounded->maxHitPoints = 20;
    healer->army->addUnits({wounded});
    qvx::SpellCaster& caster = *healer->getSpellCaster();
    for (auto _ : state) {
        state.PauseTiming();
        caster.castingPoints = 10;
        caster.castedMagic.clear();
        wounded->hitPoints = 5;
        wounded->effects.effects.clear();
        state.ResumeTiming();
        caster.castGlobalSpell("Heal");
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler());
    }
    benchmark::DoNotOptimize(wounded->hitPoints);
    qvx::reset_game_state();
}
BENCHMARK(BM_HealCastAndEffect)->Unit(benchmark::kMicrosecond);

void BM_ClickLetsTwentyVisionsAct(benchmark::State& state) {
    build_world();
    PickLast screen;
    qvx::ScopedPlayScreenService scope(screen);
    std::vector<Unit*> casters;
    for (int i = 0; i < 20; ++i)
        casters.push_back(caster_at(qvx::eWhiteSpellBook, 40 + i, 55));
    for (auto _ : state) {
        state.PauseTiming();
        for (Unit* unit : casters) {
            qvx::SpellCaster& caster = *unit->getSpellCaster();
            caster.castingPoints = 10;
            caster.castedMagic.clear();
            caster.castGlobalSpell("Magic Vision");
        }
        state.ResumeTiming();
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler(zul::Point(50, 60)));
    }
    qvx::reset_game_state();
}
BENCHMARK(BM_ClickLetsTwentyVisionsAct)->Unit(benchmark::kMicrosecond);

void BM_BanishAmongAThousandArmies(benchmark::State& state) {
    build_world();
    PickLast screen;
    qvx::ScopedPlayScreenService scope(screen);
    Unit* healer = caster_at(qvx::eWhiteSpellBook, 50, 57);
    qvx::SpellCaster& caster = *healer->getSpellCaster();
    for (auto _ : state) {
        state.PauseTiming();
        caster.castingPoints = 10;
        caster.castedMagic.clear();
        healer->moves = 8;
        healer->energy = 20;
        state.ResumeTiming();
        caster.castGlobalSpell("Banish Undead");  // no undead near: the whole scan, no strike
        qvx::spell_force().processEvents(qvx::GlobalMagicHandler());
    }
    qvx::reset_game_state();
}
BENCHMARK(BM_BanishAmongAThousandArmies)->Unit(benchmark::kMicrosecond);

void BM_NewTurnOfThreeHundredCasters(benchmark::State& state) {
    build_world();
    std::vector<qvx::SpellCaster*> casters;
    for (int i = 0; i < 300; ++i)
        casters.push_back(caster_at(qvx::eNecromancerSpellBook, i % 100, 1 + (i / 100) * 9)->getSpellCaster());
    const qvx::Spell& lich = qvx::spell_prototypes().summonLich;
    for (auto _ : state) {
        state.PauseTiming();
        for (qvx::SpellCaster* caster : casters) {
            caster->castedMagic.clear();
            caster->spendSpell(lich);
        }
        state.ResumeTiming();
        for (qvx::SpellCaster* caster : casters)
            caster->onNewTurn();
    }
    qvx::reset_game_state();
}
BENCHMARK(BM_NewTurnOfThreeHundredCasters)->Unit(benchmark::kMicrosecond);

}  // namespace
