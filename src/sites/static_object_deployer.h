// Random placement of resource and wild sites: gold mines, mills, plants, bandit lairs,
// halfling homes and ghost ambushes (an ambush held by one ghost, on a swamp). A new game
// places them all once (deployAll); the wild ones (plants, ghost ambushes, bandit lairs,
// halfling homes) are topped up one site at a time at the start of every computer and neutral
// turn (deployPerTurn). The numbers follow the game-play settings' factors (resources, plants,
// creatures).
//
// Every kind is placed on the cells of deploy_rect ((1, 1)-(98, 98), whatever the map's size)
// that meet its conditions, drawn in random order, for the player of id 0 (the neutral player
// of a standard game). Sites placed earlier are seen by later placements: two never share a
// cell. Running out of cells is no error: what was placed stays and a warning is logged.
#ifndef QV_SITES_STATIC_OBJECT_DEPLOYER_H
#define QV_SITES_STATIC_OBJECT_DEPLOYER_H

#include "sites/placement_conditions.h"
#include "world/map_pos.h"
#include "zul/log.h"
#include "zul/type_name.h"

namespace stobj {
namespace algo {

// Places a ghost ambush: an ambush site of the owner on the cell and one ghost in it, made at
// once by its production event.
class GhostAmbushCreator {
public:
    static void newItem(int x, int y, Player* owner);
};

// Creates one site of type T at (x, y) for the owner (a ghost ambush through its creator).
template <class T>
void deploy_item(int x, int y, Player* owner) {
    T::createItemAt(x, y, owner);
}
template <>
inline void deploy_item<GhostAmbushCreator>(int x, int y, Player* owner) {
    GhostAmbushCreator::newItem(x, y, owner);
}

// One placement run: the condition's shuffled candidates are tried from the back, each once,
// and a site of type T is created (T::createItemAt, for the condition's owner) on every cell
// that satisfies the condition, until count sites are placed or the cells run out. A run
// always takes one step, so a count below 1 may still place a site. A rectangle reaching off
// the grid places nothing. Returns the condition in its final state.
template <class T, class C>
C DeployObject(C condition) {
    const std::string where = "stobj::algo::DeployObject<" + zul::TypeName<T>::get() + ">";
    const zul::Rect& r = condition.rect;
    if (!map_rect.contains(r.x1, r.y1) || !map_rect.contains(r.x2, r.y2)) {
        ZUL_LOG_INFO(where) << "ERROR: DeployObject() invalid map rect!";
        return condition;
    }
    condition.collectCandidates();
    while (condition.state == ConditionBase::kRunning) {
        if (!condition.cells.empty()) {
            const zul::Point p = condition.cells.back();
            condition.cells.pop_back();
            const MapPos* cell = get_map_pos(p);
            if (cell != nullptr && condition.isSatisfied(*cell)) {
                --condition.count;
                deploy_item<T>(p.x, p.y, condition.owner);
            }
        }
        if (condition.count < 1)
            condition.state = ConditionBase::kComplete;
        else if (condition.cells.empty())
            condition.state = ConditionBase::kOutOfCells;
    }
    if (condition.state == ConditionBase::kOutOfCells)
        ZUL_LOG_INFO(where) << "WARNING: DeployObject() abnormal termination!";
    else
        ZUL_LOG_INFO(where) << "DeployObject() complete ok!";
    return condition;
}

// What each kind asks of a cell, for n sites of the owner's in the rectangle: mines the
// gold-bearing hills tiles; mills plains with water in the 3 x 3 square and no army; plants the
// plant woods tile and no army; bandit lairs the plant woods tile, no army and no solid site
// around; halfling homes hills with plains in the 3 x 3 square, no army and no solid site
// around; ghost ambushes swamps, no army and no solid site around. No kind takes a cell with a
// site or a road.
TerrainCondition mine_condition(int n, const zul::Rect& rect, Player* owner);
ConditionCollection mill_conditions(int n, const zul::Rect& rect, Player* owner);
ConditionCollection plant_conditions(int n, const zul::Rect& rect, Player* owner);
ConditionCollection bandit_lair_conditions(int n, const zul::Rect& rect, Player* owner);
ConditionCollection halfling_home_conditions(int n, const zul::Rect& rect, Player* owner);
ConditionCollection ghost_ambush_conditions(int n, const zul::Rect& rect, Player* owner);

class StaticObjectDeployer {
public:
    // n sites of the kind, each on a cell its conditions (above) accept.
    static void deployMines(int n);
    static void deployMills(int n);
    static void deployPlants(int n);
    static void deployBanditLair(int n);
    static void deployHalflingHome(int n);
    static void deployGhostAmbushes(int n);

    // The new game's placement: resources x 15 mines and as many mills, plants x 30 plants,
    // creatures x 8 / 3 bandit lairs, creatures x 8 halfling homes, creatures x 10 ghost
    // ambushes.
    static void deployAll();
    // One more plant while fewer than plants x 30, one more ghost ambush while fewer than
    // creatures x 10, one more bandit lair while fewer than creatures x 8 -
    // destroyed_bandit_lairs / 2, one more halfling home while fewer than creatures x 8.
    static void deployPerTurn();

    // Sites in use of each wild kind.
    static int countPlants();
    static int countBanditLairs();
    static int countHalflingHomes();
    // Ambushes in use of a neutral owner that still hold a ghost on their cell.
    static int countGhostAmbushes();
};

}  // namespace algo
}  // namespace stobj

#endif
