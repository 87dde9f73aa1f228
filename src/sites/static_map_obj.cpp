#include "sites/static_map_obj.h"

#include "army/army.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"

StaticMapObj::StaticMapObj() { resetSite(); }

StaticMapObj::~StaticMapObj() {
    // Emptying the pool ends the site without onDestruction: its cells must not keep it.
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy))
                if (cell->getStaticObject() == this)
                    cell->setStaticObject(nullptr);
}

void StaticMapObj::resetSite() {
    resetListObj();
    resetMapObj();
    is_static = true;
    armyId = -1;
    noDeployOnSite = false;
    productionEnabled = true;
    useTerrainMoveCost = true;
    state = eInOrder;
    hitPoints = 0;
    canBeRazed = false;
    kindValue = 0;
    capturable = true;
    coversArmies = true;
    turnCount = 0;
    discoverable = false;
    discoveredBy.fill(false);
    guarded = false;
    needsProtection = false;
    changedThisTurn = false;
    name.clear();
}

int StaticMapObj::reset() {
    resetSite();
    return 0;
}

void StaticMapObj::onConstruction() {
    state = eInOrder;
    hitPoints = getMaxHitPoints();
    linkCells();
}

void StaticMapObj::onDestruction() {
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy)) {
                cell->overlay_code = 0;
                cell->setStaticObject(nullptr);
            }
}

void StaticMapObj::linkCells() {
    for (int cy = y; cy < y + size; ++cy)
        for (int cx = x; cx < x + size; ++cx)
            if (MapPos* cell = get_map_pos(cx, cy))
                cell->setStaticObject(this);
}

void StaticMapObj::updateVisibility() {}

void StaticMapObj::setPosition(const zul::Point& position) {
    x = position.x;
    y = position.y;
}

int StaticMapObj::getStealth() const {
    if (current_player != nullptr)
        for (int i = 0; i < static_cast<int>(discoveredBy.size()); ++i)
            if (discoveredBy[i] && current_player->isAlliedWithId(i))
                return 0;
    return stealth;
}

std::vector<zul::Point> StaticMapObj::getDeployCells() const {
    std::vector<zul::Point> cells;
    if (!noDeployOnSite)
        cells.push_back(getPosition());
    if (size == 1)
        collect_cells_around(x, y, cells, false);
    return cells;
}

bool StaticMapObj::hasArmy() const { return getArmy() != nullptr; }

Army* StaticMapObj::getArmy() const {
    if (armyId < 0 || armyId >= static_cast<int>(Army::list.size()))
        return nullptr;
    return Army::list[armyId];
}

Army* StaticMapObj::getArmyAtPosition() const { return Army::getItemAt(x, y); }

void StaticMapObj::setArmy(Army* army) {
    if (army == nullptr) {
        armyId = -1;
        return;
    }
    armyId = army->id;
    if (MapPos* cell = army->getMapPos())
        cell->removeArmy(army);
}

void StaticMapObj::releaseArmy() {
    if (const Army* army = getArmy()) {
        reloc_army(army->id, false);
        setArmy(nullptr);
    }
}

void StaticMapObj::destroyArmy() {
    if (const Army* army = getArmy()) {
        del_army(army->id, false);
        setArmy(nullptr);
    }
}

void StaticMapObj::raze() {
    state = eRazed;
    hitPoints = 0;
    destroyArmy();
}

void StaticMapObj::abandon() { state = eAbandoned; }

void StaticMapObj::setInOrder() { state = eInOrder; }

void StaticMapObj::setOwner(const Player* player) {
    owner = player == nullptr ? -1 : player_id_of(*player);
    if (Army* army = getArmy())
        army->setOwner(player);
    onOwnerChange();
}

void StaticMapObj::destroy() {
    destroyArmy();
    removeFromList();
}

StaticMapObj* get_static_obj_at(int x, int y) { return get_static_obj_on(get_map_pos(x, y)); }

StaticMapObj* get_static_obj_on(const MapPos* cell) {
    if (cell == nullptr || cell->overlay_code == 0)
        return nullptr;
    return cell->getStaticObject();
}
