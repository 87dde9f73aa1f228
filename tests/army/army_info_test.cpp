// The information panel's rows for armies and the picture an army is drawn with.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "army/info_table.h"
#include "army/lists_fixture.h"
#include "world/test_data_switch.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

using InfoTest = ArmyListsTest;

// Each row as "label=value@colour/style".
std::vector<std::string> rows(const InfoTable& table) {
    std::vector<std::string> result;
    for (const InfoRow& row : table.getRows())
        result.push_back(row.label + "=" + row.value + "@" + std::to_string(row.colour) + "/" +
                         std::to_string(row.style));
    return result;
}

TEST_F(InfoTest, ACartShowsItsOwnFoodAndNothingOfItsUnits) {
    std::vector<Unit*> m = units(2);
    m[0]->food = 9;
    Army* cart = army(m);
    cart->kind = Army::kCart;
    cart->food = 40;
    InfoTable table;
    // A cart reports its own food of 40; m[0]'s food of 9 and every per-unit row are left out.
    cart->describe(table);
    EXPECT_EQ(rows(table), (std::vector<std::string>{"Moves:=4@0/0", "Energy:=20@0/0", "=@0/0", "Food:=40@0/0"}));
}

TEST_F(InfoTest, TheSelectedUnitsOfAnOrdinaryArmy) {
    // Race 20 is marked as paying in mana, so m[1]'s upkeep appears on the mana side of the Upkeep
    // row.
    tables.race(20).isManaCost = true;
    std::vector<Unit*> m = units(4);
    m[0]->food = 3;
    m[1]->food = 2;
    m[0]->arrows = 12;
    m[1]->armour[3] = 5;
    m[1]->hitPoints = 4;
    m[1]->skills.add(m[1], 59, 2, false, "");
    m[2]->maxEnergy = 65535;
    m[1]->race = 20;
    // relinkRecords is called after the race change and before the upkeep values are read.
    m[1]->relinkRecords();
    m[1]->upkeep = 2;
    m[0]->upkeep = 4;
    Army* a = army(m);
    // Only the three selected units count: food 3+2=5 shown as rations, armour 5 and arrows 12
    // from m[0]/m[1], and m[1]'s lowered hitPoints makes it the one wounded.
    select(*a, {0, 1, 2});
    InfoTable table;
    a->describe(table);
    EXPECT_EQ(rows(table),
              (std::vector<std::string>{
                  "Selected:=3/4@0/0", "=@0/0", "Moves:=4@0/0", "Energy:=20@0/0", "=@0/0",
                  "Food:=5 ration(s)@0/0", "Armour:=5@0/0", "Arrows:=12@0/0", "Heavy/Light:=1/2@0/0",
                  "Healthy/Wounded:=2/1@0/0",
                  "Upkeep:=" + std::to_string(m[0]->getUpkeep()) + " gold / " +
                      std::to_string(m[1]->getUpkeep()) + " mana@0/0",
                  "Ready for promotion:=1@1/0", "=@0/0"}));
    // No effects of kind 0 or 1: no summary, and the row style stays as it was.
    EXPECT_EQ(table.getRowStyle(), 0);
}

TEST_F(InfoTest, NoUpkeepIsShownInWords) {
    std::vector<Unit*> m = units(1);
    m[0]->upkeep = 0;
    // Guards the precondition so the check below really exercises a zero upkeep.
    ASSERT_EQ(m[0]->getUpkeep(), 0);
    Army* a = army(m);
    InfoTable table;
    a->describe(table);
    bool found = false;
    for (const InfoRow& row : table.getRows())
        if (row.label == "Upkeep:") {
            EXPECT_EQ(row.value, "none");
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(InfoTest, TheSummaryOfEffectsCountsGoodAndBadEffectsByName) {
    std::vector<Unit*> m = units(3);
    m[0]->addEffect(0, 1);   // Blessed, beneficial
    m[1]->addEffect(0, 1);
    m[1]->addEffect(1, 1);   // Cursed, harmful
    m[2]->addEffect(34, 1);  // Limited service, neutral: not counted
    Army* a = army(m);
    // show_test_data adds the trailing blank, position and id rows, which is why the last six rows
    // are compared.
    show_test_data = true;
    InfoTable table;
    a->describe(table);
    std::vector<std::string> all = rows(table);
    // Effect 34 is neutral and gets no summary row. Blessed and Cursed carry colours 1 and 2, and
    // the rows after the summary heading use style 1, which remains the table's style afterwards.
    const std::vector<std::string> tail(all.end() - 6, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Summary of effects:=@0/0", "Blessed=2 units@1/1", "Cursed=1 unit@2/1",
                                              "=@0/1", "x,y=1/0@0/1", "id=" + std::to_string(a->id) + "@0/1"}));
    EXPECT_EQ(table.getRowStyle(), 1);
}

TEST_F(InfoTest, AForeignArmyShowsItsOwnerAndSizeInWords) {
    const std::pair<int, const char*> sizes[] = {{1, "Scout"}, {3, "Several"}, {8, "Pack"}, {12, "Lots"}, {16, "Army"}};
    int x = 0;
    for (const auto& size : sizes) {
        // Each army stands on a new x so they do not share a cell. The size word depends only on
        // the unit count: 1, 3, 8, 12 and 16 give the five words in order.
        Army* a = army(units(size.first, 15, 3, kDwarves), kDwarves, ++x);
        InfoTable table;
        a->describeForeign(table);
        EXPECT_EQ(rows(table), (std::vector<std::string>{"Player 2=@0/0", std::string(size.second) + "=@0/0"}));
    }
}

TEST_F(InfoTest, PicturesByWhatTheArmyIsMadeOf) {
    struct Case {
        const char* what;
        std::function<Army*()> make;
        int type;
        const char* name;
    };
    // Every unit in the returned list gets the same size, which the picture choice weighs.
    const auto members = [this](int count, int type, int race, int size) {
        std::vector<Unit*> list = units(count, type, race);
        for (Unit* u : list)
            u->size = size;
        return list;
    };
    const std::vector<Case> cases = {
        {"3 human footmen against 2 big orcs: the orcs win the tie",
         [&]() {
             std::vector<Unit*> list = members(3, 32, 0, 1);
             const std::vector<Unit*> orcs = members(2, 15, 3, 2);
             list.insert(list.end(), orcs.begin(), orcs.end());
             return army(list, kMen, 1);
         },
         8, "orc_army_2"},
        {"12 dwarves", [&]() { return army(members(12, 39, 1, 1), kMen, 2); }, 4,
         "dwarven_army_4"},
        {"a single human", [&]() { return army(members(1, 32, 0, 1), kMen, 3); }, 3,
         "human_army_1"},
        {"a wolf leading orcs",
         [&]() {
             std::vector<Unit*> list = members(1, 13, 6, 1);
             const std::vector<Unit*> orcs = members(6, 15, 3, 1);
             list.insert(list.end(), orcs.begin(), orcs.end());
             return army(list, kMen, 4);
         },
         7, "wolf_army_3"},
        {"the dark lord", [&]() { return army({unit(15, 3), unit(29, 3)}, kMen, 5); }, 6,
         "emperor_army_2"},
        {"summoned and undead",
         [&]() {
             std::vector<Unit*> list = members(2, 7, 8, 1);
             list[0]->summoned = true;
             // One summoned and one undead unit of size 2; the picture comes out undead.
             list[1]->lifeType = 2;
             list[1]->size = 2;
             return army(list, kMen, 6);
         },
         10, "undead_army_2"},
        {"a cart", [&]() {
             Army* a = army(members(1, 32, 0, 1), kMen, 7);
             a->kind = Army::kCart;
             return a;
         },
         0, "cart_army_1"},
        {"a ship", [&]() {
             Army* a = army(members(1, 32, 0, 1), kMen, 8);
             // A transport of kind 1 overrides the human member and selects the ship picture.
             a->transport = std::make_shared<TransportArmy>();
             a->transport->kind = 1;
             return a;
         },
         20, "ship_army_1"},
    };
    // Each case checks the type and name, then that updateMapPicture writes the same name into the
    // army's cell.
    for (const Case& c : cases) {
        Army* a = c.make();
        EXPECT_EQ(a->getPictureType(), c.type) << c.what;
        EXPECT_EQ(a->getPictureName(), c.name) << c.what;
        a->updateMapPicture();
        EXPECT_EQ(a->getMapPos()->army_picture, c.name) << c.what;
    }
}

TEST_F(InfoTest, AnEmptyArmyIsLoggedAndDrawnAsHumans) {
    Army* a = army({}, kMen, 9);
    LogCapture log;
    EXPECT_EQ(a->getPictureType(), 3);
    // The log line includes the army id. The type falls back to 3, the same type a single human
    // gives.
    EXPECT_TRUE(log.contains("Army::getPictureType() -> mm is empty() [army : " + std::to_string(a->id) + "] "));
    EXPECT_EQ(a->getPictureName(), "human_army_2");
}

TEST_F(InfoTest, AnArmyAboardLeavesTheCellPictureAlone) {
    Army* a = army(units(1, 32, 0), kMen, 10);
    // A sentinel in the army's own cell, x 10 and y 0, shows whether the update writes there.
    get_map_pos(10, 0)->army_picture = "before";
    a->aboard = true;
    // While aboard, the update leaves the cell alone; once the flag is cleared, the army's picture
    // is written.
    a->updateMapPicture();
    EXPECT_EQ(get_map_pos(10, 0)->army_picture, "before");
    a->aboard = false;
    a->updateMapPicture();
    EXPECT_EQ(get_map_pos(10, 0)->army_picture, "human_army_1");
}

}  // namespace

}  // namespace qvtest
