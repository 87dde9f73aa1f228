/*
 * Parses the text description of qv_mapmake into MapFileContents in two passes. The first reads
 * line by line, keeping the current section and sorting each line into the header pairs, a legend,
 * a grid's raw rows or a record list, each record kept with its line number. The second checks and
 * converts: it orders the header by map_header_keys, decodes each grid through its legend into
 * column-by-column codes, checks the terrain codes, and parses and range-checks cities, huts and
 * villages. Every fault is thrown as DescriptionError with a line number.
 */
#include "qv_mapmake/map_text.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace mapmake {

namespace {

// Rows as read, blank lines dropped; firstLine is the line after the section line, and row y is
// reported at firstLine + y.
struct Grid {
    std::vector<std::string> rows;
    int firstLine = 0;
};

// Maps each grid character to its code, 0 to 255.
struct Legend {
    std::map<char, int> codes;
};

// Strips only spaces and tabs at both ends, so "  a b \t" gives "a b"; a line of nothing else
// gives the empty string.
std::string trim(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Everything from the first "#" on is dropped before trimming, so "3 4 # note" gives "3 4".
std::string strip_comment(const std::string& line) {
    const std::string::size_type hash = line.find('#');
    return trim(hash == std::string::npos ? line : line.substr(0, hash));
}

// Requires std::stol to consume the whole word, so "12x" is refused although stol alone would give
// 12; a word beyond the range of long makes stol throw and is refused the same way. The range is
// inclusive: "256" against 0 to 255 gives "code 256 is not within 0 to 255".
long parse_number(const std::string& word, int line, long low, long high, const std::string& what) {
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(word, &used);
    } catch (const std::exception&) {
        throw DescriptionError(line, what + " \"" + word + "\" is not a number");
    }
    if (used != word.size())
        throw DescriptionError(line, what + " \"" + word + "\" is not a number");
    if (value < low || value > high)
        throw DescriptionError(line, what + " " + word + " is not within " + std::to_string(low) + " to " +
                                         std::to_string(high));
    return value;
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The word count must equal the count of names; each field is read as 0 to 255 and named by its
// name in any message, and callers check narrower ranges afterwards.
std::vector<long> record_fields(const std::string& text, int line, const std::vector<const char*>& names) {
    const std::vector<std::string> words = words_of(text);
    if (words.size() != names.size()) {
        std::string expected;
        for (const char* name : names)
            expected += std::string(expected.empty() ? "" : " ") + name;
        throw DescriptionError(line, "a record needs the fields: " + expected);
    }
    std::vector<long> values;
    for (std::size_t i = 0; i < words.size(); ++i)
        values.push_back(parse_number(words[i], line, 0, 255, names[i]));
    return values;
}

// Takes the raw line: its first character is the key, and the rest, without comment or spaces,
// must be one code of 0 to 255; a character may be defined only once per legend.
void parse_legend_line(Legend& legend, const std::string& raw, int line) {
    // The character stands first; a "#" there is a legend character, not a comment.
    if (raw.empty())
        return;
    const char c = raw[0];
    const std::string rest = strip_comment(raw.substr(1));
    if (rest.empty())
        throw DescriptionError(line, std::string("the legend character '") + c + "' has no code");
    if (legend.codes.count(c) != 0)
        throw DescriptionError(line, std::string("the legend character '") + c + "' is given twice");
    legend.codes[c] = static_cast<int>(parse_number(rest, line, 0, 255, "code"));
}

// Checks that the grid has height rows of width characters, each character in the legend, and
// returns the codes column by column: cell (x, y) goes to x * height + y, so in a 3 by 2 grid cell
// (2, 1) lands at index 5.
std::vector<int> decode_grid(const Grid& grid, const Legend& legend, const char* name, int width, int height) {
    if (static_cast<int>(grid.rows.size()) != height)
        throw DescriptionError(grid.firstLine, std::string("the ") + name + " grid has " +
                                                   std::to_string(grid.rows.size()) + " rows, not " +
                                                   std::to_string(height));
    std::vector<int> codes(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::string& row = grid.rows[y];
        if (static_cast<int>(row.size()) != width)
            throw DescriptionError(grid.firstLine + y, std::string("a row of the ") + name + " grid has " +
                                                           std::to_string(row.size()) + " cells, not " +
                                                           std::to_string(width));
        for (int x = 0; x < width; ++x) {
            const auto found = legend.codes.find(row[x]);
            if (found == legend.codes.end())
                throw DescriptionError(grid.firstLine + y, std::string("the ") + name + " character '" + row[x] +
                                                               "' has no legend entry");
            codes[static_cast<std::size_t>(x) * height + y] = found->second;
        }
    }
    return codes;
}

}  // namespace

MapFileContents parse_map_description(std::istream& in) {
    MapFileContents contents;
    std::map<std::string, std::string> header;
    std::map<std::string, Legend> legends;
    std::map<std::string, Grid> grids;
    std::vector<std::pair<int, std::string>> cityLines;
    std::vector<std::pair<int, std::string>> hutLines;
    std::vector<std::pair<int, std::string>> villageLines;

    // The only section names allowed; the name is matched exactly, so "[Terrain]" or "[ terrain ]"
    // is refused.
    static const std::vector<std::string> sections{"header", "terrain legend", "terrain", "overlay legend",
                                                   "overlay", "third legend", "third", "cities", "huts",
                                                   "villages"};
    std::string section;
    int lineNumber = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // A section line is recognised on the raw, untrimmed line: it must start with "[" and end
        // with "]", so a trailing comment or space makes it a content line of the current section.
        if (raw.size() >= 2 && raw.front() == '[' && raw.back() == ']') {
            section = raw.substr(1, raw.size() - 2);
            if (std::find(sections.begin(), sections.end(), section) == sections.end())
                throw DescriptionError(lineNumber, "unknown section [" + section + "]");
            // Only grid and legend sections are entered in these maps, so only they are refused
            // when repeated; a repeated [header], [cities], [huts] or [villages] adds to the lines
            // already given.
            if (grids.count(section) != 0 || legends.count(section) != 0)
                throw DescriptionError(lineNumber, "the section [" + section + "] is given twice");
            if (section == "terrain" || section == "overlay" || section == "third")
                grids[section].firstLine = lineNumber + 1;
            // Creating the entry here lets a repeated legend be caught even when it has no lines.
            if (section.find(" legend") != std::string::npos)
                legends[section];
            continue;
        }
        // Grid rows are kept raw, with no comment stripping or trimming, so "#" and spaces are
        // cells; only blank lines are skipped.
        if (section == "terrain" || section == "overlay" || section == "third") {
            if (!trim(raw).empty())
                grids[section].rows.push_back(raw);
            continue;
        }
        // Legend lines also go on raw, so a "#" or a space can be the legend character.
        if (section.find(" legend") != std::string::npos) {
            parse_legend_line(legends[section], raw, lineNumber);
            continue;
        }
        const std::string text = strip_comment(raw);
        if (text.empty())
            continue;
        // Reached only by a line with text outside a comment, so comments and blank lines may come
        // before the first section.
        if (section.empty())
            throw DescriptionError(lineNumber, "text before the first section");
        if (section == "header") {
            // Splits the raw line at its first "=", so the value may hold further "=" signs.
            const std::string::size_type equals = raw.find('=');
            if (equals == std::string::npos)
                throw DescriptionError(lineNumber, "a header line is \"Key = value\"");
            const std::string key = trim(raw.substr(0, equals));
            const auto& keys = map_header_keys();
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw DescriptionError(lineNumber, "unknown header key \"" + key + "\"");
            if (header.count(key) != 0)
                throw DescriptionError(lineNumber, "the header key \"" + key + "\" is given twice");
            header[key] = trim(raw.substr(equals + 1));  // a header value keeps its "#"
        } else if (section == "cities") {
            // Record lines are only stored here; they are parsed after the grids, once the map
            // size is known for their bounds checks.
            cityLines.emplace_back(lineNumber, text);
        } else if (section == "huts") {
            hutLines.emplace_back(lineNumber, text);
        } else {
            villageLines.emplace_back(lineNumber, text);
        }
    }

    // The header is rebuilt in map_header_keys order with every key present, a key not given
    // getting the empty string.
    for (const std::string& key : map_header_keys()) {
        const auto found = header.find(key);
        contents.header.emplace_back(key, found == header.end() ? std::string() : found->second);
    }

    const auto terrain = grids.find("terrain");
    if (terrain == grids.end() || terrain->second.rows.empty())
        throw DescriptionError(lineNumber, "the description has no [terrain] grid");
    // The terrain grid sets the size: its row count is the height and its first row's length the
    // width; decode_grid then makes every other row, and the overlay and third grids, match it.
    const int height = static_cast<int>(terrain->second.rows.size());
    const int width = static_cast<int>(terrain->second.rows.front().size());
    if (width > kMaxMapSide || height > kMaxMapSide)
        throw DescriptionError(terrain->second.firstLine, "the map is larger than 100 x 100");
    contents.width = width;
    contents.height = height;

    const std::vector<int> terrainCodes =
        decode_grid(terrain->second, legends["terrain legend"], "terrain", width, height);
    // A grid left out gives code 0 in every cell; a grid given without its legend meets an empty
    // legend and fails on its first character.
    std::vector<int> overlayCodes(terrainCodes.size(), 0);
    std::vector<int> thirdCodes(terrainCodes.size(), 0);
    if (grids.count("overlay") != 0)
        overlayCodes = decode_grid(grids["overlay"], legends["overlay legend"], "overlay", width, height);
    if (grids.count("third") != 0)
        thirdCodes = decode_grid(grids["third"], legends["third legend"], "third", width, height);
    contents.cells.resize(terrainCodes.size());
    for (std::size_t i = 0; i < terrainCodes.size(); ++i) {
        // Cells are column by column, so i % height is the row: with height 4, i = 9 is x 2, y 1,
        // reported at firstLine + 1.
        if (!is_terrain_code(terrainCodes[i]))
            throw DescriptionError(terrain->second.firstLine + static_cast<int>(i % height),
                                   "the terrain code " + std::to_string(terrainCodes[i]) + " is no terrain");
        contents.cells[i].terrain = static_cast<std::uint8_t>(terrainCodes[i]);
        contents.cells[i].overlay = static_cast<std::uint8_t>(overlayCodes[i]);
        contents.cells[i].third = static_cast<std::uint8_t>(thirdCodes[i]);
    }

    for (const auto& entry : cityLines) {
        const std::vector<std::string> words = words_of(entry.second);
        // Cities are parsed here rather than through record_fields because the wealth is a float.
        if (words.size() != 7)
            throw DescriptionError(entry.first, "a city is: x y level wealth population owner race");
        MapCityRecord city;
        city.x = static_cast<std::uint8_t>(parse_number(words[0], entry.first, 0, 255, "x"));
        city.y = static_cast<std::uint8_t>(parse_number(words[1], entry.first, 0, 255, "y"));
        // The level is stored as the record's type and must be 1 or 2.
        city.type = static_cast<std::uint8_t>(parse_number(words[2], entry.first, 1, 2, "level"));
        try {
            std::size_t used = 0;
            // As in parse_number, the whole word must be consumed, so "1.5x" is refused.
            city.wealth = std::stof(words[3], &used);
            if (used != words[3].size())
                throw std::invalid_argument(words[3]);
        } catch (const std::exception&) {
            throw DescriptionError(entry.first, "wealth \"" + words[3] + "\" is not a number");
        }
        city.population = static_cast<std::uint8_t>(parse_number(words[4], entry.first, 0, 255, "population"));
        city.owner = static_cast<std::uint8_t>(parse_number(words[5], entry.first, 0, 4, "owner"));
        city.race = static_cast<std::uint8_t>(parse_number(words[6], entry.first, 0, 1, "race"));
        // A city covers 3 by 3 cells from (x, y), so on a map 10 wide x may be at most 7.
        if (city.x + 3 > width || city.y + 3 > height)
            throw DescriptionError(entry.first, "the city's 3 x 3 cells leave the map");
        contents.cities.push_back(city);
    }
    for (const auto& entry : hutLines) {
        const std::vector<long> f =
            record_fields(entry.second, entry.first, {"x", "y", "population", "owner", "kind", "wolves"});
        // The fields are already 0 to 255, so only the map bounds and the owner range of 0 to 4
        // are left to check.
        if (f[0] >= width || f[1] >= height)
            throw DescriptionError(entry.first, "the hut is not on the map");
        if (f[3] > 4)
            throw DescriptionError(entry.first, "owner " + std::to_string(f[3]) + " is not within 0 to 4");
        contents.huts.push_back(MapHutRecord{static_cast<std::uint8_t>(f[0]), static_cast<std::uint8_t>(f[1]),
                                             static_cast<std::uint8_t>(f[2]), static_cast<std::uint8_t>(f[3]),
                                             static_cast<std::uint8_t>(f[4]), static_cast<std::uint8_t>(f[5])});
    }
    for (const auto& entry : villageLines) {
        const std::vector<long> f = record_fields(entry.second, entry.first, {"x", "y", "population", "owner", "city"});
        if (f[0] >= width || f[1] >= height)
            throw DescriptionError(entry.first, "the village is not on the map");
        if (f[3] > 4)
            throw DescriptionError(entry.first, "owner " + std::to_string(f[3]) + " is not within 0 to 4");
        // The city field is an index into the cities in the order given; every city line has
        // already become a city or thrown by this point.
        if (f[4] >= static_cast<long>(cityLines.size()))
            throw DescriptionError(entry.first, "city " + std::to_string(f[4]) + " is not one of the cities");
        MapVillageRecord village;
        village.x = static_cast<std::uint8_t>(f[0]);
        village.y = static_cast<std::uint8_t>(f[1]);
        village.population = static_cast<std::uint8_t>(f[2]);
        village.owner = static_cast<std::uint8_t>(f[3]);
        village.city = static_cast<std::uint32_t>(f[4]);
        contents.villages.push_back(village);
    }
    // Checked only after all records are parsed, so the line reported is the description's last
    // line; the map file stores each count in one byte.
    if (contents.cities.size() > 255 || contents.huts.size() > 255 || contents.villages.size() > 255)
        throw DescriptionError(lineNumber, "a map holds at most 255 cities, huts and villages each");
    return contents;
}

}  // namespace mapmake
