// Loading the 100 x 100 map "Great Expanse" with all its sites, as a new game does: the site
// pools emptied, then load_map. The goal is under 20 ms a load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "sites/static_map_object_register.h"
#include "world/map_file.h"
#include "world/player.h"
#include "zul/log.h"

namespace {

void BM_LoadLargestMap(benchmark::State& state) {
    zul::get_log().enabled = false;
    std::ifstream description(std::string(QV_SOURCE_DIR) + "/maps/great_expanse.txt");
    const MapFileContents contents = mapmake::parse_map_description(description);
    const std::string path = std::string(QV_BINARY_DIR) + "/bench_great_expanse.map";
    mapmake::write_map_file(contents, path);
    player_count = 5;
    Player::initList();
    current_player = Player::list[1];
    for (auto _ : state) {
        StaticMapObjectRegister::instance().initAllObjects();
        if (!load_map(path, MapHeader()))
            state.SkipWithError("the map was refused");
    }
    StaticMapObjectRegister::instance().deinitAllObjects();
    Player::deinitList();
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
