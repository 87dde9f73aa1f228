/*
 * Answers whether exactly one human player is still active, from the player utility's count.
 */
#include "ai/human_players.h"

#include "world/player.h"

namespace ai {

bool has_one_human_player() { return PlayerUtil::countActiveHumanPlayers() == 1; }

}  // namespace ai
