/*
 * Checks the two code-to-name tables for terrain and map-object tiles. For each code from 0 to 255
 * it checks whether the code has a name. It then checks the names at the edges of each block of
 * codes. The expected gaps are written as inclusive ranges, and the table sizes are checked
 * against them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/tile_names.h"

namespace {

std::string name_of(const std::map<std::int32_t, std::string>& names, int code) {
    auto it = names.find(code);
    return it == names.end() ? "<none>" : it->second;
}

// Codes that have no picture, as listed block by block; every other code up to 255 has one.
std::set<int> codes_of(std::initializer_list<std::pair<int, int>> ranges) {
    // Both ends of each range are included: {2, 25} adds the 24 codes 2 through 25. A range given
    // twice adds nothing more, because the result is a set.
    std::set<int> codes;
    for (auto [first, last] : ranges)
        for (int c = first; c <= last; ++c)
            codes.insert(c);
    return codes;
}

TEST(TileNames, TerrainCodesWithoutPicture) {
    // These 11 ranges cover 133 codes: 1 + 24 + 4 + 2 + 5 + 2 + 2 + 2 + 15 + 8 + 68.
    const std::set<int> none = codes_of({{0, 0}, {2, 25}, {50, 53}, {56, 57}, {81, 85}, {88, 89},
                                         {116, 117}, {120, 121}, {137, 151}, {172, 179}, {188, 255}});
    // Presence and absence must agree for every code: a code fails here if it has a name but is
    // listed as having none, or has no name but is not listed.
    for (int code = 0; code <= 255; ++code)
        EXPECT_EQ(terrain_tile_names.count(code) == 0, none.count(code) == 1) << "code " << code;
    // 256 codes minus the 133 listed without a picture leaves 123.
    EXPECT_EQ(terrain_tile_names.size(), 123u);
    // The map is ordered, so begin and rbegin give the smallest and largest code that has a name.
    EXPECT_EQ(terrain_tile_names.begin()->first, 1);
    EXPECT_EQ(terrain_tile_names.rbegin()->first, 187);
}

TEST(TileNames, TerrainNamesByFamilyBlock) {
    // Codes 167 to 171 and 180 to 187 carry swamp and mountains names again, with suffixes out of
    // order. A name therefore cannot be worked out from its code by arithmetic, and each block
    // needs its own samples.
    const std::vector<std::pair<int, std::string>> samples = {
        {1, "plains-000"},     {26, "water-000"},     {35, "water-009"},      {49, "water-023"},
        {54, "water-028"},     {55, "water-029"},     {58, "woods-000"},      {80, "woods-022"},
        {86, "woods-028"},     {87, "woods-029"},     {90, "hills-000"},      {115, "hills-025"},
        {118, "hills-028"},    {119, "hills-029"},    {122, "swamp-000"},     {125, "swamp-006"},
        {130, "swamp-014"},    {134, "swamp-018"},    {136, "swamp-029"},     {167, "swamp-003"},
        {170, "swamp-011"},    {171, "swamp-012"},    {152, "mountains-000"}, {155, "mountains-006"},
        {166, "mountains-029"}, {180, "mountains-003"}, {185, "mountains-013"}, {187, "mountains-020"},
    };
    for (const auto& [code, name] : samples)
        EXPECT_EQ(name_of(terrain_tile_names, code), name) << "code " << code;
}

TEST(TileNames, OverlayCodesWithoutPicture) {
    const std::set<int> none =
        codes_of({{0, 0}, {24, 55}, {80, 109}, {118, 118}, {127, 127}, {142, 142}, {146, 147},
                  {150, 150}, {153, 153}, {155, 155}, {158, 164}, {167, 168}, {170, 171}, {175, 255}});
    for (int code = 0; code <= 255; ++code)
        EXPECT_EQ(map_object_tile_names.count(code) == 0, none.count(code) == 1) << "code " << code;
    // The 14 ranges above cover 163 codes, so 256 - 163 = 93 names remain.
    EXPECT_EQ(map_object_tile_names.size(), 93u);
}

TEST(TileNames, OverlayNames) {
    // Names repeat across codes: "road_5" appears at both 56 and 63. The same base name can also
    // appear with an "[empty]" or "[flag]" suffix. So the table maps codes to names many-to-one.
    const std::vector<std::pair<int, std::string>> samples = {
        {1, "men_castle_lvl1-1"},  {9, "men_castle_lvl1-9"},
        {10, "men_castle_lvl2-1"}, {18, "men_castle_lvl2-9"},
        {19, "tomb_1"},            {23, "dark_portal_1"},
        {56, "road_5"},            {57, "road_15"},
        {62, "road_2"},            {63, "road_5"},
        {67, "road_11"},           {68, "bridge_horizontal_left_1"},
        {71, "bridge_vertical_top_1"}, {72, "road_14"},
        {75, "road_7"},            {76, "bridge_horizontal_center_1"},
        {77, "bridge_vertical_center_1"}, {78, "temple_1"},
        {79, "village_1"},         {112, "dwarven_guard_lair_1[empty]"},
        {119, "village_1[empty]"}, {126, "food_dump_1"},
        {128, "spider_web_1"},     {129, "undead_castle_lvl3-1"},
        {137, "undead_castle_lvl3-9"}, {141, "human_camp_1"},
        {156, "men_castle_lvl1-1[flag]"}, {157, "men_castle_lvl2-1[flag]"},
        {169, "wooden_house_2"},   {174, "sea_port_right_1"},
    };
    for (const auto& [code, name] : samples)
        EXPECT_EQ(name_of(map_object_tile_names, code), name) << "code " << code;
}

}  // namespace
