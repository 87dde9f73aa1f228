// The movement rules: the path grid one army sees, path planning, the entry test and paying a
// step, and what an army sees and how well it hides.
#include <gtest/gtest.h>

#include "army/map_army_fixture.h"
#include "army/movement.h"
#include "army/path_planning.h"
#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "support/fake_turn_services.h"
#include "world/scenario_setup.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"

namespace qvtest {
namespace {

class MovementTest : public MapArmyTest {
protected:
    // A walker of the men with 4 move points and 20 energy.
    Unit* walker() { return unit(15, 3, kMen); }
    // A site made on the cell and shown there (its map object code set).
    template <class Site>
    static Site* siteAt(int x, int y, int owner) {
        Site* site = Site::createItemAt(x, y, Player::list.at(owner));
        if (cell(x, y).overlay_code == 0)
            cell(x, y).overlay_code = 1;
        return site;
    }
};

struct GridCell {
    const char* name;
    int x, y;
    int cost;
    bool barred;
    bool freeMove;
    bool diagonal;
};

void expect_cells(const zul::AbstractCell& filled, const GridCell& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filled.cost, c.cost);
    EXPECT_EQ(filled.state == zul::AbstractCell::eBarred, c.barred);
    EXPECT_EQ(filled.freeMove, c.freeMove);
    EXPECT_EQ(filled.diagonalAllowed, c.diagonal);
}

// The fixture map: swamp, a web, hills, mountains and water with a bridge on row 0, an own
// castle at (0..2, 2..4) and a foreign one at (4..6, 2..4), an own army of 19 units at (10, 0).
TEST_F(MovementTest, TheFilledGridOfOneArmyMatchesTheHandWorkedTable) {
    cell(1, 0).terrain_code = kSwampCode;
    siteAt<SpiderWeb>(2, 0, kNeutral);
    cell(3, 0).terrain_code = kHillsCode;
    cell(4, 0).terrain_code = kMountainsCode;
    cell(8, 0).terrain_code = kDeepWaterCode;
    cell(9, 0).terrain_code = kDeepWaterCode;
    siteAt<Bridge>(9, 0, kMen);
    City::createItemAt(0, 2, Player::list.at(kMen));
    City::createItemAt(4, 2, Player::list.at(kDwarves));
    armyAt(10, 0, units(19));
    Army* mover = armyAt(0, 6, {walker()});

    const GridCell land[] = {
        {"plains weighs its cost", 0, 0, 2, false, false, true},
        {"swamp of cost 6 weighs 18", 1, 0, 18, false, false, true},
        {"a web without an arachnid weighs five times its own cost", 2, 0, 5, false, false, true},
        {"hills", 3, 0, 5, false, false, true},
        {"mountains are closed on foot", 4, 0, 0, true, false, true},
        {"deep water is closed on foot", 8, 0, 0, true, false, true},
        {"a bridge is open at its own cost", 9, 0, 1, false, false, true},
        {"an own castle's gate: free, no diagonals", 1, 2, 0, false, true, false},
        {"an own castle's side gate", 0, 3, 0, false, true, false},
        {"an own castle's corner is barred", 0, 2, 0, true, false, true},
        {"an own castle's middle", 1, 3, 2, false, false, true},
        {"a foreign castle's gate is barred", 5, 2, 0, true, true, false},
        {"a foreign castle's middle is barred", 5, 3, 2, true, false, true},
        {"a human army passes an own army of 19", 10, 0, 2, false, false, true},
    };
    const LandMoveStep human(*mover);
    for (const GridCell& c : land) {
        zul::AbstractCell filled;
        human.fill(filled, cell(c.x, c.y));
        expect_cells(filled, c);
    }

    // With an arachnid along, the web weighs its plain cost.
    mover->addUnits({unit(15, unit_kinds::kArachnid, kMen)});
    zul::AbstractCell web;
    LandMoveStep(*mover).fill(web, cell(2, 0));
    expect_cells(web, {"a web with an arachnid", 2, 0, 1, false, false, true});

    // A computer player's army may not plan through its own army of 19.
    Player::list.at(kMen)->setControl(1);
    zul::AbstractCell own;
    LandMoveStep(*mover).fill(own, cell(10, 0));
    expect_cells(own, {"a computer army is barred by an own army of 19", 10, 0, 2, true, false, true});

    // A ship opens only empty water, a bridge at no cost.
    Army* ship = armyAt(8, 1, {walker()});
    cell(8, 1).terrain_code = kDeepWaterCode;
    ship->transport = std::make_shared<TransportArmy>(1, 20, "Drekar");
    cell(7, 0).terrain_code = kDeepWaterCode;
    armyAt(7, 0, {walker()});
    const GridCell sea[] = {
        {"open water at its swimming cost", 8, 0, 1, false, false, true},
        {"a bridge at no cost", 9, 0, 0, false, true, true},
        {"water holding an army", 7, 0, 1, true, false, true},
        {"land", 0, 0, 0, true, false, true},
    };
    const ShipMoveStep sailing;
    for (const GridCell& c : sea) {
        zul::AbstractCell filled;
        sailing.fill(filled, cell(c.x, c.y));
        expect_cells(filled, c);
    }
}

TEST_F(MovementTest, APathThroughTheGateLeavesItOutAndNoPathKeepsTheOldOne) {
    City::createItemAt(0, 2, Player::list.at(kMen));
    City::createItemAt(4, 2, Player::list.at(kDwarves));
    Army* mover = armyAt(1, 1, {walker()});
    mover->planPath(zul::Point(1, 5));
    EXPECT_EQ(mover->path, (std::vector<zul::Point>{{1, 3}, {1, 5}}));
    EXPECT_TRUE(display.user_messages.empty());

    // The middle of the foreign castle lies among barred cells only.
    mover->planPath(zul::Point(5, 3));
    EXPECT_EQ(display.user_messages, std::vector<int>{36});
    EXPECT_EQ(mover->path, (std::vector<zul::Point>{{1, 3}, {1, 5}}));

    // Its own cell and no position plan nothing.
    mover->planPath(zul::Point(1, 1));
    mover->planPath(invalid_pos);
    EXPECT_EQ(mover->path, (std::vector<zul::Point>{{1, 3}, {1, 5}}));
    EXPECT_EQ(display.user_messages.size(), 1u);
}

TEST_F(MovementTest, TheGridFollowsTheMapSize) {
    Army* mover = armyAt(1, 1, {walker()});
    mover->planPath(zul::Point(11, 7));
    EXPECT_EQ(AbstractMap::instance().getWidth(), 12u);
    ASSERT_FALSE(mover->path.empty());
    EXPECT_EQ(mover->path.back(), zul::Point(11, 7));
    map_width = 20;
    EXPECT_EQ(AbstractMap::instance().getWidth(), 20u);
    EXPECT_EQ(AbstractMap::instance().at(19u, 7u).position, zul::Point(19, 7));
    map_width = 12;
}

// One table of the entry test and the payment: the unit, the army's cell and the target.
TEST_F(MovementTest, EntryAndPaymentEdgeCases) {
    cell(3, 0).terrain_code = kHillsCode;
    cell(5, 0).terrain_code = kDeepWaterCode;
    cell(6, 0).terrain_code = kDeepWaterCode;
    struct Case {
        const char* name;
        int moves, energy, maxEnergy;
        int skill;  // 0 none
        int from, to;  // x of the army's cell and of the target on row 0
        bool enters;
        int movesAfter, energyAfter;
    };
    const Case cases[] = {
        {"hills (5,5) with 3 moves", 3, 20, 20, 0, 2, 3, false, 0, 15},
        {"hills with 5 moves", 5, 20, 20, 0, 2, 3, true, 0, 15},
        {"hills with the negating skill", 3, 20, 20, eNegateTerrainMoveCostSkill, 2, 3, true, 1, 18},
        {"tireless at 0 energy", 4, 0, 65535, 0, 1, 2, true, 2, 0},
        {"short of energy", 4, 1, 20, 0, 1, 2, false, 2, -1},
        {"moves never below 0, energy may", 3, 2, 20, 0, 2, 3, false, 0, -3},
        {"water is closed on foot", 9, 20, 20, 0, 4, 5, false, 9, 20},
        {"a flier crosses water", 9, 20, 20, eFlightSkill, 4, 5, true, 7, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = walker();
        u->moves = c.moves;
        u->energy = c.energy;
        u->maxEnergy = c.maxEnergy;
        if (c.skill != 0)
            u->skills.add(nullptr, c.skill, 1, false, "");
        Army* a = armyAt(c.from, 0, {u});
        EXPECT_EQ(a->canEnter(&cell(c.to, 0), true), c.enters);
        units_pay_step_costs({u}, &cell(c.to, 0), 0);
        EXPECT_EQ(u->moves, c.movesAfter);
        EXPECT_EQ(u->energy, c.energyAfter);
        del_army(a->id, false);
    }
}

TEST_F(MovementTest, RidersAndFlyingMounts) {
    cell(5, 1).terrain_code = kDeepWaterCode;
    cell(6, 1).terrain_code = kDeepWaterCode;
    // A griffon carrying its rider; the army stands on water (5, 1).
    Unit* rider = walker();
    Unit* griffon = unit(unit_kinds::kGriffon, unit_kinds::kGriffonRace, kMen);
    griffon->skills.add(nullptr, eFlightSkill, 1, false, "");
    rider->skills.add(nullptr, eFlightSkill, 1, false, "");  // its own flight does not help
    qvx::MountRelation* pair = qvx::MountRelation::create(rider, griffon);
    rider->setMountRelation(pair);
    griffon->setMountRelation(pair);
    Army* a = armyAt(5, 1, {rider, griffon});
    EXPECT_TRUE(a->canEnter(&cell(6, 1), true)) << "together they fly";

    select(*a, {1});
    EXPECT_FALSE(a->canEnter(&cell(6, 1), true)) << "the rider could not stay behind on water";

    // On land the griffon may leave its rider behind.
    a->setPosition(zul::Point(4, 1));
    EXPECT_TRUE(a->canEnter(&cell(5, 1), true));

    // The rider selected without its mount walks, whatever its own flight skill.
    select(*a, {0});
    EXPECT_FALSE(can_fly_in_group(*rider, a->getSelectedUnits()));
    EXPECT_FALSE(a->canEnter(&cell(5, 1), true));
    EXPECT_FALSE(a->isPassable(&cell(5, 1), true));
    EXPECT_TRUE(a->canEnter(&cell(3, 1), true));
    EXPECT_TRUE(a->isPassable(&cell(5, 1), false));
}

TEST_F(MovementTest, ShipsAndOtherTransportsEnterByTheirOwnRule) {
    cell(5, 1).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(4, 1, {walker()});
    ship->transport = std::make_shared<TransportArmy>(1, 20, "Drekar");
    EXPECT_TRUE(ship->canEnter(&cell(5, 1), true));
    EXPECT_FALSE(ship->canEnter(&cell(3, 1), true));
    EXPECT_TRUE(ship->isPassable(&cell(5, 1), true));
    EXPECT_FALSE(ship->isPassable(&cell(3, 1), true));
    Army* empty = armyAt(6, 1, {});
    empty->transport = ship->transport;
    EXPECT_FALSE(empty->canEnter(&cell(5, 1), true)) << "a ship without live units cannot enter";
    ship->transport = std::make_shared<TransportArmy>(2, 20, "cart");
    EXPECT_TRUE(ship->canEnter(&cell(3, 1), true));
}

TEST_F(MovementTest, RestAndSpentMoves) {
    Unit* u = walker();
    Army* a = armyAt(1, 1, {u});
    EXPECT_TRUE(a->isFullyRested());
    EXPECT_FALSE(a->hasMovedUnits());
    u->moves = 3;
    EXPECT_FALSE(a->isFullyRested());
    EXPECT_TRUE(a->hasMovedUnits());
    a->kind = Army::kCart;
    u->moves = 12;
    EXPECT_TRUE(a->isFullyRested()) << "a cart is rested at 12 move points";
    EXPECT_TRUE(armyAt(2, 2, {})->isFullyRested());
    EXPECT_TRUE(units_can_act({}, 5, 5));
    EXPECT_FALSE(units_can_act({u}, 13, 0));
}

TEST_F(MovementTest, SightAndConcealment) {
    Unit* scout = walker();
    scout->range = 2;
    scout->detect = 0;
    Army* a = armyAt(5, 5, {scout});
    a->updateVisibility();
    EXPECT_EQ(cell(5, 5).visibility, 4);
    EXPECT_EQ(cell(7, 5).visibility, 1);
    EXPECT_EQ(cell(8, 5).visibility, 0);

    // Concealment: the lowest of the units on the terrain, the site's when lower and it covers
    // armies, the ambush's always; no units, no concealment.
    cell(3, 3).terrain_code = 58;  // forest
    Unit* hider = walker();
    hider->skills.add(nullptr, eForestConcealmentSkill, 1, false, "");
    Army* h = armyAt(3, 3, {hider});
    EXPECT_EQ(h->getStealth(), 1);
    auto saysInvisible = [](const Army& army) {
        InfoTable table;
        army.describe(table);
        for (const InfoRow& row : table.getRows())
            if (row.label == "Invisible")
                return true;
        return false;
    };
    EXPECT_TRUE(saysInvisible(*h));
    h->addUnits({walker()});
    EXPECT_FALSE(saysInvisible(*h));
    EXPECT_EQ(h->getStealth(), 0);
    EXPECT_EQ(armyAt(2, 3, {})->getStealth(), 0);
    h->removeUnits({h->getUnit(1)});
    Ambush* ambush = siteAt<Ambush>(3, 3, kMen);
    ambush->stealth = 3;
    ambush->discoverable = false;
    EXPECT_EQ(h->getStealth(), 3);
    h->kind = Army::kCart;
    EXPECT_EQ(h->getStealth(), 0);
}

// Whether an army is seen on its cell, by the cell's level: the terrain hides its units at most
// at level 1, an ambush or a site keeping the army by their own stealth. Every answer agrees
// with the rule itself (the level above the army's stealth).
TEST_F(MovementTest, AnArmyIsSeenWhereTheLevelIsAboveItsStealth) {
    enum Cover { kNone, kLyingInWait, kKeptBySite };
    struct Case {
        const char* name;
        bool hider;
        Cover cover;
        int level;
        bool seen;
    };
    const Case cases[] = {
        {"a cell never seen", false, kNone, 0, false},
        {"a hider on a cell never seen", true, kNone, 0, false},
        {"in sight", false, kNone, 1, true},
        {"a hider in sight", true, kNone, 1, false},
        {"a hider detected", true, kNone, 2, true},
        {"an ambush of stealth 3 at level 3", false, kLyingInWait, 3, false},
        {"an ambush of stealth 3 at level 4", false, kLyingInWait, 4, true},
        {"kept by an abatis (stealth 2) at level 2", false, kKeptBySite, 2, false},
        {"kept by an abatis at level 3", false, kKeptBySite, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renewMap();
        cell(3, 3).terrain_code = 58;  // forest
        Unit* member = walker();
        if (c.hider)
            member->skills.add(nullptr, eForestConcealmentSkill, 1, false, "");
        Army* army = armyAt(3, 3, {member});
        if (c.cover == kLyingInWait) {
            Ambush* ambush = siteAt<Ambush>(3, 3, kMen);
            ambush->stealth = 3;
            ambush->discoverable = false;
        } else if (c.cover == kKeptBySite) {
            siteAt<Abatis>(3, 3, kDwarves)->armyId = army->id;
        }
        cell(3, 3).visibility = c.level;
        EXPECT_EQ(army->isVisible(), c.seen);
        EXPECT_EQ(c.level > army->getStealth(), c.seen);
    }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Where the view goes at a turn start, by the scenario's centring choice.
TEST_F(MovementTest, CenteringOnTheCapitalAPositionOrAScenarioUnit) {
    TurnJournal journal;
    FakePlayScreen screen(journal);
    qvx::ScopedPlayScreenService scoped(screen);
    City::createItemAt(4, 2, Player::list.at(kMen));
    Unit* marked = walker();
    marked->skills.add(nullptr, eUnitIdSkill, 7, false, "");
    armyAt(9, 6, {walker(), marked});

    qvx::CenteringInfo centering;
    centering.apply(current_player);
    centering.mode = qvx::CenteringInfo::ePosition;
    centering.pos = zul::Point(3, 1);
    centering.apply(current_player);
    centering.mode = qvx::CenteringInfo::eUnit;
    centering.unitId = 7;
    centering.apply(current_player);
    centering.unitId = 8;  // no unit carries it: the view stays
    centering.apply(current_player);
    centering.apply(nullptr);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"camera: 4,2", "camera: 3,1", "camera: 9,6"}));
}

}  // namespace
}  // namespace qvtest
