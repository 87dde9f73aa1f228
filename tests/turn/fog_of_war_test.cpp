// The fog of war: the seen level of the cells around the armies and sites of a player and of
// its allies, and the dark side's sight of the third-layer cells.
#include <gtest/gtest.h>

#include <string>

#include "sites/basic_sites.h"
#include "turn/turn_fixture.h"
#include "world/visibility.h"

namespace qvtest {
namespace {

using FogOfWarTest = TurnTest;

// The seen levels of the cells from (x0, y0), w x h, one row a line.
std::string levels(int x0, int y0, int w, int h) {
    std::string text;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            text += static_cast<char>('0' + get_map_pos(x, y)->visibility);
        text += "\n";
    }
    return text;
}

TEST_F(FogOfWarTest, AnArmyMarksDiscsOfItsRanges) {
    Unit* scout = newUnit(1);
    scout->range = 2;
    scout->detect = 1;
    newArmy(1, 10, 10, {scout});
    update_fog_of_war(&player(1));
    EXPECT_EQ("0000000\n"
              "0011100\n"
              "0113110\n"
              "0134310\n"
              "0113110\n"
              "0011100\n"
              "0000000\n",
              levels(7, 7, 7, 7));
}

TEST_F(FogOfWarTest, ASitesMarksAroundItsFootprintWithCloseSight) {
    City* city = newCity(1, 20, 20, 1);
    city->range = 1;
    city->detect = 0;
    city->is_static = true;
    update_fog_of_war(&player(1));
    // Radius 1 (level 1) and radius 0 (detection, level 2) on the middle of each side of the
    // 3 x 3 square; its top-left cell 4.
    EXPECT_EQ("00100\n"
              "04210\n"
              "12121\n"
              "01210\n"
              "00100\n",
              levels(19, 19, 5, 5));
}

TEST_F(FogOfWarTest, RazedSitesAndBattlefieldsRevealNothing) {
    City* city = newCity(1, 20, 20, 1);
    city->raze();
    BattleField* field = BattleField::createItemAt(40, 40, &player(1));
    field->range = 3;
    update_fog_of_war(&player(1));
    EXPECT_EQ(0, get_map_pos(20, 20)->visibility);
    EXPECT_EQ(0, get_map_pos(40, 40)->visibility);
}

TEST_F(FogOfWarTest, AlliesShareSightOthersDoNot) {
    Unit* own = newUnit(1);
    Unit* ally = newUnit(2);
    Unit* stranger = newUnit(3);
    newArmy(1, 10, 10, {own});
    newArmy(2, 30, 30, {ally});
    newArmy(3, 50, 50, {stranger});
    player(1).allyWithPlayer(player(2));
    update_fog_of_war(&player(1));
    EXPECT_EQ(4, get_map_pos(10, 10)->visibility);
    EXPECT_EQ(0, get_map_pos(30, 30)->visibility);  // an offer is no alliance
    player(2).allyWithPlayer(player(1));
    update_fog_of_war(&player(1));
    EXPECT_EQ(4, get_map_pos(30, 30)->visibility);
    EXPECT_EQ(0, get_map_pos(50, 50)->visibility);
    update_fog_of_war(nullptr);
    EXPECT_EQ(4, get_map_pos(30, 30)->visibility);
}

TEST_F(FogOfWarTest, DarkSideSeesTheThirdLayerAndMarksStayOnTheGrid) {
    get_map_pos(70, 70)->third_code = 5;
    player(3).setSide(Player::kDark);
    update_fog_of_war(&player(3));
    EXPECT_EQ(2, get_map_pos(70, 70)->visibility);
    update_fog_of_war(&player(1));
    EXPECT_EQ(0, get_map_pos(70, 70)->visibility);

    Unit* edge = newUnit(1);
    edge->range = 3;
    newArmy(1, 0, 99, {edge});
    update_fog_of_war(&player(1));
    EXPECT_EQ(1, get_map_pos(3, 99)->visibility);
    EXPECT_EQ(1, get_map_pos(0, 96)->visibility);
    EXPECT_EQ(0, get_map_pos(3, 96)->visibility);
}

}  // namespace
}  // namespace qvtest
