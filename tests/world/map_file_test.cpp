/*
 * Checks the map file reader and what loading a map does to the game. Images are built with
 * MapBytes in the order the reader expects: the magic and twelve length-prefixed header values, a
 * width and a height byte with three code bytes per cell written column by column, then for
 * cities, huts and villages a one-byte count followed by fixed-size records. The MapFileReader
 * tests parse an std::istringstream directly, while MapFileTest writes the image into a temp
 * folder, calls load_map and then inspects the shared grid, the site pools and the players. A
 * refused file must leave the map loaded before it in place.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "army/army.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/static_map_object_register.h"
#include "sites/village.h"
#include "support/temp_dir.h"
#include "world/map_bytes.h"
#include "world/map_file.h"
#include "world/map_pos.h"
#include "world/player_fixture.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

using qvtest::MapBytes;

// Counts live objects of a pool: T::list may hold null entries and entries no longer in use, so
// its size alone would overcount.
template <class T>
int in_use_count() {
    int n = 0;
    for (const T* object : T::list)
        if (object != nullptr && object->isInUse())
            ++n;
    return n;
}

class MapFileTest : public qvtest::PlayersTest {
protected:
    // Player 1 is made current after the base set-up; sites that take the current player as owner,
    // such as the temple in OverlayCodesCreateTheirSites, depend on it.
    void SetUp() override {
        PlayersTest::SetUp();
        makeCurrent(1);
    }
    // Every call with the default name writes the same test.map, replacing the image of the
    // previous load.
    std::string write(const MapBytes& map, const std::string& name = "test.map") {
        const std::string path = dir_.file(name);
        map.save(path);
        return path;
    }
    bool load(const MapBytes& map, const MapHeader& header = MapHeader()) {
        return load_map(write(map), header);
    }
    bool loadQuietly(const MapBytes& map, const MapHeader& header = MapHeader()) {
        // The log is off only around this load and back on after it, so a LogCapture made later in
        // the test still sees output.
        zul::get_log().enabled = false;
        const bool ok = load(map, header);
        zul::get_log().enabled = true;
        return ok;
    }

    qvtest::TempDir dir_;
};

TEST(MapFileReader, LowerCaseMagicZeroByteInValueAndEmptyValues) {
    MapBytes map;
    // The magic in mixed case, which the expectations below show is accepted.
    map.raw("qvMap");
    for (int i = 0; i < 12; ++i)
        map.value(i == 1 ? std::string("Fork\0tail", 9) : std::string());
    std::istringstream in(map.bytes);
    MapHeaderValues values;
    qvtest::LogCapture log;
    load_map_header(in, values);
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[0].first, "Guid");
    EXPECT_EQ(values[1].second, "Fork");  // cut at the zero byte
    EXPECT_TRUE(log.contains("Guid is empty"));
    EXPECT_TRUE(log.contains("Map Name = Fork"));
    EXPECT_TRUE(MapHeader(values).isComplete());
}

TEST(MapFileReader, WrongMagicRaisesTheMessage) {
    // A wrong letter, a short magic and no bytes at all must each raise the runtime_error message;
    // QVMAPS is a correct magic followed by a stray byte.
    for (const std::string& start :
         {std::string("QVMAX"), std::string("QVMA"), std::string("QVMAPS"), std::string("")}) {
        MapBytes map;
        map.raw(start);
        for (int i = 0; i < 12; ++i)
            map.value("");
        std::istringstream in(map.bytes);
        MapHeaderValues values;
        try {
            // For the three bad starts only the runtime_error branch can pass, since no exception
            // or a MapFileError fails the EXPECT_EQ on start.
            load_map_header(in, values);
            // "QVMAPS": the magic is five bytes; the sixth is read as part of a length.
            EXPECT_EQ(start, "QVMAPS");
        } catch (const MapFileError&) {
            // With ASCII S (83) as the low byte and three zero bytes after it, the first length
            // reads as 83 while only 45 bytes remain, so a MapFileError is accepted here too.
            EXPECT_EQ(start, "QVMAPS");
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "file is not a quorvane project map!") << start;
        }
    }
}

TEST(MapFileReader, CellsAreReadColumnByColumnAndOthersKept) {
    MapBytes map;
    // No header here: load_map_pos starts at the two size bytes, and the codes are chosen so each
    // cell's values give away its x and y.
    map.cells(3, 2, [](int x, int y) { return std::vector<int>{1 + x * 2 + y, 50 + x, 7 * y}; });
    std::vector<MapPos> cells(map_cell_count);
    // Setting every terrain code to 90 first shows which cells the reader leaves alone.
    for (MapPos& cell : cells)
        cell.terrain_code = 90;
    std::istringstream in(map.bytes);
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Bytes come x outer, y inner, but each cell lands at index y * 100 + x whatever the width:
    // (2,1) is the sixth group, stored at 102 with terrain 1 + 2*2 + 1 = 6, overlay 50 + 2 = 52
    // and third 7 * 1 = 7.
    load_map_pos(in, cells.data(), width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(cells[0].terrain_code, 1);    // (0,0)
    EXPECT_EQ(cells[100].terrain_code, 2);  // (0,1)
    EXPECT_EQ(cells[1].terrain_code, 3);    // (1,0)
    EXPECT_EQ(cells[102].terrain_code, 6);  // (2,1)
    EXPECT_EQ(cells[102].overlay_code, 52);
    EXPECT_EQ(cells[102].third_code, 7);
    EXPECT_EQ(cells[102].x, 2);
    EXPECT_EQ(cells[102].y, 1);
    EXPECT_EQ(cells[200].terrain_code, 90);  // (0,2) not touched
    EXPECT_EQ(cells[3].terrain_code, 90);    // (3,0) not touched
}

TEST(MapFileReader, TerrainCodesWithoutTerrain) {
    for (int code = 0; code < 256; ++code) {
        // The same two gaps, 137 to 151 and 191 and above, appear as blocks without terrain in
        // kCodeBlocks of the grid test; every other code has a terrain.
        const bool none = (code >= 137 && code <= 151) || code >= 191;
        EXPECT_EQ(is_terrain_code(code), !none) << code;
    }
}

TEST(MapFileReader, CountsMissingAfterTheLastSectionAreZero) {
    MapBytes map;
    map.header().cells(4, 4);
    // extra 0 ends the file after the cells, 1 after the city count, 2 after the hut count; each
    // missing count reads as zero.
    for (std::size_t extra : {0, 1, 2}) {
        MapBytes copy = map;
        if (extra >= 1)
            copy.u8(0);  // no cities
        if (extra >= 2)
            copy.u8(0);  // no huts
        std::istringstream in(copy.bytes);
        const MapFileContents contents = read_map_file(in);
        EXPECT_EQ(contents.width, 4);
        EXPECT_TRUE(contents.cities.empty());
        EXPECT_TRUE(contents.huts.empty());
        EXPECT_TRUE(contents.villages.empty());
    }
}

TEST(MapFileReader, RecordsRoundTrip) {
    MapBytes map;
    // A city record takes 10 bytes with its float wealth, a hut 6, and a village 8 with its 32-bit
    // city field.
    map.header().cells(10, 10).u8(1).city(1, 2, 2, 12.5f, 30, 1, 1).u8(1).hut(7, 7, 9, 0, 2, 3).u8(1).village(
        5, 5, 11, 1, 0x100);
    std::istringstream in(map.bytes);
    const MapFileContents c = read_map_file(in);
    ASSERT_EQ(c.cities.size(), 1u);
    EXPECT_EQ(c.cities[0].x, 1);
    EXPECT_EQ(c.cities[0].y, 2);
    EXPECT_EQ(c.cities[0].type, 2);
    EXPECT_FLOAT_EQ(c.cities[0].wealth, 12.5f);
    EXPECT_EQ(c.cities[0].population, 30);
    EXPECT_EQ(c.cities[0].owner, 1);
    EXPECT_EQ(c.cities[0].race, 1);
    ASSERT_EQ(c.huts.size(), 1u);
    EXPECT_EQ(c.huts[0].kind, 2);
    EXPECT_EQ(c.huts[0].wolves, 3);
    ASSERT_EQ(c.villages.size(), 1u);
    // read_map_file keeps all 32 bits of the city field; loading into the game uses its low byte,
    // as the village at (23,20) in CitiesHutsAndVillagesWithTheirChecks shows.
    EXPECT_EQ(c.villages[0].city, 0x100u);
    EXPECT_EQ(c.header[1].second, "Test Map");
}

// Broken files are refused with an Error line, and the game keeps the map loaded before.
TEST_F(MapFileTest, MalformedFilesAreRefusedAndChangeNothing) {
    MapBytes good;
    // The baseline every refused case must leave in place: a 12 x 12 map whose cell (5,5) has code
    // 60 and overlay 78, which makes one temple, plus one city.
    good.header().cells(12, 12, [](int x, int y) {
        return std::vector<int>{x == 5 && y == 5 ? 60 : 1, x == 5 && y == 5 ? 78 : 0, 0};
    }).u8(1).city(1, 1, 1, 3.0f, 20, 1, 0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(good));
    ASSERT_EQ(in_use_count<City>(), 1);
    ASSERT_EQ(in_use_count<Temple>(), 1);

    MapBytes wide;
    wide.header().u8(150).u8(10);
    MapBytes tall;
    tall.header().u8(10).u8(101);
    MapBytes hugeLength;
    hugeLength.raw("QVMAP").u32(0xFFFFFFFFu).raw("abc");
    MapBytes overLimit;  // the bytes are there, but a value may not exceed 64 KiB
    overLimit.raw("QVMAP").u32(70000).raw(std::string(70000, 'a'));
    // The cut is deeper than the 13 bytes that follow the cells, so the image ends inside them.
    MapBytes cutInCells = good.cut(good.bytes.size() - 12 - 3 * 60);
    // Twenty bytes hold the 5-byte magic, an empty value 0 with its length and the 4-byte length
    // of the name; 20 - 13 leaves 7 of its 8 bytes.
    MapBytes cutInHeader = good.cut(20);
    MapBytes badMagic = good;
    badMagic.bytes[2] = 'X';
    MapBytes noTerrain;
    noTerrain.header().cells(5, 5, [](int x, int y) { return std::vector<int>{x == 2 && y == 3 ? 200 : 1, 0, 0}; });
    MapBytes cutInCity;
    // Two cities are promised but one record follows; the two bytes after it start record 1 and
    // end the file.
    cutInCity.header().cells(5, 5).u8(2).city(0, 0, 1, 1.0f, 5, 1, 0).u8(1).u8(1);
    MapBytes cutInVillage;
    // No cities or huts, one village promised, and only two of its 8 bytes present.
    cutInVillage.header().cells(5, 5).u8(0).u8(0).u8(1).u8(1).u8(1);
    MapBytes empty;

    const struct {
        const char* name;
        const MapBytes* map;
        const char* reason;
    } cases[] = {
        {"width 150", &wide, "larger than 100 x 100"},
        {"height 101", &tall, "larger than 100 x 100"},
        {"length 0xFFFFFFFF", &hugeLength, "claims 4294967295 bytes"},
        {"length 70000", &overLimit, "claims 70000 bytes"},
        {"cut inside the cells", &cutInCells, "ends inside the cells"},
        {"cut inside the header", &cutInHeader, "claims 8 bytes; 7 are left"},
        {"bad magic", &badMagic, "file is not a quorvane project map!"},
        {"terrain code 200", &noTerrain, "terrain code 200"},
        {"cut inside a city", &cutInCity, "ends inside city record 1"},
        {"cut inside a village", &cutInVillage, "ends inside village record 0"},
        {"empty file", &empty, "file is not a quorvane project map!"},
    };
    // A fresh LogCapture per case keeps one case's lines out of the next; every check compares
    // with the baseline loaded above, so a refused file must leave the grid, the pools and player
    // 2 unchanged.
    for (const auto& c : cases) {
        qvtest::LogCapture log;
        EXPECT_FALSE(load(*c.map)) << c.name;
        EXPECT_TRUE(log.contains("is refused")) << c.name << "\n" << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << c.name << "\n" << log.text();
        EXPECT_EQ(map_width, 12) << c.name;
        EXPECT_EQ(get_map_pos(5, 5)->terrain_code, 60) << c.name;
        EXPECT_EQ(in_use_count<City>(), 1) << c.name;
        EXPECT_EQ(in_use_count<Temple>(), 1) << c.name;
        EXPECT_TRUE(player(2).isActive()) << c.name;
    }
}

TEST_F(MapFileTest, TheGridIsLoggedAsReadBeforeTheCities) {
    MapBytes map;
    map.header().cells(10, 8).u8(0).u8(0).u8(0);
    qvtest::LogCapture log(zul::eLogInfo);
    ASSERT_TRUE(load(map));
    const std::string text = log.text();
    const std::size_t start = text.find("[load_map_pos] Map...");
    const std::size_t done = text.find("[load_map_pos] ...OK");
    const std::size_t cities = text.find("Cities... (0)");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(done, std::string::npos);
    ASSERT_NE(cities, std::string::npos);
    // The header values are logged first, then the grid's start and end lines, then the city
    // count, in that order.
    EXPECT_LT(text.find("Loading map values..."), start);
    EXPECT_LT(start, done);
    EXPECT_LT(done, cities);
}

TEST_F(MapFileTest, MissingFileGivesFalse) {
    qvtest::LogCapture log;
    // none.map is never created, so opening fails and load_map returns false with a log line
    // rather than throwing.
    EXPECT_FALSE(load_map(dir_.file("none.map"), MapHeader()));
    EXPECT_TRUE(log.contains("cannot open the map file"));
}

TEST_F(MapFileTest, LoadingResetsEveryCellOfTheGrid) {
    MapBytes big;
    // Terrain 95 everywhere and overlay 19 at (50,50), which puts a static object there.
    big.header().cells(100, 100, [](int x, int y) {
        return std::vector<int>{95, x == 50 && y == 50 ? 19 : 0, 3};
    }).u8(0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(big));
    ASSERT_TRUE(get_map_pos(50, 50)->hasStaticObject());
    StaticMapObjectRegister::instance().initAllObjects();  // the new game's reset of the pools

    MapBytes small;
    small.header().cells(10, 8).u8(0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(small));
    EXPECT_EQ(map_width, 10);
    EXPECT_EQ(map_height, 8);
    // (50,50) lies outside the new 10 x 8 map but inside the 100 x 100 grid; loading cleared its
    // codes and static object but kept its x and y, and the cell list holds only 10 * 8 = 80
    // cells.
    const MapPos* old = get_map_pos(50, 50);
    EXPECT_FALSE(old->hasStaticObject());
    EXPECT_EQ(old->terrain_code, 0);
    EXPECT_EQ(old->overlay_code, 0);
    EXPECT_EQ(old->third_code, 0);
    EXPECT_EQ(old->x, 50);
    EXPECT_EQ(old->y, 50);
    EXPECT_EQ(map_cell_list.size(), 80u);
}

TEST_F(MapFileTest, PlayersFromSlotsTeamsAndAGivenHeader) {
    MapBytes map;
    // In slot text a bar separates choices, [ai] marks a computer player and None leaves the slot
    // inactive.
    map.header({"Men|Men [ai]", "Dark [ai]", "None", "Dwarves"}).cells(10, 10).u8(0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(map));
    EXPECT_TRUE(player(1).isActive());
    EXPECT_EQ(player(1).getSide(), Player::kMen);
    EXPECT_FALSE(player(1).isComputer());
    EXPECT_TRUE(player(2).isActive());
    EXPECT_TRUE(player(2).isDark());
    EXPECT_TRUE(player(2).isComputer());
    EXPECT_FALSE(player(3).isActive());
    EXPECT_TRUE(player(4).isDwarves());
    EXPECT_FALSE(player(1).getAllianceFlag(2));  // default teams: no alliances

    // The new-game dialog's header: other choices, slots 1 and 3 in one team (slot 3 unused).
    std::istringstream in(map.bytes);
    MapHeaderValues values;
    zul::get_log().enabled = false;
    load_map_header(in, values);
    MapHeader chosen(values);
    // Selection 1 picks the second choice of slot 1, Men [ai], so player 1 becomes a computer;
    // with the default header the first choice applied.
    chosen.selections = {1, 0, 0, 0};
    // Sharing team1 makes slots 1 and 3 allies both ways even though slot 3 is None; the other
    // distinct team names leave 1 and 2 apart.
    chosen.teams = {"team1", "team2", "team1", "team4"};
    ASSERT_TRUE(load(map, chosen));
    zul::get_log().enabled = true;
    EXPECT_TRUE(player(1).isComputer());
    EXPECT_TRUE(player(1).getAllianceFlag(3));
    EXPECT_TRUE(player(3).getAllianceFlag(1));
    EXPECT_FALSE(player(1).getAllianceFlag(2));
}

// A slot's side, not the player's set-up row, chooses the banner's kind; the colour stays the
// player's.
TEST_F(MapFileTest, EachPlayerFliesTheBannerOfItsSlotsSide) {
    const std::string folder = "assets/images/player/banners/";
    // Registers all twelve kind and colour files at 20 x 20 so any banner the loader asks for
    // exists.
    for (const char* kind : {"knight", "griffon", "dragon"})
        for (const char* colour : {"_White_small", "_Red_small", "_Black_small", "_Yellow_small"})
            pictures.available[folder + kind + colour + ".bmp"] = {20, 20};
    MapBytes map;
    map.header({"Men|Men [ai]", "Dark [ai]", "None", "Dwarves"}).cells(10, 10).u8(0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(map));
    // Men fly the knight, Dark the dragon and Dwarves the griffon; player 3's slot is None, so it
    // is left out of the check.
    const struct {
        int player;
        const char* banner;
    } expected[] = {
        {1, "knight_White_small.bmp"},
        {2, "dragon_Red_small.bmp"},
        {4, "griffon_Yellow_small.bmp"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(pictures.nameOf(player(e.player).getBanner()), folder + e.banner) << "player " << e.player;
}

TEST_F(MapFileTest, CitiesHutsAndVillagesWithTheirChecks) {
    MapBytes map;
    // Overlays 118 and 119 make a razed and an abandoned village and 79 an ordinary one, as
    // OverlayCodesCreateTheirSites shows, so three village records fall on cells the overlay scan
    // also turns into villages.
    map.header({"Men", "Dark", "None", "None"}).cells(100, 100, [](int x, int y) {
        int overlay = 0;
        if (x == 20 && y == 20)
            overlay = 118;
        if (x == 21 && y == 20)
            overlay = 119;
        if (x == 99 && y == 99)
            overlay = 79;
        return std::vector<int>{1, overlay, 0};
    });
    map.u8(3)
        .city(10, 10, 2, 4.5f, 25, 1, 0)
        .city(99, 99, 1, 1.0f, 5, 1, 0)  // leaves the map
        .city(30, 30, 5, 1.0f, 5, 2, 7);  // level 5, race 7
    map.u8(2).hut(40, 40, 8, 0, 2, 3).hut(100, 5, 1, 0, 1, 0);
    // Village city fields index the city records as written, not the cities kept: 2 names the
    // record at (30,30) although record 1 was skipped.
    map.u8(8)
        .village(20, 20, 6, 1, 0)   // razed
        .village(21, 20, 8, 1, 0)   // evacuated
        .village(22, 20, 4, 1, 0)
        .village(23, 20, 4, 1, 0x300)  // low byte 0: the first city
        .village(24, 20, 4, 1, 0)   // a fifth village of city 0
        .village(25, 20, 4, 1, 1)   // city 1 was skipped
        .village(26, 20, 4, 1, 9)   // no such city
        .village(99, 99, 4, 1, 2);  // ok: 1 x 1 inside the map
    qvtest::LogCapture log(zul::eLogWarning);
    ASSERT_TRUE(load(map));
    EXPECT_TRUE(log.contains("city at (99,99) leaves the 100 x 100 map; skipped")) << log.text();
    EXPECT_TRUE(log.contains("has race 7; taken as 0")) << log.text();
    EXPECT_TRUE(log.contains("city at (30,30) has level 5; taken as 1")) << log.text();
    EXPECT_TRUE(log.contains("hut at (100,5) leaves")) << log.text();
    EXPECT_TRUE(log.contains("village at (24,20) would be village 5 of city 0")) << log.text();
    EXPECT_TRUE(log.contains("village at (25,20) names city 1")) << log.text();
    EXPECT_TRUE(log.contains("village at (26,20) names city 9")) << log.text();

    ASSERT_EQ(in_use_count<City>(), 2);
    // A city covers a 3 x 3 block from its record position, so (11,11) finds the city placed at
    // (10,10).
    const City* first = City::getItemAt(11, 11);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->owner, 1);
    EXPECT_EQ(first->population, 25);
    EXPECT_FLOAT_EQ(first->wealth, 4.5f);
    EXPECT_EQ(first->level, 2);
    EXPECT_EQ(first->range, 7);
    EXPECT_EQ(first->detect, 4);
    // Castle pictures run row by row over the 3 x 3 block; level 2 starts at 10, so (12,12) is 10
    // + 2*3 + 2 = 18, while level 1 starts at 1.
    EXPECT_EQ(get_map_pos(10, 10)->overlay_code, 10);  // a level-2 castle's picture
    EXPECT_EQ(get_map_pos(12, 12)->overlay_code, 18);
    const City* second = City::getItemAt(30, 30);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->race, 0);
    // Type 5 is out of range and read as level 1, which gives range 6 against 7 for level 2.
    EXPECT_EQ(second->level, 1);
    EXPECT_EQ(second->range, 6);
    EXPECT_EQ(City::getItemAt(99, 99), nullptr);

    ASSERT_EQ(in_use_count<Hut>(), 1);
    const Hut* hut = Hut::getItemAt(40, 40);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->wolves, 3);
    EXPECT_EQ(get_map_pos(40, 40)->overlay_code, 113);

    const Village* razed = Village::getItemAt(20, 20);
    ASSERT_NE(razed, nullptr);
    EXPECT_EQ(razed->state, eRazed);
    EXPECT_EQ(razed->population, 0);
    const Village* evacuated = Village::getItemAt(21, 20);
    ASSERT_NE(evacuated, nullptr);
    EXPECT_EQ(evacuated->state, eAbandoned);
    EXPECT_EQ(evacuated->evacuated, 8);
    EXPECT_EQ(Village::getItemAt(23, 20)->cityId, first->id);
    EXPECT_EQ(Village::getItemAt(24, 20)->cityId, -1);
    EXPECT_EQ(Village::getItemAt(25, 20)->cityId, -1);
    EXPECT_EQ(Village::getItemAt(26, 20)->cityId, -1);
    EXPECT_EQ(Village::getItemAt(99, 99)->cityId, second->id);
    EXPECT_EQ(in_use_count<Village>(), 8);  // the overlay scan made none twice

    // A city holds at most four village ids, filled in record order; the fifth village of city 0,
    // at (24,20), got none and unused slots hold -1.
    const std::array<std::int32_t, 4> expected{Village::getItemAt(20, 20)->id, Village::getItemAt(21, 20)->id,
                                               Village::getItemAt(22, 20)->id, Village::getItemAt(23, 20)->id};
    EXPECT_EQ(first->villageIds, expected);
    EXPECT_EQ(second->villageIds[0], Village::getItemAt(99, 99)->id);
    EXPECT_EQ(second->villageIds[1], -1);
}

TEST_F(MapFileTest, CityRecordLogsSixLines) {
    MapBytes map;
    map.header().cells(10, 10).u8(1).city(2, 3, 1, 2.5f, 12, 1, 0).u8(0).u8(0);
    qvtest::LogCapture log;
    ASSERT_TRUE(load(map));
    const std::string text = log.text();
    const std::size_t start = text.find("[City]");
    // The block runs from the [City] tag to the next ...OK after it and must hold six newlines;
    // five of its lines are matched by content.
    const std::size_t end = text.find("...OK", start);
    ASSERT_NE(start, std::string::npos);
    const std::string block = text.substr(start, end - start);
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 6) << block;
    for (const char* piece : {"\tpos = (2,3)", "\ttype = 1", "\tpop = 12", "\twealth = 2.5", "\towner = 1"})
        EXPECT_NE(block.find(piece), std::string::npos) << piece << "\n" << block;
}

TEST_F(MapFileTest, InactivePlayersHoldingsGoToTheNeutralPlayer) {
    MapBytes map;
    // Slot 2 is None, so the city recorded for player 2 goes to player 0 while player 1 keeps its
    // own; the integer wealth 1 converts to 1.0f.
    map.header({"Men", "None", "None", "None"}).cells(20, 20).u8(2).city(2, 2, 1, 1, 10, 1, 0).city(10, 10, 1, 1, 10, 2, 0);
    map.u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(map));
    EXPECT_EQ(City::getItemAt(2, 2)->owner, 1);
    EXPECT_EQ(City::getItemAt(10, 10)->owner, 0);
}

TEST_F(MapFileTest, MenCitiesGetStablesAndATrainingGround) {
    MapBytes map;
    map.header({"Men", "Dark", "None", "None"}).cells(100, 100);
    map.u8(12);
    // Twelve level-1 Men cities, six per row and 15 cells apart, all owned by player 1.
    for (int i = 0; i < 12; ++i)
        map.city(5 + (i % 6) * 15, 5 + (i / 6) * 15, 1, 1.0f, 10, 1, 0);
    map.u8(0).u8(0);
    // Fixes the random numbers used while loading, so the placement checked below repeats.
    zul::srand(7);
    ASSERT_TRUE(loadQuietly(map));
    std::vector<const City*> cities;
    for (const City* city : City::list)
        if (city != nullptr && city->isInUse())
            cities.push_back(city);
    ASSERT_EQ(cities.size(), 12u);
    // In City::list order, every fourth city (k = 4, 8, 12) gets stables and the sixth the
    // training ground; 12 is a multiple of both but counts as stables only, giving 3 stables and 1
    // training ground.
    for (int k = 1; k <= 12; ++k) {
        const City* city = cities[k - 1];
        EXPECT_EQ(city->stablesId >= 0, k % 4 == 0) << k;
        EXPECT_EQ(city->trainingGroundId >= 0, k % 4 != 0 && k % 6 == 0) << k;
    }
    ASSERT_EQ(in_use_count<Stables>(), 3);
    ASSERT_EQ(in_use_count<TrainingGround>(), 1);
    const Stables* stables = Stables::list[cities[3]->stablesId];
    const zul::Point centre = cities[3]->getCenter();
    // The stables sit at Chebyshev distance 3 from the city's centre and carry overlay 152.
    EXPECT_EQ(std::max(std::abs(stables->x - centre.x), std::abs(stables->y - centre.y)), 3);
    EXPECT_EQ(stables->cityId, cities[3]->id);
    EXPECT_EQ(get_map_pos(stables->x, stables->y)->overlay_code, 152);
}

TEST_F(MapFileTest, DarkMainCastleGetsTheDarkCastleCodes) {
    MapBytes map;
    map.header({"Men", "Dark", "None", "None"}).cells(30, 30);
    // Player 2 owns (10,10) with population 9 and (20,20) with 15; the one at (20,20) is made the
    // dark castle.
    map.u8(3).city(2, 2, 1, 1, 30, 1, 0).city(10, 10, 1, 1, 9, 2, 0).city(20, 20, 1, 1, 15, 2, 0);
    map.u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(map));
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            // Dark castle codes run 129 + dy*3 + dx, spanning 129 to 137; the other castle keeps
            // the level-1 codes 1 to 9.
            EXPECT_EQ(get_map_pos(20 + dx, 20 + dy)->overlay_code, 129 + dy * 3 + dx);
            EXPECT_EQ(get_map_pos(10 + dx, 10 + dy)->overlay_code, 1 + dy * 3 + dx);
        }
    EXPECT_TRUE(City::getItemAt(20, 20)->isDarkCastle());
    EXPECT_EQ(City::getItemAt(20, 20)->getTypeName(), "Dark Castle");
}

TEST_F(MapFileTest, OverlayCodesCreateTheirSites) {
    const int codes[] = {19, 23, 78, 110, 120, 121, 122, 112, 115, 124, 126, 128, 138, 139, 140,
                         145, 151, 171, 174, 68, 69, 70, 71, 76, 77, 158, 163, 79, 118, 119,
                         143, 144, 170, 5, 57, 200};
    const int count = static_cast<int>(sizeof codes / sizeof codes[0]);
    MapBytes map;
    // One cell per code in a row of count x 1, so codes[x] sits at (x,0) and getItemAt(x, 0) finds
    // the site made from it.
    map.header({"Men", "Dark", "None", "None"}).cells(count, 1, [&](int x, int) {
        return std::vector<int>{1, codes[x], 0};
    }).u8(0).u8(0).u8(0);
    ASSERT_TRUE(loadQuietly(map));
    EXPECT_EQ(in_use_count<Site>(), 1);
    EXPECT_EQ(in_use_count<Portal>(), 1);
    // The portal from code 23 belongs to player 2, the Dark slot.
    EXPECT_EQ(Portal::getItemAt(1, 0)->owner, 2);
    EXPECT_EQ(in_use_count<Temple>(), 1);
    EXPECT_EQ(in_use_count<Tower>(), 4);
    EXPECT_EQ(in_use_count<Lair>(), 1);
    EXPECT_EQ(in_use_count<MageTower>(), 1);
    EXPECT_EQ(in_use_count<BattleField>(), 1);
    const BattleField* field = BattleField::getItemAt(9, 0);
    EXPECT_EQ(field->owner, 0);
    // The battle field starts with a random 10 to 14 warriors.
    EXPECT_GE(field->warriors, 10);
    EXPECT_LE(field->warriors, 14);
    EXPECT_EQ(in_use_count<Dump>(), 1);
    EXPECT_EQ(in_use_count<SpiderWeb>(), 1);
    EXPECT_EQ(in_use_count<Abatis>(), 2);
    EXPECT_TRUE(Abatis::getItemAt(12, 0)->discoveredBy[1]);
    EXPECT_EQ(in_use_count<Mine>(), 1);
    EXPECT_EQ(in_use_count<HalflingHome>(), 1);
    EXPECT_EQ(in_use_count<BanditLair>(), 1);
    EXPECT_EQ(in_use_count<DwarvenMortar>(), 1);
    EXPECT_EQ(in_use_count<SeaPort>(), 1);
    EXPECT_EQ(in_use_count<Bridge>(), 8);
    EXPECT_EQ(Bridge::getItemAt(19, 0)->state, eInOrder);
    // Bridge codes 158 and 163 at x 25 and 26 give razed bridges, while 68 at x 19 gives one in
    // order.
    EXPECT_EQ(Bridge::getItemAt(25, 0)->state, eRazed);
    EXPECT_EQ(Bridge::getItemAt(26, 0)->state, eRazed);
    EXPECT_EQ(in_use_count<Village>(), 3);
    EXPECT_EQ(Village::getItemAt(27, 0)->state, eInOrder);
    EXPECT_EQ(Village::getItemAt(28, 0)->state, eRazed);
    EXPECT_EQ(Village::getItemAt(29, 0)->state, eAbandoned);
    EXPECT_EQ(in_use_count<Mill>(), 3);
    EXPECT_EQ(Mill::getItemAt(30, 0)->getTypeName(), "water mill");
    EXPECT_EQ(Mill::getItemAt(31, 0)->getTypeName(), "wind mill");
    EXPECT_EQ(Temple::getItemAt(2, 0)->owner, 1);  // the current player
    // Overlay codes 5 and 200 make no static object.
    EXPECT_EQ(get_static_obj_at(33, 0), nullptr);
    EXPECT_EQ(get_static_obj_at(35, 0), nullptr);
}

TEST_F(MapFileTest, NoPortalWithoutADarkPlayer) {
    MapBytes map;
    // Without a Dark slot, overlay 23 creates no portal.
    map.header({"Men", "Dwarves", "None", "None"}).cells(3, 3, [](int x, int y) {
        return std::vector<int>{1, x == 1 && y == 1 ? 23 : 0, 0};
    }).u8(0).u8(0).u8(0);
    player(2).setSide(Player::kMen);
    ASSERT_TRUE(loadQuietly(map));
    EXPECT_EQ(in_use_count<Portal>(), 0);
}

TEST_F(MapFileTest, AMapWithoutRecordsEmptiesThePools) {
    MapBytes full;
    full.header().cells(20, 20).u8(1).city(1, 1, 1, 1, 10, 1, 0).u8(1).hut(10, 10, 1, 0, 1, 0).u8(1).village(
        15, 15, 3, 1, 0);
    ASSERT_TRUE(loadQuietly(full));
    ASSERT_EQ(in_use_count<City>(), 1);
    MapBytes bare;
    // The file ends right after the cells, so all three counts read as zero.
    bare.header().cells(20, 20);
    ASSERT_TRUE(loadQuietly(bare));
    // The pools are emptied, not merely marked unused: the lists hold no entries at all.
    EXPECT_TRUE(City::list.empty());
    EXPECT_TRUE(Hut::list.empty());
    EXPECT_TRUE(Village::list.empty());
}

TEST(MapFileReader, MinimapHasTheTerrainColours) {
    MapBytes map;
    map.header().cells(4, 2, [](int x, int y) {
        const int codes[4][2] = {{1, 58}, {90, 160}, {35, 26}, {122, 0}};
        return std::vector<int>{codes[x][y], 0, 0};
    });
    std::istringstream in(map.bytes);
    zul::get_log().enabled = false;
    const MinimapImage image = load_minimap(in);
    zul::get_log().enabled = true;
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    // Minimap pixels are row-major over the map size, index y * width + x, so (0,1) is pixel 4;
    // the grid's stride of 100 does not apply here.
    EXPECT_EQ(image.pixels[0], Plains::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[4], Forest::instance().getMinimapColour());  // (0, 1)
    EXPECT_EQ(image.pixels[1], Hills::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[5], Mountains::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[2], Water::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[6], ShallowWater::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[3], Swamp::instance().getMinimapColour());
    EXPECT_EQ(image.pixels[7], ShallowWater::instance().getMinimapColour());  // code 0
}

}  // namespace
