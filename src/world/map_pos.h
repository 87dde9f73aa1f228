// One cell of the map and the global grid of cells. The grid is 100 x 100 cells; a loaded map
// uses its top-left part. Cells own nothing: their army and site pointers are links.
#ifndef QV_WORLD_MAP_POS_H
#define QV_WORLD_MAP_POS_H

#include <cstdint>
#include <string>

#include "zul/geometry.h"
#include "zul/point.h"

class Army;
class StaticMapObj;

class MapPos {
public:
    MapPos();
    virtual ~MapPos();

    zul::Point getPosition() const { return zul::Point(x, y); }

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

// Valid cell positions, (0, 0)-(99, 99) with inclusive corners.
extern const zul::Rect map_rect;

// The cell at (x, y) when it lies inside map_rect, else null (whatever the loaded map's size).
MapPos* get_map_pos(int x, int y);
inline MapPos* get_map_pos(const zul::Point& p) { return get_map_pos(p.x, p.y); }

#endif
