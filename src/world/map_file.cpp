/*
 * Reads a map file and builds the game's map from it. The file holds a magic word, header strings,
 * a column-major grid of three codes per cell, and counted city, hut and village records.
 * MapStreamReader bounds every read by the bytes actually left, and read_map_file parses the whole
 * file before load_map_values changes any game state. After that the cells are rewritten, players
 * are set up from the header, and the city, hut and village pools are filled. load_map then links
 * villages to cities, stamps the dark players' castles, and turns the overlay codes into sites.
 */
#include "world/map_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "army/army.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_obj.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

const char* const kWrongMagic = "file is not a quorvane project map!";

// Reads little-endian values from a stream, never past its end: every read first checks the
// bytes that are left.
class MapStreamReader {
public:
    // The remaining length is measured from the current position by seeking to the end and back. A
    // reader made after another one has consumed bytes therefore counts only what follows.
    explicit MapStreamReader(std::istream& in) : in_(in) {
        const std::istream::pos_type here = in.tellg();
        if (here == std::istream::pos_type(-1))
            throw MapFileError("the map stream cannot be measured");
        in.seekg(0, std::ios::end);
        const std::istream::pos_type end = in.tellg();
        in.seekg(here);
        // A position at or past the end leaves zero bytes, so the first read throws.
        left_ = end > here ? static_cast<std::uint64_t>(end - here) : 0;
    }

    std::uint64_t left() const { return left_; }

    // Reads n bytes, or throws naming what the file ends inside.
    void read(void* out, std::uint64_t n, const std::string& what) {
        // The length check comes before any stream read, so a count taken from the file can never
        // read past its end.
        if (n > left_)
            throw MapFileError("the map file ends inside " + what);
        if (n > 0) {
            in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
            if (in_.gcount() != static_cast<std::streamsize>(n))
                throw MapFileError("the map file cannot be read inside " + what);
        }
        left_ -= n;
    }
    std::uint8_t byte(const std::string& what) {
        std::uint8_t b = 0;
        read(&b, 1, what);
        return b;
    }
    // Little-endian: the bytes 01 00 00 00 give 1.
    std::uint32_t u32(const std::string& what) {
        std::uint8_t b[4];
        read(b, 4, what);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    float f32(const std::string& what) {
        const std::uint32_t bits = u32(what);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A count byte: 0 when the file has ended.
    std::uint8_t countOrZero() { return left_ == 0 ? 0 : byte("a count"); }

private:
    std::istream& in_;
    std::uint64_t left_;
};

// The buffer holds the five bytes read plus zero padding, so strlen stops at the first zero byte.
// A zero inside the magic makes the length differ and the match fail.
bool magic_matches(const char (&buffer)[8]) {
    const char* const expected = "QVMAP";
    const std::size_t length = std::strlen(buffer);
    if (length != std::strlen(expected))
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(buffer[i])) != expected[i])
            return false;
    return true;
}

// The size bytes and the cells, checked: column by column, three codes each.
void read_cell_block(MapStreamReader& reader, std::int32_t& width, std::int32_t& height,
                     std::vector<MapCellCodes>& cells) {
    // Each side is a single byte, so the size check against kMaxMapSide is the only bound on the
    // grid.
    const int w = reader.byte("the map size");
    const int h = reader.byte("the map size");
    if (w > kMaxMapSide || h > kMaxMapSide)
        throw MapFileError((zul::Format("the map size %1% x %2% is larger than %3% x %3%") % w % h %
                            kMaxMapSide).str());
    // The product is computed in 64 bits. For a 10 x 4 map, count is 40 and 120 bytes are read in
    // one call.
    const std::uint64_t count = static_cast<std::uint64_t>(w) * h;
    std::vector<std::uint8_t> bytes(count * 3);
    reader.read(bytes.data(), bytes.size(), "the cells");
    cells.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        cells[i].terrain = bytes[i * 3];
        cells[i].overlay = bytes[i * 3 + 1];
        cells[i].third = bytes[i * 3 + 2];
        // Cells are stored column by column, so index i is column i / h and row i % h. With h = 4,
        // i = 9 names cell (2, 1).
        if (!is_terrain_code(cells[i].terrain))
            throw MapFileError((zul::Format("cell (%1%, %2%) has the terrain code %3%, which is no terrain") %
                                (i / h) % (i % h) % static_cast<int>(cells[i].terrain)).str());
    }
    width = w;
    height = h;
}

void reset_cell(MapPos& cell, int x, int y) {
    cell = MapPos();
    cell.x = x;
    cell.y = y;
}

// Off the map (width x height) for a footprint of side size from (x, y).
bool footprint_leaves_map(int x, int y, int size) {
    // Only the far edges are tested; coordinates come from bytes, so they are never negative. A
    // size-3 city at x = 62 leaves a 64-wide map.
    return x + size > map_width || y + size > map_height;
}

void clear_overlay_code(int x, int y) {
    if (MapPos* cell = get_map_pos(x, y))
        cell->overlay_code = 0;
}

// The slots are keyed by player id. A slot whose player does not exist is logged and skipped, so
// it gets no settings and takes no part in alliances.
void setup_players(const MapHeader& header) {
    const char* const where = "load_map_values";
    const std::map<int, PlayerSlot> slots = header.getPlayerSlots();
    for (const auto& entry : slots) {
        const int k = entry.first;
        const PlayerSlot& slot = entry.second;
        Player* player = PlayerUtil::getPlayerById(k);
        if (player == nullptr) {
            ZUL_LOG_WARNING(where) << zul::Format("no player %1% for its map slot; the slot is left out") % k;
            continue;
        }
        player->setActive(slot.used);
        player->setSide(slot.side);
        player->setControl(slot.computer ? Player::kComputer : Player::kHuman);
        // The banner shows the side: the one loaded with the player's set-up row is of that
        // row's side (a dark player in slot 2 flew the dwarves' griffon until a load).
        player->loadResources();
    }
    // Every ordered pair of distinct slots that share a team is visited, so (1, 2) and (2, 1) both
    // run and the alliance is set on both players.
    for (const auto& a : slots)
        for (const auto& b : slots) {
            if (a.first == b.first || a.second.team != b.second.team)
                continue;
            Player* pa = PlayerUtil::getPlayerById(a.first);
            const Player* pb = PlayerUtil::getPlayerById(b.first);
            if (pa != nullptr && pb != nullptr)
                pa->allyWithPlayer(*pb);
        }
}

// Record index -> pool id of the city made from it (-1 for a skipped record).
std::vector<int> create_cities(const std::vector<MapCityRecord>& records) {
    // The returned ids line up with the records one for one; skipped records hold -1, so the
    // village records' city indices still point at the right entry.
    const char* const where = "load_map_values";
    ZUL_LOG_INFO(where) << zul::Format("Cities... (%1%)") % records.size();
    // The pool is emptied and refilled with one free object per record before any city is made.
    reset_city_list(static_cast<int>(records.size()));
    std::vector<int> ids;
    std::unordered_set<std::string> names;
    for (const MapCityRecord& r : records) {
        const zul::Point pos(r.x, r.y);
        ZUL_LOG_INFO(where) << "[City]";
        ZUL_LOG_INFO(where) << zul::Format("\tpos = %1%") % pos.toString();
        ZUL_LOG_INFO(where) << zul::Format("\ttype = %1%") % static_cast<int>(r.type);
        ZUL_LOG_INFO(where) << zul::Format("\tpop = %1%") % static_cast<int>(r.population);
        ZUL_LOG_INFO(where) << zul::Format("\twealth = %1%") % r.wealth;
        ZUL_LOG_INFO(where) << zul::Format("\towner = %1%") % static_cast<int>(r.owner);
        if (footprint_leaves_map(r.x, r.y, 3)) {
            ZUL_LOG_WARNING(where) << zul::Format("city at %1% leaves the %2% x %3% map; skipped") %
                                          pos.toString() % map_width % map_height;
            // A skipped site's overlay code is cleared as well, so the later overlay scan makes
            // nothing at that cell.
            clear_overlay_code(r.x, r.y);
            ids.push_back(-1);
            continue;
        }
        int race = r.race;
        // Any race other than 0 or 1 is logged and replaced by 0.
        if (race != 0 && race != 1) {
            ZUL_LOG_WARNING(where) << zul::Format("city at %1% has race %2%; taken as 0 (men)") %
                                          pos.toString() % race;
            race = 0;
        }
        // The record's type is the castle's level; a castle of no level would draw nothing.
        int level = r.type;
        if (level != 1 && level != 2) {
            ZUL_LOG_WARNING(where) << zul::Format("city at %1% has level %2%; taken as 1") % pos.toString() % level;
            level = 1;
        }
        City* city = City::createItemAt(r.x, r.y, PlayerUtil::getPlayerById(r.owner));
        // All cities of one load share one name set, so each setup can see the names taken before
        // it.
        city->setup(level, r.population, r.wealth, race, &names);
        ids.push_back(city->id);
    }
    ZUL_LOG_INFO(where) << "...OK";
    return ids;
}

void create_huts(const std::vector<MapHutRecord>& records) {
    const char* const where = "load_map_values";
    ZUL_LOG_INFO(where) << zul::Format("Huts... (%1%)") % records.size();
    reset_hut_list(static_cast<int>(records.size()));
    for (const MapHutRecord& r : records) {
        // Huts and villages have a one-cell footprint, so only their own cell has to lie on the
        // map.
        if (footprint_leaves_map(r.x, r.y, 1)) {
            ZUL_LOG_WARNING(where) << zul::Format("hut at %1% leaves the %2% x %3% map; skipped") %
                                          zul::Point(r.x, r.y).toString() % map_width % map_height;
            clear_overlay_code(r.x, r.y);
            continue;
        }
        Hut* hut = Hut::createItemAt(r.x, r.y, PlayerUtil::getPlayerById(r.owner));
        hut->setup(r.kind, r.population, r.wolves);
    }
    ZUL_LOG_INFO(where) << "...OK";
}

void create_villages(const std::vector<MapVillageRecord>& records, const std::vector<int>& cityIds) {
    const char* const where = "load_map_values";
    ZUL_LOG_INFO(where) << zul::Format("Villages... (%1%)") % records.size();
    reset_village_list(static_cast<int>(records.size()));
    std::map<int, int> villagesOfCity;
    for (const MapVillageRecord& r : records) {
        const zul::Point pos(r.x, r.y);
        if (footprint_leaves_map(r.x, r.y, 1)) {
            ZUL_LOG_WARNING(where) << zul::Format("village at %1% leaves the %2% x %3% map; skipped") %
                                          pos.toString() % map_width % map_height;
            clear_overlay_code(r.x, r.y);
            continue;
        }
        // Only the low byte of the record's city field indexes the city table.
        const int index = static_cast<int>(r.city & 0xFF);
        int cityId = index < static_cast<int>(cityIds.size()) ? cityIds[index] : -1;
        // Both a skipped city (-1) and an index past the table leave the village without a city.
        if (cityId < 0) {
            ZUL_LOG_WARNING(where) << zul::Format("village at %1% names city %2%, which the map does not hold; "
                                                  "it has no city") % pos.toString() % index;
        } else if (++villagesOfCity[cityId] > kCityVillageCount) {
            ZUL_LOG_WARNING(where) << zul::Format("village at %1% would be village %2% of city %3%; "
                                                  "it has no city") % pos.toString() % villagesOfCity[cityId] % index;
            cityId = -1;
        }
        // The overlay code is read before the village is created, and it decides afterwards
        // whether the village starts abandoned or razed.
        const int code = get_map_pos(r.x, r.y)->overlay_code;
        Village* village = Village::createItemAt(r.x, r.y, PlayerUtil::getPlayerById(r.owner));
        village->setup(r.population, cityId);
        if (code == Village::kAbandonedCode)
            village->evacuate();
        else if (code == Village::kRazedCode)
            village->raze();
    }
    ZUL_LOG_INFO(where) << "...OK";
}

// Steps that also run when the file cannot be opened: inactive players' holdings go to the
// neutral player.
void hand_inactive_holdings_to_neutral() {
    // This also runs when the file could not be opened, so inactive players lose their armies and
    // sites even without a new map.
    Player* neutral = PlayerUtil::getNeutralPlayer();
    // The loop stops at player_count and at the list's size, whichever comes first.
    for (int i = 0; i < player_count && i < static_cast<int>(Player::list.size()); ++i) {
        const Player* player = Player::list[i];
        if (player == nullptr || player->isActive())
            continue;
        for (Army* army : PlayerUtil::getPlayerArmies(*player))
            army->setOwner(neutral);
        for (StaticMapObj* site : get_static_objs_of_player(*player))
            site->setOwner(neutral);
    }
}

void build_men_city_buildings() {
    for (int i = 0; i < player_count && i < static_cast<int>(Player::list.size()); ++i) {
        const Player* player = Player::list[i];
        if (player == nullptr || !player->isMen())
            continue;
        // k counts the player's cities from 1. Cities 4, 8 and 12 get stables and city 6 gets a
        // training ground; city 12 gets only stables, because the stables test comes first.
        int k = 0;
        for (City* city : PlayerUtil::getPlayerCities(player)) {
            ++k;
            if (k % 4 == 0)
                city->buildStables();
            else if (k % 6 == 0)
                city->buildTrainingGround();
        }
    }
}

// The file pointer is null when opening failed; otherwise the stream is closed here, after the
// last step.
void finish_values(std::ifstream* file) {
    hand_inactive_holdings_to_neutral();
    build_men_city_buildings();
    ZUL_LOG_INFO("load_map_values") << "Loading map values...  done.";
    if (file != nullptr)
        file->close();
}

// This runs in load_map after init_map. A village reaches a city only through its cityId, which
// create_villages set to a pool id or -1.
void link_villages_to_cities() {
    for (City* city : City::list) {
        if (city == nullptr || !city->isInUse())
            continue;
        // Villages fill the city's slots in Village::list order. Past kCityVillageCount they are
        // ignored, and slots they do not reach keep their earlier contents.
        int slot = 0;
        for (const Village* village : Village::list)
            if (village != nullptr && village->isInUse() && village->cityId == city->id &&
                slot < kCityVillageCount)
                city->villageIds[slot++] = village->id;
    }
}

void mark_dark_castles() {
    for (int i = 0; i < player_count && i < static_cast<int>(Player::list.size()); ++i) {
        const Player* player = Player::list[i];
        if (player == nullptr || !player->isDark())
            continue;
        // Only each dark player's main city is marked; a dark player without one is passed over.
        const City* city = player->getMainCity();
        if (city == nullptr)
            continue;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                if (MapPos* cell = get_map_pos(city->x + dx, city->y + dy))
                    cell->overlay_code = City::kDarkCastleCode + dy * 3 + dx;
    }
}

// Returns the first dark player in list order, or null when there is none.
Player* first_dark_player() {
    for (Player* player : Player::list)
        if (player != nullptr && player->isDark())
            return player;
    return nullptr;
}

// Most codes make a site owned by current_player. Code 23 makes a portal for the first dark
// player, and it makes nothing when no dark player exists.
void create_site_of_code(int code, int x, int y) {
    switch (code) {
    case 19: Site::createItemAt(x, y, current_player); break;
    case 23:
        if (Player* dark = first_dark_player())
            Portal::createItemAt(x, y, dark);
        break;
    case 78: Temple::createItemAt(x, y, current_player); break;
    case 110:
    case 120:
    case 121:
    case 122: Tower::createItemAt(x, y, current_player); break;
    case 112: Lair::createItemAt(x, y, current_player); break;
    case 115: MageTower::createItemAt(x, y, current_player); break;
    case 124: BattleField::createFromMap(get_map_pos(x, y)); break;
    case 126: Dump::createItemAt(x, y, current_player); break;
    case 128: SpiderWeb::createItemAt(x, y, current_player); break;
    case 138:
    case 139: Abatis::create_from_tile(get_map_pos(x, y)); break;
    case 140: Mine::createItemAt(x, y, current_player); break;
    case 145: HalflingHome::createItemAt(x, y, current_player); break;
    case 151: BanditLair::createItemAt(x, y, current_player); break;
    case 171: DwarvenMortar::createItemAt(x, y, current_player); break;
    case 174: SeaPort::createFromMap(zul::Point(x, y)); break;
    case 79:
    case 118:
    case 119: Village::create_from_tile(code, x, y, current_player); break;
    case 143:
    case 144:
    case 170: Mill::createItemAt(x, y, current_player); break;
    // Codes with no case make a site only if is_bridge_tile accepts them.
    default:
        if (is_bridge_tile(code))
            Bridge::create_from_map(x, y);
        break;
    }
}

// The scan runs column by column over the part of the map that fits the grid, and each cell's
// overlay code is handed to create_site_of_code.
void create_sites_of_overlay_codes() {
    const int width = std::min(map_width, map_grid_width);
    const int height = std::min(map_height, map_grid_height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            create_site_of_code(get_map_pos(x, y)->overlay_code, x, y);
}

}  // namespace

// A scratch cell is given the code so that MapPos's own terrain tests decide; codes outside 0 to
// 255 are refused before that.
bool is_terrain_code(int code) {
    MapPos cell;
    cell.terrain_code = code;
    return code >= 0 && code <= 255 &&
           (cell.isPlains() || cell.isWaterTile() || cell.isForest() || cell.isHills() ||
            cell.isSwampTile() || cell.isMountains());
}

MapHeaderValues& load_map_header(std::istream& in, MapHeaderValues& values) {
    const char* const where = "load_map_header";
    ZUL_LOG_INFO(where) << "load_map_header()";
    const std::vector<std::string>& keys = map_header_keys();
    // A stream that is already failed returns the values unchanged, without an error.
    if (!in.good())
        return values;
    // The reader starts at the stream's current position, which is expected to be the start of the
    // file.
    MapStreamReader reader(in);
    char magic[8] = {};
    if (reader.left() < 5)
        throw std::runtime_error(kWrongMagic);
    reader.read(magic, 5, "the magic");
    if (!magic_matches(magic))
        throw std::runtime_error(kWrongMagic);
    // Values are gathered in a local list and appended only after every key was read, so a throw
    // partway leaves the caller's values untouched.
    MapHeaderValues read;
    for (const std::string& key : keys) {
        const std::uint32_t length = reader.u32("the length of \"" + key + "\"");
        // A zero length still counts as the key being present: the key is stored with an empty
        // value and a warning.
        if (length == 0) {
            read.emplace_back(key, std::string());
            ZUL_LOG_WARNING(where) << zul::Format("%1% is empty") % key;
            continue;
        }
        // The length is checked against the limit and the bytes left before anything is allocated.
        if (length > kMaxMapValueLength || length > reader.left())
            throw MapFileError((zul::Format("the header value \"%1%\" claims %2% bytes; %3% are left and "
                                            "at most %4% are allowed") %
                                key % length % reader.left() % kMaxMapValueLength).str());
        // The extra zero byte ends the string even when the value holds no zero of its own.
        std::vector<char> buffer(length + 1, '\0');
        reader.read(buffer.data(), length, "the header value \"" + key + "\"");
        const std::string value(buffer.data());  // ends at the first zero byte
        read.emplace_back(key, value);
        ZUL_LOG_INFO(where) << zul::Format("%1% = %2%") % key % value;
    }
    values.insert(values.end(), read.begin(), read.end());
    return values;
}

// Fills the given grid straight from the stream, with no separate parse step. Only the w x h cells
// from the file are reset; cells outside them keep their contents.
void load_map_pos(std::istream& in, MapPos* cells, std::int32_t& width, std::int32_t& height) {
    const char* const where = "load_map_pos";
    // On a failed stream the width and height stay as they were.
    if (!in.good())
        return;
    ZUL_LOG_INFO(where) << "Map...";
    MapStreamReader reader(in);
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<MapCellCodes> codes;
    read_cell_block(reader, w, h, codes);
    width = w;
    height = h;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The grid is row-major with map_grid_width columns, while the parsed codes are
            // column-major with h per column.
            MapPos& cell = cells[y * map_grid_width + x];
            reset_cell(cell, x, y);
            const MapCellCodes& c = codes[static_cast<std::size_t>(x) * h + y];
            cell.terrain_code = c.terrain;
            cell.overlay_code = c.overlay;
            cell.third_code = c.third;
        }
    ZUL_LOG_INFO(where) << "...OK";
}

// Parses a whole map file into memory without touching the game. Any read or check failure throws.
MapFileContents read_map_file(std::istream& in) {
    MapFileContents contents;
    if (!in.good())
        throw MapFileError("the map file cannot be read");
    load_map_header(in, contents.header);
    // This second reader starts where the header ended, so its byte budget covers only the rest of
    // the file.
    MapStreamReader reader(in);
    read_cell_block(reader, contents.width, contents.height, contents.cells);

    // A file that ends after the cells, or after any record list, reads the missing counts as 0
    // and yields no such records.
    const int cities = reader.countOrZero();
    for (int i = 0; i < cities; ++i) {
        const std::string what = (zul::Format("city record %1%") % i).str();
        MapCityRecord r;
        std::uint8_t b[kCityRecordSize];
        reader.read(b, sizeof b, what);
        r.x = b[0];
        r.y = b[1];
        r.type = b[2];
        // Bytes 3 to 6 form a little-endian 32-bit pattern whose bits are copied into wealth
        // unconverted.
        const std::uint32_t bits = b[3] | (b[4] << 8) | (b[5] << 16) | (static_cast<std::uint32_t>(b[6]) << 24);
        std::memcpy(&r.wealth, &bits, sizeof r.wealth);
        r.population = b[7];
        r.owner = b[8];
        r.race = b[9];
        contents.cities.push_back(r);
    }
    const int huts = reader.countOrZero();
    for (int i = 0; i < huts; ++i) {
        std::uint8_t b[kHutRecordSize];
        reader.read(b, sizeof b, (zul::Format("hut record %1%") % i).str());
        contents.huts.push_back(MapHutRecord{b[0], b[1], b[2], b[3], b[4], b[5]});
    }
    const int villages = reader.countOrZero();
    for (int i = 0; i < villages; ++i) {
        std::uint8_t b[kVillageRecordSize];
        reader.read(b, sizeof b, (zul::Format("village record %1%") % i).str());
        MapVillageRecord r;
        r.x = b[0];
        r.y = b[1];
        r.population = b[2];
        r.owner = b[3];
        // The full four-byte city field is kept here; create_villages uses only its low byte.
        r.city = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<std::uint32_t>(b[7]) << 24);
        contents.villages.push_back(r);
    }
    return contents;
}

// Returns false when the file cannot be opened or is refused. A refused file is reported before
// any cell, player or pool has been touched.
bool load_map_values(const std::string& path, const MapHeader& header) {
    const char* const where = "load_map_values";
    ZUL_LOG_INFO(where) << "Loading map values...";
    ZUL_LOG_INFO(where) << path;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        ZUL_LOG_ERROR(where) << zul::Format("cannot open the map file %1%") % path;
        // On an open failure the finishing steps still run, and they give inactive players'
        // holdings to the neutral player.
        finish_values(nullptr);
        return false;
    }
    MapFileContents contents;
    try {
        contents = read_map_file(file);
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR(where) << zul::Format("the map file %1% is refused: %2%") % path % e.what();
        return false;
    }

    // Every cell starts afresh: cells outside a smaller map must not keep the previous game's
    // links.
    MapPos* cells = map_cells();
    // Every cell of the grid is reset, not only those the new map covers, so cells outside a
    // smaller map do not keep the previous game's links.
    for (int i = 0; i < map_cell_count; ++i)
        reset_cell(cells[i], i % map_grid_width, i / map_grid_width);
    // The file was read whole before anything changed; the grid's copy logs as reading it does.
    ZUL_LOG_INFO("load_map_pos") << "Map...";
    for (int x = 0; x < contents.width; ++x)
        for (int y = 0; y < contents.height; ++y) {
            MapPos& cell = cells[y * map_grid_width + x];
            const MapCellCodes& c = contents.cellAt(x, y);
            cell.terrain_code = c.terrain;
            cell.overlay_code = c.overlay;
            cell.third_code = c.third;
        }
    // The map size is set only after the copy; the site placement below tests footprints against
    // these new values.
    map_width = contents.width;
    map_height = contents.height;
    ZUL_LOG_INFO("load_map_pos") << "...OK";

    MapHeader working(contents.header);
    // A complete header from the caller replaces the file's header whole; an incomplete one is
    // ignored.
    if (header.isComplete())
        working = header;
    setup_players(working);

    // Cities must come before villages, because villages resolve their city index through the ids
    // returned here.
    const std::vector<int> cityIds = create_cities(contents.cities);
    create_huts(contents.huts);
    create_villages(contents.villages, cityIds);
    finish_values(&file);
    return true;
}

// Does nothing further when loading the values fails.
bool load_map(const std::string& path, const MapHeader& header) {
    if (!load_map_values(path, header))
        return false;
    // init_map runs before the linking and marking steps, and they run in this order.
    init_map();
    link_villages_to_cities();
    // The castle codes are written before the overlay scan, so that scan sees them.
    mark_dark_castles();
    create_sites_of_overlay_codes();
    return true;
}

// Reads only the header and the cells into a scratch grid, so the game's map is left alone. A
// failed stream yields an empty image.
MinimapImage load_minimap(std::istream& in) {
    MapHeaderValues scratchValues;
    load_map_header(in, scratchValues);
    // The scratch grid has the full grid's size because load_map_pos indexes it with
    // map_grid_width.
    std::vector<MapPos> scratch(map_cell_count);
    MinimapImage image;
    load_map_pos(in, scratch.data(), image.width, image.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // A cell with no terrain is drawn black.
            const Terrain* terrain = scratch[y * map_grid_width + x].getTerrain();
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                terrain == nullptr ? TerrainColour{0, 0, 0} : terrain->getMinimapColour();
        }
    return image;
}

// allocate destroys the pool's current objects and refills it with n free ones.
void reset_city_list(int n) { City::allocate(n); }
void reset_hut_list(int n) { Hut::allocate(n); }
void reset_village_list(int n) { Village::allocate(n); }
void clear_city_list() { City::deinitList(); }
void clear_hut_list() { Hut::deinitList(); }
void clear_village_list() { Village::deinitList(); }
