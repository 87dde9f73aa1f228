// Fire without a battle: who may shoot and how often, the records by cover and castle, the
// siege master's help, one siege shot and its hits, and the archers' d6.
#include <gtest/gtest.h>

#include "army/army.h"
#include "army/battle/indirect_fire.h"
#include "army/battle_fixture.h"
#include "rules/skill.h"
#include "sites/city.h"
#include "world/map_pos.h"
#include "zul/random.h"

namespace {

constexpr int kPlainsCode = 1;
constexpr int kForestCode = 60;
constexpr int kMountainCode = 152;

// Builds on the battle fixture with every fixture cell set to plains. Men are the current player,
// which matters for the siege master's help. The siege master and giant skills are defined so that
// units can learn them.
class IndirectFire : public qvtest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        fillTerrain(kPlainsCode);
        current_player = Player::list[kMen];
        defineSkill(eSiegeMasterSkill);
        defineSkill(eGiantSkill);
    }
    void TearDown() override {
        // Cleared before the base teardown runs, so that no later test sees a player pointer left
        // over from this fixture.
        current_player = nullptr;
        BattleTest::TearDown();
    }

    // The fixture's cells (0..19, 0..4), emptied, of one terrain.
    static void resetCells(int terrainCode) {
        // Both clears and refills the cells, so each table case starts with no armies left from
        // the case before it.
        clearWorld();
        fillTerrain(terrainCode);
    }
    static void fillTerrain(int terrainCode) {
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 20; ++x)
                get_map_pos(x, y)->terrain_code = terrainCode;
    }

    // An army of n fighters of the owner at (x, 2), all selected.
    Army* armyAt(int x, int n, int owner) {
        Army* a = Army::createItemAt(x, 2, Player::list[owner]);
        a->addUnits(fighters(n, owner));
        return a;
    }
    // A siege engine army of two engines with these points, at (2, 2).
    Army* siegeEngines(int moves, int energy) {
        // The two fighters take the siege engine kind. Each gets the same points so that a test
        // can see which unit paid for a shot.
        Army* engines = armyAt(2, 2, kMen);
        engines->kind = Army::kSiegeEngine;
        for (Unit* u : engines->getUnits()) {
            u->moves = moves;
            u->energy = energy;
        }
        return engines;
    }
};

TEST_F(IndirectFire, ASiegeEngineArmyShootsWhileAllItsSelectedUnitsHaveThreePoints) {
    Army* engines = siegeEngines(5, 9);
    Unit* first = engines->getUnit(0);
    Unit* second = engines->getUnit(1);
    // One shot is the smaller of 5 / 3 = 1 by moves and 9 / 3 = 3 by energy.
    EXPECT_EQ(indirect_shots_left(first), 1) << "5 / 3 moves, 9 / 3 energy";
    EXPECT_TRUE(can_fire_indirect(second));

    Army* target = armyAt(4, 1, kDwarves);
    std::int32_t damage = 0, kills = 0;
    std::string report;
    // A scripted draw of 99 misses, so no unit of the target is touched and only the cost of the
    // shot is checked.
    zul::RandomScript misses({99});
    fire_catapult_shot(first, target, damage, kills, report);
    // One shot costs three move points and three energy, taking 5 to 2 and 9 to 6.
    EXPECT_EQ(first->moves, 2);
    EXPECT_EQ(first->energy, 6);
    EXPECT_EQ(second->moves, 5) << "the shooting unit alone pays";
    EXPECT_FALSE(can_fire_indirect(first));
    EXPECT_FALSE(can_fire_indirect(second)) << "the army's smallest move points decide";
    EXPECT_EQ(indirect_shots_left(second), 0);
}

TEST_F(IndirectFire, OutsideSiegeEnginesOnlyGiantsShoot) {
    struct Case {
        const char* name;
        bool giant;
        int moves;
        int energy;
        int shots;
    };
    const Case cases[] = {
        {"a giant with 25 move points and 14 energy", true, 25, 14, 1},
        {"a giant with 9 move points", true, 9, 40, 0},
        {"no giant, whatever its points", false, 40, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh single-unit army of men for each case. The giant skill at level 1 is the only
        // difference between the giant cases and the other case.
        Unit* thrower = armyAt(6, 1, kMen)->getUnit(0);
        if (c.giant)
            thrower->addSkill(eGiantSkill, 1, false, "");
        thrower->moves = c.moves;
        thrower->energy = c.energy;
        // Whether a unit can fire is required to match whether it has at least one shot left.
        EXPECT_EQ(can_fire_indirect(thrower), c.shots > 0);
        EXPECT_EQ(indirect_shots_left(thrower), c.shots);
        // Clears the army the case made, so the next case's army does not share its cell.
        resetCells(kPlainsCode);
    }
    // A null unit gives no shot rather than failing.
    EXPECT_FALSE(can_fire_indirect(nullptr));
    EXPECT_EQ(indirect_shots_left(nullptr), 0);
}

TEST_F(IndirectFire, TheRecordOfATargetByItsCoverOrItsCastle) {
    struct Case {
        const char* name;
        int terrainCode;
        int castleLevel;  // 0: no castle, -1: a castle of level 0
        int damage;
        int chance;
    };
    const Case cases[] = {
        {"an army in a forest", kForestCode, 0, 11, 23},
        {"an army on plains", kPlainsCode, 0, 12, 25},
        {"an army on mountains", kMountainCode, 0, 12, 25},
        {"a citadel", kPlainsCode, 3, 5, 15},
        {"a wooden castle", kForestCode, 1, 10, 20},
        {"a castle of level 0: its terrain", kForestCode, -1, 11, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCells(c.terrainCode);
        MapObj* target = nullptr;
        // Level 0 in the table means a plain army. The -1 sentinel builds a real castle of level
        // 0, which is expected to fall back to its terrain's record, the forest's 11 and 23.
        if (c.castleLevel == 0) {
            target = armyAt(8, 1, kDwarves);
        } else {
            City* castle = City::createItemAt(8, 1, nullptr);
            castle->level = c.castleLevel < 0 ? 0 : c.castleLevel;
            target = castle;
        }
        // Each target, of any kind, is expected to carry no bonus and 30 site damage in each of
        // the four slots. Only the base damage and hit chance vary.
        const BombardmentRecord shot = bombardment_record_for_target(target);
        EXPECT_EQ(shot.damage, c.damage);
        EXPECT_EQ(shot.hitChance, c.chance);
        EXPECT_EQ(shot.bonus, 0);
        EXPECT_EQ(shot.siteDamage, (std::array<std::int32_t, 4>{30, 30, 30, 30}));
        // Cities are cleared here on their own, since resetCells empties only the cells.
        City::deinitList();
    }
    EXPECT_EQ(bombardment_record_for_terrain(64).hitChance, 25) << "an unlisted kind";
    EXPECT_EQ(bombardment_record_for_terrain(32).hitChance, 30) << "swamp";
}

TEST_F(IndirectFire, ASiegeMasterOfTheCurrentPlayerNearbyAddsHisLevel) {
    struct Case {
        const char* name;
        int masterOwner;  // -1: none
        std::vector<std::int32_t> draws;
        int hitPoints;
    };
    const Case cases[] = {
        {"a level-2 master beside the engines: 27% and 14 damage", kMen, {26, 0}, 86},
        {"without one: 25%, the roll of 26 misses", -1, {26}, 100},
        {"another player's master does not help", kDwarves, {26}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Engines with 9 move points sit at (2, 2), and a master at (1, 2) is taken as near them.
        // After one shot every case ends with 6 move points, hit or miss.
        Army* engines = siegeEngines(9, 9);
        if (c.masterOwner >= 0) {
            Army* masters = armyAt(1, 1, c.masterOwner);
            masters->getUnit(0)->addSkill(eSiegeMasterSkill, 2, false, "");
        }
        Army* target = armyAt(5, 1, kDwarves);
        Unit* struck = target->getUnit(0);
        struck->hitPoints = 100;

        std::int32_t damage = 0, kills = 0;
        std::string report;
        bool hit = false;
        {
            // The script lives in an inner scope so that every scripted draw is checked as used
            // while it still exists.
            zul::RandomScript script(c.draws);
            hit = fire_catapult_shot(engines->getUnit(0), target, damage, kills, report);
            // With the master, a roll of 26 falls under 25 + 2 = 27, and the plains damage of 12
            // rises by the same 2 to 14, taking 100 to 86. Without him, the one draw of 26 misses
            // 25 and no second draw is made.
            EXPECT_EQ(script.remaining(), 0u);
        }
        EXPECT_EQ(struck->hitPoints, c.hitPoints);
        EXPECT_EQ(damage, 100 - c.hitPoints);
        // The return value reports a hit, not that a shot was taken.
        EXPECT_EQ(hit, c.hitPoints < 100) << "no unit hit: false, though the engine paid";
        EXPECT_EQ(engines->getUnit(0)->moves, 6);
        resetCells(kPlainsCode);
    }
}

TEST_F(IndirectFire, AHitCountsWhatTheUnitHadToLose) {
    Army* target = armyAt(5, 2, kDwarves);
    Unit* weak = target->getUnit(0);
    // 15 damage on 4 hit points counts only the 4 the unit had. The second unit keeps its slot,
    // since its draw of 99 misses 50.
    weak->hitPoints = 4;
    BombardmentRecord shot;
    shot.damage = 15;
    shot.hitChance = 50;
    std::int32_t damage = 0, kills = 0;
    {
        zul::RandomScript script({0, 0, 99});  // hit for 15; the second unit is missed
        bombard_units(shot, target->getUnits(), damage, kills);
    }
    EXPECT_EQ(damage, 4);
    EXPECT_EQ(kills, 1);
    // A unit the shot kills leaves the pool and the army, so one unit is left.
    EXPECT_FALSE(weak->isInUse());
    EXPECT_EQ(target->getUnitCount(), 1);
}

TEST_F(IndirectFire, AnArmyTheShotDestroysLeavesNothingOnItsCell) {
    Army* engines = siegeEngines(9, 9);
    Army* target = armyAt(5, 1, kDwarves);
    // One hit point, so the plains damage of 12 kills the only unit and the army goes with it.
    target->getUnit(0)->hitPoints = 1;
    target->updateMapPicture();
    ASSERT_FALSE(get_map_pos(5, 2)->army_picture.empty());
    std::int32_t damage = 0, kills = 0;
    std::string report;
    {
        zul::RandomScript script({0, 0});
        EXPECT_TRUE(fire_catapult_shot(engines->getUnit(0), target, damage, kills, report));
    }
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(target->isInUse());
    // The cell's army picture, set up above, is expected to be cleared when the army is destroyed.
    EXPECT_EQ(get_map_pos(5, 2)->army_picture, "");
}

TEST_F(IndirectFire, UndeadBehindTheirFallenDarkLordAreNotHitAgain) {
    Unit* lord = fighter(kDark, qvtest::weapons::kSword, unit_kinds::kDarkHero);
    lord->hitPoints = 1;
    Unit* undead = fighter(kDark);
    // The second creature is of life type 2 and is led by a dark hero, so it falls with him.
    undead->lifeType = 2;
    undead->hitPoints = 100;
    Army* target = army({lord, undead}, kDark, 5);
    BombardmentRecord shot;
    shot.damage = 50;
    shot.hitChance = 100;
    std::int32_t damage = 0, kills = 0;
    {
        // Both draws go to the lord: 1 damage kills him, and his follower is removed without being
        // rolled for or counted.
        zul::RandomScript script({0, 0});
        EXPECT_NO_THROW(bombard_units(shot, target->getUnits(), damage, kills));
        EXPECT_EQ(script.remaining(), 0u) << "no draw for the creature gone with its lord";
    }
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(damage, 1);
    EXPECT_FALSE(lord->isInUse());
    EXPECT_FALSE(undead->isInUse()) << "gone with its lord";
}

TEST_F(IndirectFire, ASiteIsShotAtThroughTheArmyBeforeItThenItsOwnArmy) {
    City* castle = City::createItemAt(8, 1, nullptr);
    // A level-2 castle has a hit chance of 18. Its garrison is linked through setArmy, and a
    // second army stands at the castle's centre.
    castle->level = 2;
    Army* garrison = Army::createItemAt(8, 1, Player::list[kDwarves]);
    garrison->addUnits(fighters(1, kDwarves));
    castle->setArmy(garrison);
    Army* before = Army::createItemAt(9, 2, Player::list[kDwarves]);  // at the castle's centre
    before->addUnits(fighters(1, kDwarves));
    Army* engines = siegeEngines(9, 9);
    std::int32_t damage = 0, kills = 0;
    std::string report;
    {
        // The stone castle's 18%: the army before the gate is missed, the garrison hit for 7.
        zul::RandomScript script({18, 17, 0});
        EXPECT_TRUE(fire_catapult_shot(engines->getUnit(0), castle, damage, kills, report));
        EXPECT_EQ(script.remaining(), 0u);
    }
    // A roll of 18 is not under 18, so the army at the centre keeps its 20 hit points. The
    // garrison's 17 hits, and the damage draw of 0 takes it from 20 to 13.
    EXPECT_EQ(before->getUnit(0)->hitPoints, 20);
    EXPECT_EQ(garrison->getUnit(0)->hitPoints, 13);
    EXPECT_EQ(damage, 7);
    City::deinitList();
}

TEST_F(IndirectFire, TheArchersD6) {
    struct Case {
        std::int32_t value;
        int roll;
        std::int32_t scaled;
    };
    // Rolls of 1 and 2 halve toward zero (7 to 3, -7 to -3), 3 and 5 leave the value as it is, and
    // 6 doubles it (7 to 14).
    for (const Case& c : {Case{7, 2, 3}, Case{-7, 2, -3}, Case{7, 1, 3}, Case{7, 6, 14},
                          Case{7, 3, 7}, Case{7, 5, 7}}) {
        std::int32_t value = c.value;
        EXPECT_EQ(scale_by_d6(value, c.roll), c.scaled) << c.value << " by " << c.roll;
        // The value is scaled in place as well as returned.
        EXPECT_EQ(value, c.scaled);
    }
}

}  // namespace
