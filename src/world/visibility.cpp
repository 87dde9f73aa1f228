/*
 * Raises the fog-of-war seen levels around objects and armies, writing to the map cells or, while
 * a SightApart stands on the thread, to its separate array. raise_disc does the per-cell work, and
 * mark_seen places four discs on an object's footprint. mark_seen_cells and mark_army_seen choose
 * the radii and levels.
 */
#include "world/visibility.h"

#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "world/map_pos.h"

namespace {

// Null means marks go to the cells. Each SightApart saves the previous value and puts it back, so
// nested ones unwind in order.
thread_local std::int32_t* g_levels_apart = nullptr;

void raise_disc(int cx, int cy, int radius, int level) {
    // For radius 2 the limit is 6, giving a 5 by 5 square less its four corners, 21 cells. For
    // radius 0 the limit is 0, and only the centre passes, through the second test.
    const int limit = radius * radius + radius;
    std::int32_t* apart = g_levels_apart;
    MapPos* cells = map_cells();
    const int x0 = std::max(cx - radius, 0);
    const int x1 = std::min(cx + radius, map_grid_width - 1);
    const int y0 = std::max(cy - radius, 0);
    const int y1 = std::min(cy + radius, map_grid_height - 1);
    for (int y = y0; y <= y1; ++y) {
        const int dy = y - cy;
        for (int x = x0; x <= x1; ++x) {
            const int dx = x - cx;
            if (dx * dx + dy * dy >= limit && (dx != 0 || dy != 0))
                continue;
            const int index = y * map_grid_width + x;
            std::int32_t& seen = apart != nullptr ? apart[index] : cells[index].visibility;
            if (seen < level)
                seen = level;
        }
    }
}

}  // namespace

SightApart::SightApart(std::int32_t* levels) : outer_(g_levels_apart) { g_levels_apart = levels; }

SightApart::~SightApart() { g_levels_apart = outer_; }

std::int32_t& marked_level(int x, int y) {
    const int index = y * map_grid_width + x;
    return g_levels_apart != nullptr ? g_levels_apart[index] : map_cells()[index].visibility;
}

void mark_seen(const MapObj& object, int radius, int level) {
    if (radius < 0)
        return;
    const int side = std::max(object.size, 1);
    // For a 3-cell side, middle is 1, giving discs at (x+1, y), (x+1, y+2), (x, y+1) and (x+2,
    // y+1).
    const int middle = (side - 1) / 2;
    const int x = object.x;
    const int y = object.y;
    raise_disc(x + middle, y, radius, level);
    if (side == 1)
        return;
    raise_disc(x + middle, y + side - 1, radius, level);
    raise_disc(x, y + middle, radius, level);
    raise_disc(x + side - 1, y + middle, radius, level);
}

void mark_seen_cells(const MapObj& object, int vision, int detection, bool closeSight) {
    mark_seen(object, vision, 1);
    mark_seen(object, detection, 2);
    if (detection > 0) {
        mark_seen(object, 1, 3);
        if (closeSight)
            mark_seen(object, 1, 4);
    }
    // The level is set outright, not raised, and only when get_map_pos finds the object's cell.
    if (get_map_pos(object.x, object.y) != nullptr)
        marked_level(object.x, object.y) = 4;
}

void mark_army_seen(const Army& army) {
    int vision = 0;
    int detection = 0;
    for (int i = 0; i < Army::kMaxUnits; ++i) {
        if (const Unit* unit = army.getUnit(i)) {
            vision = std::max(vision, static_cast<int>(unit->range));
            detection = std::max(detection, static_cast<int>(unit->detect));
        }
    }
    mark_seen_cells(army, vision, detection, army.is_static);
}
