// What castles and orc huts tell their production events: batch sizes, unit types, prices,
// upkeep and the dwarven champion and guard chances.
#include <gtest/gtest.h>

#include <vector>

#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/production_fixture.h"
#include "support/castle_armour.h"
#include "support/equipment_tables_fixture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// The price of each weapon follows from its id, so the castle price sums below can be worked out
// by hand.
std::vector<WeaponData> weapons() {
    std::vector<WeaponData> records(31);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].cost = static_cast<int>(i) * 2;  // a sword (4) costs 8, a crossbow (8) 16
    return records;
}

// Only the buckler has a price; every other shield costs 0.
std::vector<ShieldData> shields() {
    std::vector<ShieldData> records(7);
    records[kHumanBuckler].cost = 5;
    return records;
}

class ProductionNumbersTest : public ProductionTest {
protected:
    // A men's castle of the owner at (2, 2) with swords and light mail.
    City* castle(int owner, int population) {
        City* city = City::createItemAt(2, 2, &player(owner));
        city->population = population;
        city->weaponId = kSword;
        city->mailId = kHumanHauberk;
        return city;
    }
    // An army of the castle's owner at its centre, the first unit an infantry general when asked.
    void garrison(City* city, int n, bool general) {
        // The garrison is made of plain peasants. Only the first one can carry the general's
        // skill, which is what raises a castle's batch.
        std::vector<Unit*> members = units(n, kPeasant, 0, city->owner);
        if (general)
            members.front()->addSkill(eInfantryGeneralSkill, 1, true, "");
        armyAt(3, 3, members, city->owner);
    }
    // The stables sit away from the castle and are linked to it only through stablesId. Their
    // horse count limits a mounted batch, as the "mounted, 1 horse" row shows.
    void stables(City* city, int horses) {
        Stables* s = Stables::createItemAt(8, 6, &player(city->owner));
        s->horses = horses;
        city->stablesId = s->id;
    }

    // The equipment tables are built once per test from the three lists above and live as long as
    // the fixture.
    EquipmentTables equipment{weapons(), shields(), castle_armour()};
};

TEST_F(ProductionNumbersTest, CastleBatchSize) {
    struct Case {
        const char* name;
        int owner;
        int population;
        int mail;
        bool mounted;
        bool general;
        int horses;  // -1: no stables
        int cart;
        bool siegeMaster;
        int garrisonUnits;
        int expected;
        int weapon = kSword;
    };
    // Thirty people in light mail make 4, and a general adds 2, giving 6. Heavy mail gives 2, and
    // a general adds 1, giving 3. Fifteen people make 2 before the general's 2. Three people cap
    // the batch at 3. In a neutral castle the batch falls as its garrison grows: 15 units give 2
    // and 20 give -3.
    const Case cases[] = {
        {"30 people, light mail, a general: 4 + 2", kMen, 30, kHumanHauberk, false, true, -1, eNoCart, false, 1, 6},
        {"30 people, heavy mail, a general: 2 + 1", kMen, 30, kHumanHauberkPlusPlate, false, true, -1, eNoCart,
         false, 1, 3},
        {"15 people, light mail, a general: 2 + 2", kMen, 15, kHumanHauberk, false, true, -1, eNoCart, false, 1, 4},
        {"3 people: no more than the people", kMen, 3, kHumanHauberk, false, true, -1, eNoCart, false, 1, 3},
        {"no general: 4", kMen, 30, kHumanHauberk, false, false, -1, eNoCart, false, 1, 4},
        {"mounted, 1 horse: 1", kMen, 30, kHumanHauberk, true, false, 1, eNoCart, false, 0, 1},
        {"mounted without stables: 0", kMen, 30, kHumanHauberk, true, false, -1, eNoCart, false, 0, 0},
        {"a cart: one machine", kMen, 30, kHumanHauberk, false, false, -1, eCatapult, false, 0, 1},
        {"a cart beside a siege master: two", kMen, 30, kHumanHauberk, false, false, -1, eCatapult, true, 0, 2},
        {"neutral men's castle with 15 units: cap 2", kNeutral, 30, kHumanHauberk, false, false, -1, eNoCart,
         false, 15, 2},
        {"neutral men's castle with 20 units: cap -3", kNeutral, 30, kHumanHauberk, false, false, -1, eNoCart,
         false, 20, -3},
        {"neutral, heavy mail: 2", kNeutral, 30, kHumanHauberkPlusPlate, false, false, -1, eNoCart, false, 0, 2},
        {"mounted bows: no template answers, nothing", kMen, 30, kHumanHauberk, true, false, 3, eNoCart, false, 0,
         0, kBow},
    };
    // The soldiers a men's castle makes with swords, on foot and mounted.
    UnitTemplate& swordsman = tables.unitTemplate(32);
    // Template 32 is the castle's sword soldier on foot and 36 the mounted one. No template has a
    // bow, so the last row finds no type and builds nothing.
    swordsman.builderId = CITY_BLD;
    swordsman.offw = kSword;
    UnitTemplate& rider = tables.unitTemplate(36);
    rider.builderId = CITY_BLD;
    rider.offw = kSword;
    rider.mount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty map, so the new castle and its garrison do not meet the
        // previous row's.
        freshWorld();
        City* city = castle(c.owner, c.population);
        city->mailId = c.mail;
        city->mounted = c.mounted ? 1 : 0;
        city->cart = c.cart;
        if (c.garrisonUnits > 0)
            garrison(city, c.garrisonUnits, c.general);
        if (c.horses >= 0)
            stables(city, c.horses);
        // The weapon is set after the castle is built because castle() always hands out swords.
        city->weaponId = c.weapon;
        // The siege master is a men's army placed apart from the castle, yet it still doubles a
        // cart batch from 1 to 2.
        if (c.siegeMaster) {
            std::vector<Unit*> engineer = units(1, kPeasant, 0, kMen);
            engineer.front()->addSkill(eSiegeMasterSkill, 1, true, "");
            armyAt(1, 1, engineer, kMen);
        }
        EXPECT_EQ(city->getProductionAmount(), c.expected);
    }
    // A castle with production switched off reports neither an amount nor a type. With production
    // on but no weapon, the amount is still 0.
    freshWorld();
    City* idle = castle(kMen, 30);
    idle->productionEnabled = false;
    EXPECT_EQ(idle->getProductionAmount(), 0);
    EXPECT_EQ(idle->getProductionUnitType(), 0);
    idle->productionEnabled = true;
    idle->weaponId = 0;
    EXPECT_EQ(idle->getProductionAmount(), 0);
}

TEST_F(ProductionNumbersTest, CastleUnitTypePriceUpkeepAndChances) {
    tables.unitTemplate(kPikeman).builderId = CITY_BLD;
    UnitTemplate& swordsman = tables.unitTemplate(32);
    swordsman.builderId = CITY_BLD;
    swordsman.offw = kSword;
    UnitTemplate& axeman = tables.unitTemplate(33);
    axeman.builderId = CITY_BLD;
    axeman.race = 1;
    axeman.offw = kAxe;

    City* city = castle(kMen, 30);
    // The first castle template that matches the weapon wins. This is 32, not the later mounted
    // 36, and the race-1 axeman is ignored here.
    EXPECT_EQ(city->getProductionUnitType(), 32) << "the first castle template with the weapon";
    city->mounted = 1;
    EXPECT_EQ(city->getProductionUnitType(), 0) << "no mounted swordsman template";
    city->mounted = 0;
    city->weaponId = kPike;
    EXPECT_EQ(city->getProductionUnitType(), kPikeman);
    city->mailId = kHumanHauberkPlusPlate;
    EXPECT_EQ(city->getProductionUnitType(), kPikeman) << "heavy mail without a training ground";
    // Heavy mail turns pikemen into knechts only when the castle's linked training ground belongs
    // to the castle's own owner.
    TrainingGround* ground = TrainingGround::createItemAt(8, 6, &player(kMen));
    city->trainingGroundId = ground->id;
    EXPECT_EQ(city->getProductionUnitType(), kKneht);
    ground->owner = kDwarves;
    EXPECT_EQ(city->getProductionUnitType(), kPikeman) << "another owner's training ground";

    // Prices and upkeep: pike 4 + heavy mail 30 + boots 3 (+ 6 mounted).
    city->bootsId = kHumanBoots;
    // The price is pike 4 + heavy mail 30 + boots 3 = 37, with an upkeep of 3. Mounting adds 6 to
    // the price and 2 to the upkeep. A catapult adds 100, giving 137, and a gold cart adds
    // nothing.
    EXPECT_EQ(city->getUnitCost(false), 37);
    EXPECT_EQ(city->getUnitUpkeep(), 3);
    city->mounted = 1;
    EXPECT_EQ(city->getUnitCost(false), 43);
    EXPECT_EQ(city->getUnitUpkeep(), 5);
    city->mounted = 0;
    city->cart = eCatapult;
    EXPECT_EQ(city->getUnitCost(false), 137);
    city->cart = eGoldCart;
    EXPECT_EQ(city->getUnitCost(false), 37);
    city->cart = eSupplyCart;
    // With a supply cart, the true flag prices the whole batch: 57 per unit, that is 37 plus 20
    // for the cart, times the batch size.
    EXPECT_EQ(city->getUnitCost(true), 57 * city->getProductionAmount());
    city->owner = kNeutral;
    // Units of a neutral castle cost nothing.
    EXPECT_EQ(city->getUnitCost(false), 0);

    // Dwarven chances.
    freshWorld();
    City* hold = castle(kDwarves, 30);
    hold->race = 1;
    hold->weaponId = kAxe;
    hold->mailId = kDwarfLamellarPlate;
    EXPECT_EQ(hold->getProductionUnitType(), 33);
    // A dwarven axe batch in lamellar plate has a champion chance of 20, or 40 when the flag is
    // passed. A linked stone henge raises the unflagged chance to 45.
    EXPECT_EQ(hold->getChampionChance(false), 20);
    EXPECT_EQ(hold->getChampionChance(true), 40);
    EXPECT_EQ(hold->getGuardChance(true), 0);
    StoneHenge* henge = StoneHenge::createItemAt(8, 6, &player(kDwarves));
    hold->stoneHengeId = henge->id;
    EXPECT_EQ(hold->getChampionChance(false), 45);
    // Crossbows give no champion chance but a guard chance of 50, or 75 with the flag. A catapult
    // cart sets the guard chance to 0.
    hold->weaponId = kCrossbow;
    EXPECT_EQ(hold->getChampionChance(false), 0);
    EXPECT_EQ(hold->getGuardChance(false), 50);
    EXPECT_EQ(hold->getGuardChance(true), 75);
    hold->cart = eCatapult;
    EXPECT_EQ(hold->getGuardChance(true), 0);
    hold->cart = eNoCart;
    hold->owner = kMen;  // a dwarven castle held by men is enslaved
    EXPECT_EQ(hold->getGuardChance(true), 0);
    City* men = City::createItemAt(6, 2, &player(kMen));
    men->weaponId = kCrossbow;
    EXPECT_EQ(men->getGuardChance(true), 0) << "men's castles have none";
}

TEST_F(ProductionNumbersTest, HutBatchByKindModeAndPeople) {
    struct Case {
        const char* name;
        int kind;
        int mode;
        int population;
        int wolves;
        int type;
        int batch;
    };
    const Case cases[] = {
        {"orcs, 15 people", 1, 1, 15, 0, kOrcUnit, 3},
        {"orcs, 25 people", 1, 1, 25, 0, kOrcUnit, 5},
        {"archers", 1, 2, 25, 0, kOrcArcher, 5},
        {"wolf riders with a wolf for each rider", 1, 3, 15, 2, kWolfRider, 2},
        {"one wolf short: orcs", 1, 3, 15, 1, kOrcUnit, 3},
        {"wolf riders, 25 people", 1, 3, 25, 4, kWolfRider, 4},
        {"wolves are called, not made", 1, 4, 25, 9, kWolf, 0},
        {"uruks", 2, 1, 15, 0, kUrukUnit, 1},
        {"uruk shieldbearers, 20 people", 2, 2, 20, 0, kUrukSh, 2},
        {"uruk pikemen", 2, 3, 25, 0, kUrukPikeman, 2},
        {"no uruk mode 4", 2, 4, 25, 0, 0, 0},
        {"one orc always stays home", 1, 1, 1, 0, kOrcUnit, 0},
        {"three people: two go", 1, 1, 3, 0, kOrcUnit, 2},
        {"an unknown kind", 3, 1, 25, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // The hut is set up with its kind, people and wolves before its mode is chosen. The rows
        // show the batch: 15 people give 3 orcs and 25 give 5, 3 people send 2, and 1 sends none.
        // Wolf riders need a wolf per rider, otherwise the hut falls back to orcs. Uruk batches
        // are smaller. Mode 4 wolves and unknown kinds or modes build nothing.
        Hut* hut = Hut::createItemAt(4, 4, &player(kNeutral));
        hut->setup(c.kind, c.population, c.wolves);
        hut->productionMode = c.mode;
        EXPECT_EQ(hut->getProductionUnitType(), c.type);
        EXPECT_EQ(hut->getBatchSize(), c.batch);
    }
}

}  // namespace
}  // namespace qvtest
