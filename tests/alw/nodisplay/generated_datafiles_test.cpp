// The generated datafiles as Allegro's own `dat` tool lists them: nesting, counts, order and
// the object names the game looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/dat_listing.h"
#include "world/tile_names.h"

namespace {

using qvtest::Listed;
using qvtest::dat_list;

// The listing is flat with nested entries in order: index 0 is the "tiles" FILE header, 1 to 175
// its pictures, 176 the "siege" header, and 177 to 189 its pictures, which makes 1 + 175 + 1 + 13
// = 190 objects.
TEST(GeneratedDatafiles, TilesHoldTwoNestedDatafilesOf175And13PicturesInOrder) {
    const auto objects = dat_list("tiles.dat");
    ASSERT_EQ(objects.size(), 1u + 175u + 1u + 13u);
    EXPECT_EQ(objects[0].type, "FILE");
    EXPECT_EQ(objects[0].name, "tiles");
    EXPECT_EQ(objects[176].type, "FILE");
    EXPECT_EQ(objects[176].name, "siege");
    for (int i = 0; i < 175; ++i) {
        char name[32];
        // Tile names are zero-padded to three digits, so i = 7 must be listed as "tiles/tile_007";
        // siege names below use two digits, such as "siege/siege_07".
        std::snprintf(name, sizeof name, "tiles/tile_%03d", i);
        EXPECT_EQ(objects[1 + i].name, name);
        EXPECT_EQ(objects[1 + i].detail, "bitmap (40x40, 32 bit)");
    }
    for (int i = 0; i < 13; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "siege/siege_%02d", i);
        EXPECT_EQ(objects[177 + i].name, name);
        EXPECT_EQ(objects[177 + i].detail, "bitmap (40x40, 32 bit)");
    }
}

TEST(GeneratedDatafiles, UnitsAndWeaponsHoldTheirCountsOf40By40Pictures) {
    struct Case {
        const char* path;
        std::size_t count;
    };
    // Both datafiles are flat, so the listing's size is the picture count itself, with no FILE
    // headers added.
    for (const Case& c : {Case{"units.dat", 184}, Case{"weapons.dat", 59}}) {
        const auto objects = dat_list(c.path);
        EXPECT_EQ(objects.size(), c.count) << c.path;
        for (const Listed& o : objects) {
            EXPECT_EQ(o.type, "BMP ") << c.path << " " << o.name;
            // rfind(prefix, 0) == 0 is a starts-with test, so a detail that carries something
            // after the size and depth still passes.
            EXPECT_EQ(o.detail.rfind("bitmap (40x40, 32 bit)", 0), 0u) << c.path << " " << o.name;
        }
    }
    const auto units = dat_list("units.dat");
    // The ASSERT stops the test before index 99 is read from a shorter listing.
    ASSERT_GT(units.size(), 99u);
    EXPECT_EQ(units[99].name, "DARKHERO_99");
}

// Every object that the game asks the resource manager for by a fixed name.
TEST(GeneratedDatafiles, NamedResourcesHoldEveryNameTheGameAsksFor) {
    const std::map<std::string, std::vector<std::string>> required = {
        {"gui/buttons.dat",
         {"button70x30_idle", "button70x30_focus", "button70x30_press", "button70x15_idle",
          "button70x15_focus", "button70x15_press", "button48x48_idle", "button48x48_focus",
          "button48x48_press", "button_idle30x30", "button_focus30x30", "button_press30x30"}},
        {"gui/arrows.dat",
         {"arrow_left_idle30x30", "arrow_left_focus30x30", "arrow_left_press30x30",
          "arrow_right_idle30x30", "arrow_right_focus30x30", "arrow_right_press30x30"}},
        {"gui/dialogs.dat",
         {"dialog250x150", "dialog320x240", "dialog480x360", "dialog560x420", "dialog640x480",
          "dialog800x600", "inventorybox2"}},
        {"assets/images/campaign.dat", {"lock", "easy", "normal", "hard", "humanherodesc"}},
        {"assets/images/profile.dat",
         {"guest_small_avatar", "guest_large_avatar", "border_good_1", "border_good_2",
          "human_small_male_a_0", "human_large_male_a_0"}},
        {"gfx.dat",
         {"team1", "team2", "team3", "team4", "CURSOR_DEF0", "CURSOR_MOVE0", "CURSOR_ARMY0",
          "CURSOR_CITY0", "CURSOR_ATTACK0", "CURSOR_ADVISOR", "GFX_CURSOR_WAIT", "ARMY_MP_FULL",
          "ARMY_MP_PART", "ARMY_MP_ZERO", "UNDER_CONSTRUCTION_SIGN", "MEDAL", "GFX_CLOAK_ICON",
          "WING", "GFX_WAVE_ICON", "GFX_EYE", "GFX_HIGH_MORALE_ICON", "GFX_LOW_MORALE_ICON",
          "GFX_KNIFE_ICON", "GFX_BERSERK_ICON", "GFX_BLESS_ICON", "FORK1", "FORK2", "DISEASE",
          "POISON", "GFX_BLOODLUST_ICON", "ARMOUR_OK_STATE_ICON", "ARMOUR_EMPTY_STATE_ICON",
          "GOLD_ARROW", "GREY_ARROW", "GFX_CONSTRUCTION_TAB", "GFX_ORDERS_TAB",
          "GFX_TREASURY_TAB", "GFX_TREASURY", "GFX_GRAIN_SACK", "ZERO", "COIN", "FOOD",
          "GFX_HORSE48", "GFX_TARGET_AIM", "GFX_UNITS_INFO_ICON", "CITIES", "panel_armymenu_icon",
          "panel_armymenu_icon_focused", "panel_next_icon", "panel_next_icon_focused",
          "panel_prev_icon", "panel_prev_icon_focused", "panel_standby_icon",
          "panel_standby_icon_focused"}},
        {"assets/skins/common.dat", {"MENUBACK", "DESKTOP"}},
        {"assets/skins/dwarf.dat", {"DESKTOP"}},
        {"assets/skins/dark.dat", {"DESKTOP"}},
        {"units_v2.dat",
         {"darkside_orc_swordsman", "dwarven_champion", "human_knight_errant", "darkside_shadow",
          "human_prisoner"}},
        {"terrain_v1.dat",
         {"plains-000", "water-000", "water-009", "water-029", "woods-000", "woods-029",
          "hills-025", "swamp-003", "swamp-029", "mountains-020", "mountains-029"}},
        {"mapobjects_v1.dat",
         {"men_castle_lvl1-1", "men_castle_lvl2-9", "road_5", "road_15", "village_1[empty]",
          "dwarven_guard_lair_1[empty]", "undead_castle_lvl3-9", "men_castle_lvl1-1[flag]",
          "bridge_vertical_center_1", "sea_port_right_1"}},
        {"armies_v1.dat",
         {"human_army_2", "human_army_3", "dwarven_army_3", "cart_army_1", "catapult_army_1[0]"}},
    };
    // A std::map iterates its paths in sorted order, not in the order written above.
    for (const auto& [path, names] : required) {
        const auto objects = dat_list(path);
        // An empty listing means the file is missing or unreadable; ASSERT ends the whole test
        // there, so paths after it are not checked.
        ASSERT_FALSE(objects.empty()) << path;
        for (const std::string& name : names) {
            bool found = false;
            // Linear scan for each required name; the || keeps found true once a match is seen.
            for (const Listed& o : objects)
                found = found || o.name == name;
            EXPECT_TRUE(found) << path << " lacks " << name;
        }
    }
}

TEST(GeneratedDatafiles, TerrainAndMapObjectTablesAreCompleteAndAlphaPicturesSayAlpha) {
    // Must equal the number of terrain codes in terrain_tile_names, which the next test pins to
    // the same 123.
    EXPECT_EQ(dat_list("terrain_v1.dat").size(), 123u);
    // 93 overlay codes; two of them share "road_5".
    EXPECT_EQ(dat_list("mapobjects_v1.dat").size(), 92u);
    // Every picture in the profile datafile, avatars and borders alike, must be listed with an
    // alpha channel.
    for (const Listed& o : dat_list("assets/images/profile.dat"))
        EXPECT_NE(o.detail.find("+alpha"), std::string::npos) << o.name;
}

// The map view draws every terrain and overlay code of its name tables from these datafiles,
// and the wait cursor through its alpha channel.
TEST(GeneratedDatafiles, EveryNameOfTheMapTablesIsAPictureAndTheWaitCursorHasAlpha) {
    // The struct holds references to the two name tables, so each entry sees the tables as the
    // game's code defines them, without copying them.
    const struct {
        const char* path;
        const std::map<std::int32_t, std::string>& names;
    } tables[] = {{"terrain_v1.dat", terrain_tile_names}, {"mapobjects_v1.dat", map_object_tile_names}};
    for (const auto& table : tables) {
        const auto objects = dat_list(table.path);
        ASSERT_FALSE(objects.empty()) << table.path;
        // The code is only used in the failure message; the match is by name alone.
        for (const auto& [code, name] : table.names) {
            const bool found = std::any_of(objects.begin(), objects.end(), [&](const Listed& o) { return o.name == name; });
            EXPECT_TRUE(found) << table.path << " lacks " << name << " (code " << code << ")";
        }
    }
    // Pinning the table sizes ties them to the listing counts checked above, so a code added to a
    // table without a picture, or the reverse, shows up in one of the two tests.
    EXPECT_EQ(terrain_tile_names.size(), 123u);
    EXPECT_EQ(map_object_tile_names.size(), 93u);
    // Stays false if GFX_CURSOR_WAIT is not listed; if it were listed more than once, the last
    // entry would decide.
    bool waitHasAlpha = false;
    for (const Listed& o : dat_list("gfx.dat"))
        if (o.name == "GFX_CURSOR_WAIT")
            waitHasAlpha = o.detail.find("+alpha") != std::string::npos;
    EXPECT_TRUE(waitHasAlpha);
}

// Avatars follow group_size_sex_set_number; the small and the large list of one sex hold the
// same avatars in the same order, and every group has number 0.
TEST(GeneratedDatafiles, SmallAndLargeAvatarsPairUpInOrder) {
    const auto objects = dat_list("assets/images/profile.dat");
    std::vector<std::string> small, large;
    for (const Listed& o : objects) {
        const auto at = o.name.find("_small_");
        const auto atLarge = o.name.find("_large_");
        // Guest avatars and borders carry neither group nor sex, so they are left out of the
        // pairing.
        if (o.name.rfind("guest_", 0) == 0 || o.name.rfind("border_", 0) == 0)
            continue;
        if (at != std::string::npos) {
            // "_small_" and "_large_" are both 7 characters; cutting 6 from the marker keeps its
            // last underscore, so "human_small_male_a_0" becomes "human" + "_male_a_0" =
            // "human_male_a_0".
            small.push_back(o.name.substr(0, at) + o.name.substr(at + 6));
            EXPECT_EQ(o.detail, "bitmap (50x50, 32 bit) +alpha") << o.name;
        } else if (atLarge != std::string::npos) {
            large.push_back(o.name.substr(0, atLarge) + o.name.substr(atLarge + 6));
            EXPECT_EQ(o.detail, "bitmap (150x200, 32 bit) +alpha") << o.name;
        } else {
            ADD_FAILURE() << "not an avatar name: " << o.name;
        }
    }
    // Equal vectors mean the same stripped names in the same order, so every small avatar has a
    // large one at the same position.
    EXPECT_EQ(small, large);
    for (const char* group : {"human", "dwarf", "dark"})
        for (const char* sex : {"male", "female"})
            EXPECT_NE(std::find(small.begin(), small.end(),
                                std::string(group) + "_" + sex + "_a_0"),
                      small.end())
                << group << " " << sex;
}

TEST(GeneratedDatafiles, TheBuildRecordNamesEveryGeneratedFileAndEachExists) {
    // QV_ASSET_RECORD is the path of the record file, given to the test as a macro.
    std::ifstream record(QV_ASSET_RECORD);
    ASSERT_TRUE(record) << QV_ASSET_RECORD;
    int banners = 0;
    // Each entry is read as two whitespace-separated words; the kind is read only to reach the
    // path, and the loop ends at the first entry that fails to read.
    for (std::string kind, path; record >> kind >> path;) {
        // Paths are opened as written, so relative ones are resolved against the test's working
        // directory.
        EXPECT_TRUE(std::ifstream(path).good()) << path;
        if (path.rfind("assets/images/player/banners/", 0) == 0)
            ++banners;
    }
    EXPECT_EQ(banners, 16);
}

}  // namespace
