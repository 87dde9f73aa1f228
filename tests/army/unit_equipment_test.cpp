// A unit's equipment: armour arithmetic over the worn pieces, fitting and buying armour and
// shields against the owner's gold, repairs, resupply and the equipment cost of a new unit.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "army/unit.h"
#include "army/unit_equipment.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "support/equipment_tables_fixture.h"
#include "support/game_state_fixture.h"
#include "support/rule_tables_fixture.h"
#include "world/player.h"

namespace qvtest {
namespace {

// Values index armour_records(), so the order of that vector must follow this enum; id 0 is the
// default record there and never names a worn piece.
enum ArmourId {
    kHelmet = 1,       // light, part 6
    kLightMail = 2,    // light, parts 3-5, total 6
    kLightMail6 = 3,   // light, total 6 as well
    kHeavyMail = 4,    // heavy
    kVHeavyMail = 5,   // very heavy
    kBoots = 6,        // light, parts 1-2
    kLightMail9 = 7,   // light, total 9
};

enum ShieldId { kNoShield = 0, kBuckler = 1, kOtherBuckler = 2, kTower = 3 };
enum WeaponId { kSword = 1, kSpear = 2, kSling = 3 };

// Each piece is built from four things: the slot type that wear() reads (1 helmet, 2 mail, 3
// boots), a second value that follows the weight named in ArmourId, the protection of body parts 1
// to 6, and the cost. The buying cases pay these costs, for example 20 for heavy mail and 5 + 4 =
// 9 for helmet and boots.
std::vector<ArmourData> armour_records() {
    using T = EquipmentTables;
    return {
        ArmourData(),
        T::piece(1, 1, {0, 0, 0, 0, 0, 3}, 5),
        T::piece(2, 1, {0, 0, 2, 2, 2, 0}, 10),
        T::piece(2, 1, {0, 0, 3, 2, 1, 0}, 10),
        T::piece(2, 2, {0, 0, 4, 4, 4, 0}, 20),
        T::piece(2, 3, {0, 0, 6, 6, 6, 0}, 40),
        T::piece(3, 1, {2, 2, 0, 0, 0, 0}, 4),
        T::piece(2, 1, {0, 0, 3, 3, 3, 0}, 12),
    };
}

// Index 0 stays a default record for kNoShield. The two bucklers share strength 1.0, which is why
// the equal-strength case is refused, while the tower's 2.0 is stronger and costs 8, one more than
// the 7 gold of the refused case.
std::vector<ShieldData> shield_records() {
    std::vector<ShieldData> shields(4);
    shields[kBuckler].strength = 1.0;
    shields[kBuckler].cost = 3;
    shields[kOtherBuckler].strength = 1.0;
    shields[kOtherBuckler].cost = 3;
    shields[kTower].strength = 2.0;
    shields[kTower].cost = 8;
    return shields;
}

// Only the fields the tests read are set. The sword's cost 7 enters equipment_cost, and the
// spear's broken flag lets resupply put it back after it breaks. The spear's push-off chance 35 is
// returned as is, and the sling is the one weapon that shoots.
std::vector<WeaponData> weapon_records() {
    std::vector<WeaponData> weapons(4);
    weapons[kSword].cost = 7;
    weapons[kSpear].cost = 2;
    weapons[kSpear].broken = 1;  // a spear can break
    weapons[kSpear].pushOffChance = 35;
    weapons[kSling].shoot = 1;
    return weapons;
}

class UnitEquipmentTest : public qvtest::GameStateTest {
protected:
    // The base fixture is set up first, and Player::initList must run before owner() dereferences
    // Player::list[1]; the unit belongs to player 1, so what it buys is paid from that player's
    // gold.
    void SetUp() override {
        GameStateTest::SetUp();
        Player::initList();
        unit.owner = 1;
        unit.race = 0;
        // Level 1 is the lowest armour skill used; the rules table shows that it refuses heavy
        // mail.
        unit.skills.add(&unit, eWearArmourSkill, 1, false, "");
    }

    // Valid only after SetUp has filled the player list.
    Player& owner() { return *Player::list[1]; }

    // Wears the piece with every part it protects at full value.
    void wear(int pieceId) {
        const ArmourData& piece = tables.armour(pieceId);
        // Any type other than 1 or 2 goes to the boots slot.
        std::int32_t* slot = piece.type == 1 ? &unit.helmet : piece.type == 2 ? &unit.mail : &unit.boots;
        *slot = pieceId;
        // Body parts are numbered 1 to 6 while the piece's body array starts at 0. Parts the piece
        // does not protect keep their value, so wearing helmet, mail and boots in turn builds up
        // all six.
        for (int part = 1; part <= 6; ++part)
            if (piece.body[part - 1] != 0)
                unit.armour[part] = piece.body[part - 1];
    }
    // Beats every part the piece protects down to 0.
    void destroy(int pieceId) {
        // The slot still names the piece, so the unit wears a destroyed piece, which is the state
        // isPieceDestroyed and the replacing cases look for.
        const ArmourData& piece = tables.armour(pieceId);
        for (int part = 1; part <= 6; ++part)
            if (piece.body[part - 1] != 0)
                unit.armour[part] = 0;
    }
    // Gives parts 1 to 6 separated by single spaces, the format of armourAfter, for example "2 2 2
    // 2 2 3" for helmet, light mail and boots at full value.
    std::string armourValues() const {
        std::ostringstream out;
        for (int part = 1; part <= 6; ++part)
            out << (part > 1 ? " " : "") << unit.armour[part];
        return out.str();
    }

    // The Unit lookups under test return addresses inside this object (WeaponAndShieldRecords
    // compares pointers), so the records the unit sees are these three tables.
    EquipmentTables tables{weapon_records(), shield_records(), armour_records()};
    Unit unit;
};

// The equipment rules as one table: the armour skill's limit, upgrades only, heavy mail's lost
// skills and raised upkeep, and buying, replacing and shields against the owner's gold. Every
// unit wears helmet 1 and boots 6 besides the listed mail and holds skills 19, 20, 25 and 12.
struct EquipCase {
    const char* name;
    // Level given to the wear-armour skill; the cases show that 1 refuses heavy mail, 2 allows it
    // and 3 allows very heavy mail.
    int armourSkill;
    // Races 1 and 5 keep skill 12 when heavy mail sheds the others; race 0 keeps none of them.
    int race;
    // Upkeep before the action. When raising is asked for and the value is not 0, it goes up by 2
    // per step of weight: light to heavy 4 to 6, light to very heavy 4 to 8.
    int upkeep;
    // Id of the mail worn at the start, which is also the piece the 'm' flag destroys.
    int mail;
    const char* destroyed;  // slots beaten to 0: h, m, b
    // Owner's gold before the action, compared with goldAfter to see what was paid.
    float gold;
    // Runs the case's action on the fresh unit and returns its result as an int.
    std::function<int(Unit&, const EquipmentTables&)> act;
    // 1 or 0 for equipping; for buying, replacing and shields it is the gold paid, 0 when nothing
    // is done.
    int result;
    int upkeepAfter;
    const char* wornAfter;   // helmet mail boots shield
    const char* armourAfter; // parts 1..6
    float goldAfter;
    const char* skillsAfter; // which of 19 20 25 12 remain
};

// equipArmour returns a bool, turned into 1 or 0 to fit the result column.
int equip(Unit& unit, const EquipmentTables& t, int id, bool raise) {
    return unit.equipArmour(&t.armour(id), raise) ? 1 : 0;
}
// buyArmour's int is passed through unchanged; the cases read it as the gold paid.
int buy(Unit& unit, const EquipmentTables& t, int id, bool raise) {
    return unit.buyArmour(&t.armour(id), raise);
}

TEST_F(UnitEquipmentTest, EquipmentRulesTable) {
    // Each helper returns a lambda that captures its arguments by value, so the table can hold one
    // callable per case.
    auto equipping = [](int id, bool raise) {
        return [=](Unit& u, const EquipmentTables& t) { return equip(u, t, id, raise); };
    };
    auto buying = [](int id, bool raise) {
        return [=](Unit& u, const EquipmentTables& t) { return buy(u, t, id, raise); };
    };
    // replaceDestroyedArmour takes no piece; the cases show it restores the destroyed pieces named
    // in the unit's own slots and pays their cost.
    auto replacing = [](Unit& u, const EquipmentTables&) { return u.replaceDestroyedArmour(); };
    // The present shield is set inside the action because the setup below leaves it at 0 from
    // Unit().
    auto shielding = [](int present, int offered) {
        return [=](Unit& u, const EquipmentTables& t) {
            u.shield = present;
            return u.buyShield(&t.shield(offered));
        };
    };
    // Worked rows: with 7 gold for a destroyed helmet (5) and boots (4), only the helmet is
    // bought, leaving 2 gold and parts 1 and 2 at 0. Replacing destroyed heavy mail pays 20 and
    // sheds the skills without raising upkeep. A better light total (9 over 6) is taken, an equal
    // one refused.
    const EquipCase cases[] = {
        {"heavy mail above armour skill 1 is refused", 1, 0, 4, kLightMail, "", 100,
         equipping(kHeavyMail, true), 0, 4, "1 2 6 0", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"heavy over light sheds the light skills, upkeep + 2", 2, 0, 4, kLightMail, "", 100,
         equipping(kHeavyMail, true), 1, 6, "1 4 6 0", "2 2 4 4 4 3", 100, ""},
        {"very heavy over light, upkeep + 4", 3, 0, 4, kLightMail, "", 100,
         equipping(kVHeavyMail, true), 1, 8, "1 5 6 0", "2 2 6 6 6 3", 100, ""},
        {"very heavy over heavy, upkeep + 2", 3, 0, 4, kHeavyMail, "", 100,
         equipping(kVHeavyMail, true), 1, 6, "1 5 6 0", "2 2 6 6 6 3", 100, ""},
        {"heavy mail without raising keeps the upkeep", 2, 0, 4, kLightMail, "", 100,
         equipping(kHeavyMail, false), 1, 4, "1 4 6 0", "2 2 4 4 4 3", 100, ""},
        {"an upkeep of 0 is not raised", 2, 0, 0, kLightMail, "", 100,
         equipping(kHeavyMail, true), 1, 0, "1 4 6 0", "2 2 4 4 4 3", 100, ""},
        {"a dwarf keeps his builder skill", 2, 1, 4, kLightMail, "", 100,
         equipping(kHeavyMail, true), 1, 6, "1 4 6 0", "2 2 4 4 4 3", 100, "12"},
        {"an uruk keeps his builder skill", 2, 5, 4, kLightMail, "", 100,
         equipping(kHeavyMail, true), 1, 6, "1 4 6 0", "2 2 4 4 4 3", 100, "12"},
        {"lighter mail over heavy is refused", 3, 0, 4, kHeavyMail, "", 100,
         equipping(kLightMail, true), 0, 4, "1 4 6 0", "2 2 4 4 4 3", 100, "19 20 25 12"},
        {"same weight and same total is refused", 1, 0, 4, kLightMail, "", 100,
         equipping(kLightMail6, true), 0, 4, "1 2 6 0", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"same weight and a better total is taken", 1, 0, 4, kLightMail, "", 100,
         equipping(kLightMail9, true), 1, 4, "1 7 6 0", "2 2 3 3 3 3", 100, "19 20 25 12"},
        {"any mail replaces a destroyed one", 3, 0, 4, kHeavyMail, "m", 100,
         equipping(kLightMail, true), 1, 4, "1 2 6 0", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"buying one gold short pays nothing", 2, 0, 4, kLightMail, "", 19,
         buying(kHeavyMail, true), 0, 4, "1 2 6 0", "2 2 2 2 2 3", 19, "19 20 25 12"},
        {"buying with the exact gold", 2, 0, 4, kLightMail, "", 20, buying(kHeavyMail, true), 20,
         6, "1 4 6 0", "2 2 4 4 4 3", 0, ""},
        {"buying a piece too heavy costs nothing", 1, 0, 4, kLightMail, "", 100,
         buying(kHeavyMail, true), 0, 4, "1 2 6 0", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"replacing destroyed helmet and boots", 1, 0, 4, kLightMail, "hb", 9, replacing, 9, 4,
         "1 2 6 0", "2 2 2 2 2 3", 0, "19 20 25 12"},
        {"replacing with gold for the helmet only", 1, 0, 4, kLightMail, "hb", 7, replacing, 5, 4,
         "1 2 6 0", "0 0 2 2 2 3", 2, "19 20 25 12"},
        {"replacing a destroyed heavy mail does not raise upkeep", 2, 0, 4, kHeavyMail, "m", 100,
         replacing, 20, 4, "1 4 6 0", "2 2 4 4 4 3", 80, ""},
        {"nothing destroyed, nothing replaced", 1, 0, 4, kLightMail, "", 100, replacing, 0, 4,
         "1 2 6 0", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"without a shield any affordable one is bought", 1, 0, 4, kLightMail, "", 3,
         shielding(kNoShield, kBuckler), 3, 4, "1 2 6 1", "2 2 2 2 2 3", 0, "19 20 25 12"},
        {"a shield one gold short is refused", 1, 0, 4, kLightMail, "", 7,
         shielding(kNoShield, kTower), 0, 4, "1 2 6 0", "2 2 2 2 2 3", 7, "19 20 25 12"},
        {"a shield of equal strength is refused", 1, 0, 4, kLightMail, "", 100,
         shielding(kBuckler, kOtherBuckler), 0, 4, "1 2 6 1", "2 2 2 2 2 3", 100, "19 20 25 12"},
        {"a stronger shield is bought", 1, 0, 4, kLightMail, "", 100, shielding(kBuckler, kTower),
         8, 4, "1 2 6 3", "2 2 2 2 2 3", 92, "19 20 25 12"},
    };
    // The order here is the order in which skillsAfter lists the skills that remain.
    const int lightSkills[] = {eNegateTerrainMoveCostSkill, eNegateTerrainDangerSkill,
                               eSwimmingSkill, eBuilderSkill};
    for (const EquipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Unit clears the previous case's skills, pieces, shield and upkeep before this
        // case is built.
        unit = Unit();
        unit.owner = 1;
        unit.race = c.race;
        unit.upkeep = c.upkeep;
        // The armour skill is added before any equipping, so the action sees the case's level.
        unit.skills.add(&unit, eWearArmourSkill, c.armourSkill, false, "");
        for (int skill : lightSkills)
            unit.skills.add(&unit, skill, 1, false, "");
        // Helmet, mail and boots are worn at full value before any is destroyed, so destroying
        // sets only that piece's parts to 0.
        wear(kHelmet);
        wear(c.mail);
        wear(kBoots);
        // Flags may be combined in any order, as in "hb".
        const std::string destroyed = c.destroyed;
        if (destroyed.find('h') != std::string::npos)
            destroy(kHelmet);
        if (destroyed.find('m') != std::string::npos)
            destroy(c.mail);
        if (destroyed.find('b') != std::string::npos)
            destroy(kBoots);
        // wear() only writes fields and pays nothing, so the gold set here is exactly what the
        // action starts with.
        owner().setGold(c.gold);

        // The action runs exactly once; every check below reads the state it left behind.
        EXPECT_EQ(c.act(unit, tables), c.result);
        EXPECT_EQ(unit.upkeep, c.upkeepAfter);
        std::ostringstream worn;
        // Built in the order of wornAfter: helmet, mail, boots, shield.
        worn << unit.helmet << " " << unit.mail << " " << unit.boots << " " << unit.shield;
        EXPECT_EQ(worn.str(), c.wornAfter);
        EXPECT_EQ(armourValues(), c.armourAfter);
        EXPECT_FLOAT_EQ(owner().getGold(), c.goldAfter);
        // Numbers are joined by single spaces with no leading space, so an empty string means
        // every one of the four was shed.
        std::string skills;
        for (int skill : lightSkills)
            if (unit.skills.has(skill))
                skills += (skills.empty() ? "" : " ") + std::to_string(skill);
        EXPECT_EQ(skills, c.skillsAfter);
    }
}

// The helmet protects only part 6, at 3, so a value of 1 lacks 2 points and 0 counts as destroyed.
TEST_F(UnitEquipmentTest, APieceIsDestroyedWhenEveryPartItProtectsIsAtZero) {
    wear(kHelmet);
    unit.armour[6] = 1;
    EXPECT_FALSE(unit.isPieceDestroyed(&tables.armour(kHelmet)));
    EXPECT_EQ(unit.getMissingPoints(&tables.armour(kHelmet)), 2);
    unit.armour[6] = 0;
    EXPECT_TRUE(unit.isPieceDestroyed(&tables.armour(kHelmet)));
    // Parts the piece does not protect do not count, and a piece of no protection lacks nothing.
    unit.armour[3] = 5;
    EXPECT_TRUE(unit.isPieceDestroyed(&tables.armour(kHelmet)));
    EXPECT_FALSE(unit.isPieceDestroyed(&tables.armour(0)));
    // A null record is reported as not destroyed, like the empty record 0.
    EXPECT_FALSE(unit.isPieceDestroyed(nullptr));
}

// Full values are helmet 3 on part 6, heavy mail 4 on each of parts 3 to 5, and boots 2 on parts 1
// and 2, giving 19.
TEST_F(UnitEquipmentTest, ArmourSumsOverTheWornPieces) {
    wear(kHelmet);
    wear(kHeavyMail);
    wear(kBoots);
    EXPECT_EQ(unit.getMaxArmourTotal(), 3 + 12 + 4);
    unit.armour[1] = 1;  // boots lack 1
    unit.armour[3] = 0;  // mail lacks 4
    unit.armour[6] = 0;  // helmet destroyed: lacks 3
    EXPECT_EQ(unit.getArmourTotal(), 1 + 2 + 0 + 4 + 4 + 0);
    EXPECT_EQ(unit.getMissingArmourPoints(), 1 + 4 + 3);
    EXPECT_EQ(unit.getRepairablePoints(), 1 + 4) << "the destroyed helmet is not repairable";

    // repairArmourPieces returns the 5 points it restored and leaves the destroyed helmet at 0.
    // repairAllArmour then returns the helmet's 3, and a third call finds nothing missing.
    EXPECT_EQ(unit.repairArmourPieces(), 5);
    EXPECT_EQ(armourValues(), "2 2 4 4 4 0");
    EXPECT_EQ(unit.repairAllArmour(), 3);
    EXPECT_EQ(armourValues(), "2 2 4 4 4 3");
    EXPECT_EQ(unit.repairAllArmour(), 0);
}

// Parts 0 and 7 lie outside 1 to 6 and give null, as do the mail's parts 3 to 5 while no mail is
// worn.
TEST_F(UnitEquipmentTest, WornPiecesByBodyPart) {
    wear(kHelmet);
    wear(kBoots);
    // part -> the slot's record (mail still empty)
    const std::pair<int, const ArmourData*> empty[] = {
        {0, nullptr}, {1, &tables.armour(kBoots)}, {2, &tables.armour(kBoots)}, {3, nullptr},
        {4, nullptr}, {5, nullptr}, {6, &tables.armour(kHelmet)}, {7, nullptr}};
    for (const auto& c : empty)
        EXPECT_EQ(unit.getArmourRecordForPart(c.first), c.second) << "part " << c.first;
    EXPECT_EQ(unit.getArmourRecord2(), nullptr);

    wear(kHeavyMail);
    for (int part = 3; part <= 5; ++part)
        EXPECT_EQ(unit.getArmourRecordForPart(part), &tables.armour(kHeavyMail)) << "part " << part;
    // Record1, Record2 and Record3 follow the helmet, mail and boots slots in that order.
    EXPECT_EQ(unit.getArmourRecord1(), &tables.armour(kHelmet));
    EXPECT_EQ(unit.getArmourRecord2(), &tables.armour(kHeavyMail));
    EXPECT_EQ(unit.getArmourRecord3(), &tables.armour(kBoots));
}

TEST_F(UnitEquipmentTest, WeaponAndShieldRecords) {
    unit.weapon = kSpear;
    unit.shield = kTower;
    EXPECT_EQ(unit.getWeaponRecord(), &tables.weapon(kSpear));
    EXPECT_EQ(unit.getShieldRecord(), &tables.shield(kTower));
    // The spear does not shoot but gives its push-off chance of 35; the sling shoots, and its
    // chance is the default 0.
    EXPECT_FALSE(unit.weaponShoots());
    EXPECT_EQ(unit.getPushOffChance(), 35);

    unit.weapon = kSling;
    EXPECT_TRUE(unit.weaponShoots());
    EXPECT_EQ(unit.getPushOffChance(), 0);

    // Id 99 lies past the four-entry weapon table, so the record is null and the queries built on
    // it fall back to false and 0.
    unit.weapon = 99;  // no record
    EXPECT_EQ(unit.getWeaponRecord(), nullptr);
    EXPECT_FALSE(unit.weaponShoots());
    EXPECT_EQ(unit.getPushOffChance(), 0);
}

// The piece protects parts 1 and 3 at 5 each; with part 1 at 3 and part 3 at 0, the unit lacks 2 +
// 5 = 7.
TEST_F(UnitEquipmentTest, RepairingByPointsFillsThePartsInOrder) {
    const ArmourData piece = EquipmentTables::piece(2, 1, {5, 0, 5, 0, 0, 0}, 0);
    unit.armour[1] = 3;  // lacks 2
    unit.armour[3] = 0;  // lacks 5
    // The 3 points go to part 1 first (2 points, filling it) and the last 1 to part 3, giving "5 0
    // 1 0 0 0".
    unit.repairArmour(&piece, 3);
    EXPECT_EQ(armourValues(), "5 0 1 0 0 0");
    unit.repairArmour(&piece, 0);
    EXPECT_EQ(armourValues(), "5 0 1 0 0 0");
    // Of the 100 offered, only the 4 points still missing on part 3 are used.
    unit.repairArmour(&piece, 100);  // stops when nothing is missing
    EXPECT_EQ(armourValues(), "5 0 5 0 0 0");
}

TEST_F(UnitEquipmentTest, ResupplyRefillsArrowsRepairsAndReplacesABrokenWeapon) {
    RuleTables rules;
    // The template's offw is the weapon resupply puts back when the unit's weapon is 0.
    rules.unitTemplate(3).offw = kSpear;
    unit.type = 3;
    // relinkRecords follows the type change, so the unit's records match template 3 before
    // resupply runs.
    unit.relinkRecords();
    wear(kHelmet);
    wear(kLightMail);
    // Light mail gives part 3 a full value of 2, so 2 points are missing; no boots are worn, so
    // parts 1 and 2 stay 0 throughout.
    unit.armour[3] = 0;  // 2 points to repair
    unit.armour[6] = 0;  // the helmet is destroyed and stays so
    unit.maxArrows = 12;
    unit.arrows = 4;
    unit.weapon = 0;  // the spear broke

    owner().setGold(7);
    // Trace with 7 gold: arrows are refilled from 4 to 12, and the 2 missing points cost 3 each,
    // leaving 1 gold, too little to restore the spear.
    EXPECT_EQ(unit.resupply(3), 6 + 0) << "repairs cost 2 x 3; the spear's 3 more cannot be paid";
    EXPECT_EQ(unit.arrows, 12);
    EXPECT_EQ(armourValues(), "0 0 2 2 2 0");
    EXPECT_EQ(unit.weapon, 0);
    EXPECT_FLOAT_EQ(owner().getGold(), 1.0f);

    // With the armour whole again, all 3 gold goes to putting the spear back.
    owner().setGold(3);
    EXPECT_EQ(unit.resupply(3), 3);
    EXPECT_EQ(unit.weapon, kSpear);
    EXPECT_FLOAT_EQ(owner().getGold(), 0.0f);

    // A weapon that cannot break is not replaced; an unaffordable repair is not done.
    rules.unitTemplate(3).offw = kSword;
    unit.weapon = 0;
    unit.armour[4] = 0;
    owner().setGold(1);
    EXPECT_EQ(unit.resupply(1), 0) << "2 points at 1 each is more than the gold";
    EXPECT_EQ(unit.weapon, 0);
    EXPECT_EQ(unit.armour[4], 0);
}

TEST_F(UnitEquipmentTest, EquipmentCostOfATemplate) {
    // Costs come from the tables: sword 7, helmet 5, light mail 10, boots 4. With the flag true, 6
    // more is added; with it false, only the weapon and the tower's 8 count.
    EXPECT_EQ(equipment_cost(kSword, kNoShield, true, kHelmet, kLightMail, kBoots), 7 + 5 + 10 + 4 + 6);
    EXPECT_EQ(equipment_cost(kSword, kTower, false, 0, 0, 0), 7 + 8);
    EXPECT_EQ(equipment_cost(-1, kNoShield, false, 0, 0, 0), 0) << "no weapon costs nothing";

    RuleTables rules;
    // Template 0 is given its equipment field by field. The mounted template without a shield
    // comes to the same 6 extra as the flag above, on top of sword 7 and heavy mail 20.
    UnitTemplate& knight = rules.unitTemplate(0);
    knight.offw = kSword;
    knight.defw = kNoShield;
    knight.mount = 1;
    knight.mail = kHeavyMail;
    EXPECT_EQ(knight.getEquipmentCost(), 7 + 20 + 6) << "a mounted template without shield";
}

}  // namespace
}  // namespace qvtest
