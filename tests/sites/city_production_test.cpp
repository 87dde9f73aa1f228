// The castle's production turn and emerging units, its equipment choice and texts, and the
// buildings it raises around itself.
#include <gtest/gtest.h>

#include <vector>

#include "app/common/end_turn.h"
#include "army/unit_kinds.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "support/castle_armour.h"
#include "support/equipment_tables_fixture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Weapon records for the equipment fixture. Bow and crossbow are marked as shooting weapons, and
// index 7 is the id that the armour test later gives a city as its weapon.
std::vector<WeaponData> weapons() {
    std::vector<WeaponData> records(31);
    records[kBow].shoot = 1;
    records[kCrossbow].shoot = 1;
    records[7].type = eThrowing;  // the flail stands in for a throwing weapon here
    return records;
}

// Fixture for castle production. SetUp registers the castle-built templates that the production
// texts and weapon cycles match against, and equipment holds the weapon, shield and armour tables
// for the fixture's lifetime.
class CityProductionTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // Template 32 (men, sword, on foot) gives "Swordsman"/"Swordsmen", 36 (men, lance,
        // mounted) gives "Rider", and 33 is dwarven, with an axe, on foot.
        soldier(32, 0, kSword, 0);
        soldier(36, 0, kLance, 1);
        soldier(33, 1, kAxe, 0);
        tables.unitTemplate(32).typeName = "Swordsman";
        tables.unitTemplate(32).typeNamePl = "Swordsmen";
        tables.unitTemplate(36).typeName = "Rider";
    }
    void TearDown() override {
        // The emerging-unit cases set the global turn counter to 2; resetting it keeps later tests
        // from inheriting that turn.
        turn_counter = 1;
        SettlementTest::TearDown();
    }
    // A castle-built template of the race with the weapon and mount.
    void soldier(int type, int race, int weapon, int mount) {
        UnitTemplate& t = tables.unitTemplate(type);
        t.builderId = CITY_BLD;
        t.race = race;
        t.offw = weapon;
        t.mount = mount;
    }
    Stables* stables(City* city, int horses) {
        // The stables are created for the city's owner and linked through stablesId. Mounting and
        // the horse cost of a batch read the horses from there.
        Stables* s = Stables::createItemAt(9, 6, &player(city->owner));
        s->horses = horses;
        city->stablesId = s->id;
        return s;
    }

    EquipmentTables equipment{weapons(), std::vector<ShieldData>(7), castle_armour()};
};

// Each row starts from its first weapon and checks the weapon after every selectNextWeapon. The
// cycle depends on the castle's race and on whether it is mounted.
TEST_F(CityProductionTest, WeaponCycles) {
    struct Row {
        const char* name;
        int race;
        int mounted;
        std::vector<int> weapons;  // from the first, each step's weapon
    };
    const Row rows[] = {
        {"men on foot: pike, bow, sword, pike", 0, 0, {kPike, kBow, kSword, kPike}},
        {"men mounted: bow, lance, bow", 0, 1, {kBow, kLance, kBow}},
        {"dwarves: pike, flail, crossbow, axe, pike", 1, 0, {kPike, kFlail, kCrossbow, kAxe, kPike}},
        {"another weapon stays", 0, 0, {30, 30}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        City* city = castle(kMen, 10, 1.0f, r.race);
        city->mounted = r.mounted;
        // A weapon outside the race's cycle, such as 30, stays selected after a step.
        city->weaponId = r.weapons.front();
        for (std::size_t i = 1; i < r.weapons.size(); ++i) {
            city->selectNextWeapon();
            EXPECT_EQ(city->weaponId, r.weapons[i]) << "step " << i;
        }
    }
    // Bows come without a shield in leather; the sword brings back the soldiers.
    freshWorld();
    City* city = castle(kMen, 10);
    city->weaponId = kPike;
    // A cart survives the step from pike to bow but is reset to eNoCart on the step from bow to
    // sword.
    city->cart = eCatapult;
    city->selectNextWeapon();
    EXPECT_EQ(city->shieldId, 0);
    EXPECT_EQ(city->mailId, kLeatherArmour);
    EXPECT_EQ(city->cart, eCatapult);
    city->selectNextWeapon();
    EXPECT_EQ(city->cart, eNoCart);
    City* dwarven = castle(kDwarves, 10, 1.0f, 1, 6, 2);
    dwarven->weaponId = kFlail;
    dwarven->selectNextWeapon();
    EXPECT_EQ(dwarven->shieldId, 0);
    EXPECT_EQ(dwarven->mailId, kDwarfLeatherArmour);
}

// Helmet, armour, boots and shield steps each wrap around to none (or to the first entry) after
// the last. A castle's starting helmet depends on whether its id is even or odd.
TEST_F(CityProductionTest, ArmourAndShieldSteps) {
    City* even = castle(kMen, 10);
    ASSERT_EQ(even->id % 2, 0);
    City* odd = castle(kMen, 10, 1.0f, 0, 6, 2);
    City* dwarven = castle(kDwarves, 10, 1.0f, 1, 2, 5);
    EXPECT_EQ(even->helmetId, kHumanHelmet);
    EXPECT_EQ(odd->helmetId, kHumanHelmet2);

    even->selectNextHelmet();
    EXPECT_EQ(even->helmetId, kNoArmour);
    odd->selectNextHelmet();
    // Two steps bring the odd castle back to kHumanHelmet2, so its helmet list has two entries.
    odd->selectNextHelmet();
    EXPECT_EQ(odd->helmetId, kHumanHelmet2);
    even->mailId = kHumanHauberkPlusPlate;
    even->selectNextArmour();
    EXPECT_EQ(even->mailId, kLeatherArmour);
    even->bootsId = kHumanBoots;
    even->selectNextBoots();
    EXPECT_EQ(even->bootsId, kNoArmour);
    even->shieldId = kHumanStrongShield;
    even->selectNextShield();
    EXPECT_EQ(even->shieldId, 0);
    // A shield that is not in the race's list steps to 0, just as the last entry does.
    even->shieldId = kDwarfBuckler;  // not in the men's list
    even->selectNextShield();
    EXPECT_EQ(even->shieldId, 0);
    dwarven->selectNextShield();
    EXPECT_EQ(dwarven->shieldId, 0) << "after the strong shield";
    dwarven->mailId = kDwarfLamellarPlate;
    dwarven->selectNextArmour();
    EXPECT_EQ(dwarven->mailId, kDwarfLeatherArmour);

    // A throwing weapon keeps its mail and shield.
    even->weaponId = 7;
    even->shieldId = kHumanBuckler;
    even->selectNextShield();
    even->selectNextArmour();
    EXPECT_EQ(even->shieldId, kHumanBuckler);
    EXPECT_EQ(even->mailId, kLeatherArmour);

    // The equipment dialog's longer lists on a choice of the caller's.
    int choice = kHumanHelmet;
    even->selectNextHelmetOf(choice);
    EXPECT_EQ(choice, kKnightHelmet);
    choice = kHumanHelmet2;
    odd->selectNextHelmetOf(choice);
    EXPECT_EQ(choice, kKnightHelmet);
    choice = kHumanHauberkPlusPlate;
    even->selectNextArmourOf(choice);
    EXPECT_EQ(choice, kKnightPlateArmour);
    choice = kKnightPlateArmour;
    dwarven->selectNextArmourOf(choice);
    EXPECT_EQ(choice, kNoArmour);
    choice = kHumanBoots;
    even->selectNextBootsOf(choice);
    EXPECT_EQ(choice, kHumanLegArmour);
    choice = kDwarfStrongShield;
    dwarven->selectNextShieldOf(choice);
    EXPECT_EQ(choice, 0);
    choice = kDwarfHelmet;
    dwarven->selectNextHelmetOf(choice);
    EXPECT_EQ(choice, kChampionHelmet);
}

// Mounting needs horses from linked stables and switches the weapon to a lance. A batch costs one
// horse per rider, and a mounted choice with no matching template produces nothing and costs
// nothing.
TEST_F(CityProductionTest, HorsesMountsAndMountedBows) {
    City* city = castle(kMen, 30);
    city->toggleMounted();
    // No stables are linked yet, so toggling leaves the castle on foot.
    EXPECT_EQ(city->mounted, 0) << "no horses, no riders";
    Stables* horses = stables(city, 1);
    city->toggleMounted();
    EXPECT_EQ(city->mounted, 1);
    EXPECT_EQ(city->weaponId, kLance);
    std::string text;
    city->getProductionText(text, true);
    EXPECT_EQ(text, "1 Rider") << "as many riders as horses";
    city->food = 100;
    // The population goes from 30 to 32: 3 are born and 1 leaves for the single-rider batch, since
    // only 1 horse is available.
    city->growResources();
    EXPECT_EQ(horses->horses, 0) << "the batch took the horse";
    EXPECT_EQ(city->population, 32) << "3 born, 1 to the batch";

    // Mounted bows: no template answers, nothing is made and no horse goes.
    horses->horses = 4;
    city->weaponId = kBow;
    city->getProductionText(text, true);
    EXPECT_EQ(text, "None");
    EXPECT_EQ(city->getProductionAmount(), 0);
    city->growResources();
    EXPECT_EQ(horses->horses, 4);
    // The population goes from 32 to 35 with no deduction, and the 4 horses are kept, because a
    // mounted bow matches no template.
    EXPECT_EQ(city->population, 35) << "3 born, none to a batch";
    city->toggleMounted();
    EXPECT_EQ(city->mounted, 0);
    // Dismounting also puts the weapon back to the pike.
    EXPECT_EQ(city->weaponId, kPike);
}

// Production text gives a count with a singular or plural name, and a cart replaces the soldiers.
// A castle held by another race produces "None". Bonus texts are grouped into sections by source.
TEST_F(CityProductionTest, ProductionAndBonusTexts) {
    City* city = castle(kMen, 30);
    std::string text;
    city->getProductionText(text, true);
    EXPECT_EQ(text, "4 Swordsmen");
    // Without the count flag, only the plural name is given.
    city->getProductionText(text, false);
    EXPECT_EQ(text, "Swordsmen");
    city->population = 1;
    city->getProductionText(text, true);
    EXPECT_EQ(text, "1 Swordsman");
    city->population = 30;
    city->cart = eCatapult;
    city->getProductionText(text, true);
    EXPECT_EQ(text, "1 Catapult");
    EXPECT_EQ(city->getCartName(), "Catapult");
    city->cart = 5;
    EXPECT_EQ(city->getCartName(), "");
    city->cart = eNoCart;
    city->owner = kDwarves;  // a dwarven player holds a men's castle enslaved
    city->getProductionText(text, true);
    EXPECT_EQ(text, "None");
    city->owner = kMen;

    // An infantry general at the centre trains the batch.
    std::vector<Unit*> staff = band(1, kMen);
    staff.front()->addSkill(eInfantryGeneralSkill, 1, true, "");
    armyAt(3, 3, staff, kMen);
    // With a shield, the general's bonus is split between attexp and sdefexp; with no shield, it
    // all goes to attexp as +75.
    EXPECT_EQ(city->getProductionBonusText(), "From General:\n+50 to attexp\n+50 to sdefexp\n");
    city->shieldId = 0;
    EXPECT_EQ(city->getProductionBonusText(), "From General:\n+75 to attexp\n");

    // A dwarven castle in heavy mail with a Stonehenge: its champions.
    City* dwarven = castle(kDwarves, 30, 1.0f, 1, 6, 2);
    dwarven->stoneHengeId = StoneHenge::createItemAt(10, 6, &player(kDwarves))->id;
    // A chance of 45 is the race's +20 plus the Stone Henge's +25, as the bonus text lists.
    EXPECT_EQ(dwarven->getChampionChance(false), 45);
    EXPECT_EQ(dwarven->getProductionBonusText(),
              "Race special:\n+20 Champion chance\nFrom Stone Henge:\n+50 Berserk chance\n+25 Champion chance\n");
    // A castle built by default has no bonus lines, so no section header is printed either.
    EXPECT_EQ(City().getProductionBonusText(), "") << "no section without lines";
}

TEST_F(CityProductionTest, TheProductionTurn) {
    // Template 40 is buildable both by castles and as a neutral soldier of race 0. Its weapon and
    // armour are what the neutral men's castle is expected to take on.
    UnitTemplate& guard = tables.unitTemplate(40);
    guard.builderId = CITY_BLD | NEUTR_BLD;
    guard.race = 0;
    guard.offw = kPike;
    guard.defw = kHumanBuckler;
    guard.helmet = kHumanHelmet;
    guard.mail = kHumanHauberk;
    guard.boots = kHumanBoots;
    // Each case counts the unit events that startProduction queues in the production manager.
    runCases({
        {"a men's castle: a batch",
         [&] {
             castle(kMen, 30)->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 1);
         }},
        {"no people: nothing",
         [&] {
             castle(kMen, 0)->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 0);
         }},
        {"a cart beside a siege master: two machines",
         [&] {
             // A cart with a siege master standing near the castle gives a second event next to
             // the soldier batch.
             City* city = castle(kMen, 30);
             city->cart = eCatapult;
             std::vector<Unit*> master = band(1, kMen);
             master.front()->addSkill(eSiegeMasterSkill, 1, true, "");
             armyAt(1, 1, master, kMen);
             city->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 2);
         }},
        {"a men's castle with an army inside also forms its garrison",
         [&] {
             City* city = castle(kMen, 30);
             city->setArmy(army(band(1, kMen), kMen, 6));
             city->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 2);
         }},
        {"the Dark Castle makes no batch, only its guards",
         [&] {
             City* city = castle(kDark, 30);
             // The Dark Castle is recognised by its overlay code on this cell. It skips the batch
             // and queues only its guards.
             cell(2, 2).overlay_code = City::kDarkCastleCode;
             city->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 1);
         }},
        {"a neutral castle arms its people as a neutral soldier of its race",
         [&] {
             City* city = castle(kNeutral, 10);
             city->startProduction();
             EXPECT_EQ(city->weaponId, kPike);
             EXPECT_EQ(city->shieldId, kHumanBuckler);
             EXPECT_EQ(city->mailId, kHumanHauberk);
             EXPECT_EQ(city->helmetId, kHumanHelmet);
             EXPECT_EQ(city->bootsId, kHumanBoots);
             EXPECT_EQ(unitProduceManager.getEventCount(), 1);
         }},
        {"a neutral castle of a race without neutral soldiers keeps its equipment",
         [&] {
             // No neutral template exists for race 1, so the castle keeps the equipment it already
             // had.
             City* city = castle(kNeutral, 10, 1.0f, 1);
             city->startProduction();
             EXPECT_EQ(city->weaponId, kAxe);
             EXPECT_EQ(city->mailId, kDwarfLamellarPlate);
         }},
    });
}

// Knight offers follow knightSequence, but never on turn 1 or in a castle held by another race.
// Elder offers need an empty dwarven castle, and a neutral castle queues one leader event.
TEST_F(CityProductionTest, EmergingUnits) {
    runCases({
        {"the first turn offers no knight",
         [&] {
             City* city = castle(kMen, 10);
             city->knightSequence = qvx::PerTurnsSequence(1, false);
             turn_counter = 1;
             city->startEmergeEvents();
             EXPECT_FALSE(screen().contains("offer emerging unit: " + std::to_string(city->id)));
         }},
        {"a knight when the sequence says so",
         [&] {
             City* city = castle(kMen, 10);
             city->knightSequence = qvx::PerTurnsSequence(1, false);
             turn_counter = 2;
             city->startEmergeEvents();
             EXPECT_TRUE(screen().contains("offer emerging unit: " + std::to_string(city->id)));
         }},
        {"an enslaved castle offers nobody",
         [&] {
             City* city = castle(kDwarves, 10);
             city->knightSequence = qvx::PerTurnsSequence(1, false);
             turn_counter = 2;
             city->startEmergeEvents();
             EXPECT_TRUE(screen().lines.empty());
         }},
        {"an elder for an empty dwarven castle, none with an army inside",
         [&] {
             City* city = castle(kDwarves, 10, 1.0f, 1);
             city->elderSequence = qvx::PerTurnsSequence(1, false);
             turn_counter = 2;
             // With an army inside, no elder is offered; after destroyArmy, the same call makes
             // the offer.
             city->setArmy(army(band(1, kDwarves), kDwarves, 6));
             city->startEmergeEvents();
             EXPECT_TRUE(screen().lines.empty());
             city->destroyArmy();
             city->startEmergeEvents();
             EXPECT_TRUE(screen().contains("offer elder: " + std::to_string(city->id)));
         }},
        {"a neutral castle posts its leader",
         [&] {
             castle(kNeutral, 10)->startEmergeEvents();
             EXPECT_EQ(unitProduceManager.getEventCount(), 1);
         }},
    });
}

// Covers villages, Stone Henge, sea port, griffin nest and free-cell searches around a castle at
// (3,3). Distances are checked as the larger of the x and y offsets.
TEST_F(CityProductionTest, BuildingsAroundTheCastle) {
    // Villages: of the owner, with 1.0 wealth, no more than four, none for the dark side.
    City* city = castle(kMen, 10);
    for (int i = 0; i < 4; ++i) {
        Village* v = city->buildVillage();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->cityId, city->id);
        EXPECT_FLOAT_EQ(v->wealth, 1.0f);
        EXPECT_EQ(v->owner, kMen);
        EXPECT_EQ(std::max(std::abs(v->x - 3), std::abs(v->y - 3)), 3);
    }
    // The fifth village is refused: a castle has four village slots.
    EXPECT_EQ(city->buildVillage(), nullptr);
    EXPECT_EQ(city->getVillages().size(), 4u);
    Village* first = city->getVillages().front();
    first->removeFromList();
    // Removing a village resets its slot to -1 instead of shifting the other villages down.
    EXPECT_EQ(city->villageIds[0], -1) << "a village gone leaves its place";

    freshWorld();
    city = castle(kDark, 10);
    EXPECT_EQ(city->buildVillage(), nullptr);

    // A Stonehenge for a dwarven castle of dwarves, its shaman beside it.
    freshWorld();
    tables.unitTemplate(kDwarvenShaman).race = 1;
    City* dwarven = castle(kDwarves, 10, 1.0f, 1);
    // The Stone Henge is refused for a castle of dwarven race held by the men.
    EXPECT_EQ(castle(kMen, 10, 1.0f, 1, 6, 2)->buildStoneHenge(), nullptr);
    // The current player is set to the dwarves only for this call and then restored to the men,
    // who are the default player for the other tests.
    current_player = &player(kDwarves);
    StoneHenge* henge = dwarven->buildStoneHenge();
    current_player = &player(kMen);
    ASSERT_NE(henge, nullptr);
    EXPECT_EQ(dwarven->getStoneHenge(), henge);
    EXPECT_EQ(countUnits(kDwarvenShaman), 1);

    // A sea port on the shallow water three cells out; one port a castle.
    freshWorld();
    city = castle(kMen, 10);
    EXPECT_EQ(city->buildSeaPort(), nullptr);
    cell(6, 3).terrain_code = 26;
    SeaPort* port = city->buildSeaPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getPosition(), zul::Point(6, 3));
    SeaPort* other = SeaPort::createItemAt(0, 7, &player(kDwarves));
    // A castle that already has a port cannot attach another. Once its own port is removed,
    // attaching works and the castle's owner takes over the port.
    EXPECT_FALSE(city->attachSeaPort(other));
    port->removeFromList();
    EXPECT_TRUE(city->attachSeaPort(other));
    EXPECT_EQ(other->owner, kMen);

    // A griffin nest's cell: hills three or four cells out.
    EXPECT_EQ(city->findGriffinNestCell(), nullptr);
    cell(7, 6).terrain_code = 90;
    EXPECT_EQ(city->findGriffinNestCell(), &cell(7, 6));

    // A free cell near the castle: plains first at three cells out, then any land, then
    // further out; none when nothing is free.
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            cell(x, y).terrain_code = std::max(std::abs(x - 3), std::abs(y - 3)) == 3 ? 90 : 26;
    cell(6, 6).terrain_code = kPlainsCode;
    EXPECT_EQ(city->findFreeCellNear(), &cell(6, 6)) << "the plains before the hills";
    cell(6, 6).terrain_code = 90;
    const MapPos* hill = city->findFreeCellNear();
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(std::max(std::abs(hill->x - 3), std::abs(hill->y - 3)), 3);
    EXPECT_TRUE(hill->isHills());
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            if (std::max(std::abs(x - 3), std::abs(y - 3)) == 3)
                cell(x, y).terrain_code = 26;
    // Once the distance-3 ring is all terrain 26, the search goes further out and finds plains at
    // distance 5; when those plains are gone too, nothing is found.
    cell(8, 3).terrain_code = kPlainsCode;  // five cells out
    EXPECT_EQ(city->findFreeCellNear(), &cell(8, 3));
    cell(8, 3).terrain_code = 26;
    EXPECT_EQ(city->findFreeCellNear(), nullptr);
}

// Evacuation empties only the villages of the castle's owner, and returning the villagers restores
// their population and clears the evacuated state.
TEST_F(CityProductionTest, EvacuatingAndReturningTheVillagers) {
    City* city = castle(kMen, 10);
    Village* home = village(kMen, 8, 3.0f, city, 8, 2);
    Village* foreign = village(kDwarves, 6, 2.0f, city, 8, 4);
    EXPECT_TRUE(city->hasPopulatedVillages());
    city->evacuateVillages();
    EXPECT_EQ(home->evacuated, 8);
    EXPECT_EQ(foreign->evacuated, 0) << "another owner's village stays";
    EXPECT_TRUE(city->hasEvacuatedVillages());
    city->returnVillagers();
    EXPECT_EQ(home->population, 8);
    EXPECT_FALSE(city->hasEvacuatedVillages());
}

}  // namespace
}  // namespace qvtest
