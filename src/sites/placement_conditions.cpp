#include "sites/placement_conditions.h"

#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"

namespace stobj {
namespace algo {

namespace {

bool free_terrain(const MapPos& cell, TileTest test) {
    return (cell.*test)() && !cell.hasStaticObject() && !cell.hasRoad();
}

}  // namespace

void Condition::collectCandidates() {
    cells.clear();
    rect.getPoints(cells);
}

void TerrainCondition::collectCandidates() {
    Condition::collectCandidates();
    shuffle_points(cells);
}

bool TerrainCondition::isSatisfied(const MapPos& cell) const { return free_terrain(cell, terrainTest); }

bool NearTerrainCondition::isSatisfied(const MapPos& cell) const {
    bool near = false;
    for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
            // Only cells of the loaded map: the grid's blank cells beyond a smaller map hold
            // tile 0, which reads as water, and would put water mills along its edges.
            if (const MapPos* other = get_loaded_map_pos(cell.x + dx, cell.y + dy))
                near = (other->*nearTest)();
    return near && free_terrain(cell, terrainTest);
}

bool ArmyCondition::isSatisfied(const MapPos& cell) const {
    // The cell's two army places hold exactly the armies standing openly on it.
    const bool army = cell.first_army != nullptr || cell.second_army != nullptr;
    return army == wantArmy;
}

bool WithStaticMapObjectsNearby::isSatisfied(const MapPos& cell) const {
    // The placement asks this of every cell of the map: the neighbours are read straight from
    // the grid (a site counts where its cell shows it, as get_static_obj_at says), only cells
    // of the loaded map.
    const StaticMapObj* here = get_static_obj_on(&cell);
    const MapPos* grid = map_cells();
    bool found = false;
    for (int y = cell.y - 1; y <= cell.y + 1 && !found; ++y)
        for (int x = cell.x - 1; x <= cell.x + 1 && !found; ++x) {
            if (!is_on_loaded_map(x, y))
                continue;
            const MapPos& other = grid[y * map_grid_width + x];
            const StaticMapObj* site = other.overlay_code != 0 ? other.getStaticObject() : nullptr;
            if (site != nullptr && site != here &&
                (!byCategory || static_cast<int>(site->isWalkThrough()) == category))
                found = true;
        }
    return found == wantObjects;
}

void ConditionCollection::collectCandidates() {
    cells.clear();
    rect.getPoints(cells);
    shuffle_points(cells);
    // The run walks the collection's own list: the members only take its rectangle (their own
    // lists would never be read, so they are not built).
    for (const auto& condition : conditions)
        condition->rect = rect;
}

bool ConditionCollection::isSatisfied(const MapPos& cell) const {
    bool satisfied = true;
    for (const auto& condition : conditions)
        satisfied = condition->isSatisfied(cell) && satisfied;
    return satisfied;
}

}  // namespace algo
}  // namespace stobj
