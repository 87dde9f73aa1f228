// Action reports: what one player did to another at a place and in a turn, kept by the report
// manager for the reports dialog. The battle report derives from the same base.
#ifndef QV_WORLD_ACTION_REPORT_H
#define QV_WORLD_ACTION_REPORT_H

#include <cstdint>
#include <string>

#include "zul/point.h"

class Player;

class GenericActionReport {
public:
    // A report waiting to be loaded: turn 0, position (0, 0), both player ids 0.
    GenericActionReport() = default;
    // firstPlayer suffered the action, secondPlayer performed it.
    GenericActionReport(std::int32_t turn, zul::Point position, std::int32_t firstPlayer,
                        std::int32_t secondPlayer)
        : turn_(turn), position_(position), firstPlayer_(firstPlayer), secondPlayer_(secondPlayer) {}
    virtual ~GenericActionReport();

    // Units that the current player's opponent lost in the action.
    virtual std::int32_t countEnemyLosses() const = 0;
    // Units that the current player lost.
    virtual std::int32_t countOwnLosses() const = 0;
    // 1 battle, 2 archery fire, 3 catapult bombardment.
    virtual std::int32_t getType() const = 0;
    // The line the reports dialog shows for the current player.
    virtual std::string getTitle() const = 0;

    std::int32_t getTurn() const { return turn_; }
    zul::Point getPosition() const { return position_; }
    std::int32_t getFirstPlayerId() const { return firstPlayer_; }
    std::int32_t getSecondPlayerId() const { return secondPlayer_; }
    // The players of the first and the second id; null when no player has the id.
    Player* getActingPlayer() const;
    Player* getOtherPlayer() const;
    // The other party when the player is one of the two; else null.
    Player* getOpponentOf(const Player* player) const;

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

protected:
    // The display name of the current player's opponent; empty when the current player is
    // neither party.
    std::string currentOpponentName() const;

private:
    // Saved in this order.
    std::int32_t turn_ = 0;
    zul::Point position_;
    std::int32_t firstPlayer_ = 0;
    std::int32_t secondPlayer_ = 0;
};

// Archery fire at an army: first player = the target's owner, second = the firing army's owner.
class IndirectFireReport : public GenericActionReport {
public:
    IndirectFireReport() = default;
    IndirectFireReport(std::int32_t turn, zul::Point position, std::int32_t firstPlayer,
                       std::int32_t secondPlayer, std::int32_t unitsKilled,
                       std::int32_t damageDelivered)
        : GenericActionReport(turn, position, firstPlayer, secondPlayer),
          unitsKilled_(unitsKilled),
          damageDelivered_(damageDelivered) {}

    std::int32_t countEnemyLosses() const override { return 0; }
    std::int32_t countOwnLosses() const override { return unitsKilled_; }
    std::int32_t getType() const override { return 2; }
    std::string getTitle() const override;

    std::int32_t getUnitsKilled() const { return unitsKilled_; }
    std::int32_t getDamageDelivered() const { return damageDelivered_; }

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // Saved in this order, after the base part.
    std::int32_t unitsKilled_ = 0;
    std::int32_t damageDelivered_ = 0;
};

// Bombardment by a catapult: the same record, its own type and title.
class CatapultFireReport : public IndirectFireReport {
public:
    using IndirectFireReport::IndirectFireReport;

    std::int32_t getType() const override { return 3; }
    std::string getTitle() const override;

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

#endif
