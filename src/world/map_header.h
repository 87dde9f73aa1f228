// The text header of a map file: twelve named values (identifier, name, author, version,
// players line, the four player slots, description), the player choices of the new-game
// dialog for each slot, and the player slots that follow from them.
//
// A slot value lists its alternatives separated by "|": "None" leaves the slot empty, a text
// containing "[ai]" is played by the computer, and a text beginning with "Men", "Dark" or
// "Dwarves" picks the side (letter case is ignored in all three tests).
#ifndef QV_WORLD_MAP_HEADER_H
#define QV_WORLD_MAP_HEADER_H

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using MapHeaderValues = std::vector<std::pair<std::string, std::string>>;

constexpr int kMapHeaderKeyCount = 12;
constexpr int kMapPlayerSlotCount = 4;
// Position of "Player 1" in the key list; the other slots follow it.
constexpr int kFirstPlayerSlotKey = 7;

// The header keys in file order, from "Guid" to "Description".
const std::vector<std::string>& map_header_keys();
// Key i; throws std::out_of_range for an index outside 0..11.
std::string map_header_key(int i);

// Side of a slot text: 0 men (also when no side word starts it), 3 dark, 1 dwarves.
std::int32_t side_from_slot_text(const std::string& text);

struct PlayerSlot {
    std::string text;       // the chosen alternative
    bool used = false;      // the slot takes part in the game
    bool computer = false;  // a computer player plays it
    std::int32_t side = 0;  // 0 men, 1 dwarves, 3 dark
    std::string team;
};

class MapHeader {
public:
    MapHeader();
    explicit MapHeader(const MapHeaderValues& values);

    // One pair per key, and at least one pair.
    bool isComplete() const;
    // The value of the first pair with key i; empty when none. Throws std::out_of_range for
    // an index outside 0..11.
    std::string getValue(int i) const;
    // The alternatives of slots 1 to 4, each value cut at every "|" (empty pieces kept); four
    // empty lists for a header that is not complete.
    std::array<std::vector<std::string>, kMapPlayerSlotCount> splitPlayerValues() const;
    // Slots 1 to 4 with the chosen alternatives; empty for a header that is not complete. A
    // selection outside its slot's alternatives is taken as "None", with a Warning line.
    std::map<int, PlayerSlot> getPlayerSlots() const;
    std::int32_t countUsedSlots() const;
    // Different team names among the used slots.
    std::int32_t countTeams() const;

    MapHeaderValues values;
    std::array<std::int32_t, kMapPlayerSlotCount> selections{};
    std::array<std::string, kMapPlayerSlotCount> teams;
};

#endif
