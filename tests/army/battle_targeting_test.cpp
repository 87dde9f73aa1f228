// Choosing targets and walking toward them: the nearest enemy, reach, friends in the way, the
// step sizes, the walls and the climb they start, and the undead hunters' weapon switch.
#include <gtest/gtest.h>

#include "army/battle_fixture.h"
#include "rules/effect_template.h"
#include "rules/skill.h"

namespace {

using battle::Battle;
using battle::BattleUnit;
namespace weapons = qvtest::weapons;

// A plain fixture whose walk helper stands for one tick without strikes: old targets are dropped,
// a target is chosen again, and the unit takes one step.
class BattleTargeting : public qvtest::BattleTest {
protected:
    // Targets chosen anew and one step taken, as in a tick without strikes.
    static void walk(Battle& b, BattleUnit* walker) {
        walker->clearTargets();
        walker->chooseTarget(&b);
        walker->step();
    }
};

// Two dwarves stand 50 from the unit, the nearest, and the one earlier in the list wins the tie;
// the third is about 141 away. A shooter gets it as target at once. A melee unit only marks it as
// the enemy to walk to and steps up toward it, dy -1.
TEST_F(BattleTargeting, TheNearestEnemyAndTheEarlierOneOnATie) {
    for (const int weapon : {weapons::kBow, weapons::kSword}) {
        SCOPED_TRACE(weapon == weapons::kBow ? "shooter" : "melee");
        Battle b;
        setUp(b, {fighter(kMen, weapon)}, fighters(3, kDwarves));
        BattleUnit* me = b.attackerFighters[0];
        placeAt(me, 100, 100);
        placeAt(b.defenderFighters[0], 200, 200);
        placeAt(b.defenderFighters[1], 100, 50);   // 50 away
        placeAt(b.defenderFighters[2], 150, 100);  // 50 away, later in the list
        me->chooseTarget(&b);
        if (weapon == weapons::kBow) {
            EXPECT_EQ(me->target, b.defenderFighters[1]) << "a shooter reaches the whole field";
            EXPECT_EQ(me->chosenEnemy, nullptr);
        } else {
            EXPECT_EQ(me->chosenEnemy, b.defenderFighters[1]);
            EXPECT_EQ(me->target, nullptr) << "not in reach yet";
            EXPECT_EQ(me->dy, -1);
        }
    }
}

// Without enemies nothing is chosen, and the step stays as it was: dx keeps its 5.
TEST_F(BattleTargeting, WithNoEnemyNothingIsSet) {
    Battle b;
    setUp(b, fighters(2, kMen), {});
    BattleUnit* me = b.attackerFighters[0];
    me->dx = 5;
    me->chooseTarget(&b);
    EXPECT_EQ(me->target, nullptr);
    EXPECT_EQ(me->chosenEnemy, nullptr);
    EXPECT_EQ(me->dx, 5);
}

// From (100, 100), an enemy 20 up and 10 aside is in reach, and 21 up is not, so the unit steps
// toward it with dx 1 and dy -1. A friend at x 115, 15 to the right on the same row, stops the
// sideways step toward an enemy at (200, 100); a friend at x 121 does not. With no friend, the
// second attacker is placed far off at (300, 250).
TEST_F(BattleTargeting, ReachAndFriendsInTheWay) {
    struct Case {
        const char* name;
        int enemyX;
        int enemyY;
        int friendX;  // -1: no friend on the field
        bool inReach;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {"20 up and 10 aside: reached", 110, 80, -1, true, 0, 0},
        {"21 up: not yet", 110, 79, -1, false, 1, -1},
        {"a friend 15 to the right stops the sideways step", 200, 100, 115, false, 0, 0},
        {"a friend 21 to the right does not", 200, 100, 121, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b;
        setUp(b, {fighter(kMen), fighter(kMen)}, {fighter(kDwarves)});
        BattleUnit* me = b.attackerFighters[0];
        placeAt(me, 100, 100);
        placeAt(b.attackerFighters[1], c.friendX < 0 ? 300 : c.friendX, c.friendX < 0 ? 250 : 100);
        placeAt(b.defenderFighters[0], c.enemyX, c.enemyY);
        me->chooseTarget(&b);
        EXPECT_EQ(me->target != nullptr, c.inReach);
        EXPECT_EQ(me->dx, c.dx);
        EXPECT_EQ(me->dy, c.dy);
    }
}

// The enemy stands up and to the right of the walker. The steps come out as: 1 and -1 on foot, 2
// and -2 mounted or flying, 1 and -2 for a beast race, and no step for a mounted unit before walls
// of level 3.
TEST_F(BattleTargeting, StepSizes) {
    struct Case {
        const char* name;
        bool mounted;
        bool flier;
        bool beast;
        int wallLevel;
        int dx;
        int dy;
    };
    const Case cases[] = {
        {"on foot", false, false, false, 0, 1, -1},
        {"mounted", true, false, false, 0, 2, -2},
        {"flier", false, true, false, 0, 2, -2},
        {"beast: 2 up or down only", false, false, true, 0, 1, -2},
        {"mounted before walls: still", true, false, false, 3, 0, 0},
    };
    defineSkill(eFlightSkill);
    // Race 6 is made a beast; the case passes it as the unit's race when a beast is wanted.
    tables.race(6).beast = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* walker = fighter(kMen, weapons::kSword, 32, c.beast ? 6 : 0);
        walker->mount = c.mounted ? 1 : 0;
        if (c.flier)
            walker->addSkill(eFlightSkill, 1, false, "");
        Battle b;
        setUp(b, {walker}, {fighter(kDwarves)});
        b.defenses.wallLevel = c.wallLevel;
        placeAt(b.attackerFighters[0], 100, 200);
        placeAt(b.defenderFighters[0], 150, 40);
        b.attackerFighters[0]->chooseTarget(&b);
        EXPECT_EQ(b.attackerFighters[0]->dx, c.dx);
        EXPECT_EQ(b.attackerFighters[0]->dy, c.dy);
    }
}

// With walls of level 3, a unit at y 116 below the wall starts climbing and takes no step up. The
// rounds per case: 3 plain; 5 in heavy armour with size 2; 5 with a pike; 1 for race 13; 2 for
// race 11 at size 2, race 3, type 8, a siege master or berserk rage; and race 13 with rage and a
// siege master still takes 1, never fewer.
TEST_F(BattleTargeting, RoundsOfClimbingOnWallsOfLevelThree) {
    struct Case {
        const char* name;
        int race;
        int type;
        int weapon;
        int size;
        bool heavyArmour;
        bool berserk;
        bool siegeMaster;
        int rounds;
    };
    const Case cases[] = {
        {"plain soldier", 0, 32, weapons::kSword, 1, false, false, false, 3},
        {"heavy armour, big", 0, 32, weapons::kSword, 2, true, false, false, 5},
        {"ghost race", 13, 32, weapons::kSword, 1, false, false, false, 1},
        {"griffon race, big", 11, 32, weapons::kSword, 2, false, false, false, 2},
        {"orc", 3, 32, weapons::kSword, 1, false, false, false, 2},
        {"gargoyle template", 0, 8, weapons::kSword, 1, false, false, false, 2},
        {"pike in hand", 0, 32, weapons::kPike, 1, false, false, false, 5},
        {"siege master among the attackers", 0, 32, weapons::kSword, 1, false, false, true, 2},
        {"berserk", 0, 32, weapons::kSword, 1, false, true, false, 2},
        {"ghost race, berserk: not below 1", 13, 32, weapons::kSword, 1, false, true, true, 1},
    };
    defineSkill(eWearArmourSkill);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* climber = fighter(kMen, c.weapon, c.type, c.race);
        climber->size = c.size;
        if (c.heavyArmour)
            climber->addSkill(eWearArmourSkill, 2, false, "");
        if (c.berserk)
            climber->addEffect(eBerserkRageEffect, 1);
        Battle b;
        setUp(b, {climber}, {fighter(kDwarves)});
        b.defenses.wallLevel = 3;
        b.settings.siegeMaster = c.siegeMaster;
        BattleUnit* unit = b.attackerFighters[0];
        placeAt(unit, 195, 116);
        placeAt(b.defenderFighters[0], 195, 40);
        unit->chooseTarget(&b);
        EXPECT_EQ(unit->climbCounter, c.rounds);
        EXPECT_EQ(unit->dy, 0);
    }
}

// The walker starts at y 210 with the enemy straight above it, and walks until it starts climbing,
// at most 200 ticks. A flier stepping 2 pixels still stops exactly at 116, like a walker on foot,
// and both start 3 rounds of climbing.
TEST_F(BattleTargeting, WalkersUpStopAtTheWallWhateverTheirStep) {
    defineSkill(eFlightSkill);
    for (const bool flier : {true, false}) {
        SCOPED_TRACE(flier ? "a flier, 2 pixels a tick" : "on foot, 1 pixel a tick");
        Unit* walker = fighter(kMen);
        if (flier)
            walker->addSkill(eFlightSkill, 1, false, "");
        Battle b;
        setUp(b, {walker}, {fighter(kDwarves)});
        b.defenses.wallLevel = 3;
        BattleUnit* unit = b.attackerFighters[0];
        placeAt(b.defenderFighters[0], unit->x, 40);
        ASSERT_EQ(unit->y, 210);
        for (int tick = 0; tick < 200 && unit->climbCounter == 0; ++tick)
            walk(b, unit);
        EXPECT_EQ(unit->y, 116);
        EXPECT_EQ(unit->climbCounter, 3);
    }
}

// A defender walking down from y 60 toward the attacker stops at y 74 and stays there for the rest
// of the 100 ticks.
TEST_F(BattleTargeting, WalkersDownStopAboveTheWall) {
    Battle b;
    setUp(b, {fighter(kMen)}, {fighter(kDwarves)});
    b.defenses.wallLevel = 3;
    BattleUnit* defender = b.defenderFighters[0];
    placeAt(defender, b.attackerFighters[0]->x, 60);
    for (int tick = 0; tick < 100; ++tick)
        walk(b, defender);
    EXPECT_EQ(defender->y, 74) << "a box reaching below the wall line stops";
}

// With a white-hands weapon the unit picks the undead dwarf at y 30 over the living one at y 90,
// which is nearer. With only a living enemy it picks none. A sword as second weapon is then taken
// up with a line in detailed mode, while kNone keeps the weapon and writes nothing. The same unit
// is reused for both runs with its second weapon changed.
TEST_F(BattleTargeting, UndeadHuntersAimAtUndeadOrSwitchWeapons) {
    Unit* mage = fighter(kMen, weapons::kWhiteHands);
    Unit* living = fighter(kDwarves);
    Unit* undead = fighter(kDwarves);
    undead->lifeType = 2;
    {
        Battle b;
        setUp(b, {mage}, {living, undead});
        BattleUnit* me = b.attackerFighters[0];
        placeAt(me, 100, 100);
        placeAt(b.defenderFighters[0], 100, 90);
        placeAt(b.defenderFighters[1], 100, 30);
        me->chooseTarget(&b);
        EXPECT_EQ(me->chosenEnemy, b.defenderFighters[1]);
    }
    for (const int second : {weapons::kSword, weapons::kNone}) {
        SCOPED_TRACE(second == weapons::kNone ? "no second weapon" : "a sword as second weapon");
        mage->secondWeapon = second;
        screen.lines.clear();
        Battle b;
        setUp(b, {mage}, {living});
        b.settings.detailed = true;
        BattleUnit* me = b.attackerFighters[0];
        me->chooseTarget(&b);
        EXPECT_EQ(me->chosenEnemy, nullptr);
        if (second == weapons::kSword) {
            EXPECT_EQ(me->weaponRecord->id, weapons::kSword);
            EXPECT_EQ(screen.lines, std::vector<std::string>{"No undead targets - switching weapon!"});
        } else {
            EXPECT_EQ(me->weaponRecord->id, weapons::kWhiteHands);
            EXPECT_TRUE(screen.lines.empty());
        }
    }
}

}  // namespace
