// Scenario map files "maps/*.map": the reader that turns one into the running game's cells,
// players and sites, and the pieces of it that the map list and the minimap preview use.
//
// Layout (little-endian, no padding): the magic "QVMAP" (any letter case); twelve header
// values, each an unsigned 32-bit length and that many bytes of text; width and height, one
// byte each (at most 100); the cells column by column, three bytes each (terrain, overlay,
// third code); then a count byte and the records of the cities (10 bytes), huts (6 bytes) and
// villages (8 bytes). A count that the file ends before is 0.
//
// A map file is outside input. The whole file is read and checked before the game is
// touched: a header length past the bytes left or over 64 KiB, a size over 100, a terrain
// code of no terrain, or a file ending inside a section is refused with MapFileError, and
// a refused file changes nothing.
#ifndef QV_WORLD_MAP_FILE_H
#define QV_WORLD_MAP_FILE_H

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/map_header.h"
#include "world/terrain.h"

class MapPos;

// A map file that is refused (also the wrong magic, whose message is
// "file is not a quorvane project map!").
class MapFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::uint32_t kMaxMapValueLength = 64 * 1024;
constexpr int kMaxMapSide = 100;
constexpr int kCityRecordSize = 10;
constexpr int kHutRecordSize = 6;
constexpr int kVillageRecordSize = 8;
constexpr int kCityVillageCount = 4;

struct MapCellCodes {
    std::uint8_t terrain = 0;
    std::uint8_t overlay = 0;
    std::uint8_t third = 0;
};

struct MapCityRecord {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t type = 0;
    float wealth = 0.0f;
    std::uint8_t population = 0;
    std::uint8_t owner = 0;
    std::uint8_t race = 0;  // 0 men, 1 dwarves
};

struct MapHutRecord {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t population = 0;
    std::uint8_t owner = 0;
    std::uint8_t kind = 0;
    std::uint8_t wolves = 0;
};

struct MapVillageRecord {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t population = 0;
    std::uint8_t owner = 0;
    std::uint32_t city = 0;  // index into the file's city records; its low byte counts
};

// Everything a map file holds.
struct MapFileContents {
    MapHeaderValues header;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<MapCellCodes> cells;  // column by column: cell (x, y) at x * height + y
    std::vector<MapCityRecord> cities;
    std::vector<MapHutRecord> huts;
    std::vector<MapVillageRecord> villages;

    const MapCellCodes& cellAt(int x, int y) const { return cells[static_cast<std::size_t>(x) * height + y]; }
};

// True for a terrain code that has a terrain (not 137 to 151 or 191 to 255).
bool is_terrain_code(int code);

// Appends one (key, value) pair per header key and returns the list; a stream that is not
// good leaves it unchanged. Throws std::runtime_error "file is not a quorvane project map!"
// on a wrong magic, MapFileError on a value that breaks its bounds.
MapHeaderValues& load_map_header(std::istream& in, MapHeaderValues& values);
// Reads the size bytes and the cells into cells (10000 of them, cell (x, y) at y * 100 + x);
// cells outside width x height are not touched. A stream that is not good reads nothing.
// Throws MapFileError, with nothing written, on a refused size, cut cells or a code of no
// terrain.
void load_map_pos(std::istream& in, MapPos* cells, std::int32_t& width, std::int32_t& height);
// Reads and checks a whole map file from its start. Throws as the two above, and
// MapFileError for a file that ends inside a record.
MapFileContents read_map_file(std::istream& in);

// Reads the map file at path and sets up the game from it: all cells reset, the map's cells
// and size, the players of the slots (from header when it is complete, else the file's) and
// their alliances, the cities, huts and villages, inactive players' holdings to the neutral
// player, and the men's cities' stables and training grounds. False, with an Error line and
// nothing of the game changed, when the file cannot be opened or is refused.
bool load_map_values(const std::string& path, const MapHeader& header);
// load_map_values, then the cell list, the villages of each city, the dark castles' picture
// and the sites of the overlay codes. False when load_map_values fails.
bool load_map(const std::string& path, const MapHeader& header);

// The preview of a map file: one colour per cell, row by row (pixel (x, y) at y * width + x).
struct MinimapImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<TerrainColour> pixels;
};
// Reads the header and cells of a map file from its start; the game's cells are not touched.
// Throws as load_map_header and load_map_pos.
MinimapImage load_minimap(std::istream& in);

// The pools of cities, huts and villages emptied, then holding n free objects.
void reset_city_list(int n);
void reset_hut_list(int n);
void reset_village_list(int n);
void clear_city_list();
void clear_hut_list();
void clear_village_list();

#endif
