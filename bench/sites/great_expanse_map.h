// "Great Expanse" for the sites' benchmarks: the map file written from our map description
// (under the build folder, by the given name), then loaded for five players with player 1
// current, the log off. False when it did not load.
#ifndef QV_BENCH_SITES_GREAT_EXPANSE_MAP_H
#define QV_BENCH_SITES_GREAT_EXPANSE_MAP_H

#include <cstdio>
#include <fstream>
#include <string>

#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "world/map_file.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"

namespace benchsites {

inline bool load_great_expanse_map(const std::string& fileName) {
    zul::get_log().enabled = false;
    std::ifstream description(std::string(QV_SOURCE_DIR) + "/maps/great_expanse.txt");
    const MapFileContents contents = mapmake::parse_map_description(description);
    const std::string path = std::string(QV_BINARY_DIR) + "/" + fileName;
    mapmake::write_map_file(contents, path);
    player_count = 5;
    init_all_obj_lists();
    current_player = Player::list[1];
    const bool loaded = load_map(path, MapHeader());
    std::remove(path.c_str());
    return loaded;
}

}  // namespace benchsites

#endif
