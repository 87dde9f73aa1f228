// What the battle reports board says: the overview of all reports, the lines of one report for
// each side and for an unseen winner, and the row of fallen kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "army/battle/battle.h"
#include "army/battle/battle_report.h"
#include "army/battle/report_summary.h"
#include "army/battle_map_fixture.h"
#include "support/rule_tables_fixture.h"
#include "world/action_report.h"

namespace {

using battle::Battle;
using battle::BattleReport;

class ReportSummaries : public qvtest::BattleMapTest {
protected:
    // Player 2 attacked player 1 and won: it lost two units (of type 32), player 1 three
    // natural ones and an undead one (types 15, 15, 40 and 41).
    static void fight(Battle& done) {
        // Two attacker losses against three killed and one other loss for the defender, so the
        // sides' totals are 2 and 4.
        done.outcome.attackers.losses.killed.resize(2);
        for (auto& dead : done.outcome.attackers.losses.killed)
            dead.type = 32;
        done.outcome.defenders.losses.killed.resize(3);
        done.outcome.defenders.losses.killed[0].type = 15;
        done.outcome.defenders.losses.killed[1].type = 15;
        done.outcome.defenders.losses.killed[2].type = 40;
        done.outcome.defenders.losses.otherLosses.resize(1);
        done.outcome.defenders.losses.otherLosses[0].type = 41;
    }
};

TEST_F(ReportSummaries, EachSideReadsItsOwnLinesAndAnUnseenWinnerGivesNothingAway) {
    Battle done;
    fight(done);
    // The first list holds three types and the second five; the expected lines read them as the
    // attackers' 3 and the defenders' 5 units.
    const BattleReport seen(5, zul::Point(2, 2), *Player::list[kMen], *Player::list[kDwarves], true,
                            {32, 32, 32}, {15, 15, 40, 41, 7}, nullptr, done);
    // Only the first list differs, left empty; this report is the one expected to give the
    // unseen-winner line and no replay.
    const BattleReport hidden(5, zul::Point(2, 2), *Player::list[kMen], *Player::list[kDwarves], true, {},
                              {15, 15, 40, 41, 7}, nullptr, done);
    // A report of another kind, whose summary is expected to be empty strings and not replayable.
    const IndirectFireReport arrows(5, zul::Point(2, 2), kMen, kDwarves, 2, 11);

    struct Case {
        const char* name;
        const GenericActionReport* report;
        int reader;
        ReportSummary expected;
    };
    // The defender's loss of 4 is its 3 killed plus 1 other loss; the attacker's kill count of 4
    // is that same sum seen from the other side.
    const Case cases[] = {
        {"the defender", &seen, kMen,
         {"You had 5 unit(s)", "attacked by 3 enemy unit(s)", "You have lost 4 and killed 2 unit(s).", true}},
        {"the attacker", &seen, kDwarves,
         {"You had 3 unit(s)", "attacked by 5 enemy unit(s)", "You have lost 2 and killed 4 unit(s).", true}},
        {"an unseen winner", &hidden, kMen,
         {"You had 5 unit(s)", "There was no one nearby to see the battle and there are no survivors left.", "",
          false}},
        {"arrows", &arrows, kMen, {"", "", "", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCurrent(c.reader);
        const ReportSummary s = summarize_report(*c.report, Player::list[c.reader]);
        EXPECT_EQ(s.playerUnits, c.expected.playerUnits);
        EXPECT_EQ(s.opponentUnits, c.expected.opponentUnits);
        EXPECT_EQ(s.casualties, c.expected.casualties);
        EXPECT_EQ(s.replayable, c.expected.replayable);
    }

    makeCurrent(kMen);
    // reports_overview takes pointers to non-const reports, hence the casts; both reports count as
    // attacks, the arrows too.
    const std::vector<GenericActionReport*> all = {const_cast<BattleReport*>(&seen),
                                                   const_cast<IndirectFireReport*>(&arrows)};
    const auto overview = reports_overview(all);
    EXPECT_EQ(overview.first, "Last turn you were attacked 2 time(s) by your opponent(s).");
    EXPECT_EQ(overview.second, "In total you have lost 6 and killed at least 2 unit(s).") << "4 + 2 own, 2 + 0";
    // With no reports the count is 0 and the line is still written.
    EXPECT_EQ(reports_overview({}).first, "Last turn you were attacked 0 time(s) by your opponent(s).");

    // The types come from the defenders' losses, killed first, then other, not from the report's
    // second list, whose 7 is not among them.
    EXPECT_EQ(fallen_unit_types(seen, Player::list[kMen]), (std::vector<std::int32_t>{15, 15, 40, 41}));
    EXPECT_TRUE(fallen_unit_types(arrows, Player::list[kMen]).empty());
}

TEST_F(ReportSummaries, ALossRowShowsTheStrongestKindsFirstAndNineAtMost) {
    qvtest::RuleTables rules;
    // Templates 1 to 12 of races 1 to 12, race n with 10 n hit points at most.
    std::vector<std::int32_t> ids;
    // Template n belongs to race n with 10 n hit points, so strength order is id order, 12 the
    // strongest.
    for (int id = 1; id <= 12; ++id) {
        rules.unitTemplate(id).race = id;
        rules.race(id).maxhp = 10 * id;
        ids.push_back(id);
    }
    // Kind 12 now counts 3 and kind 3 counts 2.
    ids.push_back(3);
    ids.push_back(12);
    ids.push_back(12);
    const std::vector<std::pair<std::int32_t, int>> row = loss_row(ids, 9);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0], std::make_pair(12, 3));
    EXPECT_EQ(row[1], std::make_pair(11, 1));
    // Kind 3 counts 2 yet is left out while kinds 11 to 4 with 1 each are in, so the row is
    // ordered by strength, not by count.
    EXPECT_EQ(row[8], std::make_pair(4, 1)) << "kinds 3, 2 and 1 do not fit";
    EXPECT_TRUE(loss_row({}, 9).empty());
}

}  // namespace
