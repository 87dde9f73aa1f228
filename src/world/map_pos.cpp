#include "world/map_pos.h"

#include <vector>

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

const zul::Rect map_rect(0, 0, map_grid_width - 1, map_grid_height - 1);

namespace {

// Built on first use, so that static objects may already ask for cells; never destroyed, so
// objects that die at exit may still unlink themselves.
std::vector<MapPos>& map_cells() {
    static std::vector<MapPos>* cells = new std::vector<MapPos>(map_grid_width * map_grid_height);
    return *cells;
}

}  // namespace

MapPos* get_map_pos(int x, int y) {
    if (!map_rect.contains(x, y))
        return nullptr;
    return &map_cells()[y * map_grid_width + x];
}
