// Stack order: which armies are ordered automatically, the value and mount-and-rider orders,
// and the hand operations on the selected block.
#include <gtest/gtest.h>

#include "army/lists_fixture.h"
#include "zul/log_capture.h"
#include "world/mount_relation.h"

namespace qvtest {

namespace {

using ArrangeTest = ArmyListsTest;

TEST_F(ArrangeTest, WhoMayOrderTheStackByHand) {
    const int griffon = 11;
    // owner, unit type, race, hero -> stack orders allowed
    struct Case {
        int owner;
        int type;
        int race;
        bool hero;
        bool allowed;
    };
    const Case cases[] = {
        {kMen, 15, 0, false, true},       // an ordinary side: always by hand
        {kMen, 15, griffon, false, true},
        {kNeutral, 15, 3, true, false},   // neutral: never
        {kDark, 15, 3, false, false},     // dark without a leader
        {kDark, 15, 3, true, true},       // dark with a hero
        {kDark, 42, 3, false, true},      // dark with an orc commander
        {kDark, 29, 3, false, true},      // dark with the dark lord
        {kDwarves, 15, 1, false, true},
        {kDwarves, 30, griffon, false, false},  // dwarves with a griffon
    };
    int x = 0;
    for (const Case& c : cases) {
        Unit* u = unit(c.type, c.race, c.owner);
        u->hero = c.hero;
        Army* a = army({unit(15, 3, c.owner), u}, c.owner, ++x);
        EXPECT_EQ(a->allowsStackOrders(), c.allowed)
            << "owner " << c.owner << " type " << c.type << " race " << c.race << " hero " << c.hero;
    }
}

TEST_F(ArrangeTest, ValueOrderPutsTheHighestValuesFirst) {
    unitValues = {{10, 60}, {11, 5000}, {12, 1700}};
    const std::vector<Unit*> members = {unit(10), unit(11), unit(12)};
    Army* a = army(members);
    a->applyAutoFormation();
    EXPECT_EQ(slots(*a), (std::vector<int>{members[1]->id, members[2]->id, members[0]->id, -1, -1, -1, -1,
                                           -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// Equal values and types without a value (counting 0) keep their order: the sort is stable and
// its order strict, also for a full army of mixed known and unknown types.
TEST_F(ArrangeTest, ValueOrderIsStableAndCountsAMissingValueAsZero) {
    unitValues = {{10, 60}, {11, 5000}};
    std::vector<Unit*> members;
    for (int i = 0; i < Army::kMaxUnits; ++i)
        members.push_back(unit(i % 3 == 0 ? 11 : (i % 3 == 1 ? 10 : 20 + i)));
    Army* a = army(members);
    a->applyAutoFormation();
    std::vector<Unit*> expected;
    for (int value : {11, 10, -1})
        for (int i = 0; i < Army::kMaxUnits; ++i) {
            const int type = members[i]->type;
            const bool known = type == 10 || type == 11;
            if ((value == -1 && !known) || type == value)
                expected.push_back(members[i]);
        }
    EXPECT_EQ(a->getUnits(), expected);
}

TEST_F(ArrangeTest, NeutralArmiesAreRearrangedAndTheSelectionFollowsTheUnits) {
    unitValues = {{10, 60}, {11, 5000}, {12, 1700}};
    const std::vector<Unit*> members = {unit(10, 3, kNeutral), unit(11, 3, kNeutral), unit(12, 3, kNeutral)};
    Army* a = army(members, kNeutral);
    select(*a, {0});
    a->autoArrange();
    EXPECT_EQ(a->getUnits(), (UnitList{members[1], members[2], members[0]}));
    EXPECT_EQ(a->getSelectedUnits(), (UnitList{members[0]}));
    EXPECT_EQ(a->selected[2], 1);

    // A human player's army of an ordinary side keeps its order.
    const std::vector<Unit*> mine = {unit(10), unit(11)};
    Army* b = army(mine, kMen, 3);
    b->autoArrange();
    EXPECT_EQ(b->getUnits(), mine);
}

TEST_F(ArrangeTest, GriffonMountsComeFirstEachFollowedByItsRider) {
    const int griffon = 11;
    std::vector<Unit*> members = units(6, 15, 1, kDwarves);
    members[2]->race = griffon;
    qvx::MountRelation* pair = qvx::MountRelation::create(members[5], members[2]);
    members[5]->setMountRelation(pair);
    members[2]->setMountRelation(pair);
    Army* a = army(members, kDwarves);
    select(*a, {5});

    LogCapture log(zul::eLogInfo);
    a->autoArrange();
    EXPECT_EQ(a->getUnits(), (UnitList{members[2], members[5], members[0], members[1], members[3], members[4]}));
    EXPECT_EQ(a->getSelectedUnits(), (UnitList{members[5]}));
    EXPECT_TRUE(log.contains("push mount"));
    EXPECT_TRUE(log.contains("push rider"));
    EXPECT_TRUE(log.contains("mountRiderAutoStack done"));
}

TEST_F(ArrangeTest, ShiftingTheSelectionToTheFrontOrTheBack) {
    const std::vector<Unit*> m = units(5);
    Army* a = army(m);
    select(*a, {1, 3});
    a->shiftSelectedToFront();
    EXPECT_EQ(a->getUnits(), (UnitList{m[1], m[3], m[0], m[2], m[4]}));
    EXPECT_EQ(flags(*a), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    a->shiftSelectedToBack();
    EXPECT_EQ(a->getUnits(), (UnitList{m[0], m[2], m[4], m[1], m[3]}));
    EXPECT_EQ(flags(*a), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ArrangeTest, MovingTheSelectedBlockOneSlot) {
    // selected slots, forward (true) or backward -> positions of the units afterwards (as
    // indices of the original five), or no change
    struct Case {
        std::vector<int> selectedSlots;
        bool forward;
        std::vector<int> order;
        std::vector<int> selectedAfter;
    };
    const std::vector<Case> cases = {
        {{2, 3}, true, {0, 2, 3, 1, 4}, {1, 2}},
        {{1, 2}, false, {0, 3, 1, 2, 4}, {2, 3}},
        {{0, 1}, true, {0, 1, 2, 3, 4}, {0, 1}},     // already at the front
        {{3, 4}, false, {0, 1, 2, 3, 4}, {3, 4}},    // ends at the last unit
        {{1, 3}, true, {0, 1, 2, 3, 4}, {1, 3}},     // broken selection
        {{1, 3}, false, {0, 1, 2, 3, 4}, {1, 3}},
        {{}, true, {0, 1, 2, 3, 4}, {}},             // nothing selected
        {{}, false, {0, 1, 2, 3, 4}, {}},
        // A removal leaves the flag of the slot behind the last unit set: it is no part of
        // the block, which must not pull the empty slot in among the units (the stray flag
        // itself stays).
        {{3, 4, 5}, true, {0, 1, 3, 4, 2}, {2, 3, 5}},
        {{2, 3, 4, 5}, false, {0, 1, 2, 3, 4}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        Army::deinitList();
        Unit::deinitList();
        const std::vector<Unit*> m = units(5);
        Army* a = army(m);
        a->selected.fill(0);
        for (const int slot : c.selectedSlots)
            a->selected[slot] = 1;
        if (c.forward)
            a->moveSelectedForward();
        else
            a->moveSelectedBackward();
        UnitList expected;
        for (const int i : c.order)
            expected.push_back(m[i]);
        EXPECT_EQ(a->getUnits(), expected) << (c.forward ? "forward" : "backward");
        std::vector<int> packed = ids(expected);
        packed.resize(Army::kMaxUnits, -1);
        EXPECT_EQ(slots(*a), packed) << (c.forward ? "forward" : "backward");
        std::vector<int> expectedFlags(20, 0);
        for (const int slot : c.selectedAfter)
            expectedFlags[slot] = 1;
        EXPECT_EQ(flags(*a), expectedFlags) << (c.forward ? "forward" : "backward");
    }
}

}  // namespace

}  // namespace qvtest
