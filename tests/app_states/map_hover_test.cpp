// What the play screen's hover text says of a cell: the army and its owner, the site by name
// or by its type name capitalised, what a friendly castle trains, hostility, the terrain last;
// the join preview's count; the unit pictures' rows. On screen, with the pointer moved in the
// program's window: the text by the pointer on red or dark green, the cell's frame, the
// owner's picture, the join preview's colours, and the pop-up cleared where the map ends or
// refuses input.
#include <gtest/gtest.h>

#include <allegro.h>

#include <functional>

#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/pixels.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "army/unit.h"
#include "play/map_cursor.h"
#include "play/map_hover.h"
#include "play_fixture.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"

namespace {

class MapHoverTest : public qvtest::PlayScreen {
protected:
    void TearDown() override {
        set_wait_cursor(false);
        qvtest::PlayScreen::TearDown();
    }
    // The pointer at the screen point, then three frames: the area is entered in the first, the
    // pop-up made in the second and drawn in the third. Answers where the text box stands
    // (right of and below the cursor).
    zul::Point hover(int x, int y) {
        EXPECT_TRUE(qvtest::move_pointer(x, y));
        frame();
        frame();
        frame();
        return zul::Point(x + mouse_sprite->w, y + mouse_sprite->h);
    }
    zul::Point hoverCell(int column, int row) { return hover(column * 40 + 20, row * 40 + 20); }
    static game::PopUpEvent* popup() { return game::get_hover_popup(); }
    game::MapAreaOwner* owner() { return play()->getMapAreaOwner().get(); }
};

// The colour laid over the one under it at the opacity (0 to 255).
qvtest::Rgb blend(const qvtest::Rgb& over, const qvtest::Rgb& under, int opacity) {
    auto mix = [opacity](int a, int b) { return b + (a - b) * opacity / 255; };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

bool greenish(const qvtest::Rgb& c) { return c.g > 100 && c.r < 90 && c.b < 90; }
bool reddish(const qvtest::Rgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }

// Pixels in the rectangle (x1, y1) to (x2, y2) of the picture that pass the test (x, y, colour).
template <class Test>
int count_pixels(BITMAP* picture, int x1, int y1, int x2, int y2, Test test) {
    int n = 0;
    for (int y = std::max(0, y1); y <= y2 && y < picture->h; ++y)
        for (int x = std::max(0, x1); x <= x2 && x < picture->w; ++x)
            n += test(x, y, qvtest::rgb_at(picture, x, y));
    return n;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(MapHoverTest, TheTextNamesArmySiteAndTerrainOnRedForAnEnemy) {
    startTwoFords();
    Player* own = current_player;
    Player* enemy = PlayerUtil::getPlayerById(2);
    Army* ownArmy = makeArmy(3, 3, own);
    makeArmy(4, 3, enemy);
    // The viewer's army in the enemy's castle.
    City* enemyCastle = enemy->getCapital();
    ASSERT_TRUE(enemyCastle);
    const zul::Point castleCell = enemyCastle->getPosition();
    makeArmy(castleCell.x, castleCell.y, own);
    update_fog_of_war(own);
    get_map_pos(castleCell.x, castleCell.y)->visibility = 4;
    ASSERT_GT(get_map_pos(4, 3)->visibility, 0);
    // The village at (2, 5) without a proper name.
    MapPos* villageCell = get_map_pos(2, 5);
    StaticMapObj* village = villageCell->getStaticObject();
    ASSERT_TRUE(village);
    village->name.clear();
    const std::string plains = "Terrain: " + get_map_pos(3, 3)->getTerrain()->getName();

    const Player* neutral = PlayerUtil::getPlayerById(village->owner);
    // The one pictured beside the text: the owner, but the enemy where the enemy's castle makes
    // the text hostile under the viewer's own army.
    const struct {
        const char* name;
        zul::Point cell;
        std::string start;
        bool hostile;
        const Player* pictured;
    } cases[] = {
        {"own army", {3, 3}, "Army of " + own->getName() + "\n", false, own},
        {"enemy army", {4, 3}, "Army of " + enemy->getName() + "\n", true, enemy},
        {"own army in the enemy's castle", castleCell, "Army of " + own->getName() + "\n", true, enemy},
        {"a nameless site by its type", {2, 5}, "Village", false, neutral},
        {"an empty cell", {5, 3}, "Terrain: ", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapHoverText hover = map_hover_text(*get_map_pos(c.cell.x, c.cell.y));
        EXPECT_EQ(0u, hover.text.rfind(c.start, 0)) << hover.text;
        EXPECT_EQ(c.hostile, hover.hostile) << hover.text;
        EXPECT_EQ(c.pictured, hover.pictured) << hover.text;
        const MapPos& cell = *get_map_pos(c.cell.x, c.cell.y);
        EXPECT_TRUE(ends_with(hover.text, "Terrain: " + cell.getTerrain()->getName())) << hover.text;
    }
    EXPECT_EQ(own, map_hover_text(*get_map_pos(3, 3)).owner);
    EXPECT_TRUE(ends_with(map_hover_text(*get_map_pos(3, 3)).text, plains));
    // The neutral side's hut, its owner named without the blank of "Player 0 ".
    get_map_pos(6, 13)->visibility = 4;
    const std::string hut = map_hover_text(*get_map_pos(6, 13)).text;
    EXPECT_NE(std::string::npos, hut.find(" (owned by Player 0)\n")) << hut;

    // With the test data the position and the ids follow the terrain.
    show_test_data = true;
    const std::string debug = map_hover_text(*get_map_pos(3, 3)).text;
    show_test_data = false;
    EXPECT_NE(std::string::npos, debug.find("\nPosition: 3,3 (tile id: "));
    EXPECT_NE(std::string::npos, debug.find("\nArmy index: " + std::to_string(ownArmy->id)));
    EXPECT_NE(std::string::npos, debug.find("\nArmy in MapPos: " + std::to_string(ownArmy->id)));
}

// What a castle trains is told for a friendly one only, and not when it trains nothing.
TEST_F(MapHoverTest, TheTrainingLineStandsForAFriendlyCastleTrainingSomething) {
    startTwoFords();
    City* own = current_player->getCapital();
    City* enemy = PlayerUtil::getPlayerById(2)->getCapital();
    ASSERT_TRUE(own && enemy);
    for (City* city : {own, enemy})
        get_map_pos(city->x, city->y)->visibility = 4;
    const struct {
        const char* name;
        City* city;
        bool producing;
        bool line;
    } cases[] = {
        {"own castle training", own, true, true},
        {"own castle training nothing", own, false, false},
        {"enemy castle training", enemy, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.city->productionEnabled = c.producing;
        std::string training;
        c.city->getProductionText(training, false);
        ASSERT_EQ(c.producing, training != "None") << training;
        const std::string text = map_hover_text(*get_map_pos(c.city->x, c.city->y)).text;
        EXPECT_EQ(c.line, text.find("\n  [Training " + training + "]\n") != std::string::npos) << text;
        EXPECT_EQ(std::string::npos, text.find("[Training None]")) << text;
    }
}

TEST_F(MapHoverTest, TheJoinCountTurnsRedWhenTheArmiesWouldPassTwentyUnits) {
    startTwoFords();
    Army* pointed = makeArmy(3, 3, current_player, 12);
    Army* selected = makeArmy(5, 3, current_player, 10);
    selected->selected[9] = 0;
    ASSERT_EQ(9, selected->getSelectedUnitCount());
    JoinCount count = join_count(*pointed, *selected);
    EXPECT_EQ("12 + ", count.first);
    EXPECT_EQ("9", count.second);
    EXPECT_FALSE(count.fits);
    selected->selected[8] = 0;
    count = join_count(*pointed, *selected);
    EXPECT_EQ("8", count.second);
    EXPECT_TRUE(count.fits) << "12 + 8 fill the army";
}

TEST_F(MapHoverTest, UnitPicturesStandInTwoBottomAlignedRows) {
    startTwoFords();
    Army* army = makeArmy(3, 3, current_player, 12);
    const UnitPictureLayout layout = layout_unit_pictures(army->getUnits(), false);
    ASSERT_EQ(12u, layout.places.size());
    const std::shared_ptr<alw::albitmap> picture = army->getUnit(0)->getBattlePicture(true, false);
    ASSERT_TRUE(picture && !picture->empty());
    const int w = picture->getWidth();
    const int h = picture->getHeight();
    EXPECT_EQ(zul::Point(10 * w, 2 * h), layout.size);
    EXPECT_EQ(zul::Point(0, 0), layout.places[0]);
    EXPECT_EQ(zul::Point(9 * w, 0), layout.places[9]);
    EXPECT_EQ(zul::Point(0, h), layout.places[10]);
    EXPECT_EQ(zul::Point(w, h), layout.places[11]);
    EXPECT_EQ(zul::Point(3 * w, h), layout_unit_pictures({army->getUnit(0), army->getUnit(1), army->getUnit(2)}, false).size);
}

// The box keeps to the view (0, 0)-(760, 600): by the cursor's corner where it fits, left of
// the pointer where it would pass the right edge, above it where it would pass the bottom.
TEST(MapHoverBoxPlace, TheBoxTurnsLeftOrUpWhereItWouldLeaveTheView) {
    const zul::Rect view(0, 0, 760, 600);
    const zul::Point size(150, 50);
    struct Case {
        const char* name;
        zul::Point pointer;
        zul::Point expected;
    };
    const Case cases[] = {
        {"room on both sides", {300, 200}, {316, 216}},
        {"ending on the right edge", {594, 200}, {610, 216}},
        {"a pixel past the right edge", {595, 200}, {444, 216}},
        {"by the right edge", {740, 200}, {589, 216}},
        {"by the bottom edge", {300, 580}, {316, 529}},
        {"in the bottom right corner", {740, 580}, {589, 529}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, hover_box_place(c.pointer, c.pointer + zul::Point(16, 16), size, view));
    }
    // Wider than the room left of the pointer: at the view's left edge.
    EXPECT_EQ(zul::Point(0, 216), hover_box_place({700, 200}, {716, 216}, {740, 50}, view));
}

TEST_F(MapHoverTest, ThePopUpStandsByThePointerOnRedForAnEnemyAndDarkGreenOtherwise) {
    startTwoFords();
    Player* own = current_player;
    Player* enemy = PlayerUtil::getPlayerById(2);
    // Players with their profiles' small pictures.
    own->setName("human_large_male_a_1;" + own->getName());
    enemy->setName("dark_large_female_a_2;" + enemy->getName());
    makeArmy(3, 3, own);
    makeArmy(4, 3, enemy);
    // The viewer's army in the village at (2, 5), given to the enemy.
    const zul::Point takenCell(2, 5);
    StaticMapObj* taken = get_map_pos(takenCell.x, takenCell.y)->getStaticObject();
    ASSERT_TRUE(taken);
    taken->setOwner(enemy);
    makeArmy(takenCell.x, takenCell.y, own);
    update_fog_of_war(own);
    origin(0, 0);
    ASSERT_TRUE(play()->getMapAreaOwner());

    // The hostile box a dark red on which the white reads; the picture beside it the hostile
    // side's, never the viewer's own in the enemy's village.
    const struct {
        const char* name;
        zul::Point cell;
        Player* owner;
        qvtest::Rgb ground;
    } cases[] = {
        {"own army", {3, 3}, own, {0, 120, 0}},
        {"enemy army", {4, 3}, enemy, {180, 0, 0}},
        {"own army in the enemy's village", takenCell, enemy, {180, 0, 0}},
        {"an empty cell", {5, 3}, nullptr, {0, 120, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What lies under the box before it comes.
        hover(790, 650);
        const alw::albitmap under = qvtest::screenshot("map_hover_under");
        const zul::Point at = hoverCell(c.cell.x, c.cell.y);
        EXPECT_EQ(c.cell, owner()->getHoveredCell());
        auto* text = dynamic_cast<alw::TextEvent*>(find_display_event(popup()->textId()));
        ASSERT_TRUE(text);
        EXPECT_EQ(map_hover_text(*get_map_pos(c.cell.x, c.cell.y)).text, text->getText());
        const alw::albitmap shot = qvtest::screenshot(std::string("map_hover_") + c.name);
        // Inside the box's margin, left of the first letter: its ground laid over the map at
        // the box's opacity.
        for (const zul::Point& p : {zul::Point(at.x + 2, at.y + 2), zul::Point(at.x + 2, at.y + 12)}) {
            const qvtest::Rgb expected = blend(c.ground, qvtest::rgb_at(under.get(), p.x, p.y), text->getOpacity());
            const qvtest::Rgb seen = qvtest::rgb_at(shot.get(), p.x, p.y);
            EXPECT_NEAR(expected.r, seen.r, 3) << seen << " for " << expected;
            EXPECT_NEAR(expected.g, seen.g, 3) << seen << " for " << expected;
            EXPECT_NEAR(expected.b, seen.b, 3) << seen << " for " << expected;
        }
        // The cell's frame, one of its two brightnesses, on the cell's left edge.
        const qvtest::Rgb edge = qvtest::rgb_at(shot.get(), c.cell.x * 40, c.cell.y * 40 + 10);
        EXPECT_TRUE(edge == (qvtest::Rgb{170, 170, 60}) || edge == (qvtest::Rgb{255, 255, 60})) << edge;
        if (!c.owner)
            continue;
        // The owner's picture on parchment, 5 pixels left of the box.
        const std::shared_ptr<alw::albitmap> portrait = c.owner->getPortrait();
        ASSERT_TRUE(portrait && !portrait->empty());
        alw::albitmap avatar(portrait->getWidth(), portrait->getHeight());
        avatar.clear(alw::color_parchment);
        alw::draw_bitmap(portrait->get(), avatar.get(), 0, 0, true, -1);
        const int w = avatar.getWidth();
        const int h = avatar.getHeight();
        EXPECT_EQ(qvtest::rgb_at(avatar.get(), w / 2, h / 2), qvtest::rgb_at(shot.get(), at.x - 5 - w + w / 2, at.y + h / 2));
        EXPECT_EQ(qvtest::rgb_at(avatar.get(), 1, h - 2), qvtest::rgb_at(shot.get(), at.x - 5 - w + 1, at.y + h - 2));
    }
}

TEST_F(MapHoverTest, TheJoinPreviewCountsGreenWhileTheArmyFitsAndRedBeyondItAndGoesOverTheSelectedArmy) {
    startTwoFords();
    Army* pointed = makeArmy(3, 7, current_player, 12);
    Army* selected = makeArmy(4, 7, current_player, 10);
    selected->selected[9] = 0;
    update_fog_of_war(current_player);
    origin(0, 0);
    selected_army = selected;
    hover(790, 650);
    const alw::albitmap under = qvtest::screenshot("map_hover_join_under");

    const zul::Point at = hoverCell(3, 7);
    alw::Font* font = get_font_quattrocento_info();
    const int firstWidth = font->getTextWidth("12 + ");
    const zul::Point size = font->getTextSize("12 + 9");
    const int joinHeight = layout_unit_pictures(pointed->getUnits(), true).size.y;
    ASSERT_GT(joinHeight, 0);
    const int top = at.y - 12 - size.y - joinHeight;
    ASSERT_GE(top, 0) << "the count stands on the screen";
    const int left = at.x + 10;
    const zul::Rect first(left, top, left + firstWidth - 1, top + size.y - 1);
    const zul::Rect second(left + firstWidth, top, left + size.x - 1, top + size.y - 1);
    // Pixels of the rectangle that the preview changed and that pass the test.
    auto changed = [&under](BITMAP* shot, const zul::Rect& r, bool (*test)(const qvtest::Rgb&)) {
        return count_pixels(shot, r.x1, r.y1, r.x2, r.y2, [&](int x, int y, const qvtest::Rgb& c) {
            return c != qvtest::rgb_at(under.get(), x, y) && (!test || test(c));
        });
    };
    const alw::albitmap shot = qvtest::screenshot("map_hover_join_preview");
    // "12 + " in green, "9" in red (21 units would not fit).
    EXPECT_GT(changed(shot.get(), first, greenish), 10);
    EXPECT_EQ(0, changed(shot.get(), first, reddish));
    EXPECT_GT(changed(shot.get(), second, reddish), 5);
    EXPECT_EQ(0, changed(shot.get(), second, greenish));

    // With one unit fewer selected the joined army fits: all green.
    selected->selected[8] = 0;
    frame();
    frame();
    const alw::albitmap fits = qvtest::screenshot("map_hover_join_preview_fits");
    EXPECT_GT(changed(fits.get(), second, greenish), 5);
    EXPECT_EQ(0, changed(fits.get(), second, reddish));

    // The pointed army selected under the resting pointer: no preview any more.
    selected_army = pointed;
    frame();
    frame();
    const alw::albitmap gone = qvtest::screenshot("map_hover_join_preview_gone");
    EXPECT_EQ(0, changed(gone.get(), zul::Rect(first.x1, first.y1, second.x2, second.y2), nullptr));
    EXPECT_EQ(1u, popup()->attachedIds().size()) << "the cell's frame stays (the owner has no picture)";
}

TEST_F(MapHoverTest, ThePopUpIsClearedWhereTheMapEndsRefusesInputOrIsLeft) {
    startTwoFords();
    makeArmy(3, 3, current_player);
    update_fog_of_war(current_player);

    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"the pointer over the black columns past the map's end",
         [this] {
             ASSERT_LT(map_width, 25);
             map_view_x = 25 - 19;  // the view's last column is column 24, off two_fords
             hover(19 * 40 - 20, 300);
             ASSERT_EQ(24, get_map_cell_under_mouse().x);
         }},
        {"the wait cursor up",
         [this] {
             set_wait_cursor(true);
             frame();
         }},
        {"the pointer out of the map view", [this] { hover(790, 650); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        origin(0, 0);
        hoverCell(3, 3);
        ASSERT_EQ(zul::Point(3, 3), owner()->getHoveredCell());
        ASSERT_FALSE(popup()->shownIds().empty());
        c.act();
        EXPECT_EQ(zul::Point(-1, -1), owner()->getHoveredCell());
        EXPECT_TRUE(popup()->shownIds().empty());
        set_wait_cursor(false);
    }
}

}  // namespace
