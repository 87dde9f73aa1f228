// Names of the map tile pictures: terrain codes to objects of the datafile "terrain_v1",
// overlay codes to objects of "mapobjects_v1". A code without an entry has no picture, and the
// map view draws nothing for that layer of the cell.
#ifndef QV_WORLD_TILE_NAMES_H
#define QV_WORLD_TILE_NAMES_H

#include <cstdint>
#include <map>
#include <string>

// Built before main and never changed.
extern const std::map<std::int32_t, std::string> terrain_tile_names;
extern const std::map<std::int32_t, std::string> map_object_tile_names;

#endif
