// Test helper: builds map file images byte by byte, so that tests can make good maps and
// every kind of broken one.
#ifndef QV_TESTS_WORLD_MAP_BYTES_H
#define QV_TESTS_WORLD_MAP_BYTES_H

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qvtest {

// Keeps the whole image in the public bytes string; each appender returns *this so a file is
// written as one chain of calls, and nothing checks sizes or layout, so a test can write any
// broken file it needs.
class MapBytes {
public:
    MapBytes& raw(const std::string& text) {
        bytes += text;
        return *this;
    }
    // Only the low eight bits are kept, so 256 writes 0 and -1 writes 0xFF.
    MapBytes& u8(int value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    // Little-endian, low byte first: 0x100 becomes the bytes 00 01 00 00.
    MapBytes& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    MapBytes& f32(float value) {
        std::uint32_t bits;
        // memcpy carries the float's bit pattern unchanged into u32, so 12.5f is written as its
        // four IEEE-754 bytes.
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    }
    // A length-prefixed value: four length bytes, then the text with no terminator; an empty
    // string writes only 00 00 00 00.
    MapBytes& value(const std::string& text) {
        u32(static_cast<std::uint32_t>(text.size()));
        return raw(text);
    }
    // The magic and twelve values: the given slots, the name, the rest empty.
    MapBytes& header(const std::vector<std::string>& slots = {"Men", "Dark", "None", "None"},
                     const std::string& name = "Test Map") {
        raw("QVMAP");
        for (int i = 0; i < 12; ++i) {
            // Value 1 is the map name and values 7 to 10 take slots 0 to 3; slots.at throws if
            // fewer than four slots are given.
            if (i == 1)
                value(name);
            else if (i >= 7 && i <= 10)
                value(slots.at(i - 7));
            else
                value("");
        }
        return *this;
    }
    // Size bytes and the cells column by column; code(x, y) gives terrain, overlay, third.
    MapBytes& cells(int width, int height,
                    const std::function<std::vector<int>(int, int)>& code = nullptr) {
        u8(width).u8(height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                // With no code function every cell is terrain 1, overlay 0, third 0.
                const std::vector<int> c = code ? code(x, y) : std::vector<int>{1, 0, 0};
                u8(c.at(0)).u8(c.at(1)).u8(c.at(2));
            }
        return *this;
    }
    MapBytes& city(int x, int y, int type, float wealth, int population, int owner, int race) {
        return u8(x).u8(y).u8(type).f32(wealth).u8(population).u8(owner).u8(race);
    }
    MapBytes& hut(int x, int y, int population, int owner, int kind, int wolves) {
        return u8(x).u8(y).u8(population).u8(owner).u8(kind).u8(wolves);
    }
    MapBytes& village(int x, int y, int population, int owner, std::uint32_t city) {
        return u8(x).u8(y).u8(population).u8(owner).u32(city);
    }
    MapBytes cut(std::size_t size) const {
        MapBytes copy;
        // substr returns the whole image when size is past its end.
        copy.bytes = bytes.substr(0, size);
        return copy;
    }
    void save(const std::string& path) const {
        // trunc replaces any earlier file at the path; the stream's state is not checked, so a
        // failed open or write goes unreported.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string bytes;
};

}  // namespace qvtest

#endif
