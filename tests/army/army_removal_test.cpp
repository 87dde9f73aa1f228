// Units leaving the game without a battle: disbanding (the site on the cell told first, the
// rest closing ranks), destroying with a transport's cargo, and the sacrifice for mana.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/common/selection.h"
#include "army/command_fixture.h"
#include "army/transport_army.h"
#include "army/unit_kinds.h"
#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "sites/pooled_site.h"
#include "support/fake_army_services.h"
#include "world/object_pools.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// A site that records the units it takes in and sees leave; its cell shows code 150.
class Depot : public PooledSite<Depot, 150> {
public:
    std::string getTypeName() const override { return "depot"; }
    bool isWalkThrough() const override { return false; }
    // Each call is recorded with the number of units passed, so tests can check both the order of
    // calls and the sizes.
    void takeInUnits(const UnitList& units) override { calls.push_back("take in " + std::to_string(units.size())); }
    void onExit(const UnitList& units) override { calls.push_back("exit " + std::to_string(units.size())); }
    std::vector<std::string> calls;
};

// Adds cleanup of the Depot pool to the command fixture, since the tests create Depots of their
// own.
class RemovalTest : public CommandTest {
protected:
    void TearDown() override {
        Depot::deinitList();
        CommandTest::TearDown();
    }
    // Counts the units still in use in the global unit pool; after a full disband this is expected
    // to be 0.
    static int unitsInUse() {
        return static_cast<int>(
            std::count_if(Unit::list.begin(), Unit::list.end(), [](const Unit* u) { return u->isInUse(); }));
    }
    // A longship at (5, 4) carrying an army of n units that boarded from (4, 4).
    Army* loadedShip(int n, Army*& crew) {
        // The fake order service allows steps only while this helper loads the crew; the unload
        // later sets up its own service.
        FakeArmyOrders orders;
        qvx::ScopedArmyOrderService scoped(orders);
        orders.allowSteps = true;
        // The ship's cell is made deep water before the ship is placed and turned into a longship
        // transport.
        cell(5, 4).terrain_code = kDeepWaterCode;
        Army* ship = armyAt(5, 4, {unit(), unit()});
        make_longship_transport(ship);
        crew = armyAt(4, 4, units(n));
        ship->transport->load(ship, crew);
        return ship;
    }
};

// All three units are selected, so destroying them frees the army, its units and its cell place.
// It also resets selected_army to null and selected_stack_entry to -1.
TEST_F(RemovalTest, DisbandingEveryUnitFreesTheArmysSlotAndTheSelection) {
    Army* army = armyAt(5, 5, units(3));
    const int id = army->id;
    selected_army = army;
    selected_stack_entry = 2;
    Army::destroySelectedUnits(army);
    EXPECT_FALSE(army->isInUse());
    EXPECT_EQ(unitsInUse(), 0);
    EXPECT_EQ(cell(5, 5).getArmy(), nullptr);
    EXPECT_EQ(selected_army, nullptr);
    EXPECT_EQ(selected_stack_entry, -1);
    // The next army created takes the freed pool id.
    EXPECT_EQ(Army::createItemAt(6, 6, Player::list.at(kMen))->id, id) << "the pool slot is free again";
}

TEST_F(RemovalTest, DisbandingSomeLeavesTheRestSelectedAndPacked) {
    const std::vector<Unit*> members = units(4);
    Army* army = armyAt(5, 5, members);
    select(*army, {1, 3});
    // The return value is the number of units removed. Units 0 and 2 close up into slots 0 and 1
    // and stay selected, and slot 2 is empty.
    EXPECT_EQ(Army::deleteSelectedUnits(army), 2);
    EXPECT_TRUE(army->isInUse());
    EXPECT_EQ(army->getUnits(), (std::vector<Unit*>{members[0], members[2]}));
    EXPECT_EQ(flags(*army), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slots(*army)[2], -1);
    // A null army removes nothing and returns 0.
    EXPECT_EQ(Army::deleteSelectedUnits(nullptr), 0);
}

// An intact site on the cell is told of the removed units, taking them in and then seeing them
// leave. A razed site hears nothing. freshWorld resets the world between the cases.
TEST_F(RemovalTest, TheSiteOnTheCellHearsOfTheUnitsUnlessRazed) {
    struct Case {
        const char* name;
        int state;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"site in order", eInOrder, {"take in 2", "exit 2"}},
        {"razed site", eRazed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        Depot* depot = Depot::createItemAt(5, 5, Player::list.at(kMen));
        depot->state = c.state;
        Army* army = armyAt(5, 5, units(3));
        select(*army, {0, 2});
        Army::deleteSelectedUnits(army);
        EXPECT_EQ(depot->calls, c.calls);
    }
}

// Only crew units 0 and 2 are selected and none of the ship's. Destroying through the ship removes
// just that cargo, and the ship keeps its two units.
TEST_F(RemovalTest, ALoadedTransportLosesTheSelectedCargoAndCanStillLandTheRest) {
    Army* crew = nullptr;
    Army* ship = loadedShip(3, crew);
    const std::vector<Unit*> sailors = crew->getUnits();
    select(*crew, {0, 2});
    ship->unselectAll();
    Army::destroySelectedUnits(ship);
    EXPECT_TRUE(ship->isInUse());
    EXPECT_EQ(ship->getUnitCount(), 2);
    ASSERT_TRUE(crew->isInUse());
    EXPECT_EQ(crew->getUnits(), std::vector<Unit*>{sailors[1]});
    EXPECT_EQ(ship->transport->getCargoArmy(), crew) << "the rest is still aboard";

    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService scoped(orders);
    orders.allowSteps = true;
    // The remaining crew can still be unloaded to (4, 3), and it is then off the ship and
    // registered in that cell.
    ship->transport->unload(4, 3);
    EXPECT_FALSE(crew->aboard);
    EXPECT_EQ(cell(4, 3).getArmy(), crew);
}

// With the ship unselected, the whole crew is destroyed, which frees the crew army and empties the
// transport's cargo list.
TEST_F(RemovalTest, ACargoDestroyedWholeEmptiesTheTransportsList) {
    Army* crew = nullptr;
    Army* ship = loadedShip(2, crew);
    ship->unselectAll();
    Army::destroySelectedUnits(ship);
    EXPECT_FALSE(crew->isInUse());
    EXPECT_TRUE(ship->transport->cargo.empty());
    EXPECT_EQ(ship->getUnitCount(), 2);
}

// Destroying the whole ship also frees its crew, even though only one crew unit was selected.
TEST_F(RemovalTest, ATransportThatLeavesTakesTheRestOfItsCargoWithIt) {
    Army* crew = nullptr;
    Army* ship = loadedShip(3, crew);
    select(*crew, {0});
    Army::destroySelectedUnits(ship);  // every unit of the ship is selected
    EXPECT_FALSE(ship->isInUse());
    EXPECT_FALSE(crew->isInUse()) << "nothing is left aboard no ship";
    EXPECT_EQ(unitsInUse(), 0);
}

// The two selected units are of race 3, worth 4 each, so the offer is 2 × 4 = 8 mana. The offer is
// written to the journal before the answer is known.
TEST_F(RemovalTest, ASacrificeAsksFirstAndOnYesPaysPostsAndDestroys) {
    tables.race(3).sacrificeCost = 4;
    tables.race(5).sacrificeCost = 0;
    Player& men = *Player::list.at(kMen);
    men.setMana(10.0f);
    const std::vector<Unit*> members = {unit(12), unit(40), unit(7, 5)};
    Army* army = armyAt(5, 5, members);
    select(*army, {0, 1});
    qvx::ActionHookTracker& hooks = qvx::game_hook_tracker();

    // Declining changes nothing: mana stays 10, all units remain, and nothing is posted or hooked.
    screen.sacrificeAnswer = false;
    Army::sacrificeForMana(army, &men);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"sacrifice: 8 mana"});
    EXPECT_FLOAT_EQ(men.getMana(), 10.0f);
    EXPECT_EQ(army->getUnitCount(), 3);
    EXPECT_TRUE(hooks.getPostedQueue().empty());
    EXPECT_TRUE(posted().empty());

    screen.sacrificeAnswer = true;
    // Accepting adds 8 to give 18, posts the message, and queues a ritual hook. The hook lists the
    // sacrificed unit types and the army's cell.
    Army::sacrificeForMana(army, &men);
    EXPECT_FLOAT_EQ(men.getMana(), 18.0f);
    EXPECT_EQ(posted(), std::vector<std::string>{"Sacrificed for 8 mana!"});
    ASSERT_FALSE(hooks.getPostedQueue().empty());
    const auto* ritual =
        dynamic_cast<const qvx::ActionHookParams_Ritual*>(hooks.getPostedQueue().front().second.get());
    ASSERT_NE(ritual, nullptr);
    EXPECT_EQ(ritual->ritual, "sacrifice");
    EXPECT_EQ(ritual->params, "<ritual><units>12 40</units></ritual>");
    EXPECT_EQ(ritual->x, 5);
    EXPECT_EQ(ritual->y, 5);
    EXPECT_EQ(army->getUnits(), std::vector<Unit*>{members[2]});

    // Units of a race worth nothing are still offered, for 0 mana.
    journal.lines.clear();
    screen.sacrificeAnswer = false;
    Army::sacrificeForMana(army, &men);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"sacrifice: 0 mana"});
}

// A mercenary skill, the dark hero type, lifeType 2 or being summoned each disqualify a selected
// unit.
TEST_F(RemovalTest, WhoMayBeSacrificed) {
    struct Case {
        const char* name;
        void (*spoil)(Unit&);
        bool qualifies;
    };
    const Case cases[] = {
        {"ordinary units", [](Unit&) {}, true},
        {"a mercenary", [](Unit& u) { u.skills.add(&u, eMercenarySkill, 1, false, ""); }, false},
        {"the dark hero", [](Unit& u) { u.type = kDarkHero; }, false},
        {"an undead", [](Unit& u) { u.lifeType = 2; }, false},
        {"a summoned unit", [](Unit& u) { u.summoned = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        std::vector<Unit*> members = units(2);
        c.spoil(*members[1]);
        Army* army = armyAt(5, 5, members);
        EXPECT_EQ(Army::selectedQualify(army), c.qualifies);
        // With only unit 0 selected, the spoiled unit 1 no longer matters.
        select(*army, {0});
        EXPECT_TRUE(Army::selectedQualify(army)) << "only the selected units count";
        army->unselectAll();
        // An empty selection counts as qualifying.
        EXPECT_TRUE(Army::selectedQualify(army)) << "nothing selected qualifies";
    }
}

}  // namespace
}  // namespace qvtest
