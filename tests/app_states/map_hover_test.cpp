// What the play screen's hover text says of a cell: the army and its owner, the site by name
// or by its type name capitalised, hostility, the terrain last; the join preview's count; the
// unit pictures' rows.
#include <gtest/gtest.h>

#include "army/unit.h"
#include "play/map_hover.h"
#include "play_fixture.h"
#include "sites/static_map_obj.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"

namespace {

class MapHoverTest : public qvtest::PlayScreen {};

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(MapHoverTest, TheTextNamesArmySiteAndTerrainOnRedForAnEnemy) {
    startTwoFords();
    Player* own = current_player;
    Player* enemy = PlayerUtil::getPlayerById(2);
    Army* ownArmy = makeArmy(3, 3, own);
    makeArmy(4, 3, enemy);
    update_fog_of_war(own);
    ASSERT_GT(get_map_pos(4, 3)->visibility, 0);
    // The village at (2, 5) without a proper name.
    MapPos* villageCell = get_map_pos(2, 5);
    StaticMapObj* village = villageCell->getStaticObject();
    ASSERT_TRUE(village);
    village->name.clear();
    const std::string plains = "Terrain: " + get_map_pos(3, 3)->getTerrain()->getName();

    const struct {
        const char* name;
        zul::Point cell;
        std::string start;
        bool hostile;
    } cases[] = {
        {"own army", {3, 3}, "Army of " + own->getName() + "\n", false},
        {"enemy army", {4, 3}, "Army of " + enemy->getName() + "\n", true},
        {"a nameless site by its type", {2, 5}, "Village", false},
        {"an empty cell", {5, 3}, "Terrain: ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MapHoverText hover = map_hover_text(*get_map_pos(c.cell.x, c.cell.y));
        EXPECT_EQ(0u, hover.text.rfind(c.start, 0)) << hover.text;
        EXPECT_EQ(c.hostile, hover.hostile) << hover.text;
        const MapPos& cell = *get_map_pos(c.cell.x, c.cell.y);
        EXPECT_TRUE(ends_with(hover.text, "Terrain: " + cell.getTerrain()->getName())) << hover.text;
    }
    EXPECT_EQ(own, map_hover_text(*get_map_pos(3, 3)).owner);
    EXPECT_TRUE(ends_with(map_hover_text(*get_map_pos(3, 3)).text, plains));

    // With the test data the position and the ids follow the terrain.
    show_test_data = true;
    const std::string debug = map_hover_text(*get_map_pos(3, 3)).text;
    show_test_data = false;
    EXPECT_NE(std::string::npos, debug.find("\nPosition: 3,3 (tile id: "));
    EXPECT_NE(std::string::npos, debug.find("\nArmy index: " + std::to_string(ownArmy->id)));
    EXPECT_NE(std::string::npos, debug.find("\nArmy in MapPos: " + std::to_string(ownArmy->id)));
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

}  // namespace
