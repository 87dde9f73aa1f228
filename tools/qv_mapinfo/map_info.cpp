/*
 * Turns a parsed map into the text report and the minimap PNG of qv_mapinfo. describe_map reads
 * only the MapFileContents it is given: it echoes the header pairs, reads the player slots through
 * MapHeader, and counts sites by passing each cell's overlay code to overlay_site_kind.
 * write_minimap_png does not use the report; it encodes an already built MinimapImage with libpng
 * and deletes the output file if encoding fails.
 */
#include "qv_mapinfo/map_info.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mapinfo {

// Several codes share one word, so describe_map counts them together; codes 158 to 163 fall to the
// default as broken bridges, and every other code gives the empty string, meaning no site.
std::string overlay_site_kind(int code) {
    switch (code) {
    case 19: return "ruin";
    case 23: return "portal";
    case 78: return "temple";
    case 110:
    case 120:
    case 121:
    case 122: return "watch tower";
    case 112: return "lair";
    case 115: return "mage tower";
    case 124: return "battlefield";
    case 126: return "dump";
    case 128: return "spider web";
    case 138:
    case 139: return "abatis";
    case 140: return "gold mine";
    case 145: return "halfling home";
    case 151: return "bandit lair";
    case 171: return "dwarven mortar";
    case 174: return "sea port";
    case 68:
    case 69:
    case 70:
    case 71:
    case 76:
    case 77: return "bridge";
    case 79: return "village";
    case 118: return "razed village";
    case 119: return "abandoned village";
    case 143:
    case 144:
    case 170: return "mill";
    default: return code >= 158 && code <= 163 ? "broken bridge" : std::string();
    }
}

namespace {

// Reads one player alternative by building a header in which every key is "None" except "Player
// 1", which gets the text, and reading back the slot at index 1 of getPlayerSlots; the result
// quotes the text and adds either "empty" or the controller and the side word.
std::string alternative_text(const std::string& text) {
    MapHeaderValues values;
    for (const std::string& key : map_header_keys())
        values.emplace_back(key, key == "Player 1" ? text : "None");
    const PlayerSlot slot = MapHeader(values).getPlayerSlots().at(1);
    if (!slot.used)
        return "\"" + text + "\" (empty)";
    // Indexed by slot.side, so the side must be 0 to 3.
    const char* const sides[] = {"men", "dwarves", "?", "dark"};
    return "\"" + text + "\" (" + (slot.computer ? "computer" : "human") + ", " + sides[slot.side] + ")";
}

}  // namespace

std::string describe_map(const MapFileContents& contents) {
    std::ostringstream out;
    for (const auto& pair : contents.header)
        out << pair.first << " = " << pair.second << "\n";
    out << "size: " << contents.width << " x " << contents.height << "\n";

    const MapHeader header(contents.header);
    // Each alternative of slot j is printed through alternative_text, the first after a space and
    // the rest after " | ".
    const auto alternatives = header.splitPlayerValues();
    for (int j = 0; j < kMapPlayerSlotCount; ++j) {
        out << "slot " << (j + 1) << ", " << header.teams[j] << ":";
        for (std::size_t a = 0; a < alternatives[j].size(); ++a)
            out << (a == 0 ? " " : " | ") << alternative_text(alternatives[j][a]);
        out << "\n";
    }
    out << "used slots by default: " << header.countUsedSlots() << ", teams: " << header.countTeams() << "\n";
    out << "cities: " << contents.cities.size() << "\n";
    out << "huts: " << contents.huts.size() << "\n";
    out << "villages: " << contents.villages.size() << "\n";

    // Keyed by word, so the kinds print in alphabetical order and codes that share a word add up:
    // one cell with overlay 110 and one with 120 print as "watch tower: 2".
    std::map<std::string, int> kinds;
    int total = 0;
    for (const MapCellCodes& cell : contents.cells) {
        const std::string kind = overlay_site_kind(cell.overlay);
        if (!kind.empty()) {
            ++kinds[kind];
            ++total;
        }
    }
    out << "overlay sites: " << total << "\n";
    for (const auto& entry : kinds)
        out << "  " << entry.first << ": " << entry.second << "\n";
    return out.str();
}

void write_minimap_png(const MinimapImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0)
        throw std::runtime_error("the map has no cells to draw");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, so this branch handles a failed create
    // and any later write error alike: it frees the structs, closes and deletes the partial file,
    // and throws.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of 3 bytes per pixel, reused for every row; a width of 100 gives 300 bytes.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The image is row by row, pixel (x, y) at y * width + x, unlike the column-by-column
            // cells of MapFileContents.
            const TerrainColour& c = image.pixels[static_cast<std::size_t>(y) * image.width + x];
            row[x * 3] = static_cast<png_byte>(c.red);
            row[x * 3 + 1] = static_cast<png_byte>(c.green);
            row[x * 3 + 2] = static_cast<png_byte>(c.blue);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the file only at fclose, so its result is checked too.
    if (std::fclose(file) != 0)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace mapinfo
