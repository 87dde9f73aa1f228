/*
 * Turns a report's two stored player ids into players through PlayerUtil, and builds the fire
 * reports' titles from whichever party the current player is not.
 */
#include "world/action_report.h"

#include "world/player.h"

GenericActionReport::~GenericActionReport() = default;

Player* GenericActionReport::getActingPlayer() const {
    return PlayerUtil::getPlayerById(firstPlayer_);
}

Player* GenericActionReport::getOtherPlayer() const {
    return PlayerUtil::getPlayerById(secondPlayer_);
}

// A player who is neither party gets null, so callers must check the result.
Player* GenericActionReport::getOpponentOf(const Player* player) const {
    if (!player)
        return nullptr;
    if (player->getId() == firstPlayer_)
        return getOtherPlayer();
    if (player->getId() == secondPlayer_)
        return getActingPlayer();
    return nullptr;
}

std::string GenericActionReport::currentOpponentName() const {
    // When current_player is null or belongs to neither party, the name is empty and the title
    // ends in "by ", e.g. "Hit by archery fire by ".
    const Player* opponent = getOpponentOf(current_player);
    return opponent ? opponent->getName() : std::string();
}

std::string IndirectFireReport::getTitle() const {
    return "Hit by archery fire by " + currentOpponentName();
}

std::string CatapultFireReport::getTitle() const {
    return "Hit by catapult bombardment by " + currentOpponentName();
}
