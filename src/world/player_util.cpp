// Lookups on the player list.
#include <algorithm>
#include <stdexcept>

#include "ai/army_moves.h"
#include "app/common/services.h"
#include "world/exceptions.h"
#include "world/player.h"
#include "zul/log.h"

namespace PlayerUtil {

namespace {

// The number of list entries that the cyclic walks visit: player_count, as far as the list
// holds players.
std::int32_t walk_size() {
    return std::min(player_count, static_cast<std::int32_t>(Player::list.size()));
}

}  // namespace

Player* getPlayerById(std::int32_t id) {
    for (Player* player : Player::list)
        if (player && player->getId() == id)
            return player;
    return nullptr;
}

Player* getNeutralPlayer() {
    for (Player* player : Player::list)
        if (player && player->isNeutral())
            return player;
    return nullptr;
}

void findFirstActivePlayer() {
    current_player_index = -1;
    current_player = nullptr;
    const std::int32_t count = walk_size();
    for (std::int32_t step = 0; step < count; ++step) {
        current_player_index = current_player_index + 1 >= count ? 0 : current_player_index + 1;
        current_player = Player::list[current_player_index];
        if (current_player->isActive())
            break;
    }
    if (!current_player)
        throw qvx::QuorvaneExceptionBase("findFirstActivePlayer() failed!");
    ZUL_LOG_INFO("PlayerUtil::findFirstActivePlayer")
        << "findFirstActivePlayer() -> " << current_player->getName();
}

void selectNextPlayer() {
    const std::int32_t count = walk_size();
    ++current_player_index;
    if (current_player_index >= player_count || current_player_index >= count)
        current_player_index = 0;
    current_player = count > 0 ? Player::list[current_player_index] : nullptr;
}

Player* peekNextActivePlayer() {
    const std::int32_t count = walk_size();
    std::int32_t index = current_player_index;
    for (std::int32_t step = 0; count > 0 && step <= count; ++step) {
        index = index + 1 >= count || index + 1 < 0 ? 0 : index + 1;
        if (Player::list[index]->isActive())
            return Player::list[index];
    }
    throw std::runtime_error("No players with valid status found!");
}

namespace {

// The nearest active human player from the current one going round the list in the direction
// (+1 or -1), the current player himself last; null when none. The current player need not be
// one of them: the board after a defeat names the next human from the defeated one.
Player* nearestHumanPlayer(std::int32_t direction) {
    if (player_count < 1)
        return nullptr;
    std::int32_t id = current_player ? current_player->getId() : current_player_index;
    for (std::int32_t step = 0; step < player_count; ++step) {
        id = (id + direction + player_count) % player_count;
        Player* player = getPlayerById(id);
        if (player && !player->isComputer() && player->isActive())
            return player;
    }
    return nullptr;
}

}  // namespace

Player* getPreviousHumanPlayer() { return nearestHumanPlayer(-1); }

std::vector<Player*> getActiveHumanPlayers() {
    std::vector<Player*> players;
    for (Player* player : Player::list)
        if (player && !player->isComputer() && player->isActive())
            players.push_back(player);
    return players;
}

int countActiveHumanPlayers() { return static_cast<int>(getActiveHumanPlayers().size()); }

Player* getNextHumanPlayer() { return nearestHumanPlayer(1); }

std::vector<Player*> getAlliedPlayers(const Player& player) {
    std::vector<Player*> allies;
    for (Player* other : Player::list)
        if (other && player.isAlliedWith(*other))
            allies.push_back(other);
    return allies;
}

bool isComputerTurn() {
    if (!qvx::display().isPlayStateCurrent() || !current_player)
        return false;
    return current_player->isComputer() || ai_busy;
}

}  // namespace PlayerUtil
