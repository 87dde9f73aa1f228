/*
 * Builds, before main, the two code-to-name maps of the tile pictures from runs and lists of
 * codes. Terrain names are a family and a three-digit number. They are filled either in runs,
 * where the number is the code minus a base, or in consecutive codes that take listed numbers. Map
 * object names are mostly set one by one, with numbered castle runs and a block of roads from code
 * 56. Codes left out, such as 118 or 127 of the overlay map, have no name.
 */
#include "world/tile_names.h"

#include <cstdio>
#include <initializer_list>

namespace {

using TileNames = std::map<std::int32_t, std::string>;

// Zero-pads to three digits, so ("hills", 7) gives "hills-007"; the eight-byte buffer holds up to
// seven characters, and snprintf cuts longer ones.
std::string numbered(const char* family, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return std::string(family) + "-" + digits;
}

// Codes first..last named family-NNN, NNN = code - base.
void add_run(TileNames& names, const char* family, int first, int last, int base) {
    for (int code = first; code <= last; ++code)
        names[code] = numbered(family, code - base);
}

// Consecutive codes from `first`, named family-NNN with the listed numbers in order.
void add_listed(TileNames& names, const char* family, int first, std::initializer_list<int> numbers) {
    int code = first;
    for (int number : numbers)
        names[code++] = numbered(family, number);
}

TileNames make_terrain_tile_names() {
    TileNames names;
    names[1] = "plains-000";
    add_run(names, "water", 26, 49, 26);
    // The second water run keeps base 26, so codes 54 and 55 become water-028 and water-029,
    // following the first run's 000 to 023; the woods and hills runs below do the same.
    add_run(names, "water", 54, 55, 26);
    add_run(names, "woods", 58, 80, 58);
    add_run(names, "woods", 86, 87, 58);
    add_run(names, "hills", 90, 115, 90);
    add_run(names, "hills", 118, 119, 90);
    // Fifteen listed numbers fill codes 122 to 136, and the next five, starting at 167, fill 167
    // to 171. Since operator[] overwrites, a code given twice keeps the name set last.
    add_listed(names, "swamp", 122, {0, 1, 2, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 28, 29});
    add_listed(names, "swamp", 167, {3, 4, 5, 11, 12});
    add_listed(names, "mountains", 152, {0, 1, 2, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 28, 29});
    add_listed(names, "mountains", 180, {3, 4, 5, 11, 12, 13, 19, 20});
    return names;
}

// Codes first..last named prefix + (code - base).
void add_suffixed(TileNames& names, const char* prefix, int first, int last, int base) {
    // There is no zero padding here: code 10 with base 9 gives "men_castle_lvl2-1".
    for (int code = first; code <= last; ++code)
        names[code] = prefix + std::to_string(code - base);
}

TileNames make_map_object_tile_names() {
    TileNames names;
    add_suffixed(names, "men_castle_lvl1-", 1, 9, 0);
    add_suffixed(names, "men_castle_lvl2-", 10, 18, 9);
    names[19] = "tomb_1";
    names[20] = "dflag_1";
    names[21] = "orc_hut_1";
    names[22] = "obelisk_1";
    names[23] = "dark_portal_1";
    // The 24 names below take codes 56 to 79 in order, so temple_1 is 78 and village_1 is 79.
    int code = 56;
    for (const char* road : {"road_5", "road_15", "road_6", "road_4", "road_1", "road_3", "road_2",
                             "road_5", "road_10", "road_9", "road_12", "road_11",
                             "bridge_horizontal_left_1", "bridge_horizontal_right_1",
                             "bridge_vertical_bottom_1", "bridge_vertical_top_1", "road_14",
                             "road_13", "road_8", "road_7", "bridge_horizontal_center_1",
                             "bridge_vertical_center_1", "temple_1", "village_1"})
        names[code++] = road;
    names[110] = "watch_tower_1";
    names[111] = "dwarven_guard_lair_1";
    names[112] = "dwarven_guard_lair_1[empty]";
    names[113] = "uruk_hut_1";
    names[114] = "griffon_nest_1";
    names[115] = "mage_tower_1";
    names[116] = "dark_portal_2";
    names[117] = "dark_portal_3";
    names[119] = "village_1[empty]";
    names[120] = "orc_watch_tower_1";
    names[121] = "human_watch_tower_1";
    names[122] = "dwarven_watch_tower_1";
    names[123] = "grave_yard_1";
    names[124] = "battle_field_1";
    names[125] = "spike_trap_1";
    names[126] = "food_dump_1";
    names[128] = "spider_web_1";
    add_suffixed(names, "undead_castle_lvl3-", 129, 137, 128);
    names[138] = "abatis_1";
    names[139] = "abatis_2";
    names[140] = "gold_mine_1";
    names[141] = "human_camp_1";
    names[143] = "water_mill_1";
    names[144] = "wind_mill_1";
    names[145] = "halfling_home_1";
    names[148] = "red_flower_1";
    names[149] = "white_mushroom_1";
    names[151] = "bandit_lair_1";
    names[152] = "stables_1";
    names[154] = "training_ground_1";
    names[156] = "men_castle_lvl1-1[flag]";
    names[157] = "men_castle_lvl2-1[flag]";
    names[165] = "field_green_1";
    names[166] = "field_green_2";
    names[169] = "wooden_house_2";
    names[172] = "abyss_1";
    names[173] = "stone_henge_1";
    names[174] = "sea_port_right_1";
    return names;
}

}  // namespace

const std::map<std::int32_t, std::string> terrain_tile_names = make_terrain_tile_names();
const std::map<std::int32_t, std::string> map_object_tile_names = make_map_object_tile_names();
