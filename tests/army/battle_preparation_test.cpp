// Before the first round: settings from the sides, retreating defenders, melee and missile
// units, the rows, every unit's mount and battle skills, and the starting weapons.
#include <gtest/gtest.h>

#include "army/army.h"
#include "army/transport_army.h"
#include "army/battle_fixture.h"
#include "rules/effect_state.h"
#include "rules/skill.h"
#include "sites/city.h"
#include "world/map_pos.h"

namespace {

using battle::Battle;
using battle::BattleUnitList;
namespace weapons = qvtest::weapons;

// Adds xs and ys, which read the battle positions of a list of battle units in list order, so
// tests can compare whole rows against the expected coordinates.
class BattlePreparation : public qvtest::BattleTest {
protected:
    static std::vector<int> xs(const BattleUnitList& units) {
        std::vector<int> result;
        for (const battle::BattleUnit* unit : units)
            result.push_back(unit->x);
        return result;
    }
    static std::vector<int> ys(const BattleUnitList& units) {
        std::vector<int> result;
        for (const battle::BattleUnit* unit : units)
            result.push_back(unit->y);
        return result;
    }
};

// Rows hold ten units, 24 pixels apart, centred on x 195. A full row of ten runs 75 to 291, since
// 75 + 9 × 24 = 291. The three extra defenders centre as 171, 195, 219, and the five extra
// attackers as 147 to 243. Defenders' rows go from y 40 back to 10; attackers' rows go from 210
// back to 240.
TEST_F(BattlePreparation, RowsOfTenCentredNear195) {
    Battle b;
    setUp(b, fighters(15, kMen), fighters(13, kDwarves));
    EXPECT_EQ(xs(b.defenderFighters),
              (std::vector<int>{75, 99, 123, 147, 171, 195, 219, 243, 267, 291, 171, 195, 219}));
    EXPECT_EQ(ys(b.defenderFighters),
              (std::vector<int>{40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 10, 10, 10}));
    // The attackers' back row begins at index 10 because the first row takes ten units.
    const BattleUnitList attackerBack(b.attackerFighters.begin() + 10, b.attackerFighters.end());
    EXPECT_EQ(xs(attackerBack), (std::vector<int>{147, 171, 195, 219, 243}));
    EXPECT_EQ(ys(attackerBack), (std::vector<int>(5, 240)));
    EXPECT_EQ(b.attackerFighters.front()->y, 210);
}

// Runs buildFighterLists and prepareUnits directly instead of set_up_battle. The second defending
// army has 3 units in one run and 12 in the other.
TEST_F(BattlePreparation, PreparingTheSides) {
    for (const int second : {3, 12}) {
        SCOPED_TRACE(std::to_string(second) + " units in the second defending army");
        Battle b;
        b.defenses.fireInterval = 2;
        b.attackerUnits = fighters(2, kMen);
        b.defenderUnits = fighters(2, kDwarves);
        b.defender2Units = fighters(second, kDwarves);
        b.buildFighterLists();
        b.prepareUnits();
        // The wall's countdown starts at the defenses' fire interval, here 2.
        EXPECT_EQ(b.wallFireCountdown, 2);
        ASSERT_NE(b.fortification, nullptr);
        EXPECT_TRUE(b.settings.display);
        EXPECT_EQ(b.settings.delay, 50);
        EXPECT_EQ(b.messages.x, 20);
        EXPECT_EQ(b.messages.firstY, 405);
        EXPECT_EQ(b.messages.settings, &b.settings);
        const std::vector<int> rows = ys(b.defender2Fighters);
        // With 12 units the first stands at y 100 and the last at 70, so they fill two rows. With
        // 3, all stand in one row at 70.
        EXPECT_EQ(rows.front(), second > 10 ? 100 : 70);
        EXPECT_EQ(rows.back(), 70);
        EXPECT_EQ(ys(b.defenderFighters), (std::vector<int>{40, 40}));
        EXPECT_EQ(ys(b.attackerFighters), (std::vector<int>{210, 210}));
    }
}

// Worked cases: 250 less 10 percent is 225. 7 less 50 percent leaves 4, so the odd half (3.5)
// removes only 3. 0 percent leaves the value as it is, and 100 percent leaves 0.
TEST_F(BattlePreparation, ReduceByPercent) {
    struct Case {
        std::uint32_t value;
        std::uint32_t percent;
        std::uint32_t expected;
    };
    for (const Case& c : {Case{250, 10, 225}, Case{7, 50, 4}, Case{0, 0, 0}, Case{9, 0, 9},
                          Case{10, 100, 0}}) {
        SCOPED_TRACE(std::to_string(c.value) + " by " + std::to_string(c.percent));
        EXPECT_EQ(battle::reduce_by_percent(c.value, c.percent), c.expected);
    }
}

// BattleSettings reads both lists. An attacker with the siege master skill, here only the second
// one, sets siegeMaster. Swapping the lists turns it off, so the skill counts only on the
// attacking side. The hero flags follow the side whose unit has hero set.
TEST_F(BattlePreparation, SettingsFromTheSides) {
    std::vector<Unit*> attackers = fighters(2, kMen);
    std::vector<Unit*> defenders = fighters(2, kDwarves);
    defineSkill(eSiegeMasterSkill);
    attackers[1]->addSkill(eSiegeMasterSkill, 1, false, "");
    defenders[0]->hero = true;
    const battle::BattleSettings settings(attackers, defenders);
    EXPECT_TRUE(settings.siegeMaster);
    EXPECT_FALSE(settings.attackerHero);
    EXPECT_TRUE(settings.defenderHero);
    EXPECT_EQ(settings.delay, 50);
    EXPECT_TRUE(settings.display);
    EXPECT_FALSE(settings.simulation || settings.detailed || settings.skipMinor);
    EXPECT_FALSE(battle::BattleSettings(defenders, attackers).siegeMaster);
}

// A ship carrying an army is replaced by the carried army, and the ship's id goes into that side's
// transport id (-1 otherwise). Either side being a ship, even an empty one, puts the battle on
// water.
TEST_F(BattlePreparation, CarriedArmiesFightInTheirCarriersPlace) {
    struct Case {
        const char* name;
        bool attackerShip;
        bool defenderShip;
        bool carries;
    };
    const Case cases[] = {
        {"a ship carrying an army attacks", true, false, true},
        {"a ship carrying an army is attacked", false, true, true},
        {"an empty ship is attacked: on water, nobody swapped", false, true, false},
        {"no ships", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Army* attacker = army(fighters(1, kMen), kMen, 2);
        Army* defender = army(fighters(1, kDwarves), kDwarves, 3);
        Army* ship = c.attackerShip ? attacker : c.defenderShip ? defender : nullptr;
        Army* carried = nullptr;
        if (ship != nullptr) {
            make_longship_transport(ship);
            if (c.carries) {
                // The carried army takes the ship's owner, and its id goes into the ship's cargo;
                // that cargo entry is what makes the swap happen.
                carried = army(fighters(2, ship->owner), ship->owner, 4);
                ship->transport->cargo.push_back(carried->id);
            }
        }
        Army* fightingAttacker = attacker;
        Army* fightingDefender = defender;
        Battle b;
        b.useCarriedArmies(&fightingAttacker, &fightingDefender);
        EXPECT_EQ(b.defenses.onWater, ship != nullptr);
        const bool attackerSwapped = c.attackerShip && c.carries;
        const bool defenderSwapped = c.defenderShip && c.carries;
        EXPECT_EQ(fightingAttacker, attackerSwapped ? carried : attacker);
        EXPECT_EQ(fightingDefender, defenderSwapped ? carried : defender);
        EXPECT_EQ(b.attackerTransportArmyId, attackerSwapped ? attacker->id : -1);
        EXPECT_EQ(b.defenderTransportArmyId, defenderSwapped ? defender->id : -1);
        // Clears the world after each case so its armies do not carry over into the next.
        clearWorld();
    }
}

// army_retreats_on_attack removes every unit that has the retreat-on-attack effect. It returns
// true only when no unit stays, and then the army itself goes out of use. A null army gives false.
TEST_F(BattlePreparation, DefendersWhoRetreatWhenAttackedLeaveTheGame) {
    std::vector<Unit*> fleeing = fighters(2, kDwarves);
    for (Unit* u : fleeing)
        u->addEffect(eRetreatOnAttackEffect, 1);
    Army* scattered = army(fleeing, kDwarves, 2);
    EXPECT_TRUE(battle::army_retreats_on_attack(scattered));
    EXPECT_FALSE(fleeing[0]->isInUse());
    EXPECT_FALSE(scattered->isInUse()) << "its last unit took the army along";

    std::vector<Unit*> mixed = fighters(3, kDwarves);
    // The effect at level 2 on the middle unit still removes it.
    mixed[1]->addEffect(eRetreatOnAttackEffect, 2);
    Army* stays = army(mixed, kDwarves, 3);
    EXPECT_FALSE(battle::army_retreats_on_attack(stays));
    // The units that stay keep their order.
    EXPECT_EQ(stays->getUnits(), (std::vector<Unit*>{mixed[0], mixed[2]}));
    EXPECT_FALSE(mixed[1]->isInUse());

    EXPECT_FALSE(battle::army_retreats_on_attack(nullptr));
}

// split_units_by_effect with level -1 takes units at any level of the effect, while level 2 takes
// only that level; each part keeps list order. split_units_melee_missile sends the bow, a shooting
// weapon in the fixture's table, to the second part.
TEST_F(BattlePreparation, SplitsByEffectLevelAndByWeapon) {
    std::vector<Unit*> list = fighters(3, kMen);
    list[0]->addEffect(eRetreatOnAttackEffect, 1);
    list[2]->addEffect(eRetreatOnAttackEffect, 2);
    const auto anyLevel = battle::split_units_by_effect(list, eRetreatOnAttackEffect, -1);
    EXPECT_EQ(anyLevel.first, (std::vector<Unit*>{list[0], list[2]}));
    EXPECT_EQ(anyLevel.second, (std::vector<Unit*>{list[1]}));
    const auto levelTwo = battle::split_units_by_effect(list, eRetreatOnAttackEffect, 2);
    EXPECT_EQ(levelTwo.first, (std::vector<Unit*>{list[2]}));

    list[1]->weapon = weapons::kBow;
    const auto parts = battle::split_units_melee_missile(list);
    EXPECT_EQ(parts.first, (std::vector<Unit*>{list[0], list[2]}));
    EXPECT_EQ(parts.second, (std::vector<Unit*>{list[1]}));
}

// A mounted rider (mount 1, size 2) must dismount in forest unless a road overlays it, in a
// castle, or when it has the dismounted effect. Dismounting sets mount to 0 and adds the effect.
TEST_F(BattlePreparation, WhoFightsOnFoot) {
    struct Case {
        const char* name;
        int terrain;  // 1 plains, 60 forest
        int overlay;  // 60 a road
        bool castle;
        bool dismountedEffect;
        bool onFoot;
    };
    const Case cases[] = {
        {"open plains", 1, 0, false, false, false},
        {"forest", 60, 0, false, false, true},
        {"forest road", 60, 60, false, false, false},
        {"in a castle", 1, 0, true, false, true},
        {"plains, told to dismount", 1, 0, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paints a 10 × 5 block of the case's terrain, covering the defending army's tile (5, 2)
        // and its neighbours.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 10; ++x) {
                get_map_pos(x, y)->terrain_code = c.terrain;
                get_map_pos(x, y)->overlay_code = c.overlay;
            }
        // The castle stands at (4, 1), next to the defending army.
        City* castle = c.castle ? City::createItemAt(4, 1, nullptr) : nullptr;
        Unit* rider = fighter(kMen);
        rider->mount = 1;
        rider->size = 2;
        if (c.dismountedEffect)
            rider->addEffect(eDismountedEffect, 1);
        Unit* defender = fighter(kDwarves);
        Army* defending = army({defender}, kDwarves, 5);
        defending->setPosition(zul::Point(5, 2));
        Battle b;
        setUp(b, {rider}, {defender});
        // Links the battle to the positioned army, whose place decides the terrain.
        b.defenderArmyId = defending->id;
        b.prepareUnitsForBattle();
        EXPECT_EQ(rider->mount == 0, c.onFoot);
        EXPECT_EQ(rider->effects.has(eDismountedEffect), c.onFoot);
        EXPECT_EQ(rider->battleStart[0], 20) << "battle-start values recorded";
        if (castle != nullptr)
            City::deinitList();
        clearWorld();
    }
}

// Battle skills disabled for the battle become enabled with their cooldown lowered by one (2 to
// 1), and those disabled for the global turn become enabled. A plainly disabled skill stays
// disabled, and a map skill keeps its status.
TEST_F(BattlePreparation, BattleSkillsAreMadeReadyForTheBattle) {
    for (int id : {eStormTrooperSkill, eSiegeMasterSkill, eGiantSkill})
        defineSkill(id).type = eBattleSkill;
    defineSkill(eScoutSkill);  // a map skill
    Unit* u = fighter(kMen);
    for (int id : {eStormTrooperSkill, eSiegeMasterSkill, eGiantSkill, eScoutSkill})
        u->addSkill(id, 1, false, "");
    qvx::SkillState& waiting = u->skills.lookup(eStormTrooperSkill);
    waiting.cooldown = 2;
    waiting.status = eSkillDisabledForBattle;
    u->skills.lookup(eSiegeMasterSkill).status = eSkillDisabled;
    u->skills.lookup(eGiantSkill).status = eSkillDisabledForGlobalTurn;
    u->skills.lookup(eScoutSkill).status = eSkillDisabledForBattle;
    Battle b;
    setUp(b, {u}, fighters(1, kDwarves));
    b.prepareUnitsForBattle();
    EXPECT_EQ(u->skills.lookup(eStormTrooperSkill).cooldown, 1);
    EXPECT_EQ(u->skills.lookup(eStormTrooperSkill).status, eSkillEnabled);
    EXPECT_EQ(u->skills.lookup(eSiegeMasterSkill).status, eSkillDisabled);
    EXPECT_EQ(u->skills.lookup(eGiantSkill).status, eSkillEnabled);
    EXPECT_EQ(u->skills.lookup(eScoutSkill).status, eSkillDisabledForBattle) << "a map skill";
}

// A dismounted unit with a melee first weapon starts with its second weapon. A missile first
// weapon is kept, mounted units keep their first weapon, and a second weapon of id 0 leaves the
// first in place.
TEST_F(BattlePreparation, DismountedMeleeUnitsTakeTheirSecondWeapon) {
    Unit* lancer = fighter(kMen, weapons::kPike);
    lancer->secondWeapon = weapons::kSword;
    lancer->addEffect(eDismountedEffect, 1);
    Unit* archer = fighter(kMen, weapons::kBow);
    archer->secondWeapon = weapons::kSword;
    archer->addEffect(eDismountedEffect, 1);
    Unit* mounted = fighter(kMen, weapons::kPike);
    mounted->secondWeapon = weapons::kSword;
    Unit* bare = fighter(kMen, weapons::kPike);
    bare->secondWeapon = weapons::kNone;
    bare->addEffect(eDismountedEffect, 1);
    Battle b;
    setUp(b, {lancer, archer, mounted, bare}, fighters(1, kDwarves));
    b.chooseStartingWeapons();
    EXPECT_EQ(b.fighters[0]->weaponRecord->id, weapons::kSword);
    EXPECT_EQ(b.fighters[1]->weaponRecord->id, weapons::kBow);
    EXPECT_EQ(b.fighters[2]->weaponRecord->id, weapons::kPike);
    EXPECT_EQ(b.fighters[3]->weaponRecord->id, weapons::kPike) << "no second weapon (id 0)";
}

}  // namespace
