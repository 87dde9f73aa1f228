// Sea ports: the slave stock growing with the owner's turns, the three market actions with their
// prices and refusals, the port a map places beside a men's castle, the panel and the saved
// stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "world/map_pos.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Unit type id of the orc slave, the third slave type next to kHumanSlave and kDwarvenSlave; SetUp
// prepares it and the buying test counts units of it.
constexpr int kOrcSlave = 75;

// Fixture on SettlementTest that makes the three slave templates slave-built, free and of their
// races, and builds ports, visiting armies, action lists and selections for the tests below.
class SeaPortTest : public SettlementTest {
protected:
    void SetUp() override {
        // The base fixture's SetUp is called first, and the template changes below are applied on
        // top of it.
        SettlementTest::SetUp();
        // A slave of each of the three races a port draws from.
        for (const auto& [type, race] : {std::pair<int, int>{kHumanSlave, 0}, {kDwarvenSlave, kDwarf}, {kOrcSlave, kOrc}}) {
            // SLAVE_BLD and cost 0 on each template, so the gold the buying test expects is the
            // port's price of 8 per slave alone.
            tables.unitTemplate(type).builderId = SLAVE_BLD;
            tables.unitTemplate(type).race = race;
            tables.unitTemplate(type).cost = 0;
        }
    }
    // Shallow water from column 6 eastwards; a port of the owner at (5, 3).
    SeaPort* port(int owner) {
        // Every cell from column 6 to the east edge gets terrain 30, so the port at (5, 3) has
        // water to its east; a port made without this helper, as in the dry ship case, has none.
        for (int y = 0; y < map_height; ++y)
            for (int x = 6; x < map_width; ++x)
                cell(x, y).terrain_code = 30;
        return SeaPort::createItemAt(5, 3, &player(owner));
    }
    // An army of n units from band() on (4, 3), the cell west of the port.
    Army* visitors(int owner, int n = 1) {
        Army* a = Army::createItemAt(4, 3, &player(owner));
        a->addUnits(band(n, owner));
        return a;
    }
    // The action names come back in the site's order; the ship test relies on that order, with
    // "Sell Slaves" last.
    static std::vector<std::string> actionsOf(SeaPort& site, Army* army) {
        std::vector<std::string> actions;
        site.getActions(actions, army);
        return actions;
    }
    static bool offers(SeaPort& site, Army* army, const std::string& action) {
        const auto actions = actionsOf(site, army);
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    }
    // Matches a whole message exactly, not a part of one.
    static bool messagesContain(const std::string& text) {
        const std::vector<std::string> list = messages();
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    // Selected flags set exactly for the slots listed.
    static void select(Army& a, std::initializer_list<int> slots) {
        // Every flag is cleared first, so no selection from an earlier call carries over; an empty
        // list leaves no slot selected.
        a.selected.fill(0);
        for (const int slot : slots)
            a.selected[slot] = 1;
    }
    // Counts only armies whose isInUse() is true, across all of Army::list.
    static int armiesOfKind(int kind) {
        int n = 0;
        for (const Army* a : Army::list)
            n += a->isInUse() && a->kind == kind ? 1 : 0;
        return n;
    }
};

// Must show 4 (the port's part).
TEST_F(SeaPortTest, AMensPortStocksTenSlavesATurnUpToFiftyAndItsExtraStockUpToThree) {
    // Each startEmergeEvents call adds 10 slaves, up to 50, and 1 extra, up to 3: the third turn
    // reaches 30 and 3, and the sixth still shows 50 and 3.
    SeaPort* p = port(kMen);
    struct Turn {
        int slaves, extra;
    };
    const std::vector<Turn> turns = {{10, 1}, {20, 2}, {30, 3}, {40, 3}, {50, 3}, {50, 3}};
    for (std::size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE("turn " + std::to_string(i + 1));
        p->startEmergeEvents();
        EXPECT_EQ(p->slavesForSale, turns[i].slaves);
        EXPECT_EQ(p->extraStock, turns[i].extra);
    }
    // A higher level gains more; a neutral port never gains.
    p->slavesForSale = 0;
    // With the stock reset to 0, level 4 makes one pass add 15 instead of 10.
    p->setLevel(4);
    p->startEmergeEvents();
    EXPECT_EQ(p->slavesForSale, 15);
    // A neutral port on another cell: four passes leave both stocks at 0.
    SeaPort* idle = SeaPort::createItemAt(5, 6, &player(kNeutral));
    for (int i = 0; i < 4; ++i)
        idle->startEmergeEvents();
    EXPECT_EQ(idle->slavesForSale, 0);
    EXPECT_EQ(idle->extraStock, 0);
}

TEST_F(SeaPortTest, BuyingSlavesTakesAtMostTenAndChargesEightEachOnlyForThoseMade) {
    struct Case {
        const char* name;
        int forSale;
        float gold;
        bool accept;
        // Slaves bought; a negative value marks a refusal before the question.
        int bought;  // -1: refused for want of gold
    };
    // At 8 gold each, 7 slaves cost 56: 60 gold pays and 55 does not; with 25 for sale the offer
    // stops at 10, for 80 gold; a "no" buys nothing.
    const std::vector<Case> cases = {
        {"7 for 56 of 60 gold", 7, 60.0f, true, 7},
        {"55 gold cannot pay for 7", 7, 55.0f, true, -1},
        {"25 for sale: 10 bought", 25, 100.0f, true, 10},
        {"the player says no", 7, 60.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // Cleared so that the refusal case can expect exactly the one message 15.
        display.user_messages.clear();
        SeaPort* p = port(kMen);
        p->slavesForSale = c.forSale;
        player(kMen).setGold(c.gold);
        services.screen.yesNoAnswer = c.accept;
        Army* army = visitors(kMen);
        EXPECT_TRUE(offers(*p, army, "Buy Slaves"));
        p->performAction("Buy Slaves", army);
        if (c.bought < 0) {
            EXPECT_EQ(display.user_messages, std::vector<int>{15});
            // Without enough gold the question is never shown, and the stock and the gold stay as
            // they were.
            EXPECT_FALSE(screen().contains("Buy 7 slaves for 56 gold?"));
            EXPECT_EQ(p->slavesForSale, c.forSale);
            EXPECT_FLOAT_EQ(player(kMen).getGold(), c.gold);
            continue;
        }
        // The question names min(forSale, 10) slaves: 25 for sale gives "Buy 10 slaves for 80
        // gold?".
        const int asked = std::min(c.forSale, 10);
        EXPECT_TRUE(screen().contains("Buy " + std::to_string(asked) + " slaves for " +
                                      std::to_string(8 * asked) + " gold?"));
        EXPECT_EQ(p->slavesForSale, c.forSale - c.bought);
        // Gold drops by 8 for each slave actually made, and the slaves made may be of any of the
        // three slave types.
        EXPECT_FLOAT_EQ(player(kMen).getGold(), c.gold - 8.0f * c.bought);
        EXPECT_EQ(countUnits(kHumanSlave) + countUnits(kDwarvenSlave) + countUnits(kOrcSlave), c.bought);
        // Any purchase adds a single evil deed of 5, whatever its size; a refused one adds none.
        EXPECT_EQ(player(kMen).getReputation().getEvilDeeds(), c.bought > 0 ? 5 : 0);
    }
    // Nothing for sale: no "Buy Slaves".
    freshWorld();
    // A fresh port has 0 slaves for sale, so "Buy Slaves" is not offered.
    SeaPort* empty = port(kMen);
    EXPECT_FALSE(offers(*empty, visitors(kMen), "Buy Slaves"));
}

TEST_F(SeaPortTest, SellingSlavesNeedsASelectionOfSlavesOnly) {
    SeaPort* p = port(kMen);
    services.screen.yesNoAnswer = true;
    Army* army = visitors(kMen, 4);
    const std::vector<Unit*> members = army->getUnits();
    // The first three units become slaves and the fourth stays free.
    for (int i = 0; i < 3; ++i)
        members[i]->addSkill(eSlaveSkill, 1, true, "");
    // Two slaves and a free man selected: refused.
    select(*army, {0, 1, 3});
    // Slots 0, 1 and 3 take in the free man, so the sale is refused with the message and no unit
    // leaves.
    p->performAction("Sell Slaves", army);
    EXPECT_TRUE(messagesContain("Not all selected units are slaves or no slaves selected!"));
    EXPECT_EQ(army->getUnits().size(), 4u);
    // Nothing selected: refused.
    select(*army, {});
    p->performAction("Sell Slaves", army);
    EXPECT_EQ(army->getUnits().size(), 4u);
    // Three slaves: 15 gold and an evil deed of 5.
    select(*army, {0, 1, 2});
    // Three slaves at 5 gold give 15 gold, and only the free man stays in the army; the port's
    // stock stays 0, so slaves sold there are not added to it.
    p->performAction("Sell Slaves", army);
    EXPECT_TRUE(screen().contains("Sell 3 slaves for 15 gold?"));
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 15.0f);
    EXPECT_EQ(army->getUnits().size(), 1u);
    EXPECT_EQ(player(kMen).getReputation().getEvilDeeds(), 5);
    EXPECT_EQ(p->slavesForSale, 0);
}

TEST_F(SeaPortTest, AShipIsOfferedFromTwoHundredGoldAndPaidOnlyWhenItSails) {
    SeaPort* p = port(kMen);
    Army* army = visitors(kMen);
    player(kMen).setGold(199.5f);
    // The ship needs at least 200 gold: 199.5 gets no offer, and exactly 200 does.
    EXPECT_FALSE(offers(*p, army, "Hire Ship"));
    player(kMen).setGold(200.0f);
    EXPECT_TRUE(offers(*p, army, "Hire Ship"));
    EXPECT_EQ(actionsOf(*p, army).back(), "Sell Slaves");
    // Hiring puts one longship army on the map and takes the whole 200 gold.
    p->performAction("Hire Ship", army);
    EXPECT_EQ(armiesOfKind(Army::kLongship), 1);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 0.0f);

    // No water beside the port: no ship, nothing paid.
    freshWorld();
    // Made without port(), so no cell has water: the deploy fails with the message, and the gold
    // is kept.
    SeaPort* dry = SeaPort::createItemAt(5, 3, &player(kMen));
    player(kMen).setGold(200.0f);
    dry->performAction("Hire Ship", visitors(kMen));
    EXPECT_TRUE(messagesContain("Unable to deploy ship!"));
    EXPECT_EQ(armiesOfKind(Army::kLongship), 0);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 200.0f);
}

TEST_F(SeaPortTest, AMapPortJoinsAMensCastleWithinFiveCellsAndTakesItsOwner) {
    struct Case {
        const char* name;
        int owner, race, castleX;
        int portOwner;
    };
    // The castle at x 1 and the port at x 5 are 4 cells apart; the castle at x 0 and the port at x
    // 6 are 6 apart, beyond 5; the dwarven castle is 4 cells off and is still not joined.
    const std::vector<Case> cases = {
        {"a men's castle 4 cells off", kMen, 0, 1, kMen},
        {"a men's castle 6 cells off", kMen, 0, 0, kNeutral},
        {"a dwarven castle", kDwarves, 1, 1, kNeutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        // The neutral player is current while the map port is made, and the men's player is set
        // back after each case.
        current_player = &player(kNeutral);
        City* city = castle(c.owner, 10, 1.0f, c.race, c.castleX, 3);
        SeaPort* p = SeaPort::createFromMap(zul::Point(c.castleX == 0 ? 6 : 5, 3));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->owner, c.portOwner);
        // A joined castle links back to this port through getSeaPort(); a port left neutral is not
        // linked.
        EXPECT_EQ(city->getSeaPort() == p, c.portOwner != kNeutral);
        // Every case expects the same overlay code on the port's cell, joined or not.
        EXPECT_EQ(cell(p->x, p->y).overlay_code, 174);
        current_player = &player(kMen);
    }
}

TEST_F(SeaPortTest, ThePanelShowsTheStockAndThePrices) {
    SeaPort* p = port(kMen);
    p->slavesForSale = 12;
    InfoTable table;
    p->getInfo(table);
    std::vector<std::string> rows;
    for (const InfoRow& row : table.getRows())
        rows.push_back(row.label + (row.value.empty() ? "" : "=" + row.value));
    // Only the last five rows are checked: the stock as count/50, an empty row, then the three
    // prices; a row with no value shows its label alone.
    const std::vector<std::string> tail(rows.end() - 5, rows.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Slaves for sale=12/50", "", "Hire ship for 200 gold",
                                              "Sell slave for 5 gold", "Buy slave for 8 gold"}));
    // The port costs no money for maintenance.
    EXPECT_EQ(p->getMoneyMaintenance(), 0);
}

}  // namespace
}  // namespace qvtest
