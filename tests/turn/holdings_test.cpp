// A player's holdings, economy figures and scores.
#include <gtest/gtest.h>

#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "turn/turn_fixture.h"
#include "world/player_holdings.h"

namespace qvtest {
namespace {

using HoldingsTest = TurnTest;

// Player 1 gets cities of 5, 7 and 7 people; player 2's city of 9 must be ignored. The second city
// wins the tie at 7 over the third, created later. Lowering it to 4 leaves the third on 7. Then
// both the first and third have 5, and the first, created earlier, is chosen.
TEST_F(HoldingsTest, MainCityIsTheMostPopulousAndTheFirstOnATie) {
    EXPECT_EQ(nullptr, player(1).getMainCity());
    City* first = newCity(1, 10, 10, 5);
    City* second = newCity(1, 20, 10, 7);
    City* third = newCity(1, 30, 10, 7);
    newCity(2, 40, 10, 9);
    EXPECT_EQ(second, player(1).getMainCity());
    // For a side that is not dark, the capital follows the same choice as the main city.
    EXPECT_EQ(second, player(1).getCapital());
    second->population = 4;
    EXPECT_EQ(third, player(1).getMainCity());
    third->population = 5;
    EXPECT_EQ(first, player(1).getMainCity());
    // Player 2's city is left out of the count.
    EXPECT_EQ(3, player(1).getCityCount());
}

// For the dark side, the capital is not chosen by population: a city of 9 still gives no capital.
TEST_F(HoldingsTest, DarkCapitalIsTheDarkCastleWhateverThePopulation) {
    player(2).setSide(Player::kDark);
    newCity(2, 10, 10, 9);
    EXPECT_EQ(nullptr, player(2).getCapital());
    City* castle = newCity(2, 20, 10, 1);
    // The dark castle code is written to the map cell after the city exists, so getCapital reads
    // the cell when it is called.
    get_map_pos(20, 10)->overlay_code = City::kDarkCastleCode;
    EXPECT_EQ(castle, player(2).getCapital());
}

// Player 1's units have power 59 and 60, which give levels 1 and 2, so its score is 1 + 2 = 3.
// Player 2's unit of 29 adds nothing, and player 0's unit of 300 counts for no one because player
// 0 is inactive.
TEST_F(HoldingsTest, UnitScoresCountLevelsOfActivePlayers) {
    // Power of a unit without weapon, armour or skin and without energy: its hit points.
    auto withPower = [&](int owner, int power) {
        Unit* unit = newUnit(owner);
        unit->maxEnergy = unit->energy = 0;
        unit->maxHitPoints = unit->hitPoints = power;
        return unit;
    };
    // Only players 1 and 2 are made active; the list holds const pointers, hence the cast.
    for (const Player* p : Player::list)
        const_cast<Player*>(p)->setActive(p->getId() <= 2);
    Unit* a = withPower(1, 59);
    Unit* b = withPower(1, 60);
    Unit* c = withPower(2, 29);
    ASSERT_EQ(1, a->getLevel());
    ASSERT_EQ(2, b->getLevel());
    newArmy(1, 5, 5, {a, b});
    newArmy(2, 8, 5, {c});
    newArmy(0, 9, 5, {withPower(0, 300)});
    std::map<std::int32_t, std::int32_t> expected{{1, 3}, {2, 0}};
    EXPECT_EQ(expected, PlayerUtil::computeScores());
    player(2).setActive(false);
    expected.erase(2);
    // Once player 2 is inactive, its entry leaves the map altogether rather than staying at 0.
    EXPECT_EQ(expected, PlayerUtil::computeScores());
}

// Upkeep is split by race: the soldier's 4 counts as gold, and the kManaRace ghost's 3 counts as
// mana.
TEST_F(HoldingsTest, UpkeepAndIncomeFigures) {
    Unit* soldier = newUnit(1);
    soldier->upkeep = 4;
    Unit* ghost = newUnit(1, 2, kManaRace);
    ghost->upkeep = 3;
    newArmy(1, 5, 5, {soldier, ghost});
    EXPECT_EQ(4, player(1).getMoneyUpkeep());
    EXPECT_EQ(3, player(1).getManaUpkeep());
    EXPECT_EQ(0, player(2).getMoneyUpkeep());
    EXPECT_EQ(2, player(1).getFieldArmyUnitCount());
    // Guards that cannot be commanded are no field army.
    newArmy(1, 7, 7, {newUnit(1)})->commandable = false;
    EXPECT_EQ(2, player(1).getFieldArmyUnitCount());
    // Only the ghost was created with type 2.
    EXPECT_EQ(1, player(1).countUnitsOfType(2));

    TestTreasury* treasury = TestTreasury::createItemAt(12, 12, &player(1));
    treasury->gold = 7;
    treasury->mana = 2;
    EXPECT_EQ(7, player(1).getMoneyIncome());
    EXPECT_EQ(2, player(1).getManaIncome());
    player(1).setSide(Player::kDark);
    // On the dark side, mana income is the sites' 2 plus 50, giving 52. Player 3 has no sites, so
    // it gets the 50 alone.
    EXPECT_EQ(52, player(1).getManaIncome());
    player(3).setSide(Player::kDark);
    EXPECT_EQ(50, player(3).getManaIncome());
    EXPECT_FALSE(player(1).hasMageTower());
    MageTower::createItemAt(30, 30, &player(1));
    EXPECT_TRUE(player(1).hasMageTower());
}

// A unit belongs to a task force through the name given to its task force skill. An empty list
// holds nobody.
TEST_F(HoldingsTest, TaskForces) {
    Unit* scout = newUnit(1);
    scout->skills.add(scout, eTaskforceSkill, 1, false, "north");
    Unit* guard = newUnit(1);
    guard->skills.add(guard, eTaskforceSkill, 1, false, "south");
    Unit* loner = newUnit(1);
    const TaskForceList north{{"north"}};
    EXPECT_TRUE(north.containsUnit(*scout));
    EXPECT_FALSE(north.containsUnit(*guard));
    EXPECT_FALSE(TaskForceList{}.containsUnit(*loner));
    const auto parts = split_units_by_taskforce(TaskForceList{{"north", "south"}}, {loner, scout, guard});
    // Task force members come first and the rest second, each in input order.
    EXPECT_EQ((std::vector<Unit*>{scout, guard}), parts.first);
    EXPECT_EQ((std::vector<Unit*>{loner}), parts.second);
    std::vector<Unit*> found{loner};
    PlayerUtil::getUnitsInTaskForces(player(1), {"south"}, found);
    // The loner put into found beforehand is gone, so the call leaves only the matching units
    // there.
    EXPECT_EQ((std::vector<Unit*>{guard}), found);
}

}  // namespace
}  // namespace qvtest
