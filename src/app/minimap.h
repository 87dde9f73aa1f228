// The preview picture of a map file for the menus (the new-game map page, the campaign's
// missions): one pixel per map cell in its terrain's colour.
#ifndef QV_APP_MINIMAP_H
#define QV_APP_MINIMAP_H

#include <string>

#include "alw/bitmap.h"

namespace game {

// A 32-bit picture of the map's width x height, pixel (x, y) the colour of cell (x, y). Empty,
// with a Warning line, when the file cannot be opened or its header or cells are refused.
alw::albitmap load_minimap_bitmap(const std::string& path);

}  // namespace game

#endif
