// What a site sees: the four discs of a mark around its footprint, the levels of vision,
// detection and close sight, and the sites that see nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/map_world.h"
#include "world/visibility.h"

namespace qvtest {

namespace {

// Every test starts from a map with all cells at visibility 0, so any level read later comes only
// from the marks the test itself makes.
class SiteVisibilityTest : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        // Zeroing after the base set-up makes checks such as count(0) == map_cell_count start from
        // an all-dark map.
        clearSight();
    }
    // Tests call this between cases as well, so one case's marks never show up in the next case's
    // spans.
    static void clearSight() {
        for (int i = 0; i < map_cell_count; ++i)
            map_cells()[i].visibility = 0;
    }
    // The cells at or above the level, row by row: "y: first-last first-last ...".
    static std::vector<std::string> spans(int level) {
        std::vector<std::string> rows;
        for (int y = 0; y < map_grid_height; ++y) {
            std::string row;
            for (int x = 0; x < map_grid_width; ++x) {
                // The test is "below the level", so a cell marked higher still counts as seen at
                // this level.
                if (get_map_pos(x, y)->visibility < level)
                    continue;
                // The run grows right while the next cell is also at or above the level; on row 50
                // with cells 49, 50 and 51 lit, last ends at 51 and the row text gets " 49-51".
                int last = x;
                while (last + 1 < map_grid_width && get_map_pos(last + 1, y)->visibility >= level)
                    ++last;
                row += " " + std::to_string(x) + "-" + std::to_string(last);
                // Jumping x to the run's end lets the loop's ++x resume just past it, so each run
                // is written once.
                x = last;
            }
            // Rows with no lit cell are left out, so the expected lists name only the lit rows.
            if (!row.empty())
                rows.push_back(std::to_string(y) + ":" + row);
        }
        return rows;
    }
    // This counts cells at exactly the level, unlike spans, which takes the level or more;
    // count(0) over the whole map therefore means nothing was seen.
    static int count(int level) {
        int n = 0;
        for (int i = 0; i < map_cell_count; ++i)
            n += map_cells()[i].visibility == level ? 1 : 0;
        return n;
    }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(SiteVisibilityTest, MarksAreTheFourDiscsAroundTheFootprint) {
    Mine* mine = Mine::createItemAt(50, 50, nullptr);
    City* castle = City::createItemAt(50, 50, nullptr);  // the same corner: one at a time
    struct Case {
        const char* name;
        const MapObj* site;
        int radius;
        Rows rows;
    };
    const Case cases[] = {
        {"one cell, radius 0", mine, 0, {"50: 50-50"}},
        {"one cell, radius 1", mine, 1, {"49: 50-50", "50: 49-51", "51: 50-50"}},
        {"one cell, radius 2", mine, 2, {"48: 49-51", "49: 48-52", "50: 48-52", "51: 48-52", "52: 49-51"}},
        {"one cell, radius 6",
         mine,
         6,
         {"44: 48-52", "45: 46-54", "46: 45-55", "47: 45-55", "48: 44-56", "49: 44-56", "50: 44-56",
          "51: 44-56", "52: 44-56", "53: 45-55", "54: 45-55", "55: 46-54", "56: 48-52"}},
        // The discs stand on the middle cells of the four sides: (51, 50), (51, 52), (50, 51),
        // (52, 51); at radius 0 the castle's corners and middle stay dark.
        {"castle, radius 0", castle, 0, {"50: 51-51", "51: 50-50 52-52", "52: 51-51"}},
        {"castle, radius 1", castle, 1, {"49: 51-51", "50: 50-52", "51: 49-53", "52: 50-52", "53: 51-51"}},
        {"castle, radius 2",
         castle,
         2,
         {"48: 50-52", "49: 49-53", "50: 48-54", "51: 48-54", "52: 48-54", "53: 49-53", "54: 50-52"}},
        {"castle, radius 6",
         castle,
         6,
         {"44: 49-53", "45: 47-55", "46: 46-56", "47: 45-57", "48: 45-57", "49: 44-58", "50: 44-58",
          "51: 44-58", "52: 44-58", "53: 44-58", "54: 45-57", "55: 45-57", "56: 46-56", "57: 47-55",
          "58: 49-53"}},
    };
    // Each case clears the map and marks its site at level 1, so spans(1) shows only that case's
    // disc. At radius 1 around the single cell (50, 50) only the four neighbours join it; at
    // radius 2 rows 48 and 52 already hold three cells each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSight();
        mark_seen(*c.site, c.radius, 1);
        EXPECT_EQ(spans(1), c.rows);
    }
}

// Marking the corner cell (0, 0) at radius 2 would reach negative cells; only the quarter on the
// grid is lit. Rows 0 and 1 run 0-2 and row 2 runs 0-1, as in the one-cell radius 2 disc.
TEST_F(SiteVisibilityTest, MarksSkipCellsOffTheGridAndKeepHigherLevels) {
    Mine* corner = Mine::createItemAt(0, 0, nullptr);
    get_map_pos(1, 0)->visibility = 3;
    mark_seen(*corner, 2, 2);
    EXPECT_EQ(spans(2), (Rows{"0: 0-2", "1: 0-2", "2: 0-1"}));
    // The cell set to 3 before marking at level 2 stays at 3: marking does not lower a cell that
    // is already higher.
    EXPECT_EQ(get_map_pos(1, 0)->visibility, 3);
}

// With range 3 and detect 2, the levels fall away from the tower: 4 on its own cell and the radius
// 1 ring, 2 out to radius 2, 1 out to radius 3. (51, 51) lies outside the radius 1 ring but inside
// radius 2, and (54, 50) at distance 4 lies outside all of them.
TEST_F(SiteVisibilityTest, VisionDetectionAndCloseSight) {
    Tower* tower = Tower::createItemAt(50, 50, &player(kCurrent));
    tower->range = 3;
    tower->detect = 2;
    tower->updateVisibility();
    EXPECT_EQ(get_map_pos(50, 50)->visibility, 4);  // its own cell
    EXPECT_EQ(get_map_pos(51, 50)->visibility, 4);  // close sight, radius 1
    EXPECT_EQ(get_map_pos(51, 51)->visibility, 2);  // detection, radius 2
    EXPECT_EQ(get_map_pos(53, 50)->visibility, 1);  // vision, radius 3
    EXPECT_EQ(get_map_pos(54, 50)->visibility, 0);

    clearSight();
    tower->is_static = false;  // without close sight the ring of radius 1 is level 3
    tower->updateVisibility();
    EXPECT_EQ(get_map_pos(51, 50)->visibility, 3);

    clearSight();
    tower->detect = 0;  // no detection: no level 2 or 3 rings
    tower->updateVisibility();
    // Exact counts of 0 at levels 2 and 3 show that no ring between vision and close sight is
    // drawn once detect is 0.
    EXPECT_EQ(count(2) + count(3), 0);
    EXPECT_EQ(get_map_pos(51, 50)->visibility, 1);
}

// A razed tower and a battlefield, each with range 3, leave every cell at 0 after
// updateVisibility.
TEST_F(SiteVisibilityTest, RazedSitesAndBattlefieldsSeeNothing) {
    Tower* tower = Tower::createItemAt(50, 50, &player(kCurrent));
    tower->range = 3;
    tower->raze();
    tower->updateVisibility();
    BattleField* field = BattleField::createItemAt(20, 20, &player(kCurrent));
    field->range = 3;
    field->updateVisibility();
    EXPECT_EQ(count(0), map_cell_count);

    // After the rebuild, the player-wide update lights cells around the tower again, but the
    // battlefield's cell (20, 20) stays dark.
    tower->rebuild();
    update_player_sites_visibility(kCurrent);
    EXPECT_GT(count(1), 0);
    EXPECT_EQ(get_map_pos(20, 20)->visibility, 0);
}

// Only setOwner is called here, with no updateVisibility; the new owner still sees (52, 50), two
// cells out, at the camp's range 2.
TEST_F(SiteVisibilityTest, ANewOwnerSeesAroundTheSiteAtOnce) {
    MilitaryCamp* tower = MilitaryCamp::createItemAt(50, 50, &player(kEnemy));
    tower->range = 2;
    tower->setOwner(&player(kCurrent));
    EXPECT_EQ(get_map_pos(52, 50)->visibility, 1);
}

}  // namespace qvtest
