/*
 * Builds the text and numbers of the battle reports board from action reports. reports_overview
 * sums the losses over every report, while summarize_report and fallen_unit_types act only on a
 * battle::BattleReport and give empty results for any other report. loss_row groups the ids that
 * fallen_unit_types returns and orders the groups by the hit points of each template's race. It
 * looks the race up through the rule tables.
 */
#include "army/battle/report_summary.h"

#include <algorithm>
#include <map>

#include "army/battle/battle_report.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "world/action_report.h"
#include "world/player.h"

namespace {

// A template with no record, or whose race has no record, counts as 0 hit points, so loss_row
// places its group after every kind with a known race.
int race_hit_points(std::int32_t templateId) {
    const UnitTemplate* record = unit_template_record(templateId);
    const RaceData* race = record != nullptr ? race_record(record->race) : nullptr;
    return race != nullptr ? race->maxhp : 0;
}

}  // namespace

// The attack count is the number of reports passed in, not the number of battles among them. Each
// report adds its own loss count and its enemy loss count, so arrow and catapult reports count
// here too.
std::pair<std::string, std::string> reports_overview(const std::vector<GenericActionReport*>& reports) {
    int own = 0;
    int enemy = 0;
    for (const GenericActionReport* report : reports) {
        own += report->countOwnLosses();
        enemy += report->countEnemyLosses();
    }
    return {"Last turn you were attacked " + std::to_string(reports.size()) + " time(s) by your opponent(s).",
            "In total you have lost " + std::to_string(own) + " and killed at least " + std::to_string(enemy) +
                " unit(s)."};
}

// A report that is not a battle report gives a summary with three empty lines and replayable
// false. When the opponent's side shows no unit types, casualties stays empty and only the "no one
// nearby" line is set. A side with no status counts 0 losses. For example, 5 own unit types, 3
// enemy types, 2 own losses and 4 enemy losses give "You had 5 unit(s)", "attacked by 3 enemy
// unit(s)" and "You have lost 2 and killed 4 unit(s).".
ReportSummary summarize_report(const GenericActionReport& report, const Player* player) {
    ReportSummary summary;
    const auto* battleReport = dynamic_cast<const battle::BattleReport*>(&report);
    if (battleReport == nullptr)
        return summary;
    const Player* opponent = report.getOpponentOf(player);
    summary.playerUnits = "You had " + std::to_string(battleReport->countUnitTypes(player)) + " unit(s)";
    const int seen = battleReport->countUnitTypes(opponent);
    summary.replayable = seen > 0;
    if (seen > 0) {
        const battle::ArmyBattleStatus* mine = battleReport->getSideStatus(player);
        const battle::ArmyBattleStatus* theirs = battleReport->getSideStatus(opponent);
        summary.opponentUnits = "attacked by " + std::to_string(seen) + " enemy unit(s)";
        summary.casualties = "You have lost " + std::to_string(mine ? mine->countLosses() : 0) + " and killed " +
                             std::to_string(theirs ? theirs->countLosses() : 0) + " unit(s).";
    } else {
        summary.opponentUnits = "There was no one nearby to see the battle and there are no survivors left.";
    }
    return summary;
}

std::vector<std::int32_t> fallen_unit_types(const GenericActionReport& report, const Player* player) {
    std::vector<std::int32_t> types;
    const auto* battleReport = dynamic_cast<const battle::BattleReport*>(&report);
    const battle::ArmyBattleStatus* side = battleReport ? battleReport->getSideStatus(player) : nullptr;
    if (side == nullptr)
        return types;
    // The killed list comes first and then the other losses, one id per dead unit, so repeated ids
    // stay repeated for loss_row to count.
    for (const auto* list : {&side->losses.killed, &side->losses.otherLosses})
        for (const battle::DeadUnitInfo& unit : *list)
            types.push_back(unit.type);
    return types;
}

// The std::map yields the kinds in ascending id order. Because stable_sort keeps that order among
// kinds with equal race hit points, ties come out by id. For example, ids {7, 3, 7} with equal hit
// points give {(3,1), (7,2)}. A limit of 0 gives an empty row.
std::vector<std::pair<std::int32_t, int>> loss_row(const std::vector<std::int32_t>& ids, std::size_t limit) {
    std::map<std::int32_t, int> counts;
    for (std::int32_t id : ids)
        ++counts[id];
    std::vector<std::pair<std::int32_t, int>> row(counts.begin(), counts.end());
    std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) {
        return race_hit_points(a.first) > race_hit_points(b.first);
    });
    if (row.size() > limit)
        row.resize(limit);
    return row;
}
