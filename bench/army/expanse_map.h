// The army benchmarks' world: our largest map, "Great Expanse" (100 x 100), written from its
// description into the build folder and loaded with all its sites for five players of a new
// game; everything is emptied again when the object goes.
#ifndef QV_BENCH_ARMY_EXPANSE_MAP_H
#define QV_BENCH_ARMY_EXPANSE_MAP_H

#include <cstdio>
#include <fstream>
#include <string>

#include "army/army.h"
#include "army/unit.h"
#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "sites/static_map_object_register.h"
#include "world/map_file.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvbench {

class ExpanseMap {
public:
    // file: the name of the map file written into the build folder.
    explicit ExpanseMap(const char* file) : path(std::string(QV_BINARY_DIR) + "/" + file) {
        zul::get_log().enabled = false;
        std::ifstream description(std::string(QV_SOURCE_DIR) + "/maps/great_expanse.txt");
        mapmake::write_map_file(mapmake::parse_map_description(description), path);
        player_count = 5;
        Player::initList();
        current_player = Player::list[1];
        current_player_index = 1;
        StaticMapObjectRegister::instance().initAllObjects();
        ok = load_map(path, MapHeader());
    }
    ~ExpanseMap() {
        StaticMapObjectRegister::instance().deinitAllObjects();
        Army::deinitList();
        Unit::deinitList();
        Player::deinitList();
        std::remove(path.c_str());
    }
    ExpanseMap(const ExpanseMap&) = delete;
    ExpanseMap& operator=(const ExpanseMap&) = delete;

    std::string path;
    bool ok = false;
};

}  // namespace qvbench

#endif
