/*
 * Keeps the game's action reports in one static list that owns them. add appends, getReportsFor
 * picks reports by addressee and turn, dropOldReports deletes those nobody will be shown again,
 * and clear deletes them all. A registered reset empties the list when a game ends and swaps it
 * aside during a load.
 */
#include "army/battle/battle_report_manager.h"

#include <algorithm>

#include "app/common/end_turn.h"
#include "world/action_report.h"
#include "world/game_state.h"
#include "world/player.h"

namespace battle {

namespace {
// A game's reports end with it; a load sets them aside and hands them back if it is refused.
const qvx::GameStateReset report_manager_reset(qvx::GameStage::kQueues, "battle::BattleReportManager",
                                               [] { BattleReportManager::instance().clear(); },
                                               qvx::swap_aside(&BattleReportManager::instance));
}  // namespace

BattleReportManager& BattleReportManager::instance() {
    static BattleReportManager manager;
    return manager;
}

BattleReportManager::~BattleReportManager() { clear(); }

void BattleReportManager::add(GenericActionReport* report) {
    if (report != nullptr)
        reports_.push_back(report);
}

void BattleReportManager::clear() {
    std::vector<GenericActionReport*> reports;
    // The member list is emptied before any delete, so reports_ never holds a freed pointer while
    // the destructors run.
    reports.swap(reports_);
    for (GenericActionReport* report : reports)
        delete report;
}

void BattleReportManager::getReportsFor(std::vector<GenericActionReport*>& out) const {
    if (current_player != nullptr)
        getReportsFor(*current_player, out);
}

void BattleReportManager::getReportsFor(const Player& player,
                                        std::vector<GenericActionReport*>& out) const {
    const std::int32_t id = player.getId();
    for (GenericActionReport* report : reports_) {
        if (report->getFirstPlayerId() != id)
            continue;
        // Example on turn 5 for player 2: that player's turn-5 reports are shown. A turn-4 report
        // from actor 3 is shown too, but one from actor 1 is not.
        if (report->getTurn() == turn_counter ||
            (report->getTurn() == turn_counter - 1 && report->getSecondPlayerId() > id))
            out.push_back(report);
    }
}

void BattleReportManager::dropOldReports() {
    if (current_player == nullptr)
        return;
    const std::int32_t id = current_player->getId();
    // Example on turn 5 with current player 2: turn-5 reports stay, and turn-4 reports addressed
    // to players 2 or higher stay. Turn-4 reports to players 0 or 1 go, as does anything older.
    const auto old = [id](const GenericActionReport* report) {
        if (report->getTurn() == turn_counter)
            return false;
        return !(report->getTurn() == turn_counter - 1 && report->getFirstPlayerId() >= id);
    };
    std::vector<GenericActionReport*> kept;
    std::vector<GenericActionReport*> dropped;
    for (GenericActionReport* report : reports_)
        (old(report) ? dropped : kept).push_back(report);
    // The kept list is swapped in before the dropped reports are deleted, so reports_ never points
    // at a deleted report.
    reports_.swap(kept);
    for (GenericActionReport* report : dropped)
        delete report;
}

}  // namespace battle
