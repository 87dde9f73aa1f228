// Battles of hand-made units for the battle engine's tests: the players of a new game, small
// rule tables with a weapon table whose ids are those the engine names (NONE 0, PIKE 2, BOW 3,
// SWORD 4, FLAIL 7, CROSSBOW 8, LIGHTNING 14, the wall crossbow 15, NOTHING 22, GCROSSBOW 28,
// SLING 30), a recording battle screen and sound, and the set-up steps of a fight.
#ifndef QV_TESTS_ARMY_BATTLE_FIXTURE_H
#define QV_TESTS_ARMY_BATTLE_FIXTURE_H

#include <string>
#include <vector>

#include "army/battle/battle.h"
#include "army/lists_fixture.h"
#include "army/unit_kinds.h"
#include "rules/equipment_tables.h"
#include "rules/targeting.h"
#include "support/battle_setup.h"
#include "support/equipment_tables_fixture.h"
#include "support/fake_battle_screen.h"
#include "support/fake_services.h"

namespace qvtest {

namespace weapons {
constexpr int kNone = 0;
constexpr int kPike = 2;
constexpr int kBow = 3;
constexpr int kSword = 4;
constexpr int kFlail = 7;
constexpr int kCrossbow = 8;
constexpr int kLightning = 14;
constexpr int kWallCrossbow = 15;
constexpr int kNothing = 22;
constexpr int kWhiteHands = 26;
constexpr int kGreatCrossbow = 28;
constexpr int kSling = 30;
}  // namespace weapons

// 33 weapons: melee ones of length 1 unless set below; every one targets the nearest enemy.
inline std::vector<WeaponData> battle_weapons() {
    std::vector<WeaponData> records(33);
    for (std::size_t i = 0; i < records.size(); ++i) {
        WeaponData& w = records[i];
        w.name = "W" + std::to_string(i);
        w.length = 1;
        w.rrate = 1;
        w.accuracy = 100;
        w.based = 10;
        w.pqk = 1.0f;
        w.targetingHandler = select_target;
    }
    records[weapons::kNone].name = "Bare fists";
    records[weapons::kPike].length = 3;
    records[weapons::kSword].name = "Sword";
    records[weapons::kSword].length = 2;
    for (int id : {weapons::kBow, weapons::kCrossbow, weapons::kLightning, weapons::kWallCrossbow,
                   weapons::kGreatCrossbow, weapons::kSling})
        records[id].shoot = 1;
    records[weapons::kBow].name = "Bow";
    records[weapons::kCrossbow].rrate = 2;
    records[weapons::kLightning].name = "Lightning";
    records[weapons::kWallCrossbow].rrate = 2;
    records[weapons::kNothing].name = "Nothing";
    records[weapons::kWhiteHands].targetingHandler = select_undead_target;
    return records;
}

class BattleTest : public ArmyListsTest {
protected:
    void SetUp() override {
        ArmyListsTest::SetUp();
        for (int id = 0; id < 79; ++id)
            tables.unitTemplate(id).typeName = "Kind " + std::to_string(id);
        UnitTemplate& wall = tables.unitTemplate(unit_kinds::kCastleCrossbowOperator);
        wall.race = 0;
        wall.offw = weapons::kWallCrossbow;
        wall.offw2 = weapons::kNothing;
        wall.typeName = "Wall crossbow";
    }

    // A fighter of the owner: 20 hit points, 40 energy, the weapon (and NOTHING as second),
    // no shield, no armour, linked to its records.
    Unit* fighter(int owner, int weapon = weapons::kSword, int type = 32, int race = 0) {
        Unit* u = unit(type, race, owner);
        u->weapon = weapon;
        u->secondWeapon = weapons::kNothing;
        u->hitPoints = u->maxHitPoints = 20;
        u->energy = u->maxEnergy = 40;
        u->relinkRecords();
        return u;
    }
    std::vector<Unit*> fighters(int n, int owner, int weapon = weapons::kSword) {
        std::vector<Unit*> result;
        for (int i = 0; i < n; ++i)
            result.push_back(fighter(owner, weapon));
        return result;
    }

    // The sides' battle units, settings, message area, fortification and rows; unwatched.
    void setUp(battle::Battle& b, std::vector<Unit*> attackers, std::vector<Unit*> defenders,
               std::vector<Unit*> defenders2 = {}) {
        set_up_battle(b, attackers, defenders, defenders2);
    }

    static void placeAt(battle::BattleUnit* unit, int x, int y) {
        unit->x = x;
        unit->y = y;
    }

    EquipmentTables equipment{battle_weapons(), {ShieldData()}, {ArmourData()}};
    FakeBattleScreen screen;
    qvx::ScopedBattleScreenService screenInstalled{screen};
    FakeSound sound;
    qvx::ScopedSoundService soundInstalled{sound};
};

}  // namespace qvtest

#endif
