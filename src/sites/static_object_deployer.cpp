/*
 * Places the map's resource and wild sites and keeps the wild kinds topped up between turns. Each
 * deploy method builds the condition set for its kind over the shared rectangle and owner, then
 * hands it to DeployObject, which creates the sites one by one. Each site placed changes the map
 * that later checks read, so the order of calls in deployAll matters: mines claim their cells
 * before mills, plants before bandit lairs. The count methods read the site pools directly and
 * drive the per-turn top-up.
 */
#include "sites/static_object_deployer.h"

#include "army/army.h"
#include "army/unit_kinds.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "world/game_play_settings.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/format.h"

namespace stobj {
namespace algo {

namespace {

// Looked up again on every deploy call; nothing is cached between runs.
Player* deploy_owner() { return PlayerUtil::getPlayerById(0); }

void log_deploying(const char* function, int n, const char* what) {
    ZUL_LOG_INFO(function) << zul::Format("Deploying %1% %2%") % n % what;
}

// The collection of a wild kind: no army on the cell, its terrain (or near-terrain) test and,
// for the settlements, no solid site around. Members are asked in the order added.
ConditionCollection wild_conditions(int n, const zul::Rect& rect, Player* owner, ConditionBase* terrain,
                                    bool armyFirst, bool nothingAround) {
    // Every member gets the same count, rectangle and owner as the collection itself.
    ConditionCollection conditions(n, rect, owner);
    if (armyFirst)
        conditions.add(new ArmyCondition(n, rect, owner, false));
    conditions.add(terrain);
    if (!armyFirst)
        conditions.add(new ArmyCondition(n, rect, owner, false));
    if (nothingAround)
        conditions.add(new WithStaticMapObjectsNearby(n, rect, owner, false, true, 0));
    return conditions;
}

// T must expose a static iterable list of T pointers; null slots count as not in use.
template <class T>
int count_in_use() {
    int n = 0;
    for (const T* site : T::list)
        n += site != nullptr && site->isInUse() ? 1 : 0;
    return n;
}

}  // namespace

// Unlike the other kinds, mines have no army test and no collection, so DeployObject<Mine> runs
// with a bare TerrainCondition.
TerrainCondition mine_condition(int n, const zul::Rect& rect, Player* owner) {
    return TerrainCondition(n, rect, owner, &MapPos::isMineTile);
}

ConditionCollection mill_conditions(int n, const zul::Rect& rect, Player* owner) {
    return wild_conditions(n, rect, owner,
                           new NearTerrainCondition(n, rect, owner, &MapPos::isPlains, &MapPos::isWaterTile), true,
                           false);
}

ConditionCollection plant_conditions(int n, const zul::Rect& rect, Player* owner) {
    return wild_conditions(n, rect, owner, new TerrainCondition(n, rect, owner, &MapPos::isPlantTile), true, false);
}

ConditionCollection bandit_lair_conditions(int n, const zul::Rect& rect, Player* owner) {
    return wild_conditions(n, rect, owner, new TerrainCondition(n, rect, owner, &MapPos::isPlantTile), false, true);
}

ConditionCollection halfling_home_conditions(int n, const zul::Rect& rect, Player* owner) {
    return wild_conditions(n, rect, owner,
                           new NearTerrainCondition(n, rect, owner, &MapPos::isHills, &MapPos::isPlains), false, true);
}

ConditionCollection ghost_ambush_conditions(int n, const zul::Rect& rect, Player* owner) {
    return wild_conditions(n, rect, owner, new TerrainCondition(n, rect, owner, &MapPos::isSwampTile), false, true);
}

void StaticObjectDeployer::deployMines(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployMines", n, "mines.");
    DeployObject<Mine>(mine_condition(n, deploy_rect, deploy_owner()));
}

void StaticObjectDeployer::deployMills(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployMills", n, "mills.");
    DeployObject<Mill>(mill_conditions(n, deploy_rect, deploy_owner()));
}

void StaticObjectDeployer::deployPlants(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployPlants", n, "plants.");
    DeployObject<Plant>(plant_conditions(n, deploy_rect, deploy_owner()));
}

void StaticObjectDeployer::deployBanditLair(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployBanditLair", n, "bandit lairs.");
    DeployObject<BanditLair>(bandit_lair_conditions(n, deploy_rect, deploy_owner()));
}

void StaticObjectDeployer::deployHalflingHome(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployHalflingHome", n, "halfling homes.");
    DeployObject<HalflingHome>(halfling_home_conditions(n, deploy_rect, deploy_owner()));
}

// The ambush site is created first, then a single ghost is produced on the same point for the same
// owner; the event is built locally and run on the spot rather than posted.
void GhostAmbushCreator::newItem(int x, int y, Player* owner) {
    Ambush::createItemAt(x, y, owner);
    UnitTypeProduceEvent ghost(unit_kinds::kGhost, 1, owner, {zul::Point(x, y)}, move_walking, true);
    ghost.forceExecute();
    ZUL_LOG_INFO("stobj::algo::GhostAmbushCreator::newItem")
        << zul::Format("Deploying ambush complete at x = %1%,y = %2%") % x % y;
}

void StaticObjectDeployer::deployGhostAmbushes(int n) {
    log_deploying("stobj::algo::StaticObjectDeployer::deployGhostAmbushes", n, "ambushes.");
    DeployObject<GhostAmbushCreator>(ghost_ambush_conditions(n, deploy_rect, deploy_owner()));
}

void StaticObjectDeployer::deployAll() {
    // The settings are read once here, so all six counts use the same factors.
    const qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    deployMines(settings.resources * 15);
    deployMills(settings.resources * 15);
    deployPlants(settings.plants * 30);
    // Integer division: with creatures = 1 this asks for 8 / 3 = 2 lairs, with creatures = 3 for
    // 8.
    deployBanditLair(settings.creatures * 8 / 3);
    deployHalflingHome(settings.creatures * 8);
    deployGhostAmbushes(settings.creatures * 10);
}

// Each call adds at most one site per wild kind, in this order, and each count is taken just
// before its own deploy. Mines and mills are never topped up.
void StaticObjectDeployer::deployPerTurn() {
    const qvx::GamePlaySettings& settings = qvx::GamePlaySettings::instance;
    if (countPlants() < settings.plants * 30)
        deployPlants(1);
    if (countGhostAmbushes() < settings.creatures * 10)
        deployGhostAmbushes(1);
    // The bound is creatures * 8 less half the destroyed lairs, rounded down. With creatures = 1
    // and 5 lairs destroyed the bound is 8 - 2 = 6, which is higher than the 2 lairs deployAll
    // places for the same setting.
    if (countBanditLairs() < settings.creatures * 8 - destroyed_bandit_lairs / 2)
        deployBanditLair(1);
    if (countHalflingHomes() < settings.creatures * 8)
        deployHalflingHome(1);
}

int StaticObjectDeployer::countPlants() { return count_in_use<Plant>(); }

int StaticObjectDeployer::countBanditLairs() { return count_in_use<BanditLair>(); }

int StaticObjectDeployer::countHalflingHomes() { return count_in_use<HalflingHome>(); }

namespace {

// A null army slot counts as no ghost.
bool holds_ghost(const Army* army) { return army != nullptr && army->hasUnitOfType(unit_kinds::kGhost); }

}  // namespace

// An ambush counts only while it is in use, its owner is found and neutral, and a ghost stands in
// either army slot of its cell. If the ghost is killed or leaves, the ambush stops counting, and
// deployPerTurn places a new one. An owner that cannot be found is not counted.
int StaticObjectDeployer::countGhostAmbushes() {
    int n = 0;
    for (const Ambush* ambush : Ambush::list) {
        if (ambush == nullptr || !ambush->isInUse())
            continue;
        const Player* owner = PlayerUtil::getPlayerById(ambush->owner);
        const MapPos* cell = get_map_pos(ambush->x, ambush->y);
        if (owner != nullptr && owner->isNeutral() && cell != nullptr &&
            (holds_ghost(cell->first_army) || holds_ghost(cell->second_army)))
            ++n;
    }
    return n;
}

}  // namespace algo
}  // namespace stobj
