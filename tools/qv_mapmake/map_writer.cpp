/*
 * Serializes MapFileContents into map file bytes and writes them. The layout is "QVMAP", each
 * header value in map_header_keys order as a 32-bit little-endian length plus its bytes, one byte
 * each for width and height, three code bytes per cell, then for cities, huts and villages a
 * one-byte count and fixed-size records. write_map_file builds all the bytes first, so a refused
 * map writes nothing, then writes them to path + ".part" and renames that to the path.
 */
#include "qv_mapmake/map_writer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace mapmake {

namespace {

void put_u8(std::string& out, int value) { out.push_back(static_cast<char>(value & 0xFF)); }

// Little-endian, low byte first: 0x01020304 is written as 04 03 02 01.
void put_u32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        put_u8(out, static_cast<int>((value >> (8 * i)) & 0xFF));
}

// Writes the float's bit pattern as a u32; memcpy copies the bits without aliasing the float.
void put_f32(std::string& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put_u32(out, bits);
}

// The first pair with the key wins; a key not present is written as an empty value.
std::string header_value(const MapFileContents& contents, const std::string& key) {
    for (const auto& pair : contents.header)
        if (pair.first == key)
            return pair.second;
    return std::string();
}

// Each count is written as one byte, so more than 255 cannot be stored.
void check_count(std::size_t count, const char* what) {
    if (count > 255)
        throw std::invalid_argument(std::string("more than 255 ") + what);
}

}  // namespace

std::string map_file_bytes(const MapFileContents& contents) {
    if (contents.width < 0 || contents.height < 0 || contents.width > kMaxMapSide ||
        contents.height > kMaxMapSide)
        throw std::invalid_argument("the map size must be 0 to 100 on each side");
    // Each cell is three bytes in the file, so any other count would shift every record after the
    // cells.
    if (contents.cells.size() != static_cast<std::size_t>(contents.width) * contents.height)
        throw std::invalid_argument("the cell count does not match the map size");
    check_count(contents.cities.size(), "cities");
    check_count(contents.huts.size(), "huts");
    check_count(contents.villages.size(), "villages");

    std::string out = "QVMAP";
    for (const std::string& key : map_header_keys()) {
        const std::string value = header_value(contents, key);
        if (value.size() > kMaxMapValueLength)
            throw std::invalid_argument("the header value \"" + key + "\" is longer than 64 KiB");
        put_u32(out, static_cast<std::uint32_t>(value.size()));
        out += value;
    }
    put_u8(out, contents.width);
    put_u8(out, contents.height);
    for (const MapCellCodes& cell : contents.cells) {  // already column by column
        put_u8(out, cell.terrain);
        put_u8(out, cell.overlay);
        put_u8(out, cell.third);
    }
    put_u8(out, static_cast<int>(contents.cities.size()));
    // Each city is 10 bytes: x, y, type, the 4-byte wealth, population, owner and race.
    for (const MapCityRecord& c : contents.cities) {
        put_u8(out, c.x);
        put_u8(out, c.y);
        put_u8(out, c.type);
        put_f32(out, c.wealth);
        put_u8(out, c.population);
        put_u8(out, c.owner);
        put_u8(out, c.race);
    }
    put_u8(out, static_cast<int>(contents.huts.size()));
    for (const MapHutRecord& h : contents.huts) {
        put_u8(out, h.x);
        put_u8(out, h.y);
        put_u8(out, h.population);
        put_u8(out, h.owner);
        put_u8(out, h.kind);
        put_u8(out, h.wolves);
    }
    put_u8(out, static_cast<int>(contents.villages.size()));
    // Each village is 8 bytes, the city index taking a full u32.
    for (const MapVillageRecord& v : contents.villages) {
        put_u8(out, v.x);
        put_u8(out, v.y);
        put_u8(out, v.population);
        put_u8(out, v.owner);
        put_u32(out, v.city);
    }
    return out;
}

void write_map_file(const MapFileContents& contents, const std::string& path) {
    const std::string bytes = map_file_bytes(contents);
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the stream, so the check after close also catches a failed final write.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    // The map at path is replaced only by this rename; if it fails, the .part file is removed and
    // the old map is left as it was.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot replace " + path);
    }
}

}  // namespace mapmake
