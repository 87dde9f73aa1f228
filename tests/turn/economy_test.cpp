// The new-turn upkeep traced over three turns of one player, every figure worked out by hand:
// income from a treasury (gold 5, mana 3), wages of two gold soldiers (6 each) and a
// mana-paid spirit (2), a granary of 5 food beside three hungry eaters (ration 2), hunger.
#include <gtest/gtest.h>

#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "sites/basic_sites.h"
#include "turn/turn_fixture.h"
#include "world/message_log.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

class EconomyTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        makeCurrent(1);
        turn_counter = 2;
        player(1).setSide(Player::kMen);
        player(1).setGold(10.0f);
        player(1).setMana(0.0f);
        TestTreasury* treasury = TestTreasury::createItemAt(40, 40, &player(1));
        treasury->gold = 5;
        treasury->mana = 3;
        granary = TestGranary::createItemAt(20, 20, &player(1));
        granary->food = 5;

        soldierA = newUnit(1);
        soldierB = newUnit(1);
        soldierA->upkeep = soldierB->upkeep = 6;
        spirit = newUnit(1, 2, kManaRace);
        spirit->upkeep = 2;
        newArmy(1, 5, 5, {soldierA, soldierB, spirit});
        for (Unit*& eater : eaters) {
            eater = newUnit(1, 3);
            eater->ration = 2;
            eater->maxFood = 5;
        }
        newArmy(1, 20, 20, {eaters[0], eaters[1], eaters[2]});
    }

    int hungry() const {
        int count = 0;
        for (const Unit* eater : eaters)
            count += eater->isInUse() && eater->effects.has(eHungryEffect) ? 1 : 0;
        return count;
    }

    TestGranary* granary = nullptr;
    Unit* soldierA = nullptr;
    Unit* soldierB = nullptr;
    Unit* spirit = nullptr;
    Unit* eaters[3] = {};
};

struct TurnRow {
    float gold;
    float mana;
    const char* wages;  // the wage message of the turn
    bool soldierBUnpaid;
    int granaryFood;
    int hungryEaters;
    int thirdEaterFood;  // the food the third eater carries
    int thirdEaterHitPoints;
};

TEST_F(EconomyTest, ThreeTurns) {
    const TurnRow rows[] = {
        // income 15 / 3; A and B paid (12 gold), the spirit 2 mana; the first two eaters eat
        // 4 of the granary's food, the third takes the last 1 and stays hungry.
        {3.0f, 1.0f, "Paid wages: \n12 gold\n2 mana", false, 0, 1, 1, 10},
        // income 8 / 4; A paid, B not (2 < 6); nobody is fed; the third has starved twice
        // and loses a quarter of its hit points.
        {2.0f, 2.0f, "Paid wages: \n6 gold\n2 mana", true, 0, 3, 1, 8},
        // income 7 / 5; the same wages; the third loses half of its maximum.
        {1.0f, 3.0f, "Paid wages: \n6 gold\n2 mana", true, 0, 3, 1, 3},
    };
    zul::srand(7);
    int turn = 0;
    for (const TurnRow& row : rows) {
        ++turn;
        LogCapture log(zul::eLogInfo);
        player(1).onNewTurn();
        EXPECT_FLOAT_EQ(row.gold, player(1).getGold()) << "turn " << turn;
        EXPECT_FLOAT_EQ(row.mana, player(1).getMana()) << "turn " << turn;
        EXPECT_TRUE(log.contains(std::string("[qvx::Msg::post] ") + row.wages))
            << "turn " << turn << ": " << log.text();
        EXPECT_EQ(row.soldierBUnpaid, soldierB->effects.has(eUpkeepNotReceivedEffect)) << "turn " << turn;
        EXPECT_FALSE(soldierA->effects.has(eUpkeepNotReceivedEffect)) << "turn " << turn;
        EXPECT_FALSE(spirit->effects.has(eManaUpkeepNotReceivedEffect)) << "turn " << turn;
        EXPECT_EQ(row.granaryFood, granary->food) << "turn " << turn;
        EXPECT_EQ(row.hungryEaters, hungry()) << "turn " << turn;
        ASSERT_TRUE(eaters[2]->isInUse());
        EXPECT_EQ(row.thirdEaterFood, eaters[2]->food) << "turn " << turn;
        EXPECT_EQ(row.thirdEaterHitPoints, eaters[2]->hitPoints) << "turn " << turn;
    }
}

TEST_F(EconomyTest, ManaUnitsOnAPortalPayNothingAndNothingPaidPostsNoMessage) {
    player(1).setGold(0.0f);
    soldierA->upkeep = soldierB->upkeep = 0;
    Army* army = spirit->getArmy();
    Portal::createItemAt(army->x, army->y, &player(1));
    get_map_pos(army->x, army->y)->overlay_code = 1;  // the cell shows its site
    LogCapture log(zul::eLogInfo);
    player(1).payWages();
    EXPECT_FLOAT_EQ(0.0f, player(1).getMana());
    EXPECT_FALSE(spirit->effects.has(eManaUpkeepNotReceivedEffect));
    EXPECT_FALSE(log.contains("Paid wages"));
}

// Two armies on two cells of one granary: the granary keeps what is left after both have
// eaten, not the first army's share taken twice.
TEST_F(EconomyTest, GranaryFeedingTwoArmiesKeepsWhatIsLeft) {
    granary->food = 7;
    for (Unit* eater : eaters)
        eater->maxFood = 0;  // nobody carries away the rest
    eaters[2]->getArmy()->removeUnit(eaters[2]);
    Army* second = newArmy(1, 21, 20, {eaters[2]});
    ASSERT_EQ(second, get_map_pos(21, 20)->getArmy());
    player(1).feedFromSites();
    // The first army's two eaters take 4 (3 left), the second army's eater 2 (1 left).
    EXPECT_EQ(1, granary->food);
    EXPECT_EQ(1, eaters[2]->fedState);
}

TEST_F(EconomyTest, DarkSideGainsFiftyManaWithoutSites) {
    player(3).setSide(Player::kDark);
    player(3).setMana(1.0f);
    player(3).collectIncome();
    EXPECT_FLOAT_EQ(51.0f, player(3).getMana());
}

TEST_F(EconomyTest, RestingInACityHealsByItsLevel) {
    City* city = newCity(1, 60, 60, 3);
    city->level = 2;
    Unit* wounded = newUnit(1);
    wounded->hitPoints = 2;
    Unit* undead = newUnit(1);
    undead->lifeType = 2;
    undead->hitPoints = 2;
    newArmy(1, 61, 61, {wounded, undead});
    player(1).healArmiesAtRest();
    EXPECT_EQ(5, wounded->hitPoints);
    EXPECT_EQ(2, undead->hitPoints);
}

}  // namespace
}  // namespace qvtest
