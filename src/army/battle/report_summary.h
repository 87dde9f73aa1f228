// What the battle reports board says of the last turn's actions against a player, without a
// screen: the count of attacks and the losses on both sides over all reports, the lines of one
// chosen report (the player's units, the opponent's, the casualties, whether a replay can be
// shown) and a row of fallen units grouped by kind, the strongest kinds first.
//
//     ReportSummary s = summarize_report(*report, current_player);
//     s.playerUnits   // "You had 5 unit(s)"
#ifndef QV_ARMY_BATTLE_REPORT_SUMMARY_H
#define QV_ARMY_BATTLE_REPORT_SUMMARY_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GenericActionReport;
class Player;

// "Last turn you were attacked <n> time(s) by your opponent(s)." and "In total you have lost
// <own> and killed at least <enemy> unit(s).", the losses summed over the reports.
std::pair<std::string, std::string> reports_overview(const std::vector<GenericActionReport*>& reports);

struct ReportSummary {
    std::string playerUnits;    // "You had <n> unit(s)"
    std::string opponentUnits;  // "attacked by <n> enemy unit(s)", or that no one saw it
    std::string casualties;     // "You have lost <own> and killed <enemy> unit(s)."
    bool replayable = false;    // the opponent's side was seen
};

// The lines of a battle report for the player; an arrow or catapult report has none.
ReportSummary summarize_report(const GenericActionReport& report, const Player* player);

// The unit template ids of the player's fallen units in a battle report (the killed and the
// destroyed undead); none for another report or player.
std::vector<std::int32_t> fallen_unit_types(const GenericActionReport& report, const Player* player);

// The distinct kinds among the ids with how often each occurs, the kinds whose race has the
// most hit points first, at most `limit` of them.
std::vector<std::pair<std::int32_t, int>> loss_row(const std::vector<std::int32_t>& ids, std::size_t limit);

#endif
