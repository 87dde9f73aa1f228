// A unit's condition turn by turn: morale and fatigue, upkeep and paydays, eating and starving,
// recovery, rest, healing, the own mount around a battle, the battle snapshot, and the
// functors that heal, drain, cure and infect units.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "army/army_fixture.h"
#include "army/unit_condition.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "support/equipment_tables_fixture.h"
#include "support/rule_tables_fixture.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// Race numbers passed to tables.race and to fielded; SetUp gives each its own values.
constexpr int kHumanRace = 0;
constexpr int kTrollRace = 4;

// Seeds the generator so that its next percent rolls fall below their chances (true) or not
// (false), in order; the rolls are taken as zul::random_range(0, 99).
void seed_for(const std::vector<std::pair<int, bool>>& rolls) {
    // Tries seeds from 1 upward, replaying the wanted rolls for each; the first seed that gives
    // them all is set again so the code under test draws the same sequence. This holds only if
    // that code draws its percent rolls in the listed order with no other draw between them.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        zul::srand(seed);
        bool fits = true;
        for (const auto& roll : rolls)
            fits = fits && ((zul::random_range(0, 99) < roll.first) == roll.second);
        if (fits) {
            zul::srand(seed);
            return;
        }
    }
    // FAIL() returns from this helper only; the calling test goes on with the generator at the
    // last seed tried.
    FAIL() << "no seed gives these rolls";
}

class UnitConditionTest : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        // Human regeneration 2 is what a poisoned rest takes away, 10 hit points to 8 below; troll
        // regeneration 3 takes the wounded troll of the trace from 10 to 13. Superb 5 is what the
        // remount test adds back.
        tables.race(kHumanRace).regeneration = 2;
        tables.race(kHumanRace).fastb = 4;
        tables.race(kHumanRace).superb = 5;
        tables.race(kTrollRace).regeneration = 3;
    }

    // A unit of the pool in an army of its own at (x, 0).
    Unit* fielded(int x, int race = kHumanRace) {
        // Taken from the unit pool, with relinkRecords run after the race is set. Each test fields
        // its units at distinct x, so no two share a cell or an army.
        Unit* unit = Unit::newItem(nullptr);
        unit->race = race;
        unit->relinkRecords();
        unit->maxHitPoints = unit->hitPoints = 20;
        unit->maxEnergy = unit->energy = 30;
        unit->maxMoves = unit->moves = 30;
        // An army with no owner; the starving test later looks for it through its cell.
        Army* army = Army::createItemAt(x, 0, nullptr);
        army->addUnits({unit});
        return unit;
    }

    RuleTables tables;
};

// --- The condition trace ------------------------------------------------------------------------

// The values a row of the trace shows.
std::string condition_of(const Unit& u) {
    // Every trace row compares this whole text, and units carry their state from row to row, so
    // the rows must run in the given order.
    std::ostringstream out;
    out << "hp " << u.hitPoints << "/" << u.maxHitPoints << " en " << u.energy << " food " << u.food
        << " fed " << u.fedState << " hungry " << u.effects.getLevel(eHungryEffect) << " unpaid "
        << u.effects.getLevel(eUpkeepNotReceivedEffect) << " mana "
        << u.effects.getLevel(eManaUpkeepNotReceivedEffect) << " savings " << u.savings
        << " wage " << u.wage << " | " << morale_name(u.getMorale()) << " | "
        << u.getFatigueName();
    return out.str();
}

// result is compared with what act returns, condition with condition_of after the step.
struct TraceStep {
    const char* unit;
    const char* step;
    std::function<int(Unit&)> act;
    int result;
    const char* condition;
};

TEST_F(UnitConditionTest, ConditionTrace) {
    // soldier: a human of 20 hit points and 30 energy who eats 1 a turn and carries 4 at most,
    // upkeep 4 with 3 gold saved. troll: regenerates 3, wounded. walker: maximum energy 20.
    std::map<std::string, Unit*> units;
    Unit* soldier = units["soldier"] = fielded(0);
    soldier->ration = 1;
    soldier->food = 1;
    soldier->maxFood = 4;
    soldier->upkeep = 4;
    soldier->savings = 3.0f;
    Unit* troll = units["troll"] = fielded(1, kTrollRace);
    troll->hitPoints = 10;
    Unit* walker = units["walker"] = fielded(2);
    walker->maxEnergy = walker->energy = 20;

    // Returns 1 when push accepted the effect, 0 when it refused it.
    auto pushing = [](int effectId, int level) {
        return [=](Unit& u) { return u.effects.push(u, qvx::Effect(effectId, level)) ? 1 : 0; };
    };
    // Sets energy directly, so the fatigue names can be checked at chosen values.
    auto resting = [](int energy) {
        return [=](Unit& u) {
            u.energy = energy;
            return 0;
        };
    };
    // Each turn the owner's new turn first lowers fedState, then the unit eats and starves. The
    // starving rows draw disease rolls; disease is not shown here (see the starvation test).
    auto newTurn = [](Unit& u) {
        u.fedState -= 1;
        u.eat();
        u.starve();
        return 0;
    };
    // The soldier's first rows worked through: fedState falls and eat spends the one food, giving
    // fed 1 and food 0; next turn there is no food, so fed stays 0, hunger reaches 1 and energy
    // drops to 30 - trunc(9.9) = 21.
    const TraceStep trace[] = {
        {"soldier", "a hungry unit with food eats", newTurn, 0,
         "hp 20/20 en 30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 3 wage 0 | Normal | Fully Rested"},
        {"soldier", "without food: Hungry, energy 30 - trunc(30 x 0.33)", newTurn, 0,
         "hp 20/20 en 21 food 0 fed 0 hungry 1 unpaid 0 mana 0 savings 3 wage 0 | Poor | Rested"},
        {"soldier", "second turn: half the energy, a quarter of the hit points", newTurn, 0,
         "hp 15/20 en 15 food 0 fed -1 hungry 2 unpaid 0 mana 0 savings 3 wage 0 | Panic | Rested"},
        {"soldier", "third turn: half the maximum hit points more", newTurn, 0,
         "hp 5/20 en 15 food 0 fed -2 hungry 3 unpaid 0 mana 0 savings 3 wage 0 | Panic | Rested"},
        {"soldier", "food found: eats its ration and keeps at most 4",
         [](Unit& u) {
             // Food 10 against a maximum of 4 ends at 4, and the unit is fed again: fedState 1,
             // hunger gone, morale back to Normal.
             u.addFood(10);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 0 mana 0 savings 3 wage 0 | Normal | Rested"},
        {"soldier", "a fed unit neither eats nor starves",
         [](Unit& u) {
             // fedState is still 1, so neither call changes anything shown.
             u.eat();
             u.starve();
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 0 mana 0 savings 3 wage 0 | Normal | Rested"},
        {"soldier", "unpaid: half the upkeep taken from the savings",
         [](Unit& u) {
             // Half of upkeep 4 is 2, taken from savings 3, leaving 1; the unpaid effect reaches
             // level 1 and morale falls to Poor.
             u.receiveWages(true, 4);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 1 mana 0 savings 1 wage 0 | Poor | Rested"},
        {"soldier", "unpaid again: the savings run out",
         [](Unit& u) {
             // Savings 1 less 2 stop at 0, and unpaid level 2 brings Panic.
             u.receiveWages(true, 4);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 2 mana 0 savings 0 wage 0 | Panic | Rested"},
        {"soldier", "paid: the wage is kept, the grudge gone",
         [](Unit& u) {
             u.receiveWages(false, 4);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 4 | Normal | Rested"},
        {"soldier", "mana upkeep not paid",
         [](Unit& u) {
             // The mana effect rises to 1 without touching morale or wage.
             u.receiveManaUpkeep(true, 3);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 0 mana 1 savings 0 wage 4 | Normal | Rested"},
        {"soldier", "mana upkeep paid; the amount is not kept",
         [](Unit& u) {
             u.receiveManaUpkeep(false, 3);
             return 0;
         },
         0, "hp 5/20 en 15 food 4 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 4 | Normal | Rested"},
        {"troll", "regeneration heals by the race's value",
         [](Unit& u) {
             // 10 + 3 = 13 hit points.
             u.regenerate();
             return 0;
         },
         0, "hp 13/20 en 30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"troll", "healing stops at the maximum", [](Unit& u) { return u.heal(100); }, 7,
         "hp 20/20 en 30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"troll", "a healthy unit heals nothing", [](Unit& u) { return u.heal(5); }, 0,
         "hp 20/20 en 30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"troll", "a poisoned unit heals nothing",
         [](Unit& u) {
             // Adding 100 when canBeHealed is true makes the expected 0 prove both that heal
             // returned 0 and that the unit can not be healed.
             u.hitPoints = 10;
             u.effects.push(u, qvx::Effect(ePoisoned, 1));
             return u.heal(5) + (u.canBeHealed() ? 100 : 0);
         },
         0, "hp 10/20 en 30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"walker", "inspired by a hero at level 2", pushing(eInspiredByHeroEffect, 2), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Very High | Fully Rested"},
        {"walker", "and terrified at level 1", pushing(eTerrifiedEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | High | Fully Rested"},
        {"walker", "aliens in the stack", pushing(eAliensInStackEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"walker", "food sharing protest", pushing(eFoodSharingProtestEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Poor | Fully Rested"},
        {"walker", "not on friendly territory", pushing(eNotOnFriendlyTerritoryEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Panic | Fully Rested"},
        {"walker", "fighting in the homeland", pushing(eFightingInHomelandEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Poor | Fully Rested"},
        {"walker", "a bard's song", pushing(eBardSongEffect, 1), 1,
         "hp 20/20 en 20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Fully Rested"},
        {"walker", "energy 5 of 20", resting(5), 0,
         "hp 20/20 en 5 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Rested"},
        {"walker", "energy 0", resting(0), 0,
         "hp 20/20 en 0 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Tired"},
        {"walker", "energy -20 is still tired", resting(-20), 0,
         "hp 20/20 en -20 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Tired"},
        {"walker", "energy -30", resting(-30), 0,
         "hp 20/20 en -30 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Very Tired"},
        {"walker", "energy -40 is still very tired", resting(-40), 0,
         "hp 20/20 en -40 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Very Tired"},
        {"walker", "energy -41", resting(-41), 0,
         "hp 20/20 en -41 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Exhausted"},
        {"walker", "a maximum of 65535 is tireless",
         [](Unit& u) {
             // With a maximum of 20, energy 5 is Rested, 0 and -20 are Tired, -30 and -40 Very
             // Tired and -41 Exhausted; a maximum of 65535 overrides them all.
             u.maxEnergy = 65535;
             return 0;
         },
         0, "hp 20/20 en -41 food 0 fed 1 hungry 0 unpaid 0 mana 0 savings 0 wage 0 | Normal | Tireless"},
    };
    // The starving rows draw disease rolls, so a fixed seed keeps the trace the same on every run.
    zul::srand(1);
    // The walker's expected morale steps through Panic, Poor, Normal, High, Very High: inspiration
    // at level 2 lifts Normal two steps, then each effect moves one step, down for terror, aliens,
    // food sharing and unfriendly land, up for the homeland and the bard's song.
    for (const TraceStep& row : trace) {
        SCOPED_TRACE(std::string(row.unit) + ": " + row.step);
        Unit& unit = *units.at(row.unit);
        EXPECT_EQ(row.act(unit), row.result);
        EXPECT_EQ(condition_of(unit), row.condition);
    }
}

// --- Upkeep --------------------------------------------------------------------------------------

TEST_F(UnitConditionTest, UpkeepDue) {
    struct Case {
        const char* name;
        int upkeep;
        std::vector<int> skills;
        std::vector<int> effects;
        int due;
    };
    // In these cases serving for an idea makes upkeep 0 before anything else; garrison takes 1 off
    // only for a trained soldier with neither the mercenary nor the noble skill, and never below
    // 0.
    const Case cases[] = {
        {"an ordinary unit pays its upkeep", 3, {}, {}, 3},
        {"serving for an idea costs nothing", 3, {}, {eServesForIdeaEffect}, 0},
        {"... even in garrison", 3, {eSoldierTrainingSkill}, {eServesForIdeaEffect, eInGarrisonEffect}, 0},
        {"a regular soldier in garrison pays one less", 3, {eSoldierTrainingSkill}, {eInGarrisonEffect}, 2},
        {"... but not below 0", 0, {eSoldierTrainingSkill}, {eInGarrisonEffect}, 0},
        {"a regular soldier in the field pays all", 3, {eSoldierTrainingSkill}, {}, 3},
        {"a mercenary in garrison pays all", 3, {eSoldierTrainingSkill, eMercenarySkill}, {eInGarrisonEffect}, 3},
        {"a noble in garrison pays all", 3, {eSoldierTrainingSkill, eNobleBirthSkill}, {eInGarrisonEffect}, 3},
        {"an untrained unit in garrison pays all", 3, {}, {eInGarrisonEffect}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit unit;
        unit.upkeep = c.upkeep;
        for (int skill : c.skills)
            unit.skills.add(&unit, skill, 1, false, "");
        for (int effect : c.effects)  // set directly: the garrison's push test is not at issue
            unit.effects.effects.push_back(qvx::Effect(effect, 1));
        EXPECT_EQ(unit.getUpkeep(), c.due);
    }
}

// --- Starving, recovering ------------------------------------------------------------------------

TEST_F(UnitConditionTest, StarvingRollsForDiseaseAndMayKill) {
    // fedState 0 draws one roll against 25 for disease; fedState -3 below draws one against 90 for
    // death.
    Unit* unit = fielded(0);
    unit->fedState = 0;
    seed_for({{25, true}});
    unit->starve();
    EXPECT_TRUE(unit->effects.has(eDiseased)) << "25% chance, rolled below";

    Unit* lucky = fielded(1);
    lucky->fedState = 0;
    seed_for({{25, false}});
    lucky->starve();
    EXPECT_FALSE(lucky->effects.has(eDiseased));

    Unit* spared = fielded(2);
    spared->fedState = -3;
    seed_for({{90, false}});
    spared->starve();
    EXPECT_TRUE(spared->isInUse()) << "the 10% that survive";
    EXPECT_EQ(spared->effects.getLevel(eHungryEffect), 2);

    Unit* doomed = fielded(3);
    // The id is kept so the pool slot can be looked up again once starving has taken the unit out
    // of use.
    const int doomedId = doomed->id;
    doomed->fedState = -3;
    seed_for({{90, true}});
    doomed->starve();
    EXPECT_FALSE(Unit::list[doomedId]->isInUse());
    EXPECT_EQ(get_map_pos(3, 0)->getArmy(), nullptr) << "its army went with it";

    Unit* weak = fielded(4);
    const int weakId = weak->id;
    weak->fedState = -2;
    weak->hitPoints = 10;  // 10 - 20 / 2 leaves 0
    weak->starve();
    EXPECT_FALSE(Unit::list[weakId]->isInUse());

    // Only natural units with fedState below 1 starve.
    Unit* zombie = fielded(5);
    zombie->lifeType = 2;
    zombie->fedState = -3;
    zombie->starve();
    EXPECT_TRUE(zombie->isInUse());
    EXPECT_FALSE(zombie->effects.has(eHungryEffect));
}

TEST_F(UnitConditionTest, RecoveringNeedsAFedUnitAndLuck) {
    Unit* unit = fielded(0);
    unit->effects.push(*unit, qvx::Effect(eDiseased, 1));
    unit->effects.push(*unit, qvx::Effect(ePoisoned, 1));
    // The first roll, below 35, cures the disease and the second, not below, leaves the poison, so
    // the disease is tried first. Each cure adds 10 to a resistance: index 3 for disease, index 2
    // for poison.
    seed_for({{35, true}, {35, false}});
    unit->recover();
    EXPECT_FALSE(unit->effects.has(eDiseased));
    EXPECT_EQ(unit->resistances[3], 10);
    EXPECT_TRUE(unit->effects.has(ePoisoned));
    EXPECT_EQ(unit->resistances[2], 0);

    seed_for({{35, true}});
    unit->recover();
    EXPECT_FALSE(unit->effects.has(ePoisoned));
    EXPECT_EQ(unit->resistances[2], 10);

    Unit* hungry = fielded(1);
    // fedState 0 blocks recovery even with a roll that would cure.
    hungry->fedState = 0;
    hungry->effects.push(*hungry, qvx::Effect(eDiseased, 1));
    seed_for({{35, true}});
    hungry->recover();
    EXPECT_TRUE(hungry->effects.has(eDiseased));
}

// --- Rest ----------------------------------------------------------------------------------------

TEST_F(UnitConditionTest, RestoringMovesAndEnergy) {
    constexpr int kPlains = 1, kWater = 26, kSwamp = 122, kMountains = 152, kRoad = 56;
    struct Case {
        const char* name;
        int skill;  // flight or swimming, 0 none
        int terrain;
        int overlay;
        int kind;
        bool aboard;
        int effect;  // diseased or poisoned, 0 none
        int fedState;
        int moves;
        int energy;
        int hitPoints;
    };
    // Moves and energy of 10 are a third of 30. Diseased and fed: trunc(30 x 0.66) = 19. Poisoned:
    // half of 30 is 15, and 10 hit points lose the human regeneration 2, leaving 8; after a bad
    // rest the half is taken of 10, giving 5.
    const Case cases[] = {
        {"a walker on mountains rests well", 0, kMountains, 0, 0, false, 0, 1, 30, 30, 10},
        {"a flier over mountains: a third", eFlightSkill, kMountains, 0, 0, false, 0, 1, 10, 10, 10},
        {"a flier over swamp", eFlightSkill, kSwamp, 0, 0, false, 0, 1, 10, 10, 10},
        {"a flier over water", eFlightSkill, kWater, 0, 0, false, 0, 1, 10, 10, 10},
        {"a flier on a mountain road", eFlightSkill, kMountains, kRoad, 0, false, 0, 1, 30, 30, 10},
        {"a flier aboard over water", eFlightSkill, kWater, 0, 0, true, 0, 1, 30, 30, 10},
        {"a flier over plains", eFlightSkill, kPlains, 0, 0, false, 0, 1, 30, 30, 10},
        {"a swimmer in water", eSwimmingSkill, kWater, 0, 0, false, 0, 1, 10, 10, 10},
        {"a swimmer over mountains", eSwimmingSkill, kMountains, 0, 0, false, 0, 1, 30, 30, 10},
        {"a cart moves 12", 0, kPlains, 0, Army::kCart, false, 0, 1, 12, 30, 10},
        {"diseased and fed: 66%", 0, kPlains, 0, 0, false, eDiseased, 1, 30, 19, 10},
        {"diseased and hungry", 0, kPlains, 0, 0, false, eDiseased, 0, 30, 30, 10},
        {"poisoned: half, and the regeneration lost", 0, kPlains, 0, 0, false, ePoisoned, 1, 30, 15, 8},
        {"poisoned after a bad rest", eFlightSkill, kMountains, 0, 0, false, ePoisoned, 1, 10, 5, 8},
    };
    int x = 0;
    // Each case fields its unit at its own x, so one case's terrain, overlay and army settings
    // never reach another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPos& cell = *get_map_pos(x, 0);
        cell.terrain_code = c.terrain;
        cell.overlay_code = c.overlay;
        Unit* unit = fielded(x++);
        Army* army = unit->getArmy();
        army->kind = c.kind;
        army->aboard = c.aboard;
        if (c.skill != 0)
            unit->skills.add(unit, c.skill, 1, false, "");
        if (c.effect != 0)
            unit->effects.push(*unit, qvx::Effect(c.effect, 1));
        unit->fedState = c.fedState;
        unit->hitPoints = 10;
        unit->moves = 0;
        // Energy starts at -12 yet every row ends at a share of the maximum 30, so the rest sets
        // energy rather than adding to it.
        unit->energy = -12;
        unit->restoreMovesAndEnergy(army);
        EXPECT_EQ(unit->moves, c.moves);
        EXPECT_EQ(unit->energy, c.energy);
        EXPECT_EQ(unit->hitPoints, c.hitPoints);
    }
}

// 2 hit points less the human regeneration 2 lost to poison leave 0, and the unit dies at rest.
TEST_F(UnitConditionTest, PoisonCanKillAtRest) {
    Unit* unit = fielded(0);
    const int id = unit->id;
    unit->hitPoints = 2;
    unit->effects.push(*unit, qvx::Effect(ePoisoned, 1));
    unit->restoreMovesAndEnergy(unit->getArmy());
    EXPECT_FALSE(Unit::list[id]->isInUse());
}

// --- Around a battle -----------------------------------------------------------------------------

TEST_F(UnitConditionTest, DismountingAndRemounting) {
    Unit* rider = fielded(0);
    rider->mount = 1;
    rider->size = 2;
    rider->trample = 40;
    rider->hitPoints = 20;
    rider->energy = 30;
    rider->effects.push(*rider, qvx::Effect(eMountedEffect, 1));
    // Mode 0 records the start and returns hit points as a percent of the maximum: 20 of 20 is
    // 100.
    EXPECT_EQ(rider->recordBattleState(0), 100);
    rider->dismount();
    EXPECT_EQ(rider->size, 1);
    EXPECT_EQ(rider->mount, 0);
    EXPECT_EQ(rider->trample, 0);
    // Dismounting costs this rider 4 energy, 30 to 26, and 5 hit points, 20 to 15.
    EXPECT_EQ(rider->energy, 26);
    EXPECT_EQ(rider->hitPoints, 15);
    EXPECT_TRUE(rider->effects.has(eDismountedEffect));
    EXPECT_FALSE(rider->effects.has(eMountedEffect));
    rider->dismount();  // no mount: nothing more
    EXPECT_EQ(rider->hitPoints, 15);

    rider->hitPoints = 9;
    // Mode 1 gives the percent at the end: 9 of 20 is 45.
    EXPECT_EQ(rider->recordBattleState(1), 45);
    EXPECT_EQ(rider->trample, 40) << "the trample recorded at the start is restored";
    rider->remount();
    EXPECT_EQ(rider->size, 2);
    EXPECT_EQ(rider->mount, 1);
    EXPECT_EQ(rider->energy, 30);
    EXPECT_EQ(rider->hitPoints, 14) << "the start's 20 exceed superb 5: + 5";
    EXPECT_TRUE(rider->effects.has(eMountedEffect));
    EXPECT_FALSE(rider->effects.has(eDismountedEffect));
    rider->remount();  // not dismounted: nothing
    EXPECT_EQ(rider->size, 2);

    // A shooter leaves twice the mount's energy behind; a weak rider keeps 1 hit point and gets
    // back only what it had at the start.
    std::vector<WeaponData> weapons(4);
    weapons[3].shoot = 1;
    EquipmentTables equipment(weapons, {}, {});
    Unit* archer = fielded(1);
    archer->weapon = 3;
    archer->mount = 1;
    archer->hitPoints = 4;
    archer->recordBattleState(0);
    archer->dismount();
    // Twice the rider's 4: 30 - 8 = 22.
    EXPECT_EQ(archer->energy, 22);
    EXPECT_EQ(archer->hitPoints, 1);
    archer->remount();
    EXPECT_EQ(archer->energy, 30);
    EXPECT_EQ(archer->hitPoints, 4);

    // A dismounted effect of level 2 keeps the unit from being marked mounted again.
    Unit* unhorsed = fielded(2);
    unhorsed->effects.effects.push_back(qvx::Effect(eDismountedEffect, 2));
    unhorsed->remount();
    EXPECT_FALSE(unhorsed->effects.has(eMountedEffect));
}

TEST_F(UnitConditionTest, BattleSnapshotWithAMaximumOfZeroIsZeroPercent) {
    Unit unit;
    unit.maxHitPoints = 0;
    unit.hitPoints = 5;
    EXPECT_EQ(unit.recordBattleState(0), 0);
    EXPECT_EQ(unit.recordBattleState(1), 0);
    unit.maxHitPoints = 8;
    unit.energy = 7;
    // 5 x 100 / 8 = 62.5, truncated to 62; battleStart keeps hit points at 0, energy at 1 and the
    // percent at 3.
    EXPECT_EQ(unit.recordBattleState(0), 62);
    EXPECT_EQ(unit.battleStart[0], 5);
    EXPECT_EQ(unit.battleStart[1], 7);
    EXPECT_EQ(unit.battleStart[3], 62);
    EXPECT_EQ(unit.recordBattleState(2), 0) << "no other mode";
}

// --- Functors ------------------------------------------------------------------------------------

TEST_F(UnitConditionTest, HealingFunctorSumsWhatItHealed) {
    Unit a;
    a.maxHitPoints = 40;
    a.hitPoints = 10;
    Unit b = a;
    // Mode 1 heals a percent of the maximum: 25% of 40 is 10 for each unit, and total adds both.
    UnitHeal byPercent{25, 1};
    EXPECT_EQ(byPercent.apply(a), 10);
    EXPECT_EQ(byPercent.apply(b), 10);
    EXPECT_EQ(byPercent.total, 20);
    UnitHeal byPoints{100, 0};
    // Mode 0 heals points up to the maximum: a, at 20 of 40, takes only 20 of the 100.
    EXPECT_EQ(byPoints.apply(a), 20);
    UnitHeal nothing{0, 1};
    EXPECT_EQ(nothing.apply(b), 0);
    UnitHeal unknownMode{10, 2};
    EXPECT_EQ(unknownMode.apply(b), 0);
    // Neither the zero amount nor mode 2 healed, so b stays at the 20 the first functor gave it.
    EXPECT_EQ(b.hitPoints, 20);
}

TEST_F(UnitConditionTest, DrainingFunctor) {
    struct Case {
        const char* name;
        UnitDrain drain;
        int moves;
        int energy;
    };
    // Read from the cases: the first two values are the moves and energy amounts, then the zero
    // mode, the zero switch and the kind. Kind 0: 10 - 4 = 6 moves, 20 - 15 = 5 energy, and 20 -
    // 25 gives 0. Kind 1: 50% of 14 = 7 off 10 leaves 3, 25% of 40 = 10 off 20 leaves 10.
    const Case cases[] = {
        {"zero mode 0 empties both", {5, 5, 0, true, 0}, 0, 0},
        {"zero mode 1 only the moves", {5, 5, 1, true, 0}, 0, 20},
        {"zero mode 2 only the energy", {5, 5, 2, true, 0}, 10, 0},
        {"kind 0 subtracts", {4, 15, 0, false, 0}, 6, 5},
        {"kind 0 below 1 becomes 0", {10, 25, 0, false, 0}, 0, 0},
        {"kind 1 in percent of the maximums", {50, 25, 0, false, 1}, 3, 10},
        {"kind 1 with amounts of 0", {0, 0, 0, false, 1}, 10, 20},
        {"other kinds do nothing", {5, 5, 0, false, 2}, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit unit;
        unit.maxMoves = 14;
        unit.maxEnergy = 40;
        unit.moves = 10;
        unit.energy = 20;
        UnitDrain drain = c.drain;
        drain.apply(unit);
        EXPECT_EQ(unit.moves, c.moves);
        EXPECT_EQ(unit.energy, c.energy);
    }
}

TEST_F(UnitConditionTest, CuringFunctorTriesTheDiseaseWithTheNextCharge) {
    LogCapture log;
    Unit unit;
    unit.effects.push(unit, qvx::Effect(ePoisoned, 1));
    unit.effects.push(unit, qvx::Effect(eDiseased, 1));
    UnitCure cure{3};
    // Rolls below 90 and 75 cure the poison and then the disease, one charge each; resistances
    // rise by 10 for poison and by 15 for disease.
    seed_for({{90, true}, {75, true}});
    cure.apply(unit);
    EXPECT_EQ(cure.cured, 2);
    EXPECT_EQ(cure.charges, 1) << "a healthy unit stops the cure";
    EXPECT_EQ(unit.resistances[2], 10);
    EXPECT_EQ(unit.resistances[3], 15);
    EXPECT_TRUE(log.contains("Unit cured from poison!"));
    EXPECT_TRUE(log.contains("Unit cured from disease!"));

    // A failed poison roll lets the same charge try the disease.
    Unit sick;
    sick.effects.push(sick, qvx::Effect(ePoisoned, 1));
    sick.effects.push(sick, qvx::Effect(eDiseased, 1));
    UnitCure once{1};
    seed_for({{90, false}, {75, true}});
    once.apply(sick);
    EXPECT_EQ(once.cured, 1);
    EXPECT_TRUE(sick.effects.has(ePoisoned));
    EXPECT_FALSE(sick.effects.has(eDiseased));

    // A hungry unit is not cured.
    Unit hungry;
    hungry.fedState = 0;
    hungry.effects.push(hungry, qvx::Effect(ePoisoned, 1));
    // fedState 0 blocks the cure before any charge is spent.
    UnitCure blocked{2};
    blocked.apply(hungry);
    EXPECT_EQ(blocked.charges, 2);
    EXPECT_TRUE(hungry.effects.has(ePoisoned));
}

TEST_F(UnitConditionTest, DiseaseFunctorPostsEachStep) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> rolls;
        std::vector<std::string> messages;
        int diseased;
    };
    const Case cases[] = {
        {"cast failed", {{60, false}}, {"Try to disease! Chance : 60", "Cast failed!"}, 0},
        {"cast, resisted",
         {{60, true}, {30, true}},
         {"Try to disease! Chance : 60", "Cast successful!", "Chance to resist: 30", "No.."},
         0},
        {"cast, fell ill",
         {{60, true}, {30, false}},
         {"Try to disease! Chance : 60", "Cast successful!", "Chance to resist: 30", "Yes!"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Unit unit;
        unit.resistances[3] = 30;
        // 60 is the cast chance, which the first roll must fall below; a second roll below the
        // resistance 30 means the unit resisted.
        UnitDisease plague{0, 60};
        seed_for(c.rolls);
        plague.apply(unit);
        EXPECT_EQ(plague.diseased, c.diseased);
        EXPECT_EQ(unit.effects.has(eDiseased), c.diseased == 1);
        // Each message is searched from where the last one was found, so they must appear in the
        // listed order; a missing one leaves the start where it was.
        std::size_t at = 0;
        for (const std::string& message : c.messages) {
            const std::size_t found = log.text().find(message, at);
            EXPECT_NE(found, std::string::npos) << message;
            at = found == std::string::npos ? at : found;
        }
        // Only the failed cast posts just two messages, so "Cast failed!" must appear in that case
        // alone.
        EXPECT_EQ(log.contains("Cast failed!"), c.messages.size() == 2);
    }
}

}  // namespace
}  // namespace qvtest
