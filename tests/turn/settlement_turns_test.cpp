// A castle and its village through real turns (the neutral turn's evolution, the owner's income,
// growth and production pass): the economy of six cycles against a hand-worked table, and a
// batch that joins the general's army at the centre and is paid in the owner's turn.
#include <gtest/gtest.h>

#include <vector>

#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/unit_produce_manager.h"
#include "sites/village.h"
#include "support/castle_armour.h"
#include "support/equipment_tables_fixture.h"
#include "turn/turn_fixture.h"
#include "world/game_play_settings.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// The fakes of the turn, but the sites' turn, their evolution and the production pass are the
// real ones.
class SettlementWorldTurn : public FakeWorldTurn {
public:
    using FakeWorldTurn::FakeWorldTurn;
    void sitesNextTurn(Player& player) override { qvx::WorldTurnService::sitesNextTurn(player); }
    void sitesEvolveTurn() override { qvx::WorldTurnService::sitesEvolveTurn(); }
    void processProductionEvents(Player& player) override {
        qvx::WorldTurnService::processProductionEvents(player);
    }
};

std::vector<WeaponData> weapons() {
    std::vector<WeaponData> records(31);
    records[kSword].cost = 8;
    return records;
}

class SettlementTurnsTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        oneHumanPlayer();
        player(1).setGold(0.0f);
        qvx::GamePlaySettings::instance.reset();
        makeCurrent(1);
    }
    void TearDown() override {
        unitProduceManager.deleteAllEvents();
        qvx::GamePlaySettings::instance.reset();
        TurnTest::TearDown();
    }

    SettlementWorldTurn world{services.journal};
    qvx::ScopedWorldTurnService worldScope{world};
    EquipmentTables equipment{weapons(), std::vector<ShieldData>(7), castle_armour()};
};

TEST_F(SettlementTurnsTest, ACastleAndItsVillageOverSixCycles) {
    // The castle first, as the map loader makes castles before villages: it evolves first.
    City* castle = newCity(1, 40, 40, 5);
    castle->wealth = 1.0f;
    castle->food = 100;
    castle->productionEnabled = false;
    Village* village = Village::createItemAt(46, 41, &player(1));
    village->setup(12, -1);
    village->wealth = 1.5f;  // below 2.0: no militia
    castle->addVillage(village, 0.0f);
    qvx::GamePlaySettings::instance.events.emerge = false;

    // Per cycle: the evolution (the castle takes the village's yield and its surplus over one
    // food a head, men eat a third of their number; the village grows by the men's record on
    // Normal quit-rent), then the owner's income (people x wealth) and the castle's growth.
    struct Row {
        float gold;
        int castlePeople;
        float castleWealth;
        int castleFood;
        int villagePeople;
        float villageWealth;
        int villageFood;
    };
    const Row rows[] = {
        {5, 10, 1.03f, 108, 15, 1.53f, 12},   {15, 14, 1.06f, 113, 17, 1.56f, 15},
        {29, 18, 1.09f, 120, 19, 1.59f, 17},  {48, 22, 1.12f, 127, 21, 1.62f, 19},
        {72, 25, 1.15f, 135, 22, 1.65f, 21},  {100, 28, 1.18f, 144, 23, 1.68f, 22},
    };
    int cycle = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("cycle " + std::to_string(++cycle));
        end_turn(true);
        EXPECT_FLOAT_EQ(player(1).getGold(), row.gold);
        EXPECT_EQ(castle->population, row.castlePeople);
        EXPECT_NEAR(castle->wealth, row.castleWealth, 1e-4);
        EXPECT_EQ(castle->food, row.castleFood);
        EXPECT_EQ(village->population, row.villagePeople);
        EXPECT_NEAR(village->wealth, row.villageWealth, 1e-4);
        EXPECT_EQ(village->food, row.villageFood);
    }
    EXPECT_EQ(village->getArmy(), nullptr);
    EXPECT_EQ(unitProduceManager.getEventCount(), 0);
}

TEST_F(SettlementTurnsTest, ABatchJoinsTheGeneralAtTheCentreAndIsPaidInTheOwnersTurn) {
    UnitTemplate& swordsman = tables.unitTemplate(32);
    swordsman.builderId = CITY_BLD;
    swordsman.race = 0;
    swordsman.offw = kSword;
    City* castle = newCity(1, 40, 40, 30);
    castle->setup(1, 30, 0.0f, 0);  // no wealth: no income to blur the charge
    castle->mailId = kHumanHauberk;
    castle->weaponId = kSword;
    castle->food = 100;
    qvx::GamePlaySettings::instance.events.emerge = false;
    Unit* general = newUnit(1);
    general->addSkill(eInfantryGeneralSkill, 1, true, "");
    Army* centre = newArmy(1, 41, 41, {general});
    player(1).setGold(1000.0f);

    std::string text;
    castle->getProductionText(text, true);
    EXPECT_EQ(text, "6 Kinds32");
    const int price = castle->getUnitCost(false);
    ASSERT_GT(price, 0);
    newCity(1, 60, 60, 0)->weaponId = kSword;  // nobody to arm: its batch costs nothing
    EXPECT_EQ(player(1).getCitiesProduction(), 6 * price) << "the batches of the player's castles";

    end_turn(true);
    EXPECT_EQ(centre->getUnitCount(), 7) << "six swordsmen beside their general";
    EXPECT_EQ(centre->getUnitsOfType(32).size(), 6u);
    EXPECT_FLOAT_EQ(player(1).getGold(), 1000.0f - 6 * price);
    // 30 people would gain 3, the batch took 6: the balance is dropped, nobody leaves.
    EXPECT_EQ(castle->population, 30);
}

}  // namespace
}  // namespace qvtest
