// The battle record, battle units, the fortification, the outcome records and the message
// area.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "army/battle_fixture.h"
#include "rules/effect_template.h"
#include "zul/format.h"

namespace {

using battle::Battle;
using battle::BattleUnit;
namespace weapons = qvtest::weapons;

// Each test builds battle records directly, or through the fixture's setUp and fighter helpers,
// and checks the state that construction, weapon changes, reach and step rules, cloning and the
// loss lists leave behind. Units live in the shared Unit::list pool, so several tests compare the
// pool size before and after to show that the fortification's unit and the clones are made outside
// it. Some tests write to the global weapons_table, and some read the fake screen's journal,
// counts and current line position.
class BattleRecords : public qvtest::BattleTest {};

// A default-built Battle already holds a full round of 20 ticks, a wall line at 120, no rounds
// played, all four army ids at -1 and zero outcomes, and it has drawn its field picture exactly
// once.
TEST_F(BattleRecords, ANewBattleStartsEmptyAndMakesItsFieldPicture) {
    const Battle b;
    EXPECT_EQ(b.tickCounter, 20);
    EXPECT_EQ(b.wallLine, 120);
    EXPECT_EQ(b.roundCounter, 0);
    EXPECT_EQ(b.defenderArmyId, -1);
    EXPECT_EQ(b.defender2ArmyId, -1);
    EXPECT_EQ(b.defenderTransportArmyId, -1);
    EXPECT_EQ(b.attackerTransportArmyId, -1);
    EXPECT_EQ(b.outcome.attackers.remainingHitPoints, 0);
    EXPECT_EQ(b.outcome.defenders.remainingHitPoints, 0);
    EXPECT_EQ(b.outcome.attackers.countLosses(), 0);
    EXPECT_FALSE(b.over);
    EXPECT_EQ(b.fortification, nullptr);
    EXPECT_NE(b.fieldPicture, nullptr);
    EXPECT_EQ(screen.count("field picture"), 1);
}

// Destroying the Battle at the end of this scope must not touch the pool units it fought with:
// their hit points and in-use state stay as they were, while the fortification it built goes with
// it.
TEST_F(BattleRecords, DestroyingABattleLeavesTheUnitsAndTakesTheFortificationAlong) {
    std::vector<Unit*> a = fighters(2, kMen);
    std::vector<Unit*> d = fighters(1, kDwarves);
    const std::size_t poolSize = Unit::list.size();
    {
        Battle b;
        setUp(b, a, d);
        ASSERT_NE(b.fortification, nullptr);
        const Unit& wall = *b.fortification->unit;
        EXPECT_EQ(wall.type, 56);
        EXPECT_EQ(wall.owner, Player::list.front()->getId());
        EXPECT_EQ(b.fortification->weaponRecord->id, weapons::kWallCrossbow);
        EXPECT_EQ(Unit::list.size(), poolSize) << "the fortification's unit is no pool unit";
        // Two attackers plus one defender make 3, so the fortification's battle unit is not one of
        // b.fighters.
        EXPECT_EQ(b.fighters.size(), 3u);
    }
    for (Unit* u : a)
        EXPECT_EQ(u->hitPoints, 20);  // still there (the sanitizer build checks the rest)
    EXPECT_TRUE(d.front()->isInUse());
}

// allUnits and fighters both run attackers, then the first defender army, then the second. The
// side lists hold the same BattleUnit pointers as fighters, so the first defender is fighters[2],
// right after the two attackers, and the last second defender is fighters[4].
TEST_F(BattleRecords, FighterListsRunAttackerDefenderSecondDefender) {
    std::vector<Unit*> a = fighters(2, kMen);
    std::vector<Unit*> d = fighters(1, kDwarves);
    std::vector<Unit*> e = fighters(2, kDwarves);
    Battle b;
    setUp(b, a, d, e);
    const std::vector<Unit*> all = {a[0], a[1], d[0], e[0], e[1]};
    EXPECT_EQ(b.allUnits, all);
    ASSERT_EQ(b.fighters.size(), 5u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(b.fighters[i]->unit, all[i]);
    EXPECT_EQ(b.attackerFighters.size(), 2u);
    EXPECT_EQ(b.defenderFighters.front(), b.fighters[2]);
    EXPECT_EQ(b.defender2Fighters.back(), b.fighters[4]);
}

// A fresh BattleUnit holds the unit's first weapon. Its waitCounter starts at 2 for the crossbow,
// and its run-up, climb counter and target start empty.
TEST_F(BattleRecords, ABattleUnitStartsWithItsFirstWeaponAndItsReloadRate) {
    Unit* crossbowman = fighter(kMen, weapons::kCrossbow);
    const BattleUnit unit(crossbowman);
    EXPECT_EQ(unit.weaponRecord->id, weapons::kCrossbow);
    EXPECT_EQ(unit.waitCounter, 2);
    EXPECT_EQ(unit.runUp, 0);
    EXPECT_EQ(unit.climbCounter, 0);
    EXPECT_EQ(unit.target, nullptr);
}

// switchToSecondWeapon keeps the current weapon while the unit's secondWeapon is unset. setWeapon
// and setSecondWeapon always store the new weapon on the unit, but they swap the battle unit's
// weapon record only when that slot is the one in hand.
TEST_F(BattleRecords, WeaponSwitchesKeepTheWeaponWhenTheOtherIsTheEmptyHand) {
    Unit* u = fighter(kMen, weapons::kBow);
    BattleUnit unit(u);
    unit.switchToSecondWeapon();  // NOTHING
    EXPECT_EQ(unit.weaponRecord->id, weapons::kBow);
    u->secondWeapon = weapons::kSword;
    unit.switchToSecondWeapon();
    EXPECT_EQ(unit.weaponRecord->id, weapons::kSword);
    EXPECT_TRUE(unit.usesSecondWeapon());
    // The second weapon carries no accuracy bonus.
    EXPECT_EQ(unit.getAccuracyBonus(), 0);
    unit.switchToWeapon();
    EXPECT_EQ(unit.weaponRecord->id, weapons::kBow);

    unit.setWeapon(weapons::kCrossbow);  // the bow was in hand: the crossbow is taken
    EXPECT_EQ(unit.weaponRecord->id, weapons::kCrossbow);
    unit.setSecondWeapon(weapons::kPike);  // not in hand: nothing taken
    EXPECT_EQ(unit.weaponRecord->id, weapons::kCrossbow);
    EXPECT_EQ(u->secondWeapon, weapons::kPike);
}

// The unit's own accuracy, double-damage, stun and critical values count only while the first
// weapon is in hand. Accuracy reads as 100 plus the unit's bonus, so 7 gives 107, and after the
// switch it falls back to a flat 100.
TEST_F(BattleRecords, OwnBonusesCountOnlyWithTheFirstWeapon) {
    Unit* u = fighter(kMen, weapons::kSword);
    u->secondWeapon = weapons::kPike;
    u->accuracy = 7;
    u->doubleDamage = 3;
    u->stun = 4;
    u->criticalHit = 5;
    BattleUnit unit(u);
    EXPECT_EQ(unit.getAccuracy(), 107);
    EXPECT_EQ(unit.getDoubleDamageBonus(), 3);
    EXPECT_EQ(unit.getStunBonus(), 4);
    EXPECT_EQ(unit.getCriticalBonus(), 5);
    unit.switchToSecondWeapon();
    EXPECT_EQ(unit.getAccuracy(), 100);
    EXPECT_EQ(unit.getDoubleDamageBonus() + unit.getStunBonus() + unit.getCriticalBonus(), 0);
}

// Reach is a box check on the distance along each axis in either direction: up to 21 across and up
// to 20 vertically is in reach, while 22 across or 21 vertically is not. A unit with no target is
// never in reach.
TEST_F(BattleRecords, TargetInReachBelow22AlongXAnd21AlongY) {
    struct Case {
        const char* name;
        int dx;
        int dy;
        bool inReach;
    };
    const Case cases[] = {
        {"21 to the side, 20 up", 21, -20, true},
        {"21 to the other side, 20 down", -21, 20, true},
        {"22 to the side", 22, 0, false},
        {"21 up", 0, -21, false},
        {"same place", 0, 0, true},
    };
    BattleUnit me(fighter(kMen));
    BattleUnit enemy(fighter(kDwarves));
    EXPECT_FALSE(me.isTargetInReach()) << "no target";
    me.target = &enemy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both units are placed again for each case, so no case inherits another's positions.
        placeAt(&me, 100, 100);
        placeAt(&enemy, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(me.isTargetInReach(), c.inReach);
    }
}

// Each step adds dx and dy to the position and lengthens the run-up: two steps of (1,-2) leave the
// unit at (2,-4) with runUp 4.
TEST_F(BattleRecords, StepMovesAndCountsTheRunUpOrEndsIt) {
    BattleUnit me(fighter(kMen));
    BattleUnit enemy(fighter(kDwarves));
    me.dx = 1;
    me.dy = -2;
    me.step();
    me.step();
    EXPECT_EQ(me.x, 2);
    EXPECT_EQ(me.y, -4);
    EXPECT_EQ(me.runUp, 4);

    // Standing still keeps the run-up only while the target is in reach (20 straight up is within
    // the limit above); with no target the run-up drops back to 0.
    me.dx = me.dy = 0;
    me.target = &enemy;
    placeAt(&enemy, me.x, me.y - 20);
    me.step();  // standing with a target in reach: the run-up stays
    EXPECT_EQ(me.runUp, 4);
    me.target = nullptr;
    me.step();  // standing without one: it ends
    EXPECT_EQ(me.runUp, 0);
}

// updateOrder gives a melee unit its weapon's length, 3 for the pike, on every call, and gives a
// shooter a random order. Over 200 draws the archer must show each of 1 to 4 and nothing else.
TEST_F(BattleRecords, OrderIsTheLengthOfAMeleeWeaponAndOneToFourForAShooter) {
    BattleUnit pikeman(fighter(kMen, weapons::kPike));
    BattleUnit archer(fighter(kMen, weapons::kBow));
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        pikeman.updateOrder();
        archer.updateOrder();
        EXPECT_EQ(pikeman.order, 3);
        seen.insert(archer.order);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// maxArrows 0 means no arrow store: hasArrows stays true and spendArrow only counts the shot. With
// a store, spending the last arrow leaves 0 and hasArrows false. A melee unit never has arrows,
// and spendArrow counts no shot for it.
TEST_F(BattleRecords, ArrowsAreCountedOnlyWithAStore) {
    Unit* u = fighter(kMen, weapons::kBow);
    BattleUnit archer(u);
    u->maxArrows = 0;
    u->arrows = 0;
    EXPECT_TRUE(archer.hasArrows()) << "no store: never out of arrows";
    archer.spendArrow();
    EXPECT_EQ(u->arrows, 0);
    EXPECT_EQ(archer.shotsFired, 1);

    u->maxArrows = 10;
    u->arrows = 1;
    archer.spendArrow();
    EXPECT_EQ(u->arrows, 0);
    EXPECT_FALSE(archer.hasArrows());
    EXPECT_EQ(archer.shotsFired, 2);

    BattleUnit swordsman(fighter(kMen, weapons::kSword));
    EXPECT_FALSE(swordsman.hasArrows());
    swordsman.spendArrow();
    EXPECT_EQ(swordsman.shotsFired, 0);
}

// The shieldless unit rolls while the sword's parry is 0 and gets all-zero shield and weapon dice.
// The guarded unit has a shield, both second defences at 100 and parry 3, and every one of its
// four dice lands in 1 to 6 over 50 rolls.
TEST_F(BattleRecords, DefenceDiceComeFromTheShieldAndAParryingWeapon) {
    Unit* plain = fighter(kMen, weapons::kSword);
    Unit* guarded = fighter(kMen, weapons::kSword);
    guarded->shield = 1;
    guarded->secondShieldDefence = 100;
    guarded->secondWeaponDefence = 100;
    weapons_table[weapons::kSword].parry = 3;
    BattleUnit a(plain);
    BattleUnit b(guarded);
    weapons_table[weapons::kSword].parry = 0;
    a.rollDefenceDice();
    EXPECT_EQ(a.shieldDice, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(a.weaponDice, (std::array<std::int32_t, 2>{0, 0}));
    weapons_table[weapons::kSword].parry = 3;
    for (int i = 0; i < 50; ++i) {
        b.rollDefenceDice();
        for (int die : {b.shieldDice[0], b.shieldDice[1], b.weaponDice[0], b.weaponDice[1]}) {
            EXPECT_GE(die, 1);
            EXPECT_LE(die, 6);
        }
    }
}

// group_units_by_order makes one list per distinct order, highest order first, and keeps the input
// order inside each group: b and d (order 5) come before a and c (order 3).
TEST_F(BattleRecords, GroupsByOrderKeepTheListOrderWithinAGroup) {
    BattleUnit a(fighter(kMen)), b(fighter(kMen)), c(fighter(kMen)), d(fighter(kMen));
    a.order = 3;
    b.order = 5;
    c.order = 3;
    d.order = 5;
    std::vector<battle::BattleUnitList> groups;
    battle::group_units_by_order({&a, &b, &c, &d}, groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (battle::BattleUnitList{&b, &d}));
    EXPECT_EQ(groups[1], (battle::BattleUnitList{&a, &c}));
}

// clone_unit_list replaces each pointer in the list with a new copy. The copy carries the hit
// points and effects, changes to it leave the original alone, and it is not added to Unit::list.
// The caller therefore owns the clones and deletes them here.
TEST_F(BattleRecords, ClonesAreDeepCopiesOutsideThePool) {
    std::vector<Unit*> list = fighters(2, kMen);
    list[1]->addEffect(eBerserkRageEffect, 1);
    list[1]->hitPoints = 7;
    const std::vector<Unit*> originals = list;
    const std::size_t poolSize = Unit::list.size();
    clone_unit_list(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[1], originals[1]);
    EXPECT_EQ(list[1]->hitPoints, 7);
    EXPECT_TRUE(list[1]->effects.has(eBerserkRageEffect));
    list[1]->hitPoints = 1;
    EXPECT_EQ(originals[1]->hitPoints, 7);
    EXPECT_EQ(Unit::list.size(), poolSize);
    for (Unit* clone : list)
        delete clone;
}

// countLosses adds both lists: 1 killed plus 2 other gives 3. Each entry is a copy of the unit
// that keeps its stats, such as 20 hit points, but has no army pointer.
TEST_F(BattleRecords, LossesCountBothListsAndADeadCopyHasNoArmy) {
    Unit* u = fighter(kMen);
    Army* holder = army({u}, kMen);
    ASSERT_EQ(u->army, holder);
    battle::ArmyBattleStatus status;
    status.losses.killed.emplace_back(*u);
    status.losses.otherLosses.emplace_back(*u);
    status.losses.otherLosses.emplace_back(*u);
    EXPECT_EQ(status.countLosses(), 3);
    EXPECT_EQ(status.losses.killed.front().army, nullptr);
    EXPECT_EQ(status.losses.killed.front().hitPoints, 20);
}

// A default-built defence record has no fire interval, wall level 0, no castle, no water and six
// zero wall tiles.
TEST_F(BattleRecords, TheFortificationRecordOfAPlainSiteIsAllZero) {
    const battle::StaticDefenses none;
    EXPECT_EQ(none.fireInterval, 0);
    EXPECT_EQ(none.wallLevel, 0);
    EXPECT_FALSE(none.castle);
    EXPECT_FALSE(none.onWater);
    EXPECT_EQ(none.wallTiles, (std::array<std::int32_t, 6>{}));
}

// Outside detailed mode, print and printString write nothing and leave currentY alone, but newLine
// still moves down one line height of 17 (405 to 422). restart returns to the placed y, so the two
// detailed lines land at 405 and 422, and currentY ends at 405 + 2 * 17.
TEST_F(BattleRecords, MessageLinesPrintOnlyInDetailedModeOneLineHeightApart) {
    battle::BattleSettings settings;
    TextLinePrinter printer;
    printer.place(20, 405, &settings);
    printer.print("quiet");
    printer.printString("quiet too");
    EXPECT_EQ(printer.currentY, 405) << "nothing printed outside detailed mode";
    printer.newLine();
    EXPECT_EQ(printer.currentY, 422) << "an empty line moves in any mode";

    settings.detailed = true;
    printer.restart();
    printer.print("first");
    printer.printFormat(zul::Format("%1% and %2%") % "second" % 2);
    EXPECT_EQ(printer.currentY, 405 + 2 * 17);
    EXPECT_EQ(screen.journal, (std::vector<std::string>{"text 20,405: first",
                                                        "text 20,422: second and 2"}));
}

}  // namespace
