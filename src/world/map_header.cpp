/*
 * Builds the header's key list and turns header values, the dialog's selections and the team names
 * into player slots. getPlayerSlots splits each slot value at "|", takes the selected alternative
 * and derives whether the slot is used, computer-played, its side and its team. countUsedSlots and
 * countTeams rebuild that slot map on each call. Slot values are read by their position in values,
 * not by key, and only once isComplete holds.
 */
#include "world/map_header.h"

#include <cctype>
#include <set>
#include <stdexcept>

#include "zul/format.h"
#include "zul/log.h"

namespace {

// Each byte goes through unsigned char because std::toupper on a negative char is undefined.
std::string to_upper(const std::string& text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool starts_with_nocase(const std::string& text, const std::string& prefix) {
    // Only the first prefix.size() characters are compared, so "dwarves [ai]" matches "Dwarves";
    // text shorter than the prefix never matches.
    return text.size() >= prefix.size() && to_upper(text.substr(0, prefix.size())) == to_upper(prefix);
}

// Shared by map_header_key and getValue, so both throw rather than index past the twelve keys.
void check_key_index(int i) {
    if (i < 0 || i >= kMapHeaderKeyCount)
        throw std::out_of_range((zul::Format("map header key index %1% is not below %2%") % i %
                                 kMapHeaderKeyCount).str());
}

}  // namespace

const std::vector<std::string>& map_header_keys() {
    static const std::vector<std::string> keys{
        "Guid",     "Map Name", "Author Name", "Author Info", "Version",  "Created",
        "Players",  "Player 1", "Player 2",    "Player 3",    "Player 4", "Description"};
    return keys;
}

std::string map_header_key(int i) {
    check_key_index(i);
    return map_header_keys()[i];
}

// The three prefixes cannot match the same text, so the test order does not change the result:
// "Dark Lord" gives 3, "Elves" falls through to 0.
std::int32_t side_from_slot_text(const std::string& text) {
    if (starts_with_nocase(text, "Men"))
        return 0;
    if (starts_with_nocase(text, "Dark"))
        return 3;
    if (starts_with_nocase(text, "Dwarves"))
        return 1;
    return 0;
}

MapHeader::MapHeader() : MapHeader(MapHeaderValues()) {}

MapHeader::MapHeader(const MapHeaderValues& values)
    : values(values), teams{"team1", "team2", "team3", "team4"} {}

bool MapHeader::isComplete() const {
    // Only the count is checked, not the keys, so twelve pairs with a repeated key still count as
    // complete.
    return !values.empty() && values.size() == map_header_keys().size();
}

std::string MapHeader::getValue(int i) const {
    check_key_index(i);
    const std::string& key = map_header_keys()[i];
    for (const auto& pair : values)
        if (pair.first == key)
            return pair.second;
    return std::string();
}

std::array<std::vector<std::string>, kMapPlayerSlotCount> MapHeader::splitPlayerValues() const {
    std::array<std::vector<std::string>, kMapPlayerSlotCount> alternatives;
    if (!isComplete())
        return alternatives;
    for (int j = 0; j < kMapPlayerSlotCount; ++j) {
        // Taken by position: a complete header has twelve pairs, so indices 7 to 10 exist, but
        // they hold the slots only if the pairs are in file order.
        const std::string& value = values[kFirstPlayerSlotKey + j].second;
        std::string::size_type start = 0;
        // "Men|None" gives {"Men", "None"}, "a||" gives {"a", "", ""}, and an empty value gives
        // {""}.
        for (;;) {
            const std::string::size_type bar = value.find('|', start);
            if (bar == std::string::npos) {
                alternatives[j].push_back(value.substr(start));
                break;
            }
            alternatives[j].push_back(value.substr(start, bar - start));
            start = bar + 1;
        }
    }
    return alternatives;
}

std::map<int, PlayerSlot> MapHeader::getPlayerSlots() const {
    std::map<int, PlayerSlot> slots;
    if (!isComplete())
        return slots;
    const auto alternatives = splitPlayerValues();
    for (int j = 1; j <= kMapPlayerSlotCount; ++j) {
        const std::vector<std::string>& choices = alternatives[j - 1];
        const std::int32_t selection = selections[j - 1];
        PlayerSlot slot;
        // A zero-initialised selection picks the first alternative.
        if (selection >= 0 && selection < static_cast<std::int32_t>(choices.size())) {
            slot.text = choices[selection];
        } else {
            ZUL_LOG_WARNING("MapHeader::getPlayerSlots")
                << zul::Format("player %1%: selection %2% is not one of its %3% alternatives, taken as None") %
                       j % selection % choices.size();
            slot.text = "None";
        }
        slot.used = to_upper(slot.text) != "NONE";
        // The text is uppercased before the search, so "[ai]" in any letter case counts.
        slot.computer = to_upper(slot.text).find("[AI]") != std::string::npos;
        slot.side = side_from_slot_text(slot.text);
        slot.team = teams[j - 1];
        slots[j] = slot;
    }
    return slots;
}

std::int32_t MapHeader::countUsedSlots() const {
    std::int32_t used = 0;
    for (const auto& entry : getPlayerSlots())
        if (entry.second.used)
            ++used;
    return used;
}

std::int32_t MapHeader::countTeams() const {
    std::set<std::string> names;
    for (const auto& entry : getPlayerSlots())
        if (entry.second.used)
            names.insert(entry.second.team);
    return static_cast<std::int32_t>(names.size());
}
