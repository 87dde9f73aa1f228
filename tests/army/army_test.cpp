// The army record: packed slots in two rows, selection, cell registration, lookups by
// position, ownership and mount relations across armies.
#include <gtest/gtest.h>

#include <string>

#include "army/army_fixture.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

// Slots hold the given units from slot 0 on, each linked to the army; the others are empty.
void expect_packed(const Army& army, const std::vector<Unit*>& units) {
    for (int i = 0; i < Army::kMaxUnits; ++i) {
        if (i < static_cast<int>(units.size())) {
            EXPECT_EQ(army.unitSlots[i], units[i]->id) << "slot " << i;
            EXPECT_EQ(units[i]->army, &army) << "slot " << i;
        } else {
            EXPECT_EQ(army.unitSlots[i], -1) << "slot " << i;
        }
    }
    EXPECT_EQ(army.getUnitCount(), static_cast<int>(units.size()));
}

// The army stands in exactly one place of its own cell and in no place of the cells around.
void expect_registered_only_at(const Army& army, int x, int y) {
    // Scans a 20 × 5 block of cells and counts the army in each cell's two places; passing (-1,
    // -1) expects it in none of them.
    for (int cy = 0; cy < 5; ++cy)
        for (int cx = 0; cx < 20; ++cx) {
            const MapPos& cell = *get_map_pos(cx, cy);
            const int places = (cell.first_army == &army) + (cell.second_army == &army);
            EXPECT_EQ(places, cx == x && cy == y ? 1 : 0) << "cell " << cx << "," << cy;
        }
}

// A one-cell site kind with a pool of its own.
class Camp : public StaticMapObj, public HasStaticObjectList_MapObj<Camp> {
public:
    // Removal frees the camp from its own pool.
    void removeFromList() override { delItem(id); }
    std::string getTypeName() const override { return "camp"; }
    bool isWalkThrough() const override { return false; }
};

}  // namespace

TEST_F(ArmyTest, ANewArmyIsEmptyRegisteredAndReset) {
    Army* army = Army::createItemAt(3, 2, nullptr);
    // The first army in an empty pool gets id 0.
    EXPECT_EQ(army->id, 0);
    EXPECT_TRUE(army->isInUse());
    EXPECT_EQ(army->getPosition(), zul::Point(3, 2));
    expect_registered_only_at(*army, 3, 2);
    expect_packed(*army, {});
    EXPECT_EQ(army->getSelectedFlags(), std::vector<int>(20, 0));
    EXPECT_EQ(army->kind, Army::kOrdinary);
    EXPECT_TRUE(army->commandable);
    EXPECT_EQ(army->carrier, -1);
    EXPECT_EQ(army->savedScreenValue, -1);
    EXPECT_FALSE(army->is_static);
    EXPECT_EQ(army->size, 1);
    EXPECT_EQ(army->getPathEnd(), zul::Point(0, 0)) << "no path: (0, 0), not the invalid point";
}

TEST_F(ArmyTest, BothRowsStayConsistentThroughAddsRemovesAndAMove) {
    Army* army = Army::createItemAt(5, 1, nullptr);
    std::vector<Unit*> units = newUnits(14);

    // Twelve units: the first row full, two in the second.
    ASSERT_TRUE(army->addUnits({units.begin(), units.begin() + 12}));
    expect_packed(*army, {units.begin(), units.begin() + 12});
    std::vector<int> flags(20, 0);
    std::fill(flags.begin(), flags.begin() + 12, 1);
    // addUnits selects every unit it adds.
    EXPECT_EQ(army->getSelectedFlags(), flags);

    // Unselect the first row, add two more: only the new ones join the selection.
    army->unselectAll();
    // selectUnits replaces the whole selection, so only slots 10 and 11 are selected before the
    // two new units join.
    army->selectUnits({units[10], units[11]});
    ASSERT_TRUE(army->addUnits({units[12], units[13]}));
    expect_packed(*army, units);
    flags.assign(20, 0);
    flags[10] = flags[11] = flags[12] = flags[13] = 1;
    EXPECT_EQ(army->getSelectedFlags(), flags);

    // Remove one unit of each row: the others close up and all end selected.
    army->removeUnits({units[3], units[11]});
    std::vector<Unit*> left = units;
    left.erase(left.begin() + 11);
    left.erase(left.begin() + 3);
    expect_packed(*army, left);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(army->selected[i], 1) << "slot " << i;
    // An empty slot and indices outside 0 to 19 both give nullptr.
    EXPECT_EQ(army->getUnit(12), nullptr);
    EXPECT_EQ(army->getUnit(20), nullptr);
    EXPECT_EQ(army->getUnit(-1), nullptr);

    // A unit of another army is ignored.
    Unit* stranger = Unit::newItem(nullptr);
    // The stranger belongs to no army here, so nothing changes.
    army->removeUnit(stranger);
    expect_packed(*army, left);

    // The move: the army leaves its cell and stands in the new one only.
    army->setPosition(zul::Point(6, 2));
    expect_registered_only_at(*army, 6, 2);
    expect_packed(*army, left);
    EXPECT_EQ(Army::getItemAt(6, 2), army);
    EXPECT_EQ(Army::getItemAt(5, 1), nullptr);
}

TEST_F(ArmyTest, AThirdArmyOnACellKeepsItsPositionButNoPlace) {
    Army* first = Army::createItemAt(8, 3, nullptr);
    Army* second = Army::createItemAt(8, 3, nullptr);
    MapPos& cell = *get_map_pos(8, 3);
    EXPECT_EQ(cell.first_army, first);
    EXPECT_EQ(cell.second_army, second);

    // Two armies are in order: the first is the army there, and nothing is said.
    qvtest::LogCapture log(zul::eLogWarning);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cell.getArmy(), first);
    // A cell has only two army places, so the third army keeps its position but is not registered
    // in the cell, and a warning is logged.
    Army* third = Army::createItemAt(8, 3, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(log.contains("Invalid state of army index"));
    // A third is not: it keeps its position but gets no place, and the log says so.
    EXPECT_TRUE(log.contains("Can not set army 2 at pos (8,3)"));
    EXPECT_EQ(third->getPosition(), zul::Point(8, 3));
    EXPECT_EQ(cell.first_army, first);
    EXPECT_EQ(cell.second_army, second);

    // The first leaves: the third does not slip in by itself; the second stays the army there.
    Army::delItem(first->id);
    // Deleting the first army clears only its place, and getArmy then answers with the second
    // army.
    EXPECT_EQ(cell.first_army, nullptr);
    EXPECT_EQ(cell.getArmy(), second);

    // Cells really out of order: one army in both places, a deleted army left behind.
    struct Case {
        const char* name;
        Army* firstPlace;
        Army* secondPlace;
    };
    // Each corrupt state makes getArmy return the first place and log a warning, with nothing
    // written to stdout.
    for (const Case& c : {Case{"one army twice", second, second}, Case{"an army gone", first, nullptr}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        cell.first_army = c.firstPlace;
        cell.second_army = c.secondPlace;
        testing::internal::CaptureStdout();
        EXPECT_EQ(cell.getArmy(), c.firstPlace);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(log.contains("[Warning] [MapPos::getArmy] Invalid state of army index at pos (8,3)"));
    }
    // The cell is set back to a consistent state, holding only the second army, after the corrupt
    // cases.
    cell.first_army = nullptr;
    cell.second_army = second;
}

TEST_F(ArmyTest, AddUnitsRefusesWhatDoesNotFit) {
    Army* army = Army::createItemAt(1, 1, nullptr);
    std::vector<Unit*> units = newUnits(18);
    ASSERT_TRUE(army->addUnits(units));
    army->unselectAll();
    const std::vector<int> before = slots(*army);

    // 18 units plus 3 would exceed 20 slots, so the whole add is refused and the slots and flags
    // are left as they were.
    EXPECT_FALSE(army->addUnits(newUnits(3)));
    EXPECT_EQ(slots(*army), before);
    EXPECT_EQ(army->getSelectedFlags(), std::vector<int>(20, 0));

    std::vector<Unit*> two = newUnits(2);
    // Two units fit exactly into slots 18 and 19, and only those two become selected.
    EXPECT_TRUE(army->addUnits(two));
    EXPECT_EQ(army->unitSlots[18], two[0]->id);
    EXPECT_EQ(army->unitSlots[19], two[1]->id);
    EXPECT_EQ(army->selected[18], 1);
    EXPECT_EQ(army->selected[19], 1);
    EXPECT_EQ(army->selected[17], 0);
}

TEST_F(ArmyTest, RemovingTheFirstOfThreeClosesUp) {
    Army* army = Army::createItemAt(1, 1, nullptr);
    std::vector<Unit*> units = newUnits(3);
    army->addUnits(units);
    army->removeUnits({units[0]});
    EXPECT_EQ(army->unitSlots[0], units[1]->id);
    EXPECT_EQ(army->unitSlots[1], units[2]->id);
    EXPECT_EQ(army->unitSlots[2], -1);
    EXPECT_EQ(army->selected[0], 1);
    EXPECT_EQ(army->selected[1], 1);
}

TEST_F(ArmyTest, BattleSurvivorsReplaceTheSlotsAndKeepTheFlags) {
    Army* army = Army::createItemAt(2, 1, nullptr);
    std::vector<Unit*> units = newUnits(4);
    army->addUnits(units);
    army->selected = {};
    army->selected[0] = 1;
    army->selected[3] = 1;
    Unit* stray = units[3];
    stray->army = nullptr;
    // setUnits rewrites the slots and links each unit to the army, including a unit whose army
    // pointer was null.
    army->setUnits({units[2], stray});
    expect_packed(*army, {units[2], stray});
    EXPECT_EQ(army->selected[0], 1);
    EXPECT_EQ(army->selected[1], 0);
    EXPECT_EQ(army->selected[3], 1) << "the flags are left as they were";
}

TEST_F(ArmyTest, SelectionOperations) {
    Army* empty = Army::createItemAt(0, 0, nullptr);
    empty->selected.fill(1);
    // selectAll on an army with no units clears flags that were already set.
    empty->selectAll();
    EXPECT_EQ(empty->getSelectedFlags(), std::vector<int>(20, 0)) << "nothing to select";

    Army* army = Army::createItemAt(1, 0, nullptr);
    std::vector<Unit*> units = newUnits(4);
    units[1]->type = 7;
    units[3]->type = 7;
    army->addUnits(units);
    army->unselectAll();
    army->selectUnitsOfType(7);
    EXPECT_EQ(army->getSelectedFlags(), (std::vector<int>{0, 1, 0, 1, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // selectUnitList adds to the selection, unlike selectUnits below, which replaces it.
    army->selectUnitList({units[0]});
    EXPECT_EQ(army->selected[0], 1);
    EXPECT_EQ(army->selected[1], 1) << "selectUnitList keeps the other flags";
    army->selectUnits({units[2]});
    EXPECT_EQ(army->getSelectedFlags(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    army->selectAll();
    EXPECT_EQ(army->getSelectedFlags(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ArmyTest, AnArmyAboardIsInNoCellAndFoundByNoLookup) {
    Army* army = Army::createItemAt(4, 4, nullptr);
    army->aboard = true;
    // An aboard army records its new position but is registered in no cell, so position lookups
    // miss it.
    army->setPosition(zul::Point(5, 4));
    expect_registered_only_at(*army, -1, -1);
    EXPECT_EQ(army->getPosition(), zul::Point(5, 4));
    EXPECT_EQ(Army::getItemAt(5, 4), nullptr);
    EXPECT_EQ(Army::getItemOn(get_map_pos(5, 4)), nullptr);
    // getItemOn(nullptr) returns nullptr.
    EXPECT_EQ(Army::getItemOn(nullptr), nullptr);
}

TEST_F(ArmyTest, AGarrisonIsReachedThroughItsSiteOnly) {
    Army* guard = Army::createItemAt(10, 0, nullptr);
    Camp* camp = Camp::createItemAt(10, 0, nullptr);
    EXPECT_EQ(camp->getArmyAtPosition(), guard);
    // Once set as the camp's garrison, the army is reachable through the camp and no longer holds
    // a place in the cell.
    camp->setArmy(guard);
    EXPECT_EQ(camp->getArmy(), guard);
    EXPECT_TRUE(camp->hasArmy());
    EXPECT_TRUE(guard->isGarrisonHere());
    EXPECT_EQ(guard->getMapPosObject(), camp);
    EXPECT_EQ(get_map_pos(10, 0)->getArmy(), nullptr) << "the garrison leaves the cell's places";
    EXPECT_EQ(Army::getItemAt(10, 0), nullptr) << "lookups skip the garrison";
    // With overlay_code set to 90, getAnyArmy still finds the garrison.
    get_map_pos(10, 0)->overlay_code = 90;
    EXPECT_EQ(get_map_pos(10, 0)->getAnyArmy(), guard);

    // destroyArmy frees the garrison and clears the camp's armyId to -1.
    camp->destroyArmy();
    EXPECT_FALSE(guard->isInUse());
    EXPECT_EQ(camp->armyId, -1);
    // Camp's own pool is emptied at the end of the test.
    Camp::deinitList();
}

TEST_F(ArmyTest, TheCastleHereIsFoundOnAnyOfItsCells) {
    City* castle = City::createItemAt(4, 1, nullptr);  // cells (4..6, 1..3)
    Army* inside = Army::createItemAt(5, 2, nullptr);
    Army* outside = Army::createItemAt(7, 2, nullptr);
    // The castle spans (4..6, 1..3), so (5, 2) is inside it and (7, 2) is not.
    EXPECT_EQ(inside->getCityHere(), castle);
    EXPECT_EQ(outside->getCityHere(), nullptr);
}

TEST_F(ArmyTest, SetOwnerGivesTheArmyAndItsUnitsThePlayer) {
    Player::initList();
    Army* army = Army::createItemAt(2, 2, Player::list[1]);
    EXPECT_EQ(army->owner, 1);
    army->addUnits(newUnits(2));
    // setOwner passes the new owner to each unit. A null player leaves the owner as it was.
    army->setOwner(Player::list[3]);
    EXPECT_EQ(army->owner, 3);
    for (const Unit* unit : army->getUnits())
        EXPECT_EQ(unit->owner, 3);
    army->setOwner(nullptr);
    EXPECT_EQ(army->owner, 3);

    // The new owner's army is drawn afresh on its cell.
    get_map_pos(2, 2)->army_picture.clear();
    // Changing owner redraws the army picture on its cell.
    army->setOwner(Player::list[2]);
    EXPECT_EQ(get_map_pos(2, 2)->army_picture, "human_army_2");
}

TEST_F(ArmyTest, MountRelationsAcrossArmiesAreBroken) {
    Army* left = Army::createItemAt(0, 3, nullptr);
    Army* right = Army::createItemAt(1, 3, nullptr);
    std::vector<Unit*> units = newUnits(4);
    left->addUnits({units[0], units[1], units[2]});
    right->addUnits({units[3]});
    qvx::MountRelation* home = qvx::MountRelation::create(units[0], units[1]);
    qvx::MountRelation* away = qvx::MountRelation::create(units[2], units[3]);
    for (int i = 0; i < 2; ++i) {
        units[i]->setMountRelation(home);
        units[i + 2]->setMountRelation(away);
    }

    // Only the relation linking left's unit 2 to right's unit 3 is broken. It is freed, and both
    // units, including the one in the other army, lose their link, while the relation within left
    // stays.
    left->breakForeignMountRelations();
    EXPECT_TRUE(home->isInUse());
    EXPECT_EQ(units[0]->getMountPartner(), units[1]);
    EXPECT_FALSE(away->isInUse());
    EXPECT_EQ(units[2]->mountRelation, -1);
    EXPECT_EQ(units[3]->mountRelation, -1);
}

TEST_F(ArmyTest, UnitsOfARace) {
    Army* army = Army::createItemAt(0, 4, nullptr);
    std::vector<Unit*> units = newUnits(2);
    units[1]->race = 11;
    army->addUnits(units);
    EXPECT_TRUE(army->hasUnitOfRace(11));
    EXPECT_FALSE(army->hasUnitOfRace(15));
    // Fresh units are race 0 unless set otherwise; an empty list has no unit of any race.
    EXPECT_TRUE(has_unit_of_race(units, 0));
    EXPECT_FALSE(has_unit_of_race({}, 0));
}

TEST_F(ArmyTest, ASelectionCanBeReset) {
    selected_army = Army::createItemAt(0, 0, nullptr);
    saved_selected_army = selected_army;
    // Both the current and the saved selection are cleared.
    reset_army_selection();
    EXPECT_EQ(selected_army, nullptr);
    EXPECT_EQ(saved_selected_army, nullptr);
}

TEST_F(ArmyTest, EmptyingThePoolLeavesNoArmyInItsCell) {
    Army::createItemAt(12, 1, nullptr);
    // Emptying the pool also clears the army's place in its cell.
    Army::deinitList();
    EXPECT_EQ(get_map_pos(12, 1)->first_army, nullptr);
}

}  // namespace qvtest
