// Battle reports: which battles leave one and for whom, what a hidden winner gives away, the
// questions a report answers, and the list's rules for showing and dropping reports by turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/battle/battle_replay.h"
#include "army/battle/battle_report.h"
#include "army/battle_map_fixture.h"
#include "world/action_report.h"

namespace {

using battle::Battle;
using battle::BattleReport;
using battle::BattleReportManager;

// These tests fight real battles on the fixture's map with run_battle, or build reports by hand,
// and then read the singleton BattleReportManager. Its list persists from case to case, so each
// loop clears it and the armies before the next case. The helpers reach that list, pick out its
// only report, make standalone reports around an empty Battle, and render each report as a line of
// turn, addressee and actor. Those lines make the filtering and dropping rules easy to compare.
// The current player and turn_counter, set through makeCurrent and the global, decide what
// getReportsFor returns, which titles appear and how losses count.
class BattleReports : public qvtest::BattleMapTest {
protected:
    static const std::vector<GenericActionReport*>& reports() {
        return BattleReportManager::instance().getReports();
    }
    // Returns null both when the list does not hold exactly one entry and when that entry is not a
    // BattleReport, so callers assert before using it.
    static const BattleReport* onlyReport() {
        return reports().size() == 1 ? dynamic_cast<const BattleReport*>(reports().front()) : nullptr;
    }
    // A report of the turn, addressed to one player and made by another.
    static BattleReport* report(int turn, int addressee, int actor) {
        // The empty Battle gives the report a zero outcome; the unit type lists {32} and {15} are
        // fixed contents that the list tests never read.
        Battle done;
        return new BattleReport(turn, zul::Point(1, 1), *Player::list.at(addressee), *Player::list.at(actor),
                                true, {32}, {15}, nullptr, done);
    }
    // Renders each report as "turn T for A by B", where A is the first player id (the addressee)
    // and B is the second (the actor).
    static std::vector<std::string> describe(const std::vector<GenericActionReport*>& list) {
        std::vector<std::string> result;
        for (const GenericActionReport* r : list)
            result.push_back("turn " + std::to_string(r->getTurn()) + " for " +
                             std::to_string(r->getFirstPlayerId()) + " by " +
                             std::to_string(r->getSecondPlayerId()));
        return result;
    }
};

// Only a human defender is told: a human attacking a computer leaves no report. In the other two
// cases the defender gets a report naming the attacker as actor, stamped with turn 3 and the
// defender's cell (5,3), and the defender's losses count 2.
TEST_F(BattleReports, WhoIsToldOfABattle) {
    struct Case {
        const char* name;
        int attacker;
        int defender;
        std::int32_t defenderControl;
        std::int32_t attackerControl;
        int addressee;  // -1: no report
    };
    const std::int32_t human = Player::kHuman;
    const std::int32_t computer = Player::kComputer;
    const Case cases[] = {
        {"a human attacks a computer", kMen, kDwarves, computer, human, -1},
        {"a computer attacks a human", kDwarves, kMen, human, computer, kMen},
        {"a human attacks a human", kMen, kDwarves, human, human, kDwarves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control(c.attacker, c.attackerControl);
        control(c.defender, c.defenderControl);
        control(kDark, computer);
        makeCurrent(c.attacker);
        turn_counter = 3;
        Army* attacker = armyAt(5, 4, sideOf(3, c.attacker, 30), c.attacker);
        Army* defender = armyAt(5, 3, sideOf(2, c.defender, 1), c.defender);
        Battle b;
        EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
        if (c.addressee == -1) {
            EXPECT_TRUE(reports().empty());
        } else {
            const BattleReport* r = onlyReport();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->getFirstPlayerId(), c.addressee);
            EXPECT_EQ(r->getSecondPlayerId(), c.attacker);
            EXPECT_TRUE(r->isActorAttacker());
            EXPECT_EQ(r->getTurn(), 3);
            EXPECT_EQ(r->getPosition(), zul::Point(5, 3));
            EXPECT_EQ(r->getOutcome().defenders.countLosses(), 2);
        }
        // The manager is a singleton, so the report and the armies must go before the next case
        // fights on the same cells.
        BattleReportManager::instance().clear();
        clearArmies();
    }
}

// The defending player always gets the report and always sees its own two units. The winning
// computer's units show only if another of the addressee's armies stands at (5,2) next to the
// cell. Then a replay with all three attackers is kept and their types are filled in; otherwise
// there is no replay, and the winner's types come back empty and count 0.
TEST_F(BattleReports, AWinnerSeenOnTheCellLeavesAReplayAnUnseenOneNothing) {
    for (const bool watcherNearby : {true, false}) {
        SCOPED_TRACE(watcherNearby ? "another army of the addressee sees the cell" : "nobody sees the cell");
        control(kDwarves, Player::kComputer);
        control(kDark, Player::kComputer);
        makeCurrent(kDwarves);
        if (watcherNearby)
            armyAt(5, 2, sideOf(1, kMen, 10), kMen);
        Army* attacker = armyAt(5, 4, sideOf(3, kDwarves, 30), kDwarves);
        Army* defender = armyAt(5, 3, sideOf(2, kMen, 1), kMen);
        Battle b;
        EXPECT_TRUE(b.run_battle(attacker, defender, nullptr));
        const BattleReport* r = onlyReport();
        ASSERT_NE(r, nullptr);
        // The vector starts with -1, so the empty result in the unseen case shows that
        // getUnitTypes replaces the contents rather than appending to them.
        std::vector<std::int32_t> actorTypes{-1};
        r->getUnitTypes(Player::list[kDwarves], actorTypes);
        std::vector<std::int32_t> readerTypes;
        r->getUnitTypes(Player::list[kMen], readerTypes);
        EXPECT_EQ(readerTypes, (std::vector<std::int32_t>{32, 32}));
        if (watcherNearby) {
            ASSERT_NE(r->getReplay(), nullptr);
            EXPECT_EQ(r->getReplay()->getAttackers().size(), 3u);
            EXPECT_EQ(actorTypes, (std::vector<std::int32_t>{32, 32, 32}));
        } else {
            EXPECT_EQ(r->getReplay(), nullptr);
            EXPECT_TRUE(actorTypes.empty());
            EXPECT_EQ(r->countUnitTypes(Player::list[kDwarves]), 0);
        }
        BattleReportManager::instance().clear();
        clearArmies();
    }
}

// The same outcome is read from both sides. The defender's own losses are 3 killed plus 1 other,
// making 4, and the attacker's are its 2 killed. The title switches between defeat and victory
// with the current player. A report built with an empty type list for the winner counts no enemy
// losses for the defender.
TEST_F(BattleReports, WhatAReportTellsEachSide) {
    Battle done;
    done.outcome.attackers.losses.killed.resize(2);
    done.outcome.attackers.remainingHitPoints = 30;
    done.outcome.defenders.losses.killed.resize(3);
    done.outcome.defenders.losses.otherLosses.resize(1);
    // Player 2 attacked player 1 and won, losing two units.
    const BattleReport seen(5, zul::Point(2, 2), *Player::list[kMen], *Player::list[kDwarves], true,
                            {32, 32}, {15}, nullptr, done);
    const BattleReport hidden(5, zul::Point(2, 2), *Player::list[kMen], *Player::list[kDwarves], true,
                              {}, {15}, nullptr, done);
    EXPECT_EQ(seen.getType(), 1);

    makeCurrent(kMen);
    EXPECT_EQ(seen.getTitle(), "Defeat from " + Player::list[kDwarves]->getName());
    EXPECT_EQ(seen.countOwnLosses(), 4) << "the undead lost count too";
    EXPECT_EQ(seen.countEnemyLosses(), 2);
    EXPECT_EQ(hidden.countEnemyLosses(), 0) << "no unit types of the winner: nothing to count";

    makeCurrent(kDwarves);
    EXPECT_EQ(seen.getTitle(), "Victory over " + Player::list[kMen]->getName());
    EXPECT_EQ(seen.countOwnLosses(), 2);
    EXPECT_EQ(seen.countEnemyLosses(), 4);

    // A player on neither side gets no side status and a count of 0, and its vector is left as it
    // was (the hidden-winner case above, by contrast, had its vector emptied).
    EXPECT_EQ(seen.getSideStatus(Player::list[kDark]), nullptr);
    EXPECT_EQ(seen.countUnitTypes(Player::list[kDark]), 0);
    std::vector<std::int32_t> untouched{7};
    seen.getUnitTypes(Player::list[kDark], untouched);
    EXPECT_EQ(untouched, std::vector<std::int32_t>{7});
}

// getReportsFor returns only the current player's reports that are still new. A report is new in
// its own turn, and also in the following turn when the actor plays after the addressee, as player
// 2 does after player 1. Reports addressed to another player never show, and hasBattleReports
// agrees with whether the returned list is empty.
TEST_F(BattleReports, AReportIsNewToItsAddresseeInItsTurnOrTheNextWhenTheActorPlayedAfterHim) {
    BattleReportManager& list = BattleReportManager::instance();
    list.add(report(5, kMen, kDwarves));   // 2 played after 1: shown to 1 in turn 6 too
    list.add(report(5, kDwarves, kMen));   // 1 played before 2: shown to 2 in turn 5 only
    list.add(report(5, kDark, kDwarves));  // someone else's
    struct Case {
        int turn;
        int player;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {5, kMen, {"turn 5 for 1 by 2"}},
        {6, kMen, {"turn 5 for 1 by 2"}},
        {7, kMen, {}},
        {5, kDwarves, {"turn 5 for 2 by 1"}},
        {6, kDwarves, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn) + ", player " + std::to_string(c.player));
        turn_counter = c.turn;
        makeCurrent(c.player);
        std::vector<GenericActionReport*> shown;
        list.getReportsFor(shown);
        EXPECT_EQ(describe(shown), c.shown);
        EXPECT_EQ(qvx::world_turn().hasBattleReports(*Player::list[c.player]), !c.shown.empty());
    }
}

// With player 2 current in turn 6, dropOldBattleReports keeps only the turn-5 report for player 3
// and the turn-6 report for player 1. Both turn-4 reports and the turn-5 report for player 1 are
// removed.
TEST_F(BattleReports, ANewTurnDropsWhatNobodyWillBeShownAgain) {
    BattleReportManager& list = BattleReportManager::instance();
    list.add(report(4, kDark, kMen));
    list.add(report(5, kMen, kDwarves));
    list.add(report(5, kDark, kDwarves));
    list.add(report(6, kMen, kDwarves));
    list.add(report(4, kMen, kDark));
    turn_counter = 6;
    makeCurrent(kDwarves);
    qvx::world_turn().dropOldBattleReports();
    EXPECT_EQ(describe(list.getReports()),
              (std::vector<std::string>{"turn 5 for 3 by 2", "turn 6 for 1 by 2"}));
}

}  // namespace
