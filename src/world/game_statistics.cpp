/*
 * Keeps one player's running tally of units killed and lost against each other player, five
 * records with opponent ids 0 to 4 built up front. Every update and lookup goes through findById,
 * which scans the records for the id. recordKill files a kill under the dead unit's owner, and
 * recordLoss files a loss under the killing player. The totals and the per-opponent query read the
 * same records, summing a unit count and a level score side by side.
 */
#include "world/game_statistics.h"

#include <iostream>

#include "army/unit.h"
#include "world/player.h"

GameStatistics::GameStatistics() {
    // The ids are fixed at construction; any id outside 0 to 4 never finds a record later.
    for (std::int32_t id = 0; id < 5; ++id) {
        GameStatisticsVersusPlayer record;
        record.opponentId = id;
        records_.push_back(record);
    }
}

GameStatisticsVersusPlayer* GameStatistics::findById(std::int32_t id) {
    // A linear scan, which is cheap for five records; the pointer stays valid while records_ is
    // not resized.
    for (GameStatisticsVersusPlayer& record : records_)
        if (record.opponentId == id)
            return &record;
    // Straight to the standard output, outside the log's line format.
    std::cout << "Failed to find GameStatisticsVersusPlayer for player " << id << std::endl;
    return nullptr;
}

GameStatisticsVersusPlayer* GameStatistics::find(const Player& player) {
    return findById(player.getId());
}

void GameStatistics::recordKill(const Unit& dead) {
    // Unowned units carry owner -1 and are dropped before the lookup, so they never reach the
    // "failed to find" line.
    if (dead.getOwner() < 0)
        return;
    if (GameStatisticsVersusPlayer* record = findById(dead.getOwner())) {
        record->unitsKilled += 1;
        // The score is the unit's level, so killing a level-3 unit adds 1 to unitsKilled and 3 to
        // scoreKilled.
        record->scoreKilled += dead.getLevel();
    }
}

void GameStatistics::recordLoss(const Unit& dead, const Player& killer) {
    if (GameStatisticsVersusPlayer* record = find(killer)) {
        record->unitsLost += 1;
        record->scoreLost += dead.getLevel();
    }
}

namespace {

using Field = std::int32_t GameStatisticsVersusPlayer::*;

// Takes two pointers to members, so one loop serves both the lost and the killed pair: units picks
// the count field and score picks the score field.
GameStatistics::Pair sum(const std::vector<GameStatisticsVersusPlayer>& records, Field units,
                         Field score) {
    GameStatistics::Pair totals(0, 0);
    for (const GameStatisticsVersusPlayer& record : records) {
        totals.first += record.*units;
        totals.second += record.*score;
    }
    return totals;
}

}  // namespace

GameStatistics::Pair GameStatistics::getTotals() const {
    return sum(records_, &GameStatisticsVersusPlayer::unitsLost, &GameStatisticsVersusPlayer::scoreLost);
}

GameStatistics::Pair GameStatistics::getTotalKills() const {
    return sum(records_, &GameStatisticsVersusPlayer::unitsKilled,
               &GameStatisticsVersusPlayer::scoreKilled);
}

GameStatistics::Pair GameStatistics::getVersus(const Player& opponent) {
    const GameStatisticsVersusPlayer* record = find(opponent);
    // An unknown opponent gives (0, 0), after findById has printed its line.
    return record ? Pair(record->unitsKilled, record->scoreKilled) : Pair(0, 0);
}
