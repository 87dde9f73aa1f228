/*
 * Checks the fixed 100 x 100 cell grid and its position lookups, the fixed rectangles and points,
 * and the cell list that init_map builds for the current map size. The terrain part checks the
 * singleton values, which terrain each tile code gives with and without a road overlay, the MapPos
 * tile tests and costs, and the InfoTable rows that terrains and cells write when described.
 * MapGrid and TerrainDescription run on the game-state fixture, while plain tests use local MapPos
 * and InfoTable objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/info_table.h"
#include "support/game_state_fixture.h"
#include "world/map_pos.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"
#include "zul/log_capture.h"

namespace {

// Tests that change the map size or the shared grid's cells start and end with a new game's
// state.
class MapGrid : public qvtest::GameStateTest {};
class TerrainDescription : public qvtest::GameStateTest {};

// ---- Grid and fixed geometry ----

TEST_F(MapGrid, CellsLieAtStrideHundredWhateverTheMapSize) {
    // Cell (x,y) sits at index y * 100 + x whatever map_width and map_height say: (7,3) is 307 and
    // (99,99) the last of map_cell_count.
    MapPos* cells = map_cells();
    EXPECT_EQ(get_map_pos(0, 0), &cells[0]);
    EXPECT_EQ(get_map_pos(7, 3), &cells[3 * 100 + 7]);
    EXPECT_EQ(get_map_pos(99, 99), &cells[map_cell_count - 1]);
    EXPECT_EQ(get_map_pos(zul::Point(7, 3)), get_map_pos(7, 3));
    // Pointer order is array order.
    EXPECT_LT(get_map_pos(99, 0), get_map_pos(0, 1));

    map_width = 20;
    map_height = 10;
    EXPECT_EQ(get_map_pos(50, 50), &cells[50 * 100 + 50]);  // outside the map, inside the grid
}

TEST_F(MapGrid, PositionsOutsideTheGridGiveNoCell) {
    // Either coordinate outside 0 to 99 gives nullptr, and invalid_pos (-1,-1) is one such point.
    for (const zul::Point& p : {zul::Point(100, 0), zul::Point(-1, 5), zul::Point(0, 100),
                                zul::Point(5, -1), invalid_pos})
        EXPECT_EQ(get_map_pos(p), nullptr) << p.toString();
}

TEST_F(MapGrid, FixedRectanglesAndPoints) {
    EXPECT_TRUE(map_rect.contains(0, 0));
    EXPECT_TRUE(map_rect.contains(99, 99));
    EXPECT_FALSE(map_rect.contains(100, 99));
    // deploy_rect leaves out the outer ring, covering 1 to 98 on each axis.
    EXPECT_TRUE(deploy_rect.contains(1, 1));
    EXPECT_TRUE(deploy_rect.contains(98, 98));
    EXPECT_FALSE(deploy_rect.contains(0, 5));
    EXPECT_FALSE(deploy_rect.contains(99, 50));
    EXPECT_EQ(invalid_pos, zul::Point(-1, -1));
    // edge_zone_growth is minus twice edge_zone_offset, so with the offset (-60,-60) it is
    // (120,120).
    EXPECT_EQ(edge_zone_growth, zul::Point(-edge_zone_offset.x * 2, -edge_zone_offset.y * 2));
    EXPECT_EQ(edge_zone_offset, zul::Point(-60, -60));
}

TEST_F(MapGrid, ConstructedCellIsEmpty) {
    const MapPos cell;
    EXPECT_EQ(cell.terrain_code, 0);
    EXPECT_EQ(cell.overlay_code, 0);
    EXPECT_EQ(cell.third_code, 0);
    EXPECT_EQ(cell.army_picture, "");
    EXPECT_EQ(cell.visibility, 0);
    EXPECT_EQ(cell.getPosition(), zul::Point(0, 0));
    EXPECT_EQ(cell.first_army, nullptr);
    EXPECT_EQ(cell.second_army, nullptr);
    EXPECT_FALSE(cell.hasStaticObject());
}

TEST_F(MapGrid, InitMapListsTheMapCellsRowByRow) {
    qvtest::LogCapture log;
    // init_map lists the cells inside map_width x map_height row by row, index y * width + x, so
    // (0,1) is entry 40 and (39,29) the last of 1200.
    map_width = 40;
    map_height = 30;
    init_map();
    ASSERT_EQ(map_cell_list.size(), 1200u);
    EXPECT_EQ(map_cell_list[0], get_map_pos(0, 0));
    EXPECT_EQ(map_cell_list[1], get_map_pos(1, 0));
    EXPECT_EQ(map_cell_list[40], get_map_pos(0, 1));
    EXPECT_EQ(map_cell_list.back(), get_map_pos(39, 29));
    EXPECT_TRUE(log.contains("[init_map] init_map - done"));

    // A second call replaces the list.
    map_width = 1;
    map_height = 1;
    init_map();
    EXPECT_EQ(map_cell_list, std::vector<MapPos*>{get_map_pos(0, 0)});

    // Sizes out of the grid never reach past it.
    map_width = 0;
    init_map();
    EXPECT_TRUE(map_cell_list.empty());
    // Width 150 is cut to the grid's 100, so 100 * 2 = 200 cells.
    map_width = 150;
    map_height = 2;
    init_map();
    EXPECT_EQ(map_cell_list.size(), 200u);

    // Restores the full 100 x 100 map, listing all 10000 cells.
    map_width = map_grid_width;
    map_height = map_grid_height;
    init_map();
    EXPECT_EQ(map_cell_list.size(), 10000u);
}

// ---- Terrain prototypes ----

struct TerrainValues {
    const Terrain* terrain;
    const char* name;
    std::int32_t kind;
    MoveCost walking, flying, swimming;
    std::int32_t danger;
    std::int32_t concealment;
    TerrainColour colour;
};

// Each kind is a bit of its own, which the overlap check in the loop proves; flying is open on
// every terrain listed.
TEST(Terrain, SingletonsHoldTheirFixedValues) {
    const TerrainValues table[] = {
        {&Water::instance(), "water", 1, {0, 0}, {2, 2}, {1, 1}, 0, 38, {0, 0, 90}},
        {&Plains::instance(), "plains", 2, {2, 2}, {2, 2}, {0, 0}, 0, 39, {0, 160, 0}},
        {&Forest::instance(), "forest", 4, {4, 4}, {2, 2}, {0, 0}, 0, 36, {0, 60, 0}},
        {&Hills::instance(), "hills", 8, {5, 5}, {2, 2}, {0, 0}, 0, 37, {100, 50, 50}},
        {&Mountains::instance(), "mountains", 16, {0, 0}, {6, 6}, {0, 0}, 0, 0, {108, 123, 139}},
        {&Swamp::instance(), "swamp", 32, {6, 6}, {2, 2}, {0, 0}, 25, 40, {85, 107, 47}},
        {&ShallowWater::instance(), "shallow water", 128, {0, 0}, {2, 2}, {1, 1}, 0, 38, {0, 0, 150}},
        {&Marsh::instance(), "marsh", 256, {6, 6}, {2, 2}, {0, 0}, 25, 40, {85, 107, 47}},
    };
    std::int32_t all_kinds = 0;
    for (const TerrainValues& v : table) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(v.terrain->getName(), v.name);
        EXPECT_EQ(v.terrain->getKind(), v.kind);
        EXPECT_EQ(v.terrain->getWalkingCost(), v.walking);
        EXPECT_EQ(v.terrain->getFlyingCost(), v.flying);
        EXPECT_FALSE(v.terrain->getFlyingCost().isClosed());
        EXPECT_EQ(v.terrain->getSwimmingCost(), v.swimming);
        EXPECT_EQ(v.terrain->getDangerFactor(), v.danger);
        EXPECT_EQ(v.terrain->getConcealmentSkill(), v.concealment);
        EXPECT_EQ(v.terrain->getMinimapColour(), v.colour);
        EXPECT_EQ(all_kinds & v.kind, 0) << "kind bits overlap";
        all_kinds |= v.kind;
    }
    // Water and shallow water together give 1 | 128 = 129.
    EXPECT_EQ(Water::instance().getKind() | ShallowWater::instance().getKind(), 129);
    // instance() returns the same object on every call.
    EXPECT_EQ(&Plains::instance(), &Plains::instance());
}

// The terrain of every tile code, without and with a road, written out by code block.
struct CodeBlock {
    int first, last;
    const char* bare;  // terrain name without a road, "" for none
    const char* road;  // terrain name under a road
};
// The blocks must run from 0 to 255 in order with no gap, which the test below asserts; codes with
// no terrain have empty names in both columns.
const CodeBlock kCodeBlocks[] = {
    {0, 0, "shallow water", "plains"},
    {1, 25, "plains", "plains"},
    {26, 34, "shallow water", "plains"},
    {35, 35, "water", "plains"},
    {36, 44, "shallow water", "plains"},
    {45, 48, "water", "plains"},
    {49, 57, "shallow water", "plains"},
    {58, 89, "forest", "forest"},
    {90, 121, "hills", "hills"},
    {122, 136, "swamp", "marsh"},
    {137, 151, "", ""},
    {152, 166, "mountains", "mountains"},
    {167, 179, "swamp", "marsh"},
    {180, 190, "mountains", "mountains"},
    {191, 255, "", ""},
};

// Codes with no terrain give nullptr, mapped to an empty name so they compare with the empty block
// names.
std::string terrain_name(const Terrain* terrain) { return terrain ? terrain->getName() : ""; }

TEST(Terrain, EveryTileCodeSelectsItsTerrainWithAndWithoutRoad) {
    qvtest::LogCapture quiet;  // the codes of no terrain log an Error each
    MapPos cell;
    int code = 0;
    for (const CodeBlock& block : kCodeBlocks) {
        ASSERT_EQ(block.first, code) << "the blocks must cover 0 to 255 in order";
        for (; code <= block.last; ++code) {
            cell.terrain_code = code;
            cell.overlay_code = 0;
            EXPECT_EQ(terrain_name(cell.getTerrain()), block.bare) << "code " << code;
            // Under a road both kinds of water turn to plains and swamp to marsh; forest, hills
            // and mountains stay, and codes with no terrain stay without one.
            for (int road : {56, 60, 77}) {
                cell.overlay_code = road;
                EXPECT_EQ(terrain_name(cell.getTerrain()), block.road) << "code " << code << " road " << road;
            }
            // Overlays that are not roads leave the terrain alone.
            for (int overlay : {55, 78, 114}) {
                cell.overlay_code = overlay;
                EXPECT_EQ(terrain_name(cell.getTerrain()), block.bare) << "code " << code << " overlay " << overlay;
            }
        }
    }
    EXPECT_EQ(code, 256);
}

// Code 140 has no terrain: getTerrain returns nullptr and logs an Error, and the cell then counts
// as closed to flying and swimming and as rough.
TEST(Terrain, CodeOfNoTerrainLogsAnErrorAndIsClosedGround) {
    MapPos cell;
    cell.terrain_code = 140;
    qvtest::LogCapture log;
    EXPECT_EQ(cell.getTerrain(), nullptr);
    EXPECT_TRUE(log.contains("[Error] [Terrain* MapPos::getTerrain() const] "
                             "Terrain* MapPos::getTerrain() const FALSE CONDIITON!!!"));
    EXPECT_TRUE(cell.getFlyingCost().isClosed());
    EXPECT_TRUE(cell.getSwimmingCost().isClosed());
    EXPECT_TRUE(cell.isRough());
    InfoTable table;
    // describe writes no rows for a cell with neither terrain nor road.
    cell.describe(table);
    EXPECT_TRUE(table.getRows().empty());
    // Under a road the cell still describes the road, with no way to fly in.
    cell.overlay_code = 60;
    cell.describe(table);
    // With a road the three road rows appear, and the flying row shows 0/0 as there is no terrain
    // to fly over.
    ASSERT_EQ(table.getRows().size(), 3u);
    EXPECT_EQ(table.getRows()[2].value, "0/0");
}

TEST(Terrain, TileTestsFollowTheCodeRanges) {
    MapPos cell;
    auto with = [&cell](int code) -> MapPos& {
        cell.terrain_code = code;
        return cell;
    };
    EXPECT_TRUE(with(1).isPlains());
    EXPECT_FALSE(with(0).isPlains());
    // Water tiles are 0 to 57; of these only 35 and 45 to 48 are deep, matching the water blocks
    // of kCodeBlocks.
    EXPECT_TRUE(with(0).isWaterTile());
    EXPECT_TRUE(with(57).isWaterTile());
    EXPECT_FALSE(with(58).isWaterTile());
    EXPECT_TRUE(with(35).isDeepWater());
    EXPECT_FALSE(with(36).isDeepWater());
    EXPECT_TRUE(with(48).isDeepWater());
    EXPECT_TRUE(with(89).isForest());
    EXPECT_TRUE(with(121).isHills());
    EXPECT_TRUE(with(136).isSwampTile());
    EXPECT_FALSE(with(137).isSwampTile());
    EXPECT_TRUE(with(179).isSwampTile());
    EXPECT_TRUE(with(190).isMountains());
    EXPECT_FALSE(with(191).isMountains());
    EXPECT_FALSE(with(151).isMountains());

    // The road range ends at 56 and 77: 55 and 78 fall outside it.
    cell.overlay_code = 55;
    EXPECT_FALSE(cell.hasRoad());
    cell.overlay_code = 56;
    EXPECT_TRUE(cell.hasRoad());
    cell.overlay_code = 77;
    EXPECT_TRUE(cell.hasRoad());
    cell.overlay_code = 78;
    EXPECT_FALSE(cell.hasRoad());
}

// Rough ground is a cell that is neither plains nor under a road: hills code 95 is rough until
// overlay 60 puts a road on it.
TEST(Terrain, RoughGroundIsNotPlainsAndHasNoRoad) {
    MapPos cell;
    cell.terrain_code = 5;
    EXPECT_FALSE(cell.isRough());
    cell.terrain_code = 95;
    EXPECT_TRUE(cell.isRough());
    cell.overlay_code = 60;
    EXPECT_FALSE(cell.isRough());
    cell.terrain_code = 30;  // water under a road is plains
    EXPECT_FALSE(cell.isRough());
}

TEST(Terrain, CellCostsOfFlyingAndSwimming) {
    MapPos cell;
    // Cell costs follow the terrain: mountains (160) fly at 6/6 and cannot be swum, water (47)
    // swims at 1/1 and flies at 2/2.
    cell.terrain_code = 160;
    EXPECT_EQ(cell.getFlyingCost(), MoveCost(6, 6));
    EXPECT_TRUE(cell.getSwimmingCost().isClosed());
    cell.terrain_code = 47;
    EXPECT_EQ(cell.getSwimmingCost(), MoveCost(1, 1));
    EXPECT_EQ(cell.getFlyingCost(), MoveCost(2, 2));
}

// ---- Descriptions ----

std::vector<std::string> render(const InfoTable& table) {
    // Renders each row as label=value#colour; the row style is left out and checked on its own
    // where needed.
    std::vector<std::string> rows;
    for (const InfoRow& row : table.getRows())
        rows.push_back(row.label + "=" + row.value + "#" + std::to_string(row.colour));
    return rows;
}

TEST_F(TerrainDescription, RowsOfEachTerrain) {
    struct Case {
        const Terrain* terrain;
        std::vector<std::string> rows;
    };
    // Every description starts with the terrain name as a colour-4 label row, then cost rows in
    // colour 0; shallow water adds a swimming row, and swamp and marsh add danger rows in colour
    // 2.
    const Case cases[] = {
        {&Plains::instance(), {"plains=#4", "Walking (mp/ep)=2/2#0", "Flying (mp/ep)=2/2#0"}},
        {&Mountains::instance(), {"mountains=#4", "Walking (mp/ep)=0/0#0", "Flying (mp/ep)=6/6#0"}},
        {&ShallowWater::instance(),
         {"shallow water=#4", "Walking (mp/ep)=0/0#0", "Flying (mp/ep)=2/2#0", "Swimming (mp/ep)=3/3#0"}},
        {&Water::instance(), {"water=#4", "Walking (mp/ep)=0/0#0", "Flying (mp/ep)=2/2#0"}},
        {&Swamp::instance(),
         {"swamp=#4", "Danger factor=25 %#2", "Walking (mp/ep)=6/6#0", "Flying (mp/ep)=2/2#0",
          "Danger factor (big units)=50 %#2", "Danger factor (light units)=5 %#2"}},
        {&Marsh::instance(),
         {"marsh=#4", "Danger factor=25 %#2", "Walking (mp/ep)=6/6#0", "Flying (mp/ep)=2/2#0",
          "Danger factor (big units)=50 %#2", "Danger factor (light units)=5 %#2"}},
    };
    for (const Case& c : cases) {
        InfoTable table;
        c.terrain->describe(table);
        EXPECT_EQ(render(table), c.rows) << c.terrain->getName();
        EXPECT_EQ(table.getSuffix(), "") << "the suffix is left empty";
    }
}

TEST_F(TerrainDescription, CellDescribesRoadOrTerrainAndDebugRows) {
    MapPos* cell = get_map_pos(12, 34);
    cell->x = 12;
    cell->y = 34;
    cell->visibility = 3;
    cell->terrain_code = 100;  // hills

    InfoTable table;
    cell->describe(table);
    EXPECT_EQ(render(table),
              (std::vector<std::string>{"hills=#4", "Walking (mp/ep)=5/5#0", "Flying (mp/ep)=2/2#0"}));

    cell->overlay_code = 70;  // a bridge piece counts as a road
    cell->terrain_code = 160;  // over mountains
    InfoTable road;
    // Under a road the cell is described as road with walking 1/1, but flying still costs what the
    // terrain beneath asks, 6/6 over mountains.
    cell->describe(road);
    EXPECT_EQ(render(road),
              (std::vector<std::string>{"road=#4", "Walking (mp/ep)=1/1#0", "Flying (mp/ep)=6/6#0"}));

    // With show_test_data on, describe adds an empty row, the position and the visibility after
    // the three usual rows.
    show_test_data = true;
    InfoTable debug;
    cell->describe(debug);
    ASSERT_EQ(debug.getRows().size(), 6u);
    EXPECT_EQ(render(debug)[3], "=#0");
    EXPECT_EQ(render(debug)[4], "position=(12,34)#0");
    EXPECT_EQ(render(debug)[5], "visibility=3#0");
}

// ---- Info table ----

TEST(InfoTable, RowKindsUseSeparatorSuffixAndStyle) {
    // The separator starts as a slash; a suffix set with setSuffix is added to the value of each
    // number, counts, text and C-string row made while it is set, and a null C string gives an
    // empty value.
    InfoTable table;
    EXPECT_EQ(table.getSeparator(), "/");
    table.addRow("a", "raw", 1);
    table.addPairRow("pair", 3, 7);
    table.setSuffix(" %");
    table.addNumberRow("n", -4, 2);
    table.addCountsRow("counts", 0, 12);
    table.addTextRow("text", "x");
    table.addCStringRow("cstr", "y");
    table.addCStringRow("null", nullptr);
    table.setSuffix("");
    table.setSeparator(":");
    // setRowStyle changes only the rows added after it, as the style list shows: 0 for the first
    // seven rows, 1 for the last three.
    table.setRowStyle(1);
    table.addPairRow("pair2", 1, 2);
    // addLabelRow leaves the value empty and takes 4 as its colour; addEmptyRow gives an empty
    // label and value.
    table.addLabelRow("label", 4);
    table.addEmptyRow();
    EXPECT_EQ(render(table),
              (std::vector<std::string>{"a=raw#1", "pair=3/7#0", "n=-4 %#2", "counts=0/12 %#0",
                                        "text=x %#0", "cstr=y %#0", "null= %#0", "pair2=1:2#0",
                                        "label=#4", "=#0"}));
    std::vector<int> styles;
    for (const InfoRow& row : table.getRows())
        styles.push_back(row.style);
    EXPECT_EQ(styles, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

}  // namespace
