// qv_mapinfo <file.map> [--png <minimap.png>]: prints the map's header pairs, size, player
// slots, and counts of cities, huts, villages and overlay sites; with --png also writes the
// minimap, one pixel per cell. Exits with 1 when the map is refused.
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "qv_mapinfo/map_info.h"
#include "zul/log.h"

namespace {
const char* const kUsage = "usage: qv_mapinfo <file.map> [--png <minimap.png>]\n";
}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    std::string mapPath;
    std::string pngPath;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--png" && i + 1 < argc)
            pngPath = argv[++i];
        else if (mapPath.empty() && arg.rfind("--", 0) != 0)
            mapPath = arg;
        else
            usage = true;
    }
    if (usage || mapPath.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    zul::get_log().enabled = false;
    try {
        std::ifstream in(mapPath, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot open the file");
        const MapFileContents contents = read_map_file(in);
        std::cout << mapinfo::describe_map(contents);
        if (!pngPath.empty()) {
            std::ifstream again(mapPath, std::ios::binary);
            mapinfo::write_minimap_png(load_minimap(again), pngPath);
        }
    } catch (const std::exception& e) {
        std::cerr << "qv_mapinfo: " << mapPath << ": refused: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
