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

bool Dump::getContentName(std::string& name) {
    name = "food";
    return true;
}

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

int Trap::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 3;
    kindValue = 10;
    coversArmies = false;
    capturable = false;
    return 0;
}

int Abatis::reset() {
    StaticMapObj::reset();
    stealth = 2;
    discoverable = true;
    canBeRazed = true;
    capturable = false;
    roadCode = 0;
    return 0;
}

bool Abatis::isVacant() const { return Army::getItemAt(x, y) == nullptr; }

void Abatis::getHitPointsPerLevel(int& builder, int& demolisher) const {
    const MapPos* cell = getMapPos();
    const bool plains = cell != nullptr && cell->isPlains();
    builder = plains ? 1 : 3;
    demolisher = plains ? 3 : 1;
}

Abatis* Abatis::build(const MapPos* cell) {
    Abatis* abatis = create_from_tile(cell);
    if (abatis == nullptr)
        return nullptr;
    abatis->setTileCode(kBuiltTileCode);
    abatis->state = eUnderConstruction;
    abatis->damage(abatis->getMaxHitPoints());
    return abatis;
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

Abatis* Abatis::create_from_tile(const MapPos* cell) {
    if (cell == nullptr)
        return nullptr;
    Abatis* abatis = createItemAtPoint(cell->getPosition(), current_player);
    if (abatis != nullptr) {
        abatis->roadCode = cell->hasRoad() ? cell->overlay_code : 0;
        if (abatis->owner >= 0 && abatis->owner < static_cast<int>(abatis->discoveredBy.size()))
            abatis->discoveredBy[abatis->owner] = true;
    }
    return abatis;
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

int Mine::reset() {
    StaticMapObj::reset();
    range = 2;
    guarded = true;
    workers = 9 + zul::rand15() % 3;
    slaves = 0;
    return 0;
}

int Mill::reset() {
    StaticMapObj::reset();
    range = 2;
    guarded = true;
    return 0;
}

void Mill::onConstruction() {
    if (!isMillTileCode(getTileCode()))
        setTileCode(143);
    StaticMapObj::onConstruction();
}

int HalflingHome::reset() {
    StaticMapObj::reset();
    stealth = 2;
    capturable = false;
    canBeRazed = true;
    discoverable = true;
    population = 0;
    return 0;
}

int HalflingHome::addPopulation(int amount) {
    return add_population(*this, population, amount, kPopulationLimit);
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

int Ambush::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 2;
    kindValue = 10;
    capturable = false;
    coversArmies = false;
    return 0;
}

int Plant::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    stealth = 2;
    capturable = false;
    coversArmies = false;
    discoverable = true;
    portions = 1;
    kind = zul::rand15() % 100 >= 50 ? eRedFlower : eWhiteMushroom;
    return 0;
}

void Plant::onConstruction() {
    StaticMapObj::onConstruction();
    setTileCode(kind == eRedFlower ? 148 : kind == eWhiteMushroom ? 149 : 0);
}

std::string Mill::getTypeName() const {
    const int code = getTileCode();
    if (code == 144 || code == 170)
        return "wind mill";
    if (code == 143)
        return "water mill";
    return "mill";
}

int SeaPort::reset() {
    StaticMapObj::reset();
    useTerrainMoveCost = false;
    return 0;
}

SeaPort* SeaPort::createFromMap(const zul::Point& position) {
    return createItemAtPoint(position, current_player);
}

int Bridge::reset() {
    StaticMapObj::reset();
    range = 0;
    detect = 0;
    capturable = false;
    canBeRazed = true;
    useTerrainMoveCost = false;
    return 0;
}

void Bridge::raze() {
    StaticMapObj::raze();
    useTerrainMoveCost = true;
}

Bridge* Bridge::create_from_map(int x, int y) {
    Bridge* bridge = createItemAt(x, y, current_player);
    const MapPos* cell = get_map_pos(x, y);
    if (bridge != nullptr && cell != nullptr && isBrokenCode(cell->overlay_code))
        bridge->raze();
    return bridge;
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

std::string Plant::getTypeName() const {
    switch (kind) {
    case eWhiteMushroom:
        return "white mushroom";
    case eRedFlower:
        return "red flower";
    default:
        return "unknown plant";
    }
}
