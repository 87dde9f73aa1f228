/*
 * Checks the report objects built from a turn, a map point, two player ids, units killed and
 * damage: their getters, and a title that names the current player's opponent in the report. The
 * fixture's makeCurrent decides who that is, so the current player is set before each title check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "world/action_report.h"
#include "world/player_fixture.h"

namespace {

using ActionReports = qvtest::PlayersTest;

// Player 2's army bombarded by player 1 in turn 7: 3 units killed, 40 damage.
TEST_F(ActionReports, CatapultReportSeenByTheTarget) {
    makeCurrent(2);
    // Arguments are turn 7, point (3, 4), player 2 as first party, player 1 as second, 3 killed
    // and 40 damage; with player 2 current the three count as own losses.
    const CatapultFireReport report(7, zul::Point(3, 4), 2, 1, 3, 40);
    EXPECT_EQ(report.getTitle(), "Hit by catapult bombardment by Player 1 (Men)");
    EXPECT_EQ(report.getType(), 3);
    EXPECT_EQ(report.countEnemyLosses(), 0);
    EXPECT_EQ(report.countOwnLosses(), 3);
    EXPECT_EQ(report.getTurn(), 7);
    EXPECT_EQ(report.getPosition(), zul::Point(3, 4));
    EXPECT_EQ(report.getUnitsKilled(), 3);
    EXPECT_EQ(report.getDamageDelivered(), 40);
    EXPECT_EQ(report.getActingPlayer(), &player(2));
    EXPECT_EQ(report.getOtherPlayer(), &player(1));
}

TEST_F(ActionReports, ArcheryTitleNamesTheCurrentPlayersOpponent) {
    std::unique_ptr<GenericActionReport> report =
        std::make_unique<IndirectFireReport>(2, zul::Point(10, 11), 3, 4, 1, 9);
    EXPECT_EQ(report->getType(), 2);
    makeCurrent(3);
    EXPECT_EQ(report->getTitle(), "Hit by archery fire by Player 4 (Men)");
    makeCurrent(4);
    EXPECT_EQ(report->getTitle(), "Hit by archery fire by Player 3 (Dark)");
    // With a ';' in the name, the title uses only the text after it.
    player(3).setName("avatar_large_1;Mordrak");
    EXPECT_EQ(report->getTitle(), "Hit by archery fire by Mordrak");
    // Neither party: no opponent, no name.
    makeCurrent(1);
    // Player 1 is neither 3 nor 4, so no opponent is found and the name part is empty; a null
    // current player gives the same.
    EXPECT_EQ(report->getTitle(), "Hit by archery fire by ");
    current_player = nullptr;
    EXPECT_EQ(report->getTitle(), "Hit by archery fire by ");
}

TEST_F(ActionReports, OpponentsAndUnknownPlayers) {
    const IndirectFireReport report(1, zul::Point(0, 0), 2, 9, 0, 0);
    EXPECT_EQ(report.getOpponentOf(&player(3)), nullptr);
    EXPECT_EQ(report.getOpponentOf(nullptr), nullptr);
    // Player 2's opponent is id 9, which the fixture has no player for, so the lookup yields null.
    EXPECT_EQ(report.getOpponentOf(&player(2)), nullptr);  // player 9 does not exist
    EXPECT_EQ(report.getOtherPlayer(), nullptr);
    EXPECT_EQ(report.getActingPlayer(), &player(2));

    const CatapultFireReport loaded;
    EXPECT_EQ(loaded.getTurn(), 0);
    EXPECT_EQ(loaded.getPosition(), zul::Point(0, 0));
    EXPECT_EQ(loaded.getFirstPlayerId(), 0);
    EXPECT_EQ(loaded.getSecondPlayerId(), 0);
    EXPECT_EQ(loaded.getUnitsKilled(), 0);
}

}  // namespace
