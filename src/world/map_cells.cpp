// The cell operations that look past the cell itself: entering costs with the skills of the
// unit, the road and the site on the cell; the site tests; the reset of the map's cells.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "army/unit.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/terrain.h"

namespace {

// The cost of entering the cell on foot; terrainCost gives the terrain's own part. The steps
// are the same with and without skills.
template <class TerrainCost>
MoveCost walking_cost(const MapPos& cell, TerrainCost terrainCost) {
    const Terrain* terrain = cell.getTerrain();
    if (terrain == nullptr)
        return MoveCost();  // ground of no terrain is closed, road or site alike
    if (const StaticMapObj* site = get_static_obj_on(&cell)) {
        if (!site->isEnterableAt(&cell))
            return MoveCost();
        return site->useTerrainMoveCost ? terrainCost(*terrain) : site->getMoveCost();
    }
    if (cell.hasRoad())
        return MoveCost(1, 1);
    return terrainCost(*terrain);
}

}  // namespace

MoveCost MapPos::getMovementCost(const qvx::SkillSet& skills) const {
    return walking_cost(*this, [&skills](const Terrain& t) { return t.getMoveCost(skills); });
}

MoveCost MapPos::getMovementCostForUnit(const Unit& unit) const { return getMovementCost(unit.skills); }

MoveCost MapPos::getWalkingCost() const {
    return walking_cost(*this, [](const Terrain& t) { return t.getWalkingCost(); });
}

bool MapPos::hasSiteObject() const { return site != nullptr && !site->isWalkThrough(); }

bool MapPos::hasCityHutOrPortal() const {
    return City::getItemAt(x, y) != nullptr || Hut::getItemAt(x, y) != nullptr ||
           Portal::getItemAt(x, y) != nullptr;
}

namespace {
// The whole grid is copied aside (its army and site pointers stay good: their objects are set
// aside with the pools) and copied back.
std::function<void()> set_map_cells_aside() {
    auto kept = std::make_shared<std::vector<MapPos>>(map_cells(), map_cells() + map_cell_count);
    return [kept] { std::copy(kept->begin(), kept->end(), map_cells()); };
}

const qvx::GameStateReset map_cells_reset(qvx::GameStage::kMapCells, "reset_map_cells", &reset_map_cells,
                                          &set_map_cells_aside);
}

void reset_map_cells() {
    const int width = std::min<int>(map_width, map_grid_width);
    const int height = std::min<int>(map_height, map_grid_height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            MapPos& cell = *get_map_pos(x, y);
            cell = MapPos();
            cell.x = x;
            cell.y = y;
        }
}
