// A player's tally of the battles' dead: for every player of the game (the neutral player and
// the owner itself included), how many of the owner's units that player killed and how many of
// its units the owner killed, each with the sum of the dead units' scores (their levels).
#ifndef QV_WORLD_GAME_STATISTICS_H
#define QV_WORLD_GAME_STATISTICS_H

#include <cstdint>
#include <utility>
#include <vector>

class Player;
class Unit;

struct GameStatisticsVersusPlayer {
    // Saved in this order.
    std::int32_t opponentId = 0;
    std::int32_t unitsLost = 0;
    std::int32_t scoreLost = 0;
    std::int32_t unitsKilled = 0;
    std::int32_t scoreKilled = 0;
};

class GameStatistics {
public:
    // (units, score)
    using Pair = std::pair<std::int32_t, std::int32_t>;

    // One zeroed record for each of the opponent ids 0 to 4.
    GameStatistics();

    // The record against this player; none (after a line on standard output) when the player's
    // id has no record.
    GameStatisticsVersusPlayer* find(const Player& player);
    // The owner killed this unit: counted against the unit's owner. A unit without owner
    // (owner -1) is not counted.
    void recordKill(const Unit& dead);
    // The owner lost this unit to the killer.
    void recordLoss(const Unit& dead, const Player& killer);

    // (units lost, score lost) over all records.
    Pair getTotals() const;
    // (units killed, score killed) over all records.
    Pair getTotalKills() const;
    // (units killed, score killed) against the opponent; (0, 0) when there is no record.
    Pair getVersus(const Player& opponent);

    // The records, for saving and loading.
    std::vector<GameStatisticsVersusPlayer>& getRecords() { return records_; }
    const std::vector<GameStatisticsVersusPlayer>& getRecords() const { return records_; }

private:
    GameStatisticsVersusPlayer* findById(std::int32_t id);

    std::vector<GameStatisticsVersusPlayer> records_;
};

#endif
