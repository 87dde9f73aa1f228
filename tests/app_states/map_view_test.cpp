// The play screen's map view in the program's own window: the cells, armies and marks painted,
// the view scrolled at the screen's edge, dragged on the minimap, centred and following a
// walking army, and the cells off a map smaller than the grid.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <mutex>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/resource_manager.h"
#include "app/common/army_services.h"
#include "app/scene.h"
#include "play/play_screen_draw.h"
#include "play_fixture.h"
#include "world/message_log.h"
#include "world/tile_names.h"
#include "zul/log_capture.h"

namespace {

class MapViewTest : public qvtest::PlayScreen {
protected:
    void TearDown() override {
        if (ownMinimap_)
            release_minimap_bitmap();
        qvtest::PlayScreen::TearDown();
    }
    // A picture of a datafile by name (a copy).
    static alw::albitmap object(const char* file, const std::string& name) {
        return alw::albitmap(alw::ResourceManager::getInstance()->getBitmapCopy(file, name));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
    bool black(int x, int y) const { return pixel(x, y) == 0; }
    // A dark blue minimap picture of 160 x 160 when the game made none.
    void ensureMinimap() {
        if (minimap_bitmap != nullptr)
            return;
        minimap_bitmap = create_bitmap(160, 160);
        clear_to_color(minimap_bitmap, makecol(0, 0, 128));
        ownMinimap_ = true;
    }

    bool ownMinimap_ = false;
};

// Each channel darkened as black blended over it at 100 of 255.
int fogged(int colour) {
    int result = 0;
    for (int shift : {0, 8, 16}) {
        const int c = (colour >> shift) & 0xFF;
        result |= (c - c * 100 / 255) << shift;
    }
    return result;
}

bool close_colour(int a, int b) {
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

TEST_F(MapViewTest, MensFirstTurnPaintsTerrainArmiesAndTheirMarks) {
    startTwoFords();
    ASSERT_TRUE(current_player->isMen());
    Army* army = makeArmy(3, 5, current_player);
    update_fog_of_war(current_player);
    origin(0, 0);
    frame();
    const struct {
        const char* name;
        int x;
    } cells[] = {{"plains", 0}, {"woods", 7}, {"water", 12}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        const MapPos* cell = get_map_pos(c.x, 0);
        const alw::albitmap tile = object("terrain_v1", terrain_tile_names.at(cell->terrain_code));
        ASSERT_FALSE(tile.empty());
        const int expected = getpixel(tile.get(), 3, 3) & 0xFFFFFF;
        if (cell->visibility == 0)
            EXPECT_TRUE(close_colour(fogged(expected), pixel(c.x * 40 + 3, 3)));
        else
            EXPECT_EQ(expected, pixel(c.x * 40 + 3, 3));
    }

    const int px = 3 * 40;
    const int py = 5 * 40;
    const alw::albitmap picture = object("armies_v1", get_map_pos(3, 5)->army_picture);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(getpixel(picture.get(), 26, 13) & 0xFFFFFF, pixel(px + 25, py + 12));
    const alw::albitmap full = object("gfx", "ARMY_MP_FULL");
    ASSERT_FALSE(full.empty());
    int compared = 0;
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x) {
            const int colour = getpixel(full.get(), x, y);
            if (colour == bitmap_mask_color(full.get()))
                continue;
            EXPECT_EQ(colour & 0xFFFFFF, pixel(px + 30 + x, py + y)) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 10);

    // A unit that has moved: the mark of some moves left.
    army->getUnit(0)->moves = 4;
    frame();
    const alw::albitmap part = object("gfx", "ARMY_MP_PART");
    int differs = 0;
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x)
            differs += (getpixel(full.get(), x, y) & 0xFFFFFF) != pixel(px + 30 + x, py + y);
    EXPECT_GT(differs, 0) << "no longer the full mark";

    // The grid: dark-green outlines around every cell.
    EXPECT_NE(alw::color_dark_green & 0xFFFFFF, pixel(40, 45));
    show_grid = true;
    frame();
    show_grid = false;
    EXPECT_EQ(alw::color_dark_green & 0xFFFFFF, pixel(40, 45));
    EXPECT_EQ(alw::color_dark_green & 0xFFFFFF, pixel(45, 40));
}

// The play skin draws the desktop around the map view, whose copy covers its area whole: on a
// back buffer painted in a colour neither has, nothing of it is left, also with the view moved
// by a cell's part; with the end-turn board up no map view is drawn and the desktop covers all.
TEST_F(MapViewTest, TheDesktopGoesAroundTheMapViewWhichCoversItsArea) {
    startTwoFords();
    origin(0, 0);
    frame();
    const int painted = makecol(1, 254, 3);
    const auto left = [&] {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        clear_to_color(buffer_, painted);
        scene().getSkin()->drawBackground();
        int n = 0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                n += pixel(x, y) == (painted & 0xFFFFFF);
        return n;
    };
    const struct {
        const char* name;
        int pixelX, pixelY;
        bool endTurn;
        zul::Rect area;
    } cases[] = {{"view at a cell", 0, 0, false, zul::make_rect(0, 0, 760, 600)},
                 {"view moved by a cell's part", 25, 13, false, zul::make_rect(0, 0, 760, 600)},
                 {"end-turn board up", 0, 0, true, zul::Rect()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_view_pixel_x = c.pixelX;
        map_view_pixel_y = c.pixelY;
        end_turn_dialog_open = c.endTurn;
        EXPECT_EQ(c.area, map_view_area());
        EXPECT_EQ(0, left());
    }
}

TEST_F(MapViewTest, ThePointerAtTheRightEdgeScrollsToTheMapsEndWhereTheViewTurnsBlack) {
    setConfig("MAP_SCROLL_SPEED = 5\n");
    startTwoFords();
    origin(0, 0);
    ASSERT_TRUE(qvtest::move_pointer(1020, 300));
    frames(80);
    EXPECT_EQ(5, map_view_x);
    EXPECT_EQ(0, map_view_y);
    EXPECT_EQ(5, map_view_pixel_x);
    EXPECT_EQ(0, map_view_pixel_y);
    EXPECT_EQ(5, map_scroll_speed);
    // Column 24 is off the 24 columns of two_fords: the view's last 5 pixel columns.
    for (int y : {0, 100, 300, 599})
        for (int x = 755; x < 760; ++x)
            EXPECT_TRUE(black(x, y)) << x << "," << y;
    EXPECT_FALSE(black(754, 100) && black(700, 100)) << "column 23 is painted";

    // The pointer leaves the window (its position reads (-1, -1)): the view stands still.
    origin(0, 0);
    ASSERT_TRUE(qvtest::xdo("mousemove 1150 300"));
    ASSERT_TRUE(qvtest::wait_until([] { return !zul::is_mouse_on_screen(); }));
    frames(20);
    EXPECT_EQ(0, map_view_x);
    EXPECT_EQ(0, map_view_pixel_x);
}

TEST_F(MapViewTest, ABadScrollSpeedWarnsOnceAndCountsAsTheDefault) {
    qvtest::LogCapture log(zul::eLogWarning);
    setConfig("MAP_SCROLL_SPEED = fast\nARMY_SPEED = -2\n");
    startTwoFords();
    origin(0, 0);
    ASSERT_TRUE(qvtest::move_pointer(1020, 300));
    frames(30);
    EXPECT_GT(map_view_x * 40 + map_view_pixel_x, 0) << "scrolling goes on";
    EXPECT_EQ(0.25f, read_army_speed());
    EXPECT_EQ(0.25f, read_army_speed());
    int scroll = 0;
    int army = 0;
    for (const std::string& line : log.lines()) {
        scroll += line.find("[Warning]") != std::string::npos && line.find("MAP_SCROLL_SPEED") != std::string::npos;
        army += line.find("[Warning]") != std::string::npos && line.find("ARMY_SPEED") != std::string::npos;
    }
    EXPECT_EQ(1, scroll) << log.text();
    EXPECT_EQ(1, army) << log.text();
}

TEST_F(MapViewTest, TheMinimapFollowsAHeldPressFromItsSecondFrameAndFramesTheView) {
    startTwoFords();
    ensureMinimap();
    origin(0, 0);
    ASSERT_TRUE(qvtest::move_pointer(960, 300));  // away from the minimap and the edges
    frame();
    // The white frame of the 19 x 15 visible cells, one scale per axis (160 / 24, 160 / 18).
    const int white = alw::color_white & 0xFFFFFF;
    EXPECT_EQ(white, pixel(822, 10));
    EXPECT_EQ(white, pixel(948, 143));
    EXPECT_EQ(white, pixel(948, 10));
    EXPECT_EQ(white, pixel(822, 143));
    EXPECT_NE(white, pixel(949, 143));
    EXPECT_NE(white, pixel(948, 144));

    ASSERT_TRUE(qvtest::move_pointer(905, 95));
    ASSERT_TRUE(qvtest::xdo("mousedown 1"));
    ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }));
    frame();
    EXPECT_EQ(0, map_view_x) << "the first frame of the press is a plain press";
    EXPECT_EQ(0, map_view_y);
    frame();
    EXPECT_EQ(3, map_view_x);
    EXPECT_EQ(2, map_view_y);
    ASSERT_TRUE(qvtest::xdo("mouseup 1"));
    ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }));
    frame();
}

// A press held on the minimap's right or bottom part, or its corner, shows the map's last
// columns or rows (two_fords is 24 x 18 cells, the view 19 x 15): the view stays on the map, and
// the view's frame on the minimap, also for a view centred past the map's end.
TEST_F(MapViewTest, TheMinimapKeepsTheViewOnTheMapAndItsFrameOnTheMinimap) {
    startTwoFords();
    ensureMinimap();
    const int white = alw::color_white & 0xFFFFFF;
    // White pixels in the columns right of the minimap and the rows under it.
    auto whiteOutside = [&] {
        int n = 0;
        for (int y = 0; y < 190; ++y)
            for (int x = 982; x < 1000; ++x)
                n += pixel(x, y) == white;
        for (int y = 170; y < 190; ++y)
            for (int x = 810; x < 982; ++x)
                n += pixel(x, y) == white;
        return n;
    };
    const struct {
        const char* name;
        zul::Point at;
        int x;
        int y;
    } cases[] = {{"right", {975, 60}, 5, 0}, {"bottom", {850, 165}, 0, 3}, {"corner", {975, 165}, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        origin(0, 0);
        map_view_pixel_x = 40;
        map_view_pixel_y = 40;
        ASSERT_TRUE(qvtest::move_pointer(c.at.x, c.at.y));
        ASSERT_TRUE(qvtest::xdo("mousedown 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) != 0; }));
        frames(2);
        ASSERT_TRUE(qvtest::xdo("mouseup 1"));
        ASSERT_TRUE(qvtest::wait_until([] { return (mouse_b & 1) == 0; }));
        frame();
        EXPECT_EQ(c.x, map_view_x);
        EXPECT_EQ(c.y, map_view_y);
        EXPECT_EQ(c.x == 5 ? 0 : 40, map_view_pixel_x) << "no column past the map's end";
        EXPECT_EQ(c.y == 3 ? 0 : 40, map_view_pixel_y) << "no row past the map's end";
        // The pointer rests on the minimap, where the compass marks around it are not drawn.
        ASSERT_TRUE(qvtest::move_pointer(900, 100));
        frame();
        EXPECT_EQ(0, whiteOutside()) << "the frame stays on the minimap";
    }
    // Centred on the dark castle, the view reaches past the map's end; its frame does not
    // leave the minimap.
    center_map_view_on(zul::Point(19, 13));
    ASSERT_GT(map_view_x, 5);
    frame();
    EXPECT_EQ(0, whiteOutside());
}

TEST_F(MapViewTest, CentringClampsToTheGridAndAWalkingHumanArmyDragsTheView) {
    ASSERT_TRUE(loadMap("maps/great_expanse.map"));
    origin(0, 0);
    center_map_view_on(zul::Point(95, 50));
    EXPECT_EQ(80, map_view_x);
    EXPECT_EQ(40, map_view_pixel_x);
    EXPECT_EQ(43, map_view_y);
    EXPECT_EQ(0, map_view_pixel_y);

    ASSERT_TRUE(loadMap("maps/two_fords.map", "hc"));
    enterPlay(game::kStateNewGame);
    ASSERT_TRUE(play());
    ASSERT_EQ(1, current_player->getId());
    const struct {
        const char* name;
        Player* owner;
        int expectedX;
    } cases[] = {{"human", PlayerUtil::getPlayerById(1), 1}, {"computer", PlayerUtil::getPlayerById(2), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        origin(0, 0);
        // Each moves in its own turn.
        current_player = c.owner;
        current_player_index = c.owner->getId();
        Army* army = makeArmy(16, 5, c.owner);
        ASSERT_TRUE(move_army(army, 17, 5));
        EXPECT_EQ(17, army->x);
        EXPECT_EQ(c.expectedX, map_view_x);
        EXPECT_EQ(0, map_view_y);
        del_army(army->id, true);
    }
}

// The dark side (slot 2 of two_fords, the dwarves' in the players' set-up) flies its own red
// dragon over its army from the new game on, not the dwarves' griffon, which a load replaced.
TEST_F(MapViewTest, TheDarkSidesArmyFliesTheDarkSidesBanner) {
    startTwoFords();
    end_turn(true);
    ASSERT_TRUE(current_player->isDark());
    const std::vector<Army*> armies = PlayerUtil::getPlayerArmies(*current_player);
    ASSERT_FALSE(armies.empty());
    const Army* army = armies.front();
    origin(std::max(0, army->x - 4), std::max(0, army->y - 4));
    frames(2);
    const int left = map_col_to_screen_x(army->x) - 10;
    const int top = map_row_to_screen_y(army->y) - 10;
    ASSERT_TRUE(left >= 0 && left < 700 && top >= 0 && top < 560) << left << "," << top;
    // The two banners differ in their letter ("D", "G"): where they differ, the screen 10 pixels
    // up and left of the army's cell shows the dragon's pixels.
    alw::albitmap dragon;
    alw::albitmap griffon;
    dragon.load("assets/images/player/banners/dragon_Red_small.bmp");
    griffon.load("assets/images/player/banners/griffon_Red_small.bmp");
    ASSERT_FALSE(dragon.empty() || griffon.empty());
    const auto rgb = [](BITMAP* b, int x, int y) {
        const int c = getpixel(b, x, y);
        const int depth = bitmap_color_depth(b);
        return c == bitmap_mask_color(b) ? -1
                                         : makecol(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)) & 0xFFFFFF;
    };
    int differing = 0;
    int asDragon = 0;
    int asGriffon = 0;
    for (int y = 0; y < std::min(dragon.get()->h, griffon.get()->h); ++y)
        for (int x = 0; x < std::min(dragon.get()->w, griffon.get()->w); ++x) {
            const int d = rgb(dragon.get(), x, y);
            const int g = rgb(griffon.get(), x, y);
            if (d == g)
                continue;
            ++differing;
            const int shown = pixel(left + x, top + y);
            asDragon += d != -1 && close_colour(shown, d);
            asGriffon += g != -1 && close_colour(shown, g);
        }
    ASSERT_GT(differing, 10);
    EXPECT_GE(asDragon * 10, differing * 9) << asDragon << " of " << differing << " pixels as the dragon's";
    EXPECT_LE(asGriffon * 10, differing) << asGriffon << " of " << differing << " pixels as the griffon's";
}

TEST_F(MapViewTest, TheDarkPlayersTurnOnTwoFordsIsBlackOffTheMap) {
    startTwoFords();
    end_turn(true);
    ASSERT_TRUE(current_player->isDark());
    messanger->clear();
    ASSERT_NO_THROW(frame());
    frame();
    const int left = map_col_to_screen_x(24);
    const int top = map_row_to_screen_y(18);
    ASSERT_LT(left, 760) << "the view reaches past the map's right edge";
    ASSERT_LT(top, 600) << "and past its bottom edge";
    // The dark side's skull marks stand over the middle of the view's right and bottom edges.
    auto skull = [](int x, int y) { return (x >= 736 && y >= 276 && y <= 323) || (y >= 576 && x >= 356 && x <= 403); };
    for (int x = std::max(left, 0); x < 760; x += 7)
        for (int y = 0; y < 600; y += 11)
            if (!skull(x, y)) {
                EXPECT_TRUE(black(x, y)) << x << "," << y;
            }
    for (int y = std::max(top, 0); y < 600; y += 7)
        for (int x = 0; x < 760; x += 11)
            if (!skull(x, y)) {
                EXPECT_TRUE(black(x, y)) << x << "," << y;
            }
    EXPECT_FALSE(black(left - 20, top - 20) && black(left - 60, top - 60)) << "the map itself is painted";
}

}  // namespace
