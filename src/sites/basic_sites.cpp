/*
 * Defines the counter of destroyed bandit lairs and registers it for game-state resets at the kMap
 * stage, whose callback sets it back to zero.
 */
#include "sites/basic_sites.h"

#include <algorithm>

#include "army/army.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/geometry.h"
#include "zul/random.h"

std::int32_t destroyed_bandit_lairs = 0;

namespace {
// The registration is a namespace-scope constant, so it is made during static initialisation and
// needs no call. The counter is also passed to keep_aside.
const qvx::GameStateReset destroyed_bandit_lairs_reset(qvx::GameStage::kMap, "destroyed_bandit_lairs",
                                                       [] { destroyed_bandit_lairs = 0; },
                                                       qvx::keep_aside(destroyed_bandit_lairs));
}  // namespace



