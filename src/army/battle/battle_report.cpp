/*
 * Builds a battle report from a finished battle and answers per-player questions about it. Each
 * query maps a player to a side by id: the second player is the actor and the first is the
 * addressee. actorIsAttacker_ then picks whether that side is the outcome's attackers or
 * defenders. Loss counts and the title are worked out for current_player.
 */
#include "army/battle/battle_report.h"

#include "army/battle/battle.h"
#include "world/player.h"

namespace battle {

BattleReport::BattleReport() = default;

BattleReport::BattleReport(std::int32_t turn, zul::Point position, const Player& addressee,
                           const Player& actor, bool actorIsAttacker,
                           const std::vector<std::int32_t>& actorUnitTypes,
                           const std::vector<std::int32_t>& readerUnitTypes,
                           std::unique_ptr<BattleReplay> replay, const Battle& battle)
    : GenericActionReport(turn, position, addressee.getId(), actor.getId()),
      actorIsAttacker_(actorIsAttacker),
      actorUnitTypes_(actorUnitTypes),
      readerUnitTypes_(readerUnitTypes),
      replay_(std::move(replay)),
      outcome_(battle.outcome) {}

BattleReport::~BattleReport() = default;

// For example, when the actor attacked, the actor gets the attackers and the addressee gets the
// defenders. The second player's id is checked first, so if both ids were equal the actor's side
// would be returned.
const ArmyBattleStatus* BattleReport::getSideStatus(const Player* player) const {
    if (player == nullptr)
        return nullptr;
    if (player->getId() == getSecondPlayerId())
        return actorIsAttacker_ ? &outcome_.attackers : &outcome_.defenders;
    if (player->getId() == getFirstPlayerId())
        return actorIsAttacker_ ? &outcome_.defenders : &outcome_.attackers;
    return nullptr;
}

// The same id order as getSideStatus: the actor's list for the second player, readerUnitTypes_ for
// the first.
const std::vector<std::int32_t>* BattleReport::typesOf(const Player* player) const {
    if (player == nullptr)
        return nullptr;
    if (player->getId() == getSecondPlayerId())
        return &actorUnitTypes_;
    if (player->getId() == getFirstPlayerId())
        return &readerUnitTypes_;
    return nullptr;
}

int BattleReport::countUnitTypes(const Player* player) const {
    const std::vector<std::int32_t>* types = typesOf(player);
    return types != nullptr ? static_cast<int>(types->size()) : 0;
}

void BattleReport::getUnitTypes(const Player* player, std::vector<std::int32_t>& types) const {
    if (const std::vector<std::int32_t>* own = typesOf(player))
        types = *own;
}

std::int32_t BattleReport::countEnemyLosses() const {
    const Player* opponent = getOpponentOf(current_player);
    // countUnitTypes gives 0 for a null opponent as well, so the count is 0 whenever the report
    // has no opponent to show.
    if (countUnitTypes(opponent) < 1)
        return 0;
    const ArmyBattleStatus* status = getSideStatus(opponent);
    return status != nullptr ? status->countLosses() : 0;
}

std::int32_t BattleReport::countOwnLosses() const {
    const ArmyBattleStatus* status = getSideStatus(current_player);
    return status != nullptr ? status->countLosses() : 0;
}

std::string BattleReport::getTitle() const {
    const ArmyBattleStatus* own = getSideStatus(current_player);
    // Without a side for the current player, or with 0 hit points left, the title reads as a
    // defeat.
    const bool victory = own != nullptr && own->remainingHitPoints > 0;
    return (victory ? "Victory over " : "Defeat from ") + currentOpponentName();
}

}  // namespace battle
