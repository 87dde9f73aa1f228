// The registry's logics of this family, and the logics that restore and supply units: healing,
// curing, armour, hunting, scrounging, dumps and arrows, through our skill records where their
// costs matter.
#include <functional>
#include <string>
#include <typeinfo>

#include "abilities/skill_logic_fixture.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "support/equipment_tables_fixture.h"
#include "zul/random.h"
#include "zul/type_name.h"

namespace qvtest {
namespace {

using SkillLogics = SkillLogicTest;

// Each registered name must map to an object whose dynamic class is qvx:: followed by that same
// name, so no name points at another family's logic.
TEST_F(SkillLogics, EachNameOfTheseFamiliesIsTheInstanceOfItsOwnClass) {
    const char* const names[] = {
        "LayHandsLogic", "FirstAidLogic", "CuringLogic", "CorpseEaterLogic", "UndeadWillLogic",
        "RepairArmourLogic", "ForestHunterLogic", "HillHunterLogic", "FindFoodLogic", "ForageLogic",
        "FletcherLogic", "TamedBirdLogic", "BuilderLogic", "DemolisherLogic", "BuildScoutTowerLogic",
        "BuildTempleLogic", "MakeTrapLogic", "DisarmTrapLogic", "SpinSpiderWebLogic", "PatriotLogic",
        "PatriotOnMoveLogic", "UltraPatriotLogic", "CountryDefenderLogic", "BardLogic", "RenownLogic",
        "HumanMilitiaContextSkillsLogic", "DarkDomainCreatureLogic"};
    for (const char* name : names) {
        const qvx::SkillLogic* logic = skill_logic_registry.at(name);
        EXPECT_EQ(zul::class_type_name(typeid(*logic)), std::string("class qvx::") + name);
    }
}

TEST_F(SkillLogics, FieldMedicHealsTheWoundedLivingAndIsChargedOnlyWhenItDid) {
    // The medic's army holds three wounded units at 5, 9 and 1 hit points, plus the unit with
    // lifeType 2 at 4. One point each lifts the three to 6, 10 and 2 and leaves the fourth, so the
    // message counts 3.
    Unit* medic = soldier();
    learn(medic, eHealingSkill, 1);
    Unit* a = soldier(kMen, 5);
    Unit* b = soldier(kMen, 9);
    Unit* c = soldier(kMen, 1);
    Unit* undead = soldier(kMen, 4);
    undead->lifeType = 2;
    armyAt(3, 3, {medic, a, b, c, undead});

    SkillUseInfo info = use(medic, eHealingSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "Healed 3 units.");
    EXPECT_EQ(std::vector<int>({a->hitPoints, b->hitPoints, c->hitPoints, undead->hitPoints}),
              std::vector<int>({6, 10, 2, 4}));
    // Energy 19 and moves 4 are what the one charged use leaves.
    EXPECT_EQ(medic->energy, 19);
    EXPECT_EQ(medic->moves, 4);

    // With every unit at full health, the use returns 2 with an empty message and charges nothing.
    for (Unit* u : {a, c})
        u->hitPoints = u->maxHitPoints;
    b->hitPoints = 10;
    info = use(medic, eHealingSkill);
    EXPECT_EQ(info.code, 2);
    EXPECT_EQ(info.message, "");
    EXPECT_EQ(medic->energy, 19) << "nothing to heal, nothing charged";
}

// A poisoned unit gains nothing from the medic, yet the answer counts it.
TEST_F(SkillLogics, FirstAidCountsTheWoundedItCouldNotHeal) {
    // At level 2 the cut unit goes from 3 to 5, where the level-1 medic above gave one point; the
    // poisoned unit stays at 3.
    Unit* medic = soldier();
    learn(medic, eHealingSkill, 2);
    Unit* poisoned = soldier(kMen, 3);
    poisoned->addEffect(ePoisoned, 1);
    Unit* cut = soldier(kMen, 3);
    armyAt(3, 3, {medic, poisoned, cut});
    EXPECT_EQ(run("FirstAidLogic", medic, eHealingSkill).message, "Healed 2 units.");
    EXPECT_EQ(poisoned->hitPoints, 3);
    EXPECT_EQ(cut->hitPoints, 5);
}

TEST_F(SkillLogics, TrapBreakerAtLevelFiveAlwaysFailsAndPaysEachTime) {
    // Ample moves and energy let fifteen uses each pay 2 moves and 3 energy, so after use i there
    // are 40 - 2i moves and 60 - 3i energy left.
    Unit* breaker = soldier();
    breaker->moves = breaker->maxMoves = 40;
    breaker->energy = breaker->maxEnergy = 60;
    qvx::SkillState& state = learn(breaker, eDisarmTrapSkill, 5);
    armyAt(3, 3, {breaker});
    zul::srand(11);
    // Level 5 fails with every seeded roll, returns 1 each time and never changes the level.
    for (int i = 1; i <= 15; ++i) {
        const SkillUseInfo info = use(breaker, eDisarmTrapSkill);
        ASSERT_EQ(info.code, 1);
        EXPECT_EQ(info.message, "Could not disarm!");
        EXPECT_EQ(breaker->moves, 40 - 2 * i);
        EXPECT_EQ(breaker->energy, 60 - 3 * i);
    }
    EXPECT_EQ(state.level, 5);
}

TEST_F(SkillLogics, DisarmingChancesByLevel) {
    // Each row scripts the roll. The thresholds for success are 25 at level 1, 75 at level 3 and
    // 95 at level 4. Success raises the level by one below level 4, level 4 stays at 4, and level
    // 0 fails even on a roll of 0.
    const struct {
        const char* name;
        int level;
        int roll;
        int code;
        int levelAfter;
    } rows[] = {
        {"level 1 under 25", 1, 24, 0, 2},  {"level 1 at 25", 1, 25, 1, 1},
        {"level 3 under 75", 3, 74, 0, 4},  {"level 4 under 95 stays 4", 4, 94, 0, 4},
        {"level 4 at 95", 4, 95, 1, 4},     {"level 0 never", 0, 0, 1, 0},
    };
    // One breaker is reused; learn sets its level afresh in each row.
    Unit* breaker = soldier();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        learn(breaker, eDisarmTrapSkill, row.level);
        zul::RandomScript roll({row.roll});
        const SkillUseInfo info = run("DisarmTrapLogic", breaker, eDisarmTrapSkill);
        EXPECT_EQ(info.code, row.code);
        EXPECT_EQ(info.message, row.code == 0 ? "Trap disarmed!" : "Could not disarm!");
        EXPECT_EQ(breaker->skills.getLevel(eDisarmTrapSkill), row.levelAfter);
    }
}

// The hunters' skill costs its energy and nothing but the move points of the catches.
TEST_F(SkillLogics, AForestHunterPaysOnlyForItsCatches) {
    // Level one, below, shows that a catch costs 2 moves. With 5 moves only two catches fit,
    // leaving food 2 and moves 1, while use charges the energy down to 17.
    cell(3, 3).terrain_code = kForestCode;
    Unit* hunter = soldier();
    hunter->moves = hunter->maxMoves = 5;
    hunter->maxFood = 10;
    learn(hunter, eForestHunterSkill, 3);
    armyAt(3, 3, {hunter});
    const SkillUseInfo info = use(hunter, eForestHunterSkill);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(hunter->food, 2);
    EXPECT_EQ(hunter->moves, 1);
    EXPECT_EQ(hunter->energy, 17);
}

// Fixture units, each case from a seeded generator: what the unit (and the map) holds after one
// run of the logic.
TEST_F(SkillLogics, RestorationAndSupplyOnFixtureUnits) {
    // The helmet is entry 1 of the armour table, which the RepairArmour case picks through helmet
    // = 1. equipment lives through the whole loop, so every case sees these tables.
    const ArmourData helmet = EquipmentTables::piece(1, 1, {0, 0, 0, 0, 0, 3}, 10);
    EquipmentTables equipment({WeaponData()}, {ShieldData()}, {ArmourData(), helmet});
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // Each case is a lambda so the loop below can reset the map, armies, messages and seed before
    // running it.
    const Case cases[] = {
        {"Curing at level 1 tries the first of two poisoned wounded units only",
         [&] {
             // Level 1 spends its one attempt on the first poisoned unit. Whether the cure works
             // depends on the seeded roll, so the expected message is built from the outcome.
             Unit* healer = soldier();
             learn(healer, eCuringSkill, 1);
             Unit* first = soldier(kMen, 5);
             Unit* second = soldier(kMen, 5);
             for (Unit* u : {first, second})
                 u->addEffect(ePoisoned, 1);
             armyAt(3, 3, {healer, first, second});
             const SkillUseInfo info = run("CuringLogic", healer, eCuringSkill);
             const int cured = first->effects.has(ePoisoned) ? 0 : 1;
             EXPECT_EQ(info.code, 0);
             EXPECT_EQ(info.message, "Cured " + std::to_string(cured) + "/2 units (1 attempts).");
             EXPECT_TRUE(second->effects.has(ePoisoned));
         }},
        {"Curing skips a hungry poisoned unit without spending an attempt",
         [&] {
             Unit* healer = soldier();
             learn(healer, eCuringSkill, 1);
             // fedState 0 makes the curer skip this unit. The single attempt goes to the fed unit,
             // which roll 0 cures, and only one cure message is posted.
             Unit* hungry = soldier(kMen, 5);
             hungry->fedState = 0;
             Unit* fed = soldier(kMen, 5);
             for (Unit* u : {hungry, fed})
                 u->addEffect(ePoisoned, 1);
             armyAt(3, 3, {healer, hungry, fed});
             zul::RandomScript cure({0});
             const SkillUseInfo info = run("CuringLogic", healer, eCuringSkill);
             EXPECT_EQ(info.message, "Cured 1/2 units (1 attempts).");
             EXPECT_TRUE(hungry->effects.has(ePoisoned));
             EXPECT_FALSE(fed->effects.has(ePoisoned));
             EXPECT_EQ(messages(), std::vector<std::string>{"Unit cured from poison!"});
         }},
        {"RepairArmour with 9 moves, 20 energy and 1 point missing",
         [&] {
             Unit* smith = soldier();
             learn(smith, eRepairArmourSkill, 1);
             // Armour slot 6 is one point short. Restoring that single point takes the moves from
             // 9 to 1 and the energy from 20 to 12.
             smith->helmet = 1;
             smith->armour[6] = 2;
             smith->moves = 9;
             armyAt(3, 3, {smith});
             EXPECT_EQ(run("RepairArmourLogic", smith, eRepairArmourSkill).code, 0);
             EXPECT_EQ(smith->armour[6], 3);
             EXPECT_EQ(smith->moves, 1) << "a second pass is paid for nothing";
             EXPECT_EQ(smith->energy, 12);
         }},
        {"a level-3 hunter in a forest with 10 arrows and 5 moves",
         [&] {
             cell(3, 3).terrain_code = kForestCode;
             Unit* hunter = soldier();
             hunter->name = "Arwen";
             // The two catches cost one arrow, and the message starts with the hunter's name.
             hunter->arrows = hunter->maxArrows = 10;
             hunter->moves = 5;
             hunter->maxFood = 10;
             learn(hunter, eForestHunterSkill, 3);
             armyAt(3, 3, {hunter});
             const SkillUseInfo info = run("ForestHunterLogic", hunter, eForestHunterSkill);
             EXPECT_EQ(info.code, 0);
             EXPECT_TRUE(startsWith(info.message, "Arwen: Obtained 2 food unit(s)")) << info.message;
             EXPECT_EQ(hunter->food, 2);
             EXPECT_EQ(hunter->arrows, 9);
             EXPECT_EQ(hunter->moves, 1);
         }},
        {"a flying hunter keeps its arrows",
         [&] {
             cell(3, 3).terrain_code = kForestCode;
             Unit* hunter = soldier();
             hunter->arrows = hunter->maxArrows = 10;
             hunter->moves = 5;
             hunter->maxFood = 10;
             // With flight, the same two catches leave the quiver at 10.
             learn(hunter, eFlightSkill, 1);
             learn(hunter, eForestHunterSkill, 3);
             armyAt(3, 3, {hunter});
             EXPECT_EQ(run("ForestHunterLogic", hunter, eForestHunterSkill).code, 0);
             EXPECT_EQ(hunter->food, 2);
             EXPECT_EQ(hunter->arrows, 10);
         }},
        {"FindFood with 8 moves and room for 5",
         [&] {
             Unit* scrounger = soldier();
             // With 8 moves and room for 5 food, the use ends with 2 food and 2 moves left.
             scrounger->moves = 8;
             scrounger->maxFood = 5;
             learn(scrounger, eFindFoodSkill, 1);
             armyAt(3, 3, {scrounger});
             EXPECT_EQ(run("FindFoodLogic", scrounger, eFindFoodSkill).code, 0);
             EXPECT_EQ(scrounger->food, 2);
             EXPECT_EQ(scrounger->moves, 2);
         }},
        {"Fletcher with the sling and 9 of 10 arrows",
         [&] {
             Unit* slinger = soldier();
             // No army is needed here. With the sling, the arrows go from 9 up to the maximum of
             // 10.
             slinger->weapon = unit_kinds::kSling;
             slinger->arrows = 9;
             slinger->maxArrows = 10;
             learn(slinger, eFletcherSkill, 1);
             const SkillUseInfo info = run("FletcherLogic", slinger, eFletcherSkill);
             EXPECT_EQ(info.code, 0);
             EXPECT_EQ(info.message, "Made some arrows");
             EXPECT_EQ(slinger->arrows, 10);
         }},
        {"Forage among roads and water",
         [&] {
             // Every cell is either road or deep water, in a checkerboard. Foraging here gives
             // code 2 and no message, makes no dump at the forager's cell and leaves no dump in
             // use.
             for (int y = 0; y < map_height; ++y)
                 for (int x = 0; x < map_width; ++x) {
                     if ((x + y) % 2 == 0)
                         cell(x, y).overlay_code = kRoadOverlay;
                     else
                         cell(x, y).terrain_code = kDeepWaterCode;
                 }
             Unit* forager = soldier();
             learn(forager, eForagerSkill, 1);
             armyAt(5, 5, {forager});
             const SkillUseInfo info = run("ForageLogic", forager, eForagerSkill);
             EXPECT_EQ(info.code, 2);
             EXPECT_EQ(info.message, "");
             EXPECT_EQ(Dump::getItemAt(5, 5), nullptr);
             for (const Dump* dump : Dump::list)
                 EXPECT_FALSE(dump->isInUse());
         }},
    };
    // Before each case the armies are cleared, every cell is reset to plains without an overlay,
    // the messages are emptied and the generator is reseeded with 5, so no case sees another's map
    // or rolls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArmies();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                cell(x, y).terrain_code = kPlainsCode;
                cell(x, y).overlay_code = 0;
            }
        messanger->clear();
        zul::srand(5);
        c.check();
    }
}

// What a hunt that catches nothing says, in the order the reasons are tested.
TEST_F(SkillLogics, HuntsThatCatchNothing) {
    // Every row fails with code 2 and leaves the moves untouched. Full food is reported even with
    // an empty quiver, too few moves are reported before an empty quiver, and the terrain messages
    // carry no name.
    const struct {
        const char* name;
        const char* logic;
        int terrain;
        int food;
        int moves;
        int arrows;
        const char* message;
    } rows[] = {
        {"full", "ForestHunterLogic", kForestCode, 4, 5, 0, "Bran: Already has maximum food units!"},
        {"tired", "ForestHunterLogic", kForestCode, 0, 1, 0, "Bran: Not enough move points!"},
        {"quiver empty", "ForestHunterLogic", kForestCode, 0, 5, 0, "Bran: No arrows!"},
        {"on the plains", "ForestHunterLogic", kPlainsCode, 0, 5, 3, "Can only hunt in forest!"},
        {"in a forest, not hills", "HillHunterLogic", kForestCode, 0, 5, 3, "Can only hunt in hills!"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clearArmies();
        cell(3, 3).terrain_code = row.terrain;
        Unit* hunter = soldier();
        hunter->name = "Bran";
        hunter->food = row.food;
        hunter->maxFood = 4;
        hunter->moves = row.moves;
        hunter->arrows = row.arrows;
        hunter->maxArrows = 10;
        // Both skills are learned so either logic can run on the same hunter.
        learn(hunter, eForestHunterSkill, 2);
        learn(hunter, eHillHunterSkill, 2);
        armyAt(3, 3, {hunter});
        const SkillUseInfo info =
            run(row.logic, hunter, std::string(row.logic) == "ForestHunterLogic" ? eForestHunterSkill : eHillHunterSkill);
        EXPECT_EQ(info.code, 2);
        EXPECT_EQ(info.message, row.message);
        EXPECT_EQ(hunter->moves, row.moves);
    }
}

TEST_F(SkillLogics, AHunterOfLevelOneCatchesOneAndASiteSpoilsTheForest) {
    cell(3, 3).terrain_code = kForestCode;
    Unit* hunter = soldier();
    // At level 1 one catch costs 2 moves, taking them from 10 to 8.
    hunter->moves = 10;
    hunter->maxFood = 10;
    learn(hunter, eForestHunterSkill, 1);
    armyAt(3, 3, {hunter});
    EXPECT_EQ(run("ForestHunterLogic", hunter, eForestHunterSkill).code, 0);
    EXPECT_EQ(hunter->food, 1);
    EXPECT_EQ(hunter->moves, 8);

    // A temple on the forest cell stops the hunt there: the terrain message comes back and the
    // food stays at 1.
    Temple::createItemAt(3, 3, Player::list.at(kMen));
    const SkillUseInfo info = run("ForestHunterLogic", hunter, eForestHunterSkill);
    EXPECT_EQ(info.message, "Can only hunt in forest!");
    EXPECT_EQ(hunter->food, 1);
}

TEST_F(SkillLogics, TheWillOfTheGraveHealsTheUndeadFromLevelTwo) {
    // The lich has 10 hit points. At level 1 the logic returns 2 and heals nothing; at level 2 the
    // zombie gains 2 and the living unit nothing.
    Unit* lich = soldier(kDark, 10);
    lich->lifeType = 3;
    Unit* zombie = soldier(kDark, 3);
    zombie->lifeType = 2;
    Unit* living = soldier(kDark, 3);
    armyAt(3, 3, {lich, zombie, living}, kDark);
    learn(lich, eUndeadWillSkill, 1);
    EXPECT_EQ(run("UndeadWillLogic", lich, eUndeadWillSkill).code, 2);
    EXPECT_EQ(zombie->hitPoints, 3);
    learn(lich, eUndeadWillSkill, 2);
    EXPECT_EQ(run("UndeadWillLogic", lich, eUndeadWillSkill).code, 0);
    EXPECT_EQ(zombie->hitPoints, 5) << "a fifth of 10";
    EXPECT_EQ(living->hitPoints, 3);
}

TEST_F(SkillLogics, FirstAidRaisesItsLevelByTheNumberOfWoundedBelowLevelSix) {
    // Nineteen units are wounded at 1 hit point, and the scripted roll of 18 is one under their
    // count. At level 2 the level rises to 3 and the flag is set; at level 6 neither happens.
    for (const int level : {2, 6}) {
        SCOPED_TRACE(level);
        clearArmies();
        Unit* medic = soldier();
        std::vector<Unit*> members{medic};
        for (int i = 0; i < 19; ++i)
            members.push_back(soldier(kMen, 1));
        armyAt(3, 3, members);
        learn(medic, eHealingSkill, level);
        zul::RandomScript roll({18});
        const SkillUseInfo info = run("FirstAidLogic", medic, eHealingSkill);
        EXPECT_EQ(info.message, "Healed 19 units.");
        EXPECT_EQ(info.flag, level < 6);
        EXPECT_EQ(medic->skills.getLevel(eHealingSkill), level < 6 ? level + 1 : level);
    }
}

}  // namespace
}  // namespace qvtest
