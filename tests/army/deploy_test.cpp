// Placing units into armies, the joining rules, split, combine and longships, and a seeded
// random run of all of them that checks the slots and the cells' army places after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "army/map_army_fixture.h"
#include "army/split_combine.h"
#include "army/transport_army.h"
#include "army/unit_deployer.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/pooled_site.h"
#include "support/fake_army_services.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// A plain map-army fixture for placing units, splitting, combining and the longship.
class DeployTest : public MapArmyTest {};

// A site that keeps an army inside and records the units that enter it.
class Keep : public PooledSite<Keep, 200> {
public:
    std::string getTypeName() const override { return "keep"; }
    // Not walk-through; the test expects the deployed army to stay inside rather than on the map
    // cell.
    bool isWalkThrough() const override { return false; }
    // Only the count of each entering list is kept, so the test can see one call per deploy: 2,
    // then 3.
    void onEnter(const UnitList& units) override { entered.push_back(units.size()); }
    std::vector<std::size_t> entered;
};

// Two deploys with the site army in use, of 2 and then 3 units, grow one army of 5 kept by the
// site. No army stands on cell (4, 4), and no error is logged.
TEST_F(DeployTest, TheArmyKeptInsideASiteGrowsAndTheSiteHearsOfEveryPlacement) {
    Keep* keep = Keep::createItemAt(4, 4, Player::list.at(kMen));
    UnitDeployer deployer;
    deployer.useSiteArmy = true;
    LogCapture errors(zul::eLogError);
    for (int n : {2, 3}) {
        deployer.setTargetSite(keep);
        EXPECT_TRUE(deployer.deploy(units(n)).ok);
    }
    ASSERT_NE(keep->getArmy(), nullptr);
    EXPECT_EQ(keep->getArmy()->getUnitCount(), 5);
    EXPECT_EQ(Army::getItemAt(4, 4), nullptr) << "the army stays hidden in the site";
    EXPECT_EQ(keep->entered, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(errors.text(), "");
    // The keep's own pool is emptied at the end of the test.
    Keep::deinitList();
}

// 25 units on two cells: the first cell's army takes 20, the second takes the 5 left. lastArmy is
// the second army, armies lists both in order, no unit is left over, and the units are grouped by
// the two cells.
TEST_F(DeployTest, OneAtATimeFillsTheFirstCellThenTheNext) {
    UnitDeployer deployer({{2, 2}, {3, 2}});
    const std::vector<Unit*> newcomers = units(25);
    const DeployResult result = deployer.deploy(newcomers);
    EXPECT_TRUE(result.ok);
    Army* first = Army::getItemAt(2, 2);
    Army* second = Army::getItemAt(3, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getUnitCount(), 20);
    EXPECT_EQ(second->getUnitCount(), 5);
    EXPECT_EQ(deployer.lastArmy, second);
    EXPECT_EQ(deployer.armies, (std::vector<Army*>{first, second}));
    EXPECT_TRUE(deployer.leftoverUnits.empty());
    EXPECT_EQ(deployer.unitsByCell.size(), 2u);
}

// With keepTogether, no single cell can take all 25 when an army holds 20, so nothing is placed.
// The too-many warning is returned, no army is in use, and every unit is left over in its order.
TEST_F(DeployTest, KeepTogetherLeavesNothingWhenNoCellTakesAll) {
    UnitDeployer deployer({{2, 2}, {3, 2}});
    deployer.keepTogether = true;
    const std::vector<Unit*> newcomers = units(25);
    const DeployResult result = deployer.deploy(newcomers);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messageId, eMsg_JoinArmyToManyUnits_Warning);
    EXPECT_EQ(Army::getItemAt(2, 2), nullptr);
    EXPECT_EQ(Army::getItemAt(3, 2), nullptr);
    for (const Army* a : Army::list)
        EXPECT_FALSE(a->isInUse());
    EXPECT_EQ(deployer.leftoverUnits, newcomers);
}

TEST_F(DeployTest, EmptyListForeignTargetAndNewArmyOnly) {
    UnitDeployer deployer({{2, 2}});
    // An empty list fails and places nothing.
    EXPECT_FALSE(deployer.deploy(std::vector<Unit*>{}).ok);
    EXPECT_TRUE(deployer.placedUnits.empty());

    // A dwarf army as target is refused with no message id and keeps its single unit.
    Army* theirs = armyAt(4, 4, {unit(15, 3, kDwarves)}, kDwarves);
    deployer.setTargetArmy(theirs);
    const DeployResult refused = deployer.deploy(unit());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messageId, 0);
    EXPECT_EQ(theirs->getUnitCount(), 1);

    Army* mine = armyAt(5, 5, {unit()});
    // Setting target cells replaces the army target. With newArmyOnly the own army at (5, 5) is
    // passed over, and a new army of 2 is made on (6, 5).
    deployer.setTargetCells({{5, 5}, {6, 5}});
    deployer.newArmyOnly = true;
    EXPECT_TRUE(deployer.deploy(units(2)).ok);
    EXPECT_EQ(mine->getUnitCount(), 1);
    ASSERT_NE(Army::getItemAt(6, 5), nullptr);
    EXPECT_EQ(Army::getItemAt(6, 5)->getUnitCount(), 2);
}

// The joining rules, one case per refusal and the passes next to them.
TEST_F(DeployTest, JoiningRules) {
    // kPlain, kPikeman and kHumanUnit fall to make's default branch and keep what unit(15, kHuman)
    // gives; every other mix changes one trait, or two for the racist orc.
    enum Mix { kPlain, kUndead, kHighUndead, kDead, kSummoned, kWarlock, kHealer, kMoralist,
               kVillain, kNoble, kMercenary, kGriffonUnit, kHero, kPikeman, kPegasusUnit,
               kRacistOrc, kHumanUnit, kOrcUnit };
    auto make = [this](Mix mix) {
        Unit* u = unit(15, kHuman);
        switch (mix) {
        case kUndead: u->lifeType = 2; break;
        case kHighUndead: u->lifeType = 3; break;
        case kDead: u->lifeType = 1; break;
        case kSummoned: u->summoned = true; break;
        case kWarlock: u->skills.add(nullptr, eWarlockSkill, 1, false, ""); break;
        case kHealer: u->skills.add(nullptr, eHealingSkill, 1, false, ""); break;
        case kMoralist: u->skills.add(nullptr, eMoralistSkill, 1, false, ""); break;
        case kVillain: u->skills.add(nullptr, eVillainSkill, 1, false, ""); break;
        case kNoble: u->skills.add(nullptr, eNobleBirthSkill, 1, false, ""); break;
        case kMercenary: u->skills.add(nullptr, eMercenarySkill, 1, false, ""); break;
        case kGriffonUnit: u->race = kGriffonRace; break;
        case kHero: u->hero = true; break;
        case kPegasusUnit: u->type = kPegasus; break;
        case kRacistOrc: u->race = kOrc; u->racist = true; break;
        case kOrcUnit: u->race = kOrc; break;
        default: break;
        }
        return u;
    };
    // The target army: ordinary, a cart, a longship, guards that cannot be commanded.
    enum Target { kOrdinaryArmy, kCartArmy, kLongshipArmy, kGuardArmy };
    struct Case {
        const char* name;
        std::vector<Mix> joining;
        std::vector<Mix> army;
        // -1 means the units may join; any other value is the message id the refusal must carry.
        int expected;  // -1 joins
        Target target = kOrdinaryArmy;
        int extraJoining = 0;  // plain units added to the joining side
        int extraInArmy = 0;   // plain units added to the army
    };
    // The size cases work the limit of 20: 1 + 18 extra in the army take 1 more, making 20, but
    // refuse 2, which would make 21; an empty army takes 1 + 19 extra, making 20. The cart case
    // refuses with the cart message although the joining side also mixes undead with the living.
    const std::vector<Case> cases = {
        {"19 units take one more", {kPlain}, {kPlain}, -1, kOrdinaryArmy, 0, 18},
        {"19 units refuse two", {kPlain, kPlain}, {kPlain}, eMsg_JoinArmyToManyUnits_Warning, kOrdinaryArmy, 0, 18},
        {"an empty army takes 20", {kPlain}, {}, -1, kOrdinaryArmy, 19, 0},
        {"a cart before the mix", {kUndead, kPlain}, {kPlain}, eMsg_CantJoin_Warning, kCartArmy},
        {"a longship", {kPlain}, {kPlain}, eMsg_CantJoinTransports_Warning, kLongshipArmy},
        {"guards that cannot be commanded", {kPlain}, {kPlain}, eMsg_CantJoinArmyCanNotCommand, kGuardArmy},
        {"undead with the living", {kUndead}, {kPlain}, eMsg_UndeadStack_Warning},
        {"undead with summoned, warlocks and high undead", {kUndead}, {kSummoned, kWarlock, kHighUndead}, -1},
        {"a healer with high undead", {kHealer}, {kHighUndead}, eMsg_CantJoinLifeAndDeath},
        {"a healer with the dead", {kHealer}, {kDead}, eMsg_CantJoinLifeAndDeath},
        {"a moralist with a villain", {kMoralist}, {kVillain}, eMsg_CantJoinMoralistAndVillian},
        {"noble-born with mercenaries", {kNoble}, {kMercenary}, eMsg_KnightsAndMercsStack_Warning},
        {"a griffon with a hero", {kGriffonUnit}, {kHero}, -1},
        {"a griffon with a pikeman", {kGriffonUnit}, {kPikeman}, eMsg_GriffinsStackWith_Warning},
        {"a pegasus with a pikeman", {kPegasusUnit}, {kPikeman}, eMsg_TamePegasus_Warning},
        {"a pegasus with a hero", {kPegasusUnit}, {kHero}, -1},
        {"a racist orc joining humans", {kRacistOrc}, {kHumanUnit}, eMsg_CantJoinTheseUnits_Warning},
        {"a racist orc joining an orc-led mix", {kRacistOrc}, {kOrcUnit, kHumanUnit}, -1},
        {"a racist orc joining an empty army", {kRacistOrc}, {}, -1},
    };
    // Each case's army gets a new cell on row 7, x cycling 0 to 11, and is deleted after the
    // check.
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Unit*> joining, members;
        for (Mix m : c.joining) joining.push_back(make(m));
        for (int i = 0; i < c.extraJoining; ++i) joining.push_back(make(kPlain));
        for (Mix m : c.army) members.push_back(make(m));
        for (int i = 0; i < c.extraInArmy; ++i) members.push_back(make(kPlain));
        Army* target = armyAt(x++ % 12, 7, members);
        if (c.target == kCartArmy)
            target->kind = Army::kCart;
        else if (c.target == kLongshipArmy)
            make_longship_transport(target);
        else if (c.target == kGuardArmy)
            target->commandable = false;
        // A fresh deployer only checks room here; the target army is not changed.
        const DeployResult r = UnitDeployer().checkRoom(joining, target);
        EXPECT_EQ(r.ok, c.expected < 0);
        EXPECT_EQ(r.messageId, c.expected < 0 ? 0 : c.expected);
        del_army(target->id, false);
    }
}

// With units 0 and 1 selected, split keeps them in a and moves the three unselected units, in
// their order, to a new army on the same cell, which takes the second place.
TEST_F(DeployTest, SplitLeavesTheUnselectedBehindAndTheSiteKeepsThem) {
    Army* a = armyAt(3, 3, units(5));
    select(*a, {0, 1});
    const std::vector<Unit*> staying = a->getUnselectedUnits();
    split(a);
    EXPECT_EQ(a->getUnitCount(), 2);
    Army* rest = staying.front()->getArmy();
    ASSERT_NE(rest, a);
    EXPECT_EQ(rest->getUnits(), staying);
    EXPECT_EQ(cell(3, 3).first_army, a);
    EXPECT_EQ(cell(3, 3).second_army, rest);

    // A third army is refused: the army stays whole.
    select(*a, {0});
    split(a);
    // The cell already holds two armies, so the second split leaves a unchanged.
    EXPECT_EQ(a->getUnitCount(), 2);

    // A garrison's staying party becomes the site's army.
    Site* ruin = Site::createItemAt(6, 6, Player::list.at(kMen));
    cell(6, 6).overlay_code = 1;
    Army* garrison = armyAt(6, 6, units(3));
    ruin->setArmy(garrison);
    select(*garrison, {0});
    // Splitting a site's garrison leaves the unselected two as a new army that becomes the site's
    // army, while the moving one stays in the old army.
    split(garrison);
    ASSERT_NE(ruin->getArmy(), garrison);
    EXPECT_EQ(ruin->getArmy()->getUnitCount(), 2);
    EXPECT_EQ(garrison->getUnitCount(), 1);
}

// combine(target, mover) moves the mover onto the target's cell and takes the target's units in.
// An army with itself and a cart as target are refused; 17 + 5 = 22 is over 20 and refused with
// the warning. The 10-unit army and a's 3 units make 13 in a at (5, 5), with a's own units still
// selected and the target gone.
TEST_F(DeployTest, CombineEdgeCases) {
    Army* a = armyAt(2, 2, units(3));
    EXPECT_FALSE(combine(a, a));

    Army* cart = armyAt(3, 2, {unit()});
    cart->kind = Army::kCart;
    EXPECT_FALSE(combine(cart, a));
    EXPECT_EQ(a->getUnitCount(), 3);

    Army* big = armyAt(4, 2, units(17));
    Army* five = armyAt(4, 3, units(5));
    EXPECT_FALSE(combine(big, five));
    EXPECT_EQ(display.user_messages.back(), eMsg_JoinArmyToManyUnits_Warning);
    EXPECT_EQ(big->getUnitCount(), 17);
    EXPECT_EQ(five->getUnitCount(), 5);

    Army* ten = armyAt(5, 5, units(10));
    const int tenId = ten->id;
    const std::vector<Unit*> joined = a->getUnits();
    EXPECT_TRUE(combine(ten, a));
    EXPECT_EQ(a->getPosition(), zul::Point(5, 5));
    EXPECT_EQ(a->getUnitCount(), 13);
    EXPECT_EQ(a->getSelectedUnits(), joined);
    EXPECT_FALSE(Army::list[tenId]->isInUse());
    EXPECT_EQ(cell(5, 5).getArmy(), a);
    EXPECT_EQ(cell(2, 2).getArmy(), nullptr);

    // A site's army as target: the combined army becomes the site's.
    Site* ruin = Site::createItemAt(7, 7, Player::list.at(kMen));
    cell(7, 7).overlay_code = 1;
    Army* garrison = armyAt(7, 7, units(2));
    ruin->setArmy(garrison);
    Army* b = armyAt(7, 6, units(2));
    // The combined army takes the site's army place and is not placed on the site's cell.
    EXPECT_TRUE(combine(garrison, b));
    EXPECT_EQ(ruin->getArmy(), b);
    EXPECT_EQ(cell(7, 7).getArmy(), nullptr);
}

// With 2 of the garrison's 4 selected, the moving part combines with its neighbour of 2 and keeps
// the garrison's army, now 4 strong. The 2 left behind become a new army that the site holds at
// (6, 6), not placed on the cell.
TEST_F(DeployTest, AGarrisonPartlyCombinedOntoANeighbourLeavesItsRestAsTheSiteArmy) {
    Site* ruin = Site::createItemAt(6, 6, Player::list.at(kMen));
    cell(6, 6).overlay_code = 1;
    Army* garrison = armyAt(6, 6, units(4));
    ruin->setArmy(garrison);
    Army* neighbour = armyAt(7, 6, units(2));
    select(*garrison, {0, 1});
    ASSERT_TRUE(combine(neighbour, garrison));
    Army* rest = ruin->getArmy();
    ASSERT_NE(rest, nullptr);
    EXPECT_NE(rest, garrison);
    EXPECT_EQ(rest->getPosition(), zul::Point(6, 6));
    EXPECT_EQ(rest->getUnitCount(), 2);
    EXPECT_EQ(cell(6, 6).getArmy(), nullptr);
    EXPECT_EQ(garrison->getUnitCount(), 4);
}

// Slots per unit size: size 1 takes 1 and size 3 takes 20, while size 4 gives 0. The ship holds 20
// slots: twenty size-1 units fit, as does one size-3 unit, but that unit with one more does not,
// at 21.
TEST_F(DeployTest, LongshipSlotsBoardingAndLanding) {
    EXPECT_EQ(SlotsOccupied::size_to_slots(1), 1);
    EXPECT_EQ(SlotsOccupied::size_to_slots(3), 20);
    EXPECT_EQ(SlotsOccupied::size_to_slots(4), 0);
    TransportArmy record(1, 20, "Drekar");
    std::vector<Unit*> twenty = units(20);
    for (Unit* u : twenty) u->size = 1;
    EXPECT_TRUE(record.hasRoomFor(twenty));
    Unit* huge = unit();
    huge->size = 3;
    EXPECT_TRUE(record.hasRoomFor({huge}));
    EXPECT_FALSE(record.hasRoomFor({huge, twenty[0]}));

    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService scoped(orders);
    cell(5, 4).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(5, 4, {unit()});
    std::shared_ptr<TransportArmy> longship = make_longship_transport(ship);
    EXPECT_EQ(ship->kind, Army::kLongship);
    Army* crew = armyAt(4, 4, units(3));
    // The fake order service refuses steps until allowSteps is set, so the first boarding leaves
    // the crew ashore.
    longship->load(ship, crew);  // the mover refuses the step
    EXPECT_FALSE(crew->aboard);
    EXPECT_EQ(longship->getCargoArmy(), nullptr);
    orders.allowSteps = true;
    longship->load(ship, crew);
    // A boarded army is marked aboard and carries the ship's id; it leaves its cell, while the
    // ship stays on its water cell.
    EXPECT_TRUE(crew->aboard);
    EXPECT_EQ(crew->carrier, ship->id);
    EXPECT_EQ(longship->getCargoArmy(), crew);
    EXPECT_EQ(cell(4, 4).getArmy(), nullptr);
    EXPECT_EQ(cell(5, 4).getArmy(), ship);

    orders.allowSteps = false;
    // A refused landing leaves the crew aboard and still the cargo; a landing that is allowed
    // clears the carrier to -1 and places the crew on the cell.
    longship->unload(6, 4);
    EXPECT_TRUE(crew->aboard) << "a failed landing stays aboard";
    EXPECT_EQ(longship->getCargoArmy(), crew);
    orders.allowSteps = true;
    longship->unload(4, 3);
    EXPECT_FALSE(crew->aboard);
    EXPECT_EQ(crew->carrier, -1);
    EXPECT_EQ(longship->getCargoArmy(), nullptr);
    EXPECT_EQ(cell(4, 3).getArmy(), crew);
    longship->unload(4, 2);  // empty: nothing
    longship->load(ship, nullptr);
    EXPECT_EQ(longship->getCargoArmy(), nullptr);
}

// A mover for the random run: a partly selected army splits first and its moving part steps
// at once; a step onto an own army combines; a boarding army joins the army already aboard.
class RandomRunMover : public qvx::ArmyOrderService {
public:
    // Armies aboard do not look at the cell: a ship at the target that carries an army takes the
    // mover in by combining, and any other step just moves it. On land, an army of another owner
    // at the target refuses the step, an own one is combined with, and a cell with both places
    // taken refuses.
    bool moveArmy(Army& army, int x, int y) override {
        // After split, this army holds only the selected units, so only they move.
        if (army.getSelectedUnitCount() != army.getUnitCount())
            split(&army);
        if (army.aboard) {
            for (Army* ship : Army::list)
                if (ship->isInUse() && ship->transport && ship->x == x && ship->y == y)
                    if (Army* carried = ship->transport->getCargoArmy())
                        return combine(carried, &army);
            army.setPosition(zul::Point(x, y));
            return true;
        }
        MapPos* target = get_map_pos(x, y);
        Army* there = target->getArmy();
        // A foreign army returns false before combine is called.
        if (there != nullptr && there != &army)
            return there->owner == army.owner && combine(there, &army);
        if (target->first_army != nullptr && target->second_army != nullptr)
            return false;
        army.setPosition(zul::Point(x, y));
        return true;
    }
    // Records into selected_army, the global the boarding test checks.
    void selectMapObject(Army* army) override { selected_army = army; }
};

// Boarding a ship that already carries an army joins the carried army; a full ship says so
// and selects the boarded army, a fuller one would not fit.
TEST_F(DeployTest, BoardingJoinsTheCarriedArmyAndAFullShipSaysSo) {
    // 17 units board first and select nothing. A second army of 3 then boards and combines with
    // the carried one, so it holds 20, is aboard, and the first army leaves use; the full-ship
    // line is logged and the boarded army is selected.
    RandomRunMover mover;
    qvx::ScopedArmyOrderService scoped(mover);
    cell(5, 4).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(5, 4, {unit()});
    std::shared_ptr<TransportArmy> longship = make_longship_transport(ship);
    Army* first = armyAt(4, 4, units(17));
    longship->load(ship, first);
    ASSERT_EQ(longship->getCargoArmy(), first);
    EXPECT_EQ(selected_army, nullptr);

    Army* second = armyAt(4, 5, units(3));
    const int firstId = first->id;
    qvtest::LogCapture log(zul::eLogInfo);
    longship->load(ship, second);
    EXPECT_EQ(longship->getCargoArmy(), second);
    EXPECT_EQ(second->getUnitCount(), 20);
    EXPECT_TRUE(second->aboard);
    EXPECT_FALSE(Army::list[firstId]->isInUse());
    EXPECT_TRUE(log.contains("Transport is full and ready to go!"));
    EXPECT_EQ(selected_army, second);
}

// Pushing b selects it and remembers a; popping brings a back and forgets it. A second pop with
// nothing remembered leaves no selection, as does pushing null.
TEST_F(DeployTest, ASelectionPushedIsPoppedBack) {
    FakeArmyOrders orders;
    qvx::ScopedArmyOrderService scoped(orders);
    Army* a = armyAt(1, 1, {unit()});
    Army* b = armyAt(2, 1, {unit()});
    select_map_object(a);
    push_army_selection(b);
    EXPECT_EQ(selected_army, b);
    pop_army_selection();
    EXPECT_EQ(selected_army, a);
    EXPECT_EQ(saved_selected_army, nullptr);
    pop_army_selection();  // nothing remembered: no selection
    EXPECT_EQ(selected_army, nullptr);
    push_army_selection(nullptr);
    EXPECT_EQ(selected_army, nullptr);
}

// Each live unit in exactly one army's slots, slots packed, at most 20 units an army and two
// armies a cell, aboard and site armies registered nowhere, every other army registered, and
// the places of a cell holding only armies in use that stand there.
void check_world(const char* step) {
    SCOPED_TRACE(step);
    std::map<int, int> slotsOfUnit;
    std::map<const MapPos*, int> unitsOnCell;
    for (const Army* a : Army::list) {
        if (!a->isInUse())
            continue;
        // Once an empty slot is seen, any later filled slot fails the packed-slots check.
        bool gap = false;
        for (int i = 0; i < Army::kMaxUnits; ++i) {
            const Unit* u = a->getUnit(i);
            if (u == nullptr) {
                gap = true;
                continue;
            }
            EXPECT_FALSE(gap) << "slots of army " << a->id << " not packed";
            EXPECT_EQ(u->getArmy(), a);
            ++slotsOfUnit[u->id];
        }
        const MapPos* c = a->getMapPos();
        const bool registered = c->first_army == a || c->second_army == a;
        // Armies aboard and site armies must not be in a cell's places, and every other army in
        // use must be.
        if (a->aboard || a->isGarrisonHere())
            EXPECT_FALSE(registered) << "army " << a->id;
        else
            EXPECT_TRUE(registered) << "army " << a->id << " at " << a->x << "," << a->y;
        // Units aboard count toward no cell.
        if (!a->aboard)
            unitsOnCell[c] += a->getUnitCount();
    }
    for (const Unit* u : Unit::list)
        if (u->isInUse()) {
            // Zero slots means a live unit was lost from every army; two means it sits in two.
            EXPECT_EQ(slotsOfUnit[u->id], 1) << "unit " << u->id;
        }
    for (const auto& [c, count] : unitsOnCell)
        EXPECT_LE(count, 2 * Army::kMaxUnits);
    // The two places of a cell hold only armies in use that stand there, openly.
    for (int y = 0; y < map_height; ++y)
        for (int x = 0; x < map_width; ++x)
            for (const Army* placed : {get_map_pos(x, y)->first_army, get_map_pos(x, y)->second_army})
                if (placed != nullptr) {
                    EXPECT_TRUE(placed->isInUse()) << x << "," << y;
                    EXPECT_EQ(placed->getPosition(), zul::Point(x, y));
                    EXPECT_FALSE(placed->aboard);
                    EXPECT_FALSE(placed->isGarrisonHere());
                }
}

// The seed makes the 400 steps repeatable. Row 7 from x 8 to 11 is water with the ship at (9, 7),
// and the ruin keeps a garrison of 4. Each step draws one of five actions: action 0, or no own
// army on land, deploys 1 to 6 units into two random cells. The others pick one of the men's
// ordinary armies on land with a random selection of at least one unit, and split it, move it one
// cell, or, for action 4, board, land or head for the shore.
TEST_F(DeployTest, SeededRandomRunKeepsEveryUnitInOneSlotAndEveryArmyInOnePlace) {
    RandomRunMover mover;
    qvx::ScopedArmyOrderService scoped(mover);
    zul::srand(1234);
    for (int x = 8; x < 12; ++x)
        cell(x, 7).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(9, 7, {unit()});
    std::shared_ptr<TransportArmy> longship = make_longship_transport(ship);
    Site* ruin = Site::createItemAt(3, 3, Player::list.at(kMen));
    ruin->destroyArmy();  // the creatures it was populated with make way for the test's
    cell(3, 3).overlay_code = 1;
    ruin->setArmy(armyAt(3, 3, units(4)));
    check_world("start");
    // roll(n) draws from 0 to n - 1.
    auto roll = [](int n) { return zul::random_range(0, n - 1); };
    auto ownArmies = [] {
        std::vector<Army*> mine;
        for (Army* a : Army::list)
            if (a->isInUse() && a->owner == kMen && a->kind == Army::kOrdinary && !a->aboard)
                mine.push_back(a);
        return mine;
    };
    for (int step = 0; step < 400; ++step) {
        const int action = roll(5);
        std::vector<Army*> mine = ownArmies();
        if (action == 0 || mine.empty()) {
            UnitDeployer deployer({{roll(8), roll(7)}, {roll(8), roll(7)}});
            deployer.deploy(units(1 + roll(6)));
        } else {
            Army* a = mine[roll(static_cast<int>(mine.size()))];
            a->unselectAll();
            for (int i = 0; i < a->getUnitCount(); ++i)
                if (roll(2) == 0)
                    a->selected[i] = 1;
            // With no unit selected, slot 0 is taken, so every action has a part to move or split.
            if (a->getSelectedUnitCount() == 0)
                a->selected[0] = 1;
            if (action == 1) {
                split(a);
            } else if (action == 2 || action == 3) {
                // Clamping to x 0..7 and y 0..6 keeps these steps off the water row 7.
                const int x = std::clamp(a->x + roll(3) - 1, 0, 7);
                const int y = std::clamp(a->y + roll(3) - 1, 0, 6);
                move_army(a, x, y);
            } else if (a->x >= 7 && a->y >= 6) {
                longship->load(ship, a);
            } else if (longship->getCargoArmy() != nullptr) {
                // The landing cell is (8, 6) or (7, 6).
                longship->unload(8 - roll(2), 6);
            } else {
                move_army(a, 8, 6);
            }
        }
        check_world(("step " + std::to_string(step)).c_str());
        // The run stops at the first failing step, so the trace names that step.
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace qvtest
