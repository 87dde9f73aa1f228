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
const qvx::GameStateReset destroyed_bandit_lairs_reset(qvx::GameStage::kMap, "destroyed_bandit_lairs",
                                                       [] { destroyed_bandit_lairs = 0; },
                                                       qvx::keep_aside(destroyed_bandit_lairs));
}  // namespace

int Site::reset() {
    StaticMapObj::reset();
    treasureGold = 0;
    rewardGold = 0;
    energyMana = 0;
    return 0;
}

int SpiderWeb::reset() {
    StaticMapObj::reset();
    range = 1;
    detect = 0;
    stealth = 0;
    useTerrainMoveCost = false;
    canBeRazed = true;
    capturable = false;
    coversArmies = false;
    needsProtection = true;
    return 0;
}

