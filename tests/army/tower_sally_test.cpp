// A watch tower's garrison in guard mode sallies against armies that come near: a real fight
// from the map, the garrison back in the tower when it won, the fallen left beside the tower.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "army/battle_map_fixture.h"
#include "rules/effect_template.h"
#include "sites/basic_sites.h"

namespace qvtest {
namespace {

class TowerSally : public BattleMapTest {
protected:
    // A tower of the men at (5, 4) in guard mode with a strong garrison standing in it.
    Tower* guardedTower() {
        Tower* tower = Tower::createItemAt(5, 4, Player::list.at(kMen));
        garrison = armyAt(5, 4, sideOf(4, kMen, 60), kMen);
        tower->onEnter(garrison->getUnits());
        tower->performAction("Guard Area", garrison);
        return tower;
    }
    static int fieldsNear(int x, int y) {
        int n = 0;
        for (const BattleField* field : BattleField::list)
            if (field->isInUse() && std::abs(field->x - x) <= 1 && std::abs(field->y - y) <= 1)
                ++n;
        return n;
    }
    Army* garrison = nullptr;
};

TEST_F(TowerSally, TheGarrisonAttacksAnEnemyOnceAndComesBackWhenItWins) {
    Tower* tower = guardedTower();
    Army* enemy = armyAt(6, 4, sideOf(1, kDwarves, 1), kDwarves);
    tower->onApproach(enemy);
    EXPECT_EQ(journal.count("ok: Tower guards attack you!"), 1);
    EXPECT_FALSE(enemy->isInUse());
    ASSERT_TRUE(garrison->isInUse());
    EXPECT_EQ(garrison->getPosition(), zul::Point(5, 4));
    EXPECT_EQ(tower->range, 7);
    EXPECT_EQ(fieldsNear(5, 4), 1);
}

TEST_F(TowerSally, AlliesOwnArmiesAndAnEmptyOrPeacefulTowerAreLeftAlone) {
    Tower* tower = guardedTower();
    Player::list.at(kMen)->allyWithPlayer(*Player::list.at(kDwarves));
    Player::list.at(kDwarves)->allyWithPlayer(*Player::list.at(kMen));
    Army* ally = armyAt(6, 4, sideOf(1, kDwarves, 1), kDwarves);
    tower->onApproach(ally);
    Army* own = armyAt(4, 4, sideOf(1, kMen, 1), kMen);
    tower->onApproach(own);
    tower->performAction("Dismiss Guard", garrison);
    Army* enemy = armyAt(6, 5, sideOf(1, kDark, 1), kDark);
    tower->onApproach(enemy);
    EXPECT_EQ(journal.count("ok: Tower guards attack you!"), 0);
    EXPECT_TRUE(ally->isInUse());
    EXPECT_TRUE(own->isInUse());
    EXPECT_TRUE(enemy->isInUse());
}

TEST_F(TowerSally, AGarrisonThatLosesItsSallyDoesNotReturn) {
    Tower* tower = Tower::createItemAt(5, 4, Player::list.at(kMen));
    garrison = armyAt(5, 4, sideOf(1, kMen, 1), kMen);
    tower->onEnter(garrison->getUnits());
    tower->performAction("Guard Area", garrison);
    Army* enemy = armyAt(6, 4, sideOf(4, kDark, 60), kDark);
    tower->onApproach(enemy);
    EXPECT_EQ(journal.count("ok: Tower guards attack you!"), 1);
    EXPECT_FALSE(garrison->isInUse());
    EXPECT_EQ(tower->getArmyAtPosition(), nullptr);
    EXPECT_EQ(tower->range, 1);
    EXPECT_TRUE(playScreen.shown.empty());
    EXPECT_EQ(fieldsNear(5, 4), 1);
}

}  // namespace
}  // namespace qvtest
