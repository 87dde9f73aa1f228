// The human player's new turn as end_turn sets it up: emerging heroes and mercenaries, and the
// neutral player's sites that act on their own, meet the player and share sight by treaty.
#include <gtest/gtest.h>

#include "turn/turn_fixture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// A site of the neutral player with the three neutral behaviours, recording what it is asked.
class TestLair : public PooledSite<TestLair>,
                 public CanInteractWithPlayerOnNewTurn,
                 public HasNeutralPlayerActiveBehavior,
                 public HasPeaceTreatiesWithPlayers {
public:
    std::string getTypeName() const override { return "lair"; }
    bool isWalkThrough() const override { return false; }
    void interactOnNewTurn(Player* player) override { met.push_back(player->getId()); }
    void performActiveBehavior() override { ++actions; }
    bool hasPeaceTreatyWith(Player* player) override { return treaty == player->getId(); }
    void makePeaceTreaty(Player* player) override { treaty = player->getId(); }
    bool breakPeaceTreaty(Player*) override { return false; }

    std::vector<int> met;
    int actions = 0;
    int treaty = -1;
};

class NewTurnTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        oneHumanPlayer();
    }
    void TearDown() override {
        TestLair::deinitList();
        TurnTest::TearDown();
    }
};

TEST_F(NewTurnTest, HeroChanceGrowsWithoutHeroesFromTurnTwoOnly) {
    newCity(1, 10, 10, 3);
    qvx::ByChanceSequence& hero = player(1).getHeroChance();
    hero = qvx::ByChanceSequence(0, 10, 25);
    hero.setChance(-1000);  // no roll can succeed: only the growth shows
    player(1).getMercenaryChance().setChance(-1000);
    makeCurrent(1);
    end_turn(true);  // turn 1 -> 2 as the cycle passes player 0
    ASSERT_EQ(2, turn_counter);
    // Turn 2: + 2 x 10 before the roll, + 10 by the failed roll.
    EXPECT_EQ(-1000 + 20 + 10, hero.getChance());

    // A player with a hero: only the failed roll's increment.
    Unit* champion = newUnit(1);
    champion->hero = true;
    newArmy(1, 5, 5, {champion});
    hero.setChance(-1000);
    end_turn(true);
    EXPECT_EQ(-1000 + 10, hero.getChance());
}

TEST_F(NewTurnTest, NoRollOnTurnOneOrAtADarkCastleAlone) {
    City* castle = newCity(1, 10, 10, 3);
    makeCurrent(1);
    qvx::ByChanceSequence& mercenaries = player(1).getMercenaryChance();
    mercenaries = qvx::ByChanceSequence(0, 5, 100);
    turn_counter = 0;  // the cycle raises it to 1
    end_turn(true);
    EXPECT_EQ(0, mercenaries.getChance());

    get_map_pos(10, 10)->overlay_code = City::kDarkCastleCode;
    end_turn(true);
    EXPECT_EQ(0, mercenaries.getChance());
    EXPECT_TRUE(castle->isDarkCastle());

    get_map_pos(10, 10)->overlay_code = 1;
    end_turn(true);
    // Men with one city: the increment becomes 4 before the roll.
    EXPECT_EQ(4, mercenaries.getIncrement());
    EXPECT_TRUE(mercenaries.getChance() == 4 || services.journal.contains("mercenaries"));
}

TEST_F(NewTurnTest, NeutralSitesActMeetThePlayerAndShareSightByTreaty) {
    newCity(1, 10, 10, 3);
    TestLair* lair = TestLair::createItemAt(50, 50, &player(0));
    lair->range = 2;
    TestLair* other = TestLair::createItemAt(70, 70, &player(0));
    other->range = 2;
    lair->makePeaceTreaty(&player(1));
    makeCurrent(1);
    end_turn(true);
    EXPECT_EQ(1, lair->actions);
    EXPECT_EQ((std::vector<int>{1}), lair->met);
    EXPECT_EQ(4, get_map_pos(50, 50)->visibility);
    EXPECT_EQ(0, get_map_pos(70, 70)->visibility);
}

}  // namespace
}  // namespace qvtest
