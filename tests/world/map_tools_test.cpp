// The map descriptions under maps/ and the map writer: every description becomes a file that
// the game's reader gives back unchanged, and loading it makes the sites it describes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "qv_mapmake/map_text.h"
#include "qv_mapmake/map_writer.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_object_register.h"
#include "sites/village.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/player_fixture.h"

namespace {

// The maps that the round-trip and load tests walk. Each name is read as maps/<name>.txt under the
// source directory.
const char* const kMaps[] = {"two_fords", "four_realms", "great_expanse"};

// A file that cannot be opened is reported as a non-fatal failure naming its path, and the parse
// still runs on that stream.
MapFileContents parse_file(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return mapmake::parse_map_description(in);
}

// Parses a description held in memory, so the fault cases need no files. Faults reach the caller
// as mapmake::DescriptionError.
MapFileContents parse_text(const std::string& text) {
    std::istringstream in(text);
    return mapmake::parse_map_description(in);
}

// Each record and cell as a tuple of its fields, so that whole sections compare at once.
auto fields(const MapCellCodes& c) { return std::make_tuple(c.terrain, c.overlay, c.third); }
auto fields(const MapCityRecord& c) {
    return std::make_tuple(c.x, c.y, c.type, c.wealth, c.population, c.owner, c.race);
}
auto fields(const MapHutRecord& h) { return std::make_tuple(h.x, h.y, h.population, h.owner, h.kind, h.wolves); }
auto fields(const MapVillageRecord& v) { return std::make_tuple(v.x, v.y, v.population, v.owner, v.city); }

// Turns a section into a vector of field tuples, so that == checks its length, its order and every
// field at once. Here front() appears only inside decltype, which is unevaluated, so an empty
// section works too.
template <class Record>
auto all_fields(const std::vector<Record>& records) {
    std::vector<decltype(fields(records.front()))> out;
    for (const Record& r : records)
        out.push_back(fields(r));
    return out;
}

// Every check is non-fatal, so one call reports each part that differs, not just the first.
void expect_same(const MapFileContents& a, const MapFileContents& b) {
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(all_fields(a.cells) == all_fields(b.cells));
    EXPECT_TRUE(all_fields(a.cities) == all_fields(b.cities));
    EXPECT_TRUE(all_fields(a.huts) == all_fields(b.huts));
    EXPECT_TRUE(all_fields(a.villages) == all_fields(b.villages));
}

// Each map is parsed, turned into file bytes by the writer and read back by the game's reader, and
// the result must equal the parse.
TEST(MapTools, EveryDescriptionRoundTripsThroughTheReader) {
    zul::get_log().enabled = false;
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const MapFileContents described = parse_file(std::string(QV_SOURCE_DIR) + "/maps/" + name + ".txt");
        std::istringstream in(mapmake::map_file_bytes(described));
        expect_same(described, read_map_file(in));
    }
    zul::get_log().enabled = true;
}

// The first city must belong to player 1 and the second to player 2, matching the two used header
// slots.
TEST(MapTools, TheSmallMapHoldsWhatAQuickGameNeeds) {
    const MapFileContents map = parse_file(std::string(QV_SOURCE_DIR) + "/maps/two_fords.txt");
    EXPECT_EQ(MapHeader(map.header).countUsedSlots(), 2);
    ASSERT_EQ(map.cities.size(), 2u);
    EXPECT_EQ(map.cities[0].owner, 1);
    EXPECT_EQ(map.cities[1].owner, 2);
    EXPECT_FALSE(map.huts.empty());
    // Every terrain family, marsh (swamp under a road) included, and some third-layer cells.
    int kinds = 0;
    int third = 0;
    for (int x = 0; x < map.width; ++x)
        for (int y = 0; y < map.height; ++y) {
            // A scratch MapPos carries only the two codes, so getTerrain resolves the terrain from
            // that pair alone, as the existing marsh note relies on.
            MapPos cell;
            cell.terrain_code = map.cellAt(x, y).terrain;
            cell.overlay_code = map.cellAt(x, y).overlay;
            kinds |= cell.getTerrain()->getKind();
            third += map.cellAt(x, y).third != 0;
        }
    EXPECT_EQ(kinds, Terrain::kWater | Terrain::kPlains | Terrain::kForest | Terrain::kHills |
                         Terrain::kMountains | Terrain::kSwamp | Terrain::kShallowWater | Terrain::kMarsh);
    EXPECT_GT(third, 0);
}

TEST(MapTools, DescriptionFaultsNameTheirLine) {
    const std::string grid = "[terrain legend]\n. 1\n[terrain]\n...\n...\n";
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"unknown section", "[terrain]\n...\n[roads]\n", 3, "unknown section [roads]"},
        {"unknown key", "[header]\nMap Title = x\n", 2, "unknown header key \"Map Title\""},
        {"no legend entry", "[terrain legend]\n. 1\n[terrain]\n..x\n", 4, "'x' has no legend entry"},
        {"ragged rows", "[terrain legend]\n. 1\n[terrain]\n...\n..\n", 5, "has 2 cells, not 3"},
        {"no terrain code", "[terrain legend]\n. 140\n[terrain]\n.\n", 4, "terrain code 140 is no terrain"},
        {"overlay size", grid + "[overlay legend]\n. 0\n[overlay]\n...\n", 9, "has 1 rows, not 2"},
        {"city off the map", grid + "[cities]\n1 0 1 1.0 5 1 0\n", 7, "leave the map"},
        {"city of level 3", grid + "[cities]\n0 0 3 1.0 5 1 0\n", 7, "level 3 is not within 1 to 2"},
        {"owner 5", grid + "[huts]\n0 0 1 5 1 0\n", 7, "owner 5 is not within 0 to 4"},
        {"village city", grid + "[villages]\n0 0 1 1 0\n", 7, "city 0 is not one of the cities"},
        {"bad number", grid + "[huts]\n0 0 x 0 1 0\n", 7, "population \"x\" is not a number"},
        {"too wide", "[terrain legend]\n. 1\n[terrain]\n" + std::string(101, '.') + "\n", 4, "larger than 100"},
        {"no grid", "[header]\nMap Name = x\n", 2, "no [terrain] grid"},
    };
    for (const auto& c : cases) {
        try {
            parse_text(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const mapmake::DescriptionError& e) {
            // The line must match exactly, but the message only by substring, so its surrounding
            // wording may change.
            EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// A good 2x1 map is written first. The width-120 copy must throw, and reading the file afterwards
// must still give width 2, which shows that the failed write left the earlier file in place.
TEST(MapTools, WriterReplacesAMapOnlyWhenItSucceeds) {
    const std::string path = std::string(QV_BINARY_DIR) + "/writer_test.map";
    MapFileContents good = parse_text("[terrain legend]\n. 1\n[terrain]\n..\n");
    mapmake::write_map_file(good, path);
    MapFileContents bad = good;
    bad.width = 120;
    EXPECT_THROW(mapmake::write_map_file(bad, path), std::invalid_argument);
    std::ifstream in(path, std::ios::binary);
    zul::get_log().enabled = false;
    const MapFileContents back = read_map_file(in);
    zul::get_log().enabled = true;
    EXPECT_EQ(back.width, 2);
    std::remove(path.c_str());
}

// Makes player 1 current before each test, on top of the players fixture.
class AuthoredMapsTest : public qvtest::PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        makeCurrent(1);
    }
};

// Counts the slots of T's static list that are non-null and in use, so empty or freed slots are
// not counted.
template <class T>
int in_use() {
    int n = 0;
    for (const T* object : T::list)
        n += object != nullptr && object->isInUse();
    return n;
}

// Each map is written to its own file, loaded through load_map, and checked against its
// description. The width must match, and there must be one in-use City, Hut and Village per
// record.
TEST_F(AuthoredMapsTest, LoadingEachMapMakesItsSites) {
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const std::string base = std::string(QV_SOURCE_DIR) + "/maps/" + name;
        const MapFileContents described = parse_file(base + ".txt");
        const std::string path = std::string(QV_BINARY_DIR) + "/" + name + "_test.map";
        mapmake::write_map_file(described, path);
        zul::get_log().enabled = false;
        // Runs before every load in this loop, which loads several maps in one test, and the site
        // counts below are compared exactly.
        StaticMapObjectRegister::instance().initAllObjects();
        ASSERT_TRUE(load_map(path, MapHeader()));
        zul::get_log().enabled = true;
        std::remove(path.c_str());
        EXPECT_EQ(map_width, described.width);
        EXPECT_EQ(in_use<City>(), static_cast<int>(described.cities.size()));
        EXPECT_EQ(in_use<Hut>(), static_cast<int>(described.huts.size()));
        EXPECT_EQ(in_use<Village>(), static_cast<int>(described.villages.size()));
        // The description itself gives the expected temple count: each cell whose overlay code is
        // 78 must yield one in-use Temple.
        int temples = 0;
        for (const MapCellCodes& cell : described.cells)
            temples += cell.overlay == 78;
        EXPECT_EQ(in_use<Temple>(), temples);
        // A village record's city field indexes the cities section. The loaded village's cityId
        // must equal the id of the city found at that record's position.
        for (const MapVillageRecord& v : described.villages)
            EXPECT_EQ(Village::getItemAt(v.x, v.y)->cityId, City::getItemAt(described.cities[v.city].x,
                                                                             described.cities[v.city].y)->id);
    }
}

}  // namespace
