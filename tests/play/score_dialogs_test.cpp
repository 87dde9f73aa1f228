// "Game Score" on two_fords' play screen: the figures of the current player's standing (the
// objectives shown as completed, the kills and losses, the units left, the resources with
// their cap), and the dialog opened from the Game menu's entry and closed with Enter.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <tuple>
#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "campaign/campaign.h"
#include "play/score_dialogs.h"
#include "play_hands.h"
#include "world/game_statistics.h"
#include "world/player.h"

namespace score_dialogs_test {

TEST(GameScoreFigures, TheResourcesAddAFifthOfTheTotalAtMostUnlessItIsNegative) {
    struct Case {
        const char* name;
        int before;
        float gold;
        float mana;
        int resources;
        int total;
    };
    const Case cases[] = {
        {"capped at a fifth", 1000, 5000, 2000, 200, 1200},
        {"below the cap", 1000, 100, 150, 10, 1010},
        {"fractions cut", 1000, 30.5f, 20.4f, 2, 1002},
        {"a negative total: in full", -50, 500, 0, 20, -30},
        {"a total of nothing: nothing", 0, 5000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int resources = -1;
        EXPECT_EQ(c.total, add_resources_score(c.before, c.gold, c.mana, &resources));
        EXPECT_EQ(c.resources, resources);
    }
}

class GameScoreScreen : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
};

// Kills, losses and objectives of a fixture; the units left are the player's own.
TEST_F(GameScoreScreen, TheRowsAddUpAndTheDialogClosesWithEnter) {
    Player& men = *current_player;
    std::vector<GameStatisticsVersusPlayer>& records = men.getStatistics().getRecords();
    ASSERT_GE(records.size(), 3u);
    records[2].unitsKilled = 7;
    records[2].scoreKilled = 1400;
    records[2].unitsLost = 2;
    records[2].scoreLost = 300;
    men.setGold(5000);
    men.setMana(2000);
    std::vector<qvx::campaign::ObjectivePtr> objectives;
    for (const auto& [player, shown, finished, bonus] :
         std::vector<std::tuple<int, bool, bool, int>>{{men.getId(), true, true, 50},
                                                       {men.getId(), true, false, 30},
                                                       {men.getId(), false, true, 1000},
                                                       {men.getId() + 1, true, true, 1000}}) {
        auto objective = std::make_shared<qvx::campaign::Objective>();
        objective->player = player;
        objective->showAsCompleted = shown;
        objective->finishTurn = finished ? 3 : -1;
        objective->bonusScore = bonus;
        objectives.push_back(objective);
    }
    int units = 0;
    int levels = 0;
    for (const Army* army : PlayerUtil::getPlayerArmies(men))
        for (const Unit* unit : army->getUnits()) {
            ++units;
            levels += unit->getLevel();
        }

    const GameScore score = compute_game_score(men, objectives);
    EXPECT_EQ(1, score.finishedObjectives);
    EXPECT_EQ(2, score.shownObjectives);
    EXPECT_EQ(50, score.finishedBonus);
    EXPECT_EQ(80, score.shownBonus);
    EXPECT_EQ(7, score.killedUnits);
    EXPECT_EQ(1400, score.killedScore);
    EXPECT_EQ(2, score.lostUnits);
    EXPECT_EQ(300, score.lostScore);
    EXPECT_EQ(units, score.unitsLeft);
    EXPECT_EQ(levels, score.unitsLeftScore);
    const int before = 1400 - 300 + 50 + levels;
    EXPECT_EQ(before / 5, score.resourcesScore) << "capped";
    EXPECT_EQ(before + before / 5, score.total);

    // On screen, from the Game menu's entry: the 480 x 360 picture in the middle, Enter closes.
    int drawn = -1;
    withHands(
        [&] {
            ASSERT_TRUE(settle(6));
            drawn = screenPixels(272, 204, 751, 563, [](const qvtest::Rgb& c) { return c.r > 150 && c.g > 130; });
            shot("game_score");
            key("Return");
        },
        90000, [] { menu_game_score(); });
    EXPECT_GT(drawn, 480 * 360 / 2) << "the parchment of the score's picture";
}

}  // namespace score_dialogs_test
