// The castle's economy, footprint, defences, reputation and capture.
#include <gtest/gtest.h>

#include <vector>

#include "army/battle/battle_records.h"
#include "army/battle/indirect_fire.h"
#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "world/achievements.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Fixture for the castle tests: it runs SettlementTest's setup, then gives unit template 32 the
// castle's builder id, race 0 and the sword as its weapon. The castles in these tests are made by
// castle(owner, people, wealth, race, x, y), with defaults for the trailing arguments.
class CityTest : public SettlementTest {
protected:
    void SetUp() override {
        // The base setup has to run first so that the tables are ready before template 32 is
        // edited.
        SettlementTest::SetUp();
        // Men's castles make swordsmen.
        UnitTemplate& swordsman = tables.unitTemplate(32);
        // growResources rows set each castle's weaponId to kSword, the same weapon given to this
        // template, so production has a swordsman to build.
        swordsman.builderId = CITY_BLD;
        swordsman.race = 0;
        swordsman.offw = kSword;
    }
};

// Each row builds one castle in a fresh world, sets its food, gold tax, production and sea port,
// runs growResources once and checks people and wealth. In row two, for example, 20 starving
// people end at 14: two lost to hunger and four to the batch, 20 - 2 - 4 = 14.
TEST_F(CityTest, GrowthStarvationAndTaxes) {
    struct Row {
        const char* name;
        int owner;
        int race;
        int people;
        int food;
        float wealth;
        int goldTax;
        bool production;
        bool seaPort;
        int expectedPeople;
        float expectedWealth;
    };
    // Wealth deltas in these rows: Double tax takes 2.0 to 1.67 (-0.33) but 0.9 to 0.24 (-0.66,
    // twice as much), no tax takes 0.5 to 0.74 (+0.24), and a sea port gives 1.13 where the same
    // castle without one gives 1.03.
    const Row rows[] = {
        {"9 starving people lose only the batch (9 / 10 is 0) and 0.1 wealth", kMen, 0, 9, 0, 1.0f, 1, true, false,
         7, 0.9f},
        {"20 starving people: two to hunger, four to the batch", kMen, 0, 20, 0, 1.0f, 1, true, false, 14, 0.9f},
        {"fed, the batch outgrows the growth: the balance is dropped", kMen, 0, 30, 50, 1.0f, 1, true, false, 30,
         1.03f},
        {"fed, no production: the band's gain", kMen, 0, 30, 50, 1.0f, 1, false, false, 33, 1.03f},
        {"50 on Double tax gain nobody and lose 0.33", kMen, 0, 50, 100, 2.0f, 2, false, false, 50, 1.67f},
        {"Double tax below 1.0: twice", kMen, 0, 50, 100, 0.9f, 2, false, false, 50, 0.24f},
        {"Double tax never below 0", kMen, 0, 50, 100, 0.5f, 2, false, false, 50, 0.0f},
        {"no tax below 1.0: 0.24", kMen, 0, 45, 100, 0.5f, 0, false, false, 45, 0.74f},
        {"a sea port adds 0.1", kMen, 0, 45, 100, 1.0f, 1, false, true, 45, 1.13f},
        {"a dwarven castle of men grows enslaved", kMen, 1, 5, 100, 1.0f, 1, false, false, 9, 1.02f},
        {"the dark side's batch takes nobody", kDark, 0, 9, 0, 1.0f, 1, true, false, 9, 0.9f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh world so that castles and ports from earlier rows cannot
        // affect the result.
        freshWorld();
        City* city = castle(r.owner, r.people, r.wealth, r.race);
        city->food = r.food;
        city->goldTax = r.goldTax;
        city->productionEnabled = r.production;
        city->weaponId = kSword;
        if (r.seaPort)
            city->seaPortId = SeaPort::createItemAt(9, 6, &player(r.owner))->id;
        city->growResources();
        EXPECT_EQ(city->population, r.expectedPeople);
        // Wealth is a float, so it is compared within 1e-4 and not exactly.
        EXPECT_NEAR(city->wealth, r.expectedWealth, 1e-4);
    }
}

// Gold income here is people times wealth scaled by the tax: 10 x 1.5 = 15 on the default tax, 0
// with no tax, 30 on Double. A dark owner gets 0 whatever the tax.
TEST_F(CityTest, GoldIncomeAndTheNeutralCaps) {
    City* city = castle(kMen, 10, 1.5f);
    EXPECT_EQ(city->getMoneyIncome(), 15);
    city->goldTax = eTaxNone;
    EXPECT_EQ(city->getMoneyIncome(), 0);
    city->goldTax = eTaxDouble;
    EXPECT_EQ(city->getMoneyIncome(), 30);
    city->owner = kDark;
    EXPECT_EQ(city->getMoneyIncome(), 0) << "the dark side takes no gold from its castles";

    // Neutral castle at (6, 2) with 18 people and 1.9 wealth. The add methods return what was
    // actually applied: only 0.1 of 0.5 wealth fits under 2.0, only 2 of 5 people fit under 20,
    // and -25 removes just the 20 present.
    City* neutral = castle(kNeutral, 18, 1.9f, 0, 6, 2);
    EXPECT_NEAR(neutral->addWealth(0.5f), 0.1f, 1e-5);
    EXPECT_FLOAT_EQ(neutral->wealth, 2.0f);
    EXPECT_EQ(neutral->addPopulation(5), 2);
    EXPECT_EQ(neutral->population, 20);
    EXPECT_EQ(neutral->addPopulation(-25), -20);
    EXPECT_EQ(neutral->state, eAbandoned) << "a castle without people is abandoned";
    // A single person brings the abandoned castle back to eInOrder.
    neutral->addPopulation(1);
    EXPECT_EQ(neutral->state, eInOrder);
    EXPECT_EQ(neutral->addFood(500), City::kFoodLimit);
}

// Each row runs evolve once on a castle with 1.0 wealth, optionally with one village. Men's
// castles eat food (50 people: 50 to 34), dwarven ones make it (50 to 62). A village sends only
// what it holds beyond its people's need: 30 food for 25 sends 5. The castle takes no more than it
// can store: from 198 it reaches 200, and the village keeps 28.
TEST_F(CityTest, EvolutionFeedsAndEmptiesTheStores) {
    struct Row {
        const char* name;
        int race;
        int people;
        int castleFood;
        int villageFood;  // -1: no village
        int villagePeople;
        bool ownVillage;
        int expectedCastleFood;
        int expectedVillageFood;
    };
    // The village's wealth is 0: it yields nothing, only its store counts.
    const Row rows[] = {
        {"men: 2 eat nothing", 0, 2, 50, -1, 0, true, 50, 0},
        {"men: 50 eat 16", 0, 50, 50, -1, 0, true, 34, 0},
        {"dwarves: 50 grow 12", 1, 50, 50, -1, 0, true, 62, 0},
        {"a village with 20 food for 25 sends nothing", 0, 0, 50, 20, 25, true, 50, 20},
        {"a village with 30 food for 25 sends 5", 0, 0, 50, 30, 25, true, 55, 25},
        {"a nearly full store takes what fits", 0, 0, 198, 30, 25, true, 200, 28},
        {"another owner's village keeps its surplus", 0, 0, 50, 30, 25, false, 50, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        City* city = castle(kMen, r.people, 1.0f, r.race);
        city->food = r.castleFood;
        Village* v = nullptr;
        if (r.villageFood >= 0) {
            // The other owner's village belongs to kDwarves. Either way the village is bound to
            // this castle.
            v = village(r.ownVillage ? kMen : kDwarves, r.villagePeople, 0.0f, city);
            v->food = r.villageFood;
        }
        city->evolve();
        EXPECT_EQ(city->food, r.expectedCastleFood);
        if (v != nullptr) {
            EXPECT_EQ(v->food, r.expectedVillageFood);
        }
    }
    // The yield goes to every village, whoever holds it: 2.0 x 0.5 x 10 on Normal quit-rent.
    freshWorld();
    // A castle with no people, so the food it eats or makes does not blur the village's yield.
    City* city = castle(kMen, 0);
    Village* foreign = village(kDwarves, 10, 2.0f, city);
    foreign->food = 0;
    city->evolve();
    EXPECT_EQ(foreign->food, 10);
    // getFoodIncome counts only villages of the castle's owner, so handing the village to kMen
    // raises it from 0 to 10, and Double quit-rent doubles that to 20.
    EXPECT_EQ(city->getFoodIncome(), 0) << "only the owner's villages count as income";
    foreign->owner = kMen;
    EXPECT_EQ(city->getFoodIncome(), 10);
    city->foodQuitRent = eTaxDouble;
    EXPECT_EQ(city->getFoodIncome(), 20);
}

TEST_F(CityTest, TheDarkCastleTakenByMen) {
    // Dark castle at (2, 2). isDarkCastle depends on the cell's overlay code, so the code is
    // written before the check.
    City* dark = castle(kDark, 10, 1.0f, 0, 2, 2);
    cell(2, 2).overlay_code = City::kDarkCastleCode;
    ASSERT_TRUE(dark->isDarkCastle());
    dark->food = 0;
    dark->goldTax = eTaxDouble;
    dark->foodQuitRent = eTaxNone;
    // The achievement is set to 1 first, so that the capture resetting it to 0 can be seen.
    achievements["Dark_Capital"] = 1;
    Unit* lord = unit(kDarkHero, 0, kDark);
    Unit* ghoul = unit(15, 0, kDark);
    // The Dark Lord and a ghoul stand in one army, so the test can show that the capture removes
    // only the Dark Lord.
    army({lord, ghoul}, kDark, 10);

    const std::vector<Unit*> captors = band(2, kMen);
    army(captors, kMen, 3);
    EXPECT_FALSE(dark->isCapturable()) << "never taken by tryCapture";
    // onCapture is called directly because isCapturable is false. It hands the castle to kMen,
    // resets the achievement, announces the capture, gives kMen 20 good deeds and puts both taxes
    // back to Normal.
    ASSERT_TRUE(dark->onCapture(captors));
    EXPECT_EQ(dark->owner, kMen);
    EXPECT_EQ(achievements["Dark_Capital"], 0);
    const std::vector<std::string> said = messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "Dark Capital has been captured!"), said.end());
    EXPECT_EQ(player(kMen).getReputation().getGoodDeeds(), 20);
    EXPECT_FALSE(lord->isInUse()) << "the Dark Lord is gone";
    EXPECT_TRUE(ghoul->isInUse());
    EXPECT_EQ(dark->goldTax, eTaxNormal);
    EXPECT_EQ(dark->foodQuitRent, eTaxNormal);
    EXPECT_EQ(cell(2, 2).overlay_code, City::kDarkCastleCode) << "the castle keeps its picture";
}

// Each captor has room for 10 food and has none, so 20 of the castle's 30 are taken and 10 remain.
// The capture also clears mounted and puts Double gold tax back to Normal.
TEST_F(CityTest, ACaptureFeedsTheCaptorsAndRestartsTheCastle) {
    City* city = castle(kDwarves, 10, 1.0f, 1);
    city->food = 30;
    city->mounted = 1;
    city->goldTax = eTaxDouble;
    std::vector<Unit*> captors = band(2, kMen);
    for (Unit* u : captors) {
        u->maxFood = 10;
        u->food = 0;
        u->ration = 1;
    }
    army(captors, kMen, 3);
    ASSERT_TRUE(city->onCapture(captors));
    EXPECT_EQ(city->food, 10);
    EXPECT_EQ(captors[0]->food + captors[1]->food, 20);
    const std::vector<std::string> said = messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "20 food taken!"), said.end());
    EXPECT_EQ(city->mounted, 0);
    EXPECT_EQ(city->goldTax, eTaxNormal);

    // Beasts of normal size alone take no castle.
    City* other = castle(kDwarves, 10, 1.0f, 1, 6, 2);
    // Race 9 is flagged as a beast, and the whole band is of race 9, so there is no other unit
    // that could take the castle.
    tables.race(9).beast = true;
    const std::vector<Unit*> wolves = band(2, kMen, 9);
    EXPECT_FALSE(other->onCapture(wolves));
    EXPECT_EQ(other->owner, kDwarves);
}

// The rows fit a knight period of 10 less a tenth of the net deeds (good plus noble less evil and
// mean), with the tenth taken toward zero and the result no lower than 6. For +30, 10 - 3 = 7.
TEST_F(CityTest, KnightsFollowTheOwnersNameWithTheCastle) {
    struct Row {
        const char* name;
        int good, evil, noble, mean;
        int period;
    };
    const Row rows[] = {
        {"+100: 10 - 10, raised to 6", 100, 0, 0, 0, 6},
        {"-50: 15", 0, 50, 0, 0, 15},
        {"-5: 10 (division toward zero)", 0, 5, 0, 0, 10},
        {"noble and mean deeds count too: +30", 0, 0, 40, 10, 7},
    };
    City* city = castle(kMen, 10);
    ASSERT_EQ(city->knightSequence.getPeriod(), 10);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        city->reputations[kMen].setDeeds(r.good, r.evil, r.noble, r.mean);
        // No listener is registered yet, so the change is passed on by hand.
        city->onReputationChange(city->reputations[kMen]);
        EXPECT_EQ(city->knightSequence.getPeriod(), r.period);
    }
    // The castle listens to every player's record with it, once, and hears only its owner's.
    city->registerReputationListeners();
    // 100 good deeds on the dwarves' record leave the period at 7, the value from the last row,
    // because only the owner's record changes it. That record also has exactly one listener after
    // registration.
    std::shared_ptr<DeedsRegistrator> deeds = city->getReputationWith(&player(kDwarves)).makeDeedsRegistrator();
    deeds->setAmount(100);
    deeds->goodDeed();
    EXPECT_EQ(city->knightSequence.getPeriod(), 7) << "another player's deeds";
    EXPECT_EQ(city->reputations[kDwarves].getListeners().size(), 1u);
    deeds = city->getReputationWith(&player(kMen)).makeDeedsRegistrator();
    // The men's record keeps the last row's 40 noble and 10 mean deeds. 200 evil deeds bring the
    // net to -170, so the period becomes 10 + 17.
    deeds->setAmount(200);
    deeds->evilDeed();
    EXPECT_EQ(city->knightSequence.getPeriod(), 27) << "40 noble, 10 mean and 200 evil deeds: 10 + 17";
}

TEST_F(CityTest, FootprintPicturesAndWalls) {
    City* city = castle(kMen, 10, 1.0f, 0, 3, 2);
    city->x = 10;
    city->y = 10;
    // With the castle at (10, 10), the entry cell is (11, 11) and the deploy cells are (11, 11)
    // itself followed by the cells two steps away from it, below, right, left and above.
    EXPECT_EQ(city->getDeployCells(), (std::vector<zul::Point>{{11, 11}, {11, 13}, {13, 11}, {9, 11}, {11, 9}}));
    EXPECT_EQ(city->getEntryCells(), std::vector<zul::Point>{zul::Point(11, 11)});
    // The coordinates are put back to where the castle was placed before the world is cleared.
    city->x = 3;
    city->y = 2;

    freshWorld();
    city = castle(kMen, 10, 1.0f, 0, 3, 2);
    // The footprint covers (3, 2) to (5, 4), with picture codes from 1 at the corner to 9 at the
    // far corner.
    EXPECT_EQ(cell(3, 2).overlay_code, 1);
    EXPECT_EQ(cell(5, 4).overlay_code, 9);
    Army* inner = army(band(1, kMen), kMen, 4);
    city->setArmy(inner);
    EXPECT_EQ(cell(3, 2).overlay_code, 156) << "the garrison's flag";
    // The upgrade sets range 7 and detect 4 and raises the footprint codes by 9: 5 to 14 at (4,
    // 3), 9 to 18 at (5, 4). The garrison flag goes from 156 to 157, and once the army leaves the
    // corner shows 10.
    city->upgradeCastle();
    EXPECT_EQ(city->range, 7);
    EXPECT_EQ(city->detect, 4);
    EXPECT_EQ(cell(3, 2).overlay_code, 157);
    EXPECT_EQ(cell(4, 3).overlay_code, 14);
    EXPECT_EQ(cell(5, 4).overlay_code, 18);
    city->setArmy(nullptr);
    EXPECT_EQ(cell(3, 2).overlay_code, 10);

    // The walls after the upgrade fire every turn at wall level 4. Dropping level to 1 gives an
    // interval of 2, wall level 3 and every wall tile one lower.
    battle::StaticDefenses walls;
    city->getStaticDefenses(walls);
    EXPECT_TRUE(walls.castle);
    EXPECT_EQ(walls.fireInterval, 1);
    EXPECT_EQ(walls.wallLevel, 4);
    EXPECT_EQ(walls.wallTiles, (std::array<std::int32_t, 6>{12, 2, 4, 6, 8, 10}));
    BombardmentRecord shot;
    shot.siteDamage = {30, 30, 30, 31};
    // Only the first and last damage entries are halved, with integer division: 30 to 15 and 31 to
    // 15.
    city->applyDefenceLevel(shot);
    EXPECT_EQ(shot.siteDamage, (std::array<std::int32_t, 4>{15, 30, 30, 15}));

    city->level = 1;
    walls = battle::StaticDefenses();
    city->getStaticDefenses(walls);
    EXPECT_EQ(walls.fireInterval, 2);
    EXPECT_EQ(walls.wallLevel, 3);
    EXPECT_EQ(walls.wallTiles, (std::array<std::int32_t, 6>{11, 1, 3, 5, 7, 9}));

    cell(3, 2).overlay_code = City::kDarkCastleCode;
    // onOwnerChange redraws the owner's picture, but it leaves the dark castle code in place.
    city->onOwnerChange();
    EXPECT_EQ(cell(3, 2).overlay_code, City::kDarkCastleCode) << "never drawn over";
    EXPECT_EQ(city->getTypeName(), "Dark Castle");
}

TEST_F(CityTest, GarrisonedUnitsAndTheSacrifice) {
    City* city = castle(kMen, 10);
    std::vector<Unit*> archers = band(2, kMen);
    // Each archer has a maxArrows of 12 and the soldier-training skill, so entering the castle
    // refills it to 12 and gives it the garrison effect. Leaving removes the effect.
    for (Unit* u : archers) {
        u->maxArrows = 12;
        u->addSkill(eSoldierTrainingSkill, 1, true, "");  // regular troops are garrisoned
    }
    army(archers, kMen, 3);
    city->onEnter(archers);
    for (const Unit* u : archers) {
        EXPECT_EQ(u->arrows, 12);
        EXPECT_TRUE(u->effects.has(eInGarrisonEffect));
    }
    city->onExit(archers);
    for (const Unit* u : archers)
        EXPECT_FALSE(u->effects.has(eInGarrisonEffect));

    // Dark armies may sacrifice at the Dark Castle, and do nothing else there.
    cell(2, 2).overlay_code = City::kDarkCastleCode;
    city->owner = kDark;
    // Dark owner and dark castle code: a dark army is offered only "Sacrifice".
    Army* cultists = army(band(2, kDark), kDark, 3);
    std::vector<std::string> actions;
    EXPECT_TRUE(city->getActions(actions, cultists));
    EXPECT_EQ(actions, std::vector<std::string>{"Sacrifice"});
    // With the Dark Lord in the army, getActions returns false and offers nothing. Setting the
    // type back to 15 makes the army eligible again before the action is performed.
    cultists->getUnits().front()->type = kDarkHero;
    actions.clear();
    EXPECT_FALSE(city->getActions(actions, cultists)) << "the Dark Lord is no offering";
    EXPECT_TRUE(actions.empty());
    cultists->getUnits().front()->type = 15;
    city->performAction("Sacrifice", cultists);
    // performAction only asks about the sacrifice on screen. This test checks the prompt text, not
    // any result.
    EXPECT_TRUE(screen().contains("sacrifice: 0 mana")) << "the sacrifice is asked";
}

TEST_F(CityTest, InformationPanel) {
    // Wealth 0 means the castle has no gold income, which the panel marks in colour 2.
    City* city = castle(kMen, 10, 0.0f);
    city->name = "Greyhold";
    InfoTable table;
    city->getInfo(table);
    std::vector<std::string> labels;
    for (const InfoRow& row : table.getRows())
        labels.push_back(row.label);
    // Row 8 is an empty separator label. Row 9 shows the gold tax, which is Normal by default.
    EXPECT_EQ(labels, (std::vector<std::string>{"castle", "Greyhold", "Population", "Wealth", "Gold income",
                                                "Food income", "Food", "Range/detect", "",
                                                "Gold tax (townsfolk)", "Food quit-rent (villagers)"}));
    EXPECT_EQ(table.getRows()[4].colour, 2) << "no gold income";
    EXPECT_EQ(table.getRows()[5].colour, 2) << "less food than a third of the people";
    EXPECT_EQ(table.getRows()[9].value, "Normal");

    // A dark castle's panel shows only its name and its range/detect row.
    cell(2, 2).overlay_code = City::kDarkCastleCode;
    InfoTable dark;
    city->getInfo(dark);
    ASSERT_EQ(dark.getRows().size(), 2u);
    EXPECT_EQ(dark.getRows()[0].label, "Dark Castle");
    EXPECT_EQ(dark.getRows()[1].label, "Range/detect");
}

}  // namespace
}  // namespace qvtest
