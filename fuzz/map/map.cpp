// Scenario map files: the whole file read and checked (read_map_file), the minimap preview of
// the map list (load_minimap), the header's player slots, and the file loaded into a new game
// (load_map) with the rules of our data folder, as a new game from the map list does.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "quiet_log.h"
#include "rules/rules_block.h"
#include "sites/static_map_obj.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

// True when the reader accepts the file.
bool read_whole_file(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        const MapFileContents contents = read_map_file(in);
        // What the reader let through is within the sizes it promises.
        if (contents.width > kMaxMapSide || contents.height > kMaxMapSide ||
            contents.cells.size() != static_cast<std::size_t>(contents.width) * contents.height)
            std::abort();
        for (int x = 0; x < contents.width; ++x)
            for (int y = 0; y < contents.height; ++y)
                qvfuzz::touch(contents.cellAt(x, y).terrain);
        qvfuzz::touch(contents.cities.size() + contents.huts.size() + contents.villages.size());
        return true;
    } catch (const std::runtime_error&) {
        // Refused (MapFileError, or the wrong magic): nothing else is asked.
        return false;
    }
}

void read_minimap(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        const MinimapImage image = load_minimap(in);
        if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
            std::abort();
        qvfuzz::touch(image.pixels.size());
    } catch (const std::runtime_error&) {
    }
}

// The map list's view of the header: its slots as the new-game dialog offers them.
MapHeader read_header(const std::string& bytes) {
    std::istringstream in(bytes);
    MapHeaderValues values;
    try {
        load_map_header(in, values);
    } catch (const std::runtime_error&) {
        return MapHeader();
    }
    MapHeader header(values);
    for (const auto& slot : header.getPlayerSlots())
        qvfuzz::touch(slot.second.text);
    qvfuzz::touch(static_cast<std::size_t>(header.countUsedSlots() + header.countTeams()));
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    // The rules of our data folder, read once as at start-up; the game's data paths are
    // relative to the working folder.
    if (::chdir(QV_SOURCE_DIR) != 0)
        std::abort();
    load_rules_data();
    qvx::reset_game_state();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = qvfuzz::bytes(data, size);
    const bool accepted = read_whole_file(bytes);
    read_minimap(bytes);
    const MapHeader header = read_header(bytes);

    // Every input starts from a new game's state: the process's first, and after that the
    // one the previous input left behind it.
    const std::string path = qvfuzz::work_folder().write("fuzz.map", bytes);
    if (!accepted) {
        // The game refuses the same file, and a refused file changes nothing.
        const std::int32_t width = map_width;
        const std::size_t players = Player::list.size();
        if (load_map(path, header) || map_width != width || Player::list.size() != players)
            std::abort();
        return 0;
    }
    init_all_obj_lists();
    // The game loads what the reader accepts.
    if (!load_map(path, header) || map_width > kMaxMapSide || map_height > kMaxMapSide)
        std::abort();
    for (int x = 0; x < map_width; ++x)
        for (int y = 0; y < map_height; ++y)
            qvfuzz::touch(get_map_pos(x, y)->terrain_code);
    for (const StaticMapObj* site : zul::HasGlobalArray<StaticMapObj>::array)
        qvfuzz::touch(static_cast<std::size_t>(site->x + site->y));
    qvfuzz::touch(Player::list.size());
    qvx::reset_game_state();
    return 0;
}
