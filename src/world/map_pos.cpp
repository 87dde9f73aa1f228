/*
 * Implements the map cell and the global grid. A cell turns its terrain and overlay codes into a
 * terrain singleton, from which its flying and swimming costs, roughness and description rows
 * follow. It also keeps two army links and one site link that other code sets and clears. The grid
 * is one block of cells built on first use and indexed by get_map_pos and get_loaded_map_pos.
 * init_map lists the loaded map's cells once map_width and map_height are set.
 */
#include "world/map_pos.h"

#include <algorithm>
#include <vector>

#include "army/army.h"
#include "army/info_table.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"
#include "zul/log.h"

// A new cell has terrain code 0, which getTerrain reads as shallow water: 0 is in the water range
// but is not deep, and overlay 0 is no road.
MapPos::MapPos()
    : terrain_code(0),
      overlay_code(0),
      third_code(0),
      visibility(0),
      x(0),
      y(0),
      first_army(nullptr),
      second_army(nullptr),
      site(nullptr) {}

MapPos::~MapPos() = default;

// The ranges do not overlap, so one test decides. Codes in no range, such as 140 or 200, give the
// Error line and null, which the cost and roughness methods below handle.
Terrain* MapPos::getTerrain() const {
    if (isForest())
        return &Forest::instance();
    if (isHills())
        return &Hills::instance();
    if (isPlains())
        return &Plains::instance();
    if (isSwampTile()) {
        if (hasRoad())
            return &Marsh::instance();
        return &Swamp::instance();
    }
    // Example: code 40 without a road is shallow water and code 46 is deep water; either one with
    // a road counts as plains.
    if (isWaterTile()) {
        if (hasRoad())
            return &Plains::instance();
        if (isDeepWater())
            return &Water::instance();
        return &ShallowWater::instance();
    }
    if (isMountains())
        return &Mountains::instance();
    ZUL_LOG_ERROR("Terrain* MapPos::getTerrain() const")
        << "Terrain* MapPos::getTerrain() const FALSE CONDIITON!!!";
    return nullptr;
}

Army* MapPos::getArmy() const {
    // With the first place empty, the second is returned as it is, so an army left there after
    // removeArmy cleared the first is still found.
    if (first_army == nullptr)
        return second_army;
    // Two armies on a cell are in order (one passing another); one army in both places, or an
    // army that is gone, is not.
    if (first_army == second_army || !first_army->isInUse())
        ZUL_LOG_WARNING("MapPos::getArmy")
            << "Invalid state of army index at pos " << getPosition().toString();
    return first_army;
}

Army* MapPos::getAnyArmy() const {
    if (Army* army = getArmy())
        return army;
    // The site is asked only when neither place holds an army, so an army standing on the cell
    // wins over the site's.
    return site == nullptr ? nullptr : site->getArmy();
}

void MapPos::setArmy(Army* army) {
    if (army == nullptr || army->aboard)
        return;
    // A repeated call with the same army is not detected: it fills the second place too, which
    // getArmy then logs.
    if (first_army == nullptr)
        first_army = army;
    else if (second_army == nullptr)
        second_army = army;
    else
        ZUL_LOG_WARNING("MapPos::setArmy")
            << "Can not set army " << army->id << " at pos " << getPosition().toString();
}

// The second army is not moved up; getArmy falls back to it while the first place is empty.
void MapPos::removeArmy(const Army* army) {
    if (first_army == army)
        first_army = nullptr;
    if (second_army == army)
        second_army = nullptr;
}

// Unlike setArmy, this overwrites both places, dropping whatever links the cell held.
void MapPos::restoreArmy(Army* army) {
    if (army == nullptr || army->aboard)
        return;
    first_army = army;
    second_army = nullptr;
}

// Example: hills without a road are rough and hills with one are not; plains are never rough.
bool MapPos::isRough() const {
    const Terrain* terrain = getTerrain();
    if (terrain != nullptr && terrain->isKind(Terrain::kPlains))
        return false;
    return !hasRoad();
}

MoveCost MapPos::getFlyingCost() const {
    const Terrain* terrain = getTerrain();
    return terrain ? terrain->getFlyingCost() : MoveCost();
}

MoveCost MapPos::getSwimmingCost() const {
    const Terrain* terrain = getTerrain();
    return terrain ? terrain->getSwimmingCost() : MoveCost();
}

void MapPos::describe(InfoTable& table) const {
    const Terrain* terrain = getTerrain();
    // A road replaces the terrain's rows. Walking is a fixed 1/1, while flying still takes the
    // terrain's pair.
    if (hasRoad()) {
        const MoveCost flying = terrain ? terrain->getFlyingCost() : MoveCost();
        table.addLabelRow("road", Terrain::kHeadingColour);
        table.addPairRow("Walking (mp/ep)", 1, 1);
        table.addPairRow("Flying (mp/ep)", flying.mp, flying.ep);
    } else if (terrain != nullptr) {
        terrain->describe(table);
    }
    if (show_test_data) {
        table.addEmptyRow();
        table.addRow("position", getPosition().toString());
        table.addNumberRow("visibility", visibility);
    }
}

const zul::Rect map_rect(0, 0, map_grid_width - 1, map_grid_height - 1);
const zul::Rect deploy_rect(1, 1, map_grid_width - 2, map_grid_height - 2);
const zul::Point invalid_pos(-1, -1);
const zul::Point edge_zone_offset(-60, -60);
const zul::Point edge_zone_growth(120, 120);

// The size starts at the whole grid, so get_loaded_map_pos accepts every cell until a map sets a
// smaller size.
std::int32_t map_width = map_grid_width;
std::int32_t map_height = map_grid_height;
std::vector<MapPos*> map_cell_list;
std::int32_t map_view_x = 0;
std::int32_t map_view_y = 0;

namespace {
// Each registration puts a global under the kMap stage with a lambda restoring its starting value;
// reset_map_globals runs that stage.
const qvx::GameStateReset map_width_reset(qvx::GameStage::kMap, "map_width",
                                          [] { map_width = map_grid_width; },
                                          qvx::keep_aside(map_width));
const qvx::GameStateReset map_height_reset(qvx::GameStage::kMap, "map_height",
                                           [] { map_height = map_grid_height; },
                                           qvx::keep_aside(map_height));
const qvx::GameStateReset map_view_x_reset(qvx::GameStage::kMap, "map_view_x", [] { map_view_x = 0; },
                                           qvx::keep_aside(map_view_x));
const qvx::GameStateReset map_view_y_reset(qvx::GameStage::kMap, "map_view_y", [] { map_view_y = 0; },
                                           qvx::keep_aside(map_view_y));
// Rebuilt by init_map when a map is loaded.
const qvx::GameStateReset map_cell_list_reset(qvx::GameStage::kMapCells, "map_cell_list",
                                              [] { map_cell_list.clear(); },
                                              qvx::keep_aside(map_cell_list));
}  // namespace

void reset_map_globals() { qvx::reset_game_stage(qvx::GameStage::kMap); }

// Built on first use, so that static objects may already ask for cells; never destroyed, so
// objects that die at exit may still unlink themselves.
MapPos* map_cells() {
    // The vector is never resized, so data() keeps one address and every cell pointer handed out
    // stays valid.
    static std::vector<MapPos>* cells = new std::vector<MapPos>(map_cell_count);
    return cells->data();
}

MapPos* get_map_pos(int x, int y) {
    if (!map_rect.contains(x, y))
        return nullptr;
    // Row-major index: (3, 2) is element 203. The bound is the whole grid, not the loaded map.
    return &map_cells()[y * map_grid_width + x];
}

MapPos* get_loaded_map_pos(int x, int y) {
    // Example: with a 40 x 30 map, (50, 10) gives null here but gives a cell from get_map_pos.
    return is_on_loaded_map(x, y) ? &map_cells()[y * map_grid_width + x] : nullptr;
}

void init_map() {
    map_cell_list.clear();
    // Never past the grid, whatever the size globals hold.
    const int height = std::min<int>(map_height, map_grid_height);
    const int width = std::min<int>(map_width, map_grid_width);
    // Zero or negative sizes skip the reserve and the loops, leaving the list empty. A 40 x 30 map
    // gives 1200 pointers, with row 0's 40 cells first.
    if (width > 0 && height > 0)
        map_cell_list.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            map_cell_list.push_back(get_map_pos(x, y));
    ZUL_LOG_INFO("init_map") << "init_map - done";
}
