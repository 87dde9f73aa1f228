// One cell of the map and the global grid of cells. The grid is 100 x 100 cells; a loaded map
// uses its top-left part. Cells own nothing: their army and site pointers are links.
#ifndef QV_WORLD_MAP_POS_H
#define QV_WORLD_MAP_POS_H

#include <cstdint>
#include <string>
#include <vector>

#include "world/move_cost.h"
#include "zul/geometry.h"
#include "zul/point.h"

class Army;
class InfoTable;
class StaticMapObj;
class Terrain;
// Costs of entering a cell with skills (map_cells.cpp).
class Unit;
namespace qvx {
class SkillSet;
}  // namespace qvx

class MapPos {
public:
    MapPos();
    virtual ~MapPos();

    zul::Point getPosition() const { return zul::Point(x, y); }

    // The cell's description rows: the road or the terrain, and with show_test_data its
    // position and visibility.
    virtual void describe(InfoTable& table) const;

    // The terrain singleton of the terrain code (a road turns water into plains and swamp into
    // marsh); null, with an Error line, for a code of no terrain.
    Terrain* getTerrain() const;

    // Tests of the terrain code's ranges.
    bool isPlains() const { return terrain_code >= 1 && terrain_code <= 25; }
    bool isWaterTile() const { return terrain_code == 0 || (terrain_code >= 26 && terrain_code <= 57); }
    bool isDeepWater() const { return terrain_code == 35 || (terrain_code >= 45 && terrain_code <= 48); }
    bool isForest() const { return terrain_code >= 58 && terrain_code <= 89; }
    bool isHills() const { return terrain_code >= 90 && terrain_code <= 121; }
    bool isSwampTile() const {
        return (terrain_code >= 122 && terrain_code <= 136) || (terrain_code >= 167 && terrain_code <= 179);
    }
    bool isMountains() const {
        return (terrain_code >= 152 && terrain_code <= 166) || (terrain_code >= 180 && terrain_code <= 190);
    }
    // The woods tile where plants grow ("woods-009") and the hills tiles where gold is found
    // ("hills-003", "hills-009").
    bool isPlantTile() const { return terrain_code == 67; }
    bool isMineTile() const { return terrain_code == 93 || terrain_code == 99; }
    bool hasRoad() const { return overlay_code >= 56 && overlay_code <= 77; }
    // Ground that is not plains and has no road (a cell of no terrain counts as rough).
    bool isRough() const;

    // The terrain's flying and swimming pairs; closed (0, 0) on a cell of no terrain.
    MoveCost getFlyingCost() const;
    MoveCost getSwimmingCost() const;

    // The army on the cell: the one place that is set (null when none), or with both set the
    // first. One army in both places or an army no longer in use is a Warning in the log.
    Army* getArmy() const;
    // getArmy, or else the army kept by the site on the cell, or null.
    Army* getAnyArmy() const;
    // Registers the army in the first free of the two places; nothing for an army aboard a
    // transport. A third army is not registered: a Warning in the log.
    void setArmy(Army* army);
    // Each place holding the army becomes empty.
    void removeArmy(const Army* army);
    // After loading: the army in the first place and the second empty (not for an army aboard).
    void restoreArmy(Army* army);

    // Costs of entering on foot, and the cell's sites (map_cells.cpp). A site on the cell
    // decides: closed where it refuses entry, else the terrain's cost or its own; without one
    // a road costs 1/1, else the terrain's cost. A cell of no terrain is closed.
    MoveCost getMovementCost(const qvx::SkillSet& skills) const;
    MoveCost getMovementCostForUnit(const Unit& unit) const;
    MoveCost getWalkingCost() const;
    // A site is linked and it is a proper site (not one that armies walk through).
    bool hasSiteObject() const;
    // A city, an orc hut or a portal stands on the cell.
    bool hasCityHutOrPortal() const;

    StaticMapObj* getStaticObject() const { return site; }
    void setStaticObject(StaticMapObj* object) { site = object; }
    bool hasStaticObject() const { return site != nullptr; }

    std::int32_t terrain_code;
    std::int32_t overlay_code;
    std::int32_t third_code;
    std::string army_picture;  // picture name of the army standing on the cell
    std::int32_t visibility;   // objects whose stealth is below this are seen
    std::int32_t x;
    std::int32_t y;
    Army* first_army;
    Army* second_army;
    StaticMapObj* site;
};

constexpr int map_grid_width = 100;
constexpr int map_grid_height = 100;
constexpr int map_cell_count = map_grid_width * map_grid_height;

// Valid cell positions, (0, 0)-(99, 99) with inclusive corners.
extern const zul::Rect map_rect;
// The grid without its one-cell border, (1, 1)-(98, 98): new sites are placed inside it.
extern const zul::Rect deploy_rect;
// No position, wherever a position or a target may be absent.
extern const zul::Point invalid_pos;
// The play screen's screen-edge areas start 60 pixels outside the screen and reach 60 pixels
// past its right and bottom edges.
extern const zul::Point edge_zone_offset;
extern const zul::Point edge_zone_growth;

// Size of the loaded map (100 x 100 until a map is loaded); it uses the grid's top-left part.
extern std::int32_t map_width;
extern std::int32_t map_height;
// The top-left cell of the play screen's map view (column, row); saved with the game.
extern std::int32_t map_view_x;
extern std::int32_t map_view_y;
// The globals that go with the loaded map back to their values before any map: the size
// 100 x 100, the view at (0, 0) and no current save name (when a game stops; part of
// qvx::reset_game_state).
void reset_map_globals();

// The 10000 cells of the grid; cell (x, y) is element y * 100 + x whatever the map's size.
MapPos* map_cells();

// The cells of the loaded map in row order (y, then x within a row), as the path grid is
// filled; rebuilt by init_map.
extern std::vector<MapPos*> map_cell_list;
void init_map();


// Every cell of the loaded map back to a new cell that keeps its position (when a game
// stops; qvx::reset_game_state runs it after the map size is back to the whole grid); cells
// outside the map are left alone (map_cells.cpp).
void reset_map_cells();

// The cell at (x, y) when it lies inside map_rect, else null (whatever the loaded map's size).
MapPos* get_map_pos(int x, int y);
inline MapPos* get_map_pos(const zul::Point& p) { return get_map_pos(p.x, p.y); }
// (x, y) lies on the loaded map (map_width x map_height, within the grid): a smaller map uses
// the grid's top-left part, and the grid's cells beyond it are blank.
inline bool is_on_loaded_map(int x, int y) {
    return x >= 0 && y >= 0 && x < map_width && y < map_height && x < map_grid_width && y < map_grid_height;
}
// The cell at (x, y) when it lies on the loaded map, else null.
MapPos* get_loaded_map_pos(int x, int y);

#endif
