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

const PortalLevels::Row* PortalLevels::rows() {
    constexpr std::int32_t G = 8;   // GARGOYLE
    constexpr std::int32_t M = 41;  // DARK_MAGE
    static const Row table[10] = {
        {20, {G, 4, 6, 0}, {M, 4, 6, 0}, 2},    {25, {G, 5, 6, 15}, {M, 5, 6, 10}, 2},
        {30, {G, 5, 7, 20}, {M, 5, 7, 15}, 2},  {35, {G, 6, 7, 25}, {M, 6, 7, 20}, 2},
        {40, {G, 6, 8, 30}, {M, 6, 8, 25}, 3},  {40, {G, 7, 8, 35}, {M, 7, 8, 30}, 3},
        {45, {G, 7, 9, 35}, {M, 7, 9, 30}, 3},  {50, {G, 8, 9, 35}, {M, 8, 9, 30}, 3},
        {50, {G, 8, 10, 40}, {M, 8, 10, 35}, 4}, {55, {G, 9, 10, 40}, {M, 9, 10, 35}, 4},
    };
    return table;
}

int Portal::reset() {
    StaticMapObj::reset();
    level = 0;
    releaseMode = 0;
    darkKnightId = -1;
    resurrections = 0;
    canResurrect = false;
    return 0;
}

const TempleLevels::Row* TempleLevels::rows() {
    static const Row table[10] = {{0, 1, 2}, {2, 1, 2}, {2, 1, 4}, {3, 1, 4}, {3, 1, 6},
                                  {4, 1, 6}, {4, 1, 8}, {5, 1, 8}, {5, 1, 10}, {6, 2, 10}};
    return table;
}

int Temple::reset() {
    StaticMapObj::reset();
    level = 0;
    return 0;
}

void Tower::onConstruction() {
    PooledSite<Tower>::onConstruction();
    const int code = getTileCode();
    if (code != 110 && (code < 120 || code > 122))
        setTileCode(110);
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

bool Gnest::isNestLimitReached(const Player* player) {
    if (player == nullptr)
        return true;
    int nests = 0;
    for (const Gnest* nest : list)
        if (nest->isInUse() && nest->getOwner() == player->getId())
            ++nests;
    return nests >= player->getCityCount() / 2;
}

int BanditLair::reset() {
    StaticMapObj::reset();
    range = 4;
    detect = 2;
    stealth = 2;
    canBeRazed = true;
    discoverable = true;
    guarded = true;
    noDeployOnSite = true;
    capturable = false;
    kindValue = 10;
    return 0;
}

int SeaPort::reset() {
    StaticMapObj::reset();
    useTerrainMoveCost = false;
    return 0;
}

SeaPort* SeaPort::createFromMap(const zul::Point& position) {
    return createItemAtPoint(position, current_player);
}

int Stables::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    horses = 0;
    cityId = -1;
    return 0;
}

int TrainingGround::reset() {
    StaticMapObj::reset();
    canBeRazed = true;
    return 0;
}

