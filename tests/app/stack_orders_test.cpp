// The play screen's selection and stack orders on the selected army: select all or only the
// first, the row selection, the shift to the front and where each refuses.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "app/common/stack_orders.h"
#include "army/army.h"
#include "army/unit.h"
#include "support/game_state_fixture.h"
#include "world/message_log.h"
#include "world/player.h"

namespace qvtest {
namespace {

// Player identifiers, used as indexes into `Player::list` and as the current player index.
constexpr int kMen = 1;
constexpr int kDwarves = 2;
constexpr int kDark = 3;

class StackOrdersTest : public GameStateTest {
protected:
    // Builds the player list before `makeCurrent` reads it, and creates the message log whose
    // entries the shift test counts.
    void SetUp() override {
        GameStateTest::SetUp();
        Player::initList();
        makeCurrent(kMen);
        create_messanger();
    }
    // Sets both the pointer and the index of the current player. An army whose owner is not the
    // current player is left alone by the orders, as the foreign-army checks show.
    static void makeCurrent(int id) {
        current_player = Player::list.at(id);
        current_player_index = id;
    }
    // A selected army of n units of the owner, all selected.
    static Army* selectArmy(int n, int owner = kMen) {
        std::vector<Unit*> units;
        for (int i = 0; i < n; ++i) {
            Unit* unit = Unit::newItem(Player::list.at(owner));
            unit->type = 15;
            units.push_back(unit);
        }
        // The x position is 10 plus the number of armies already listed, so armies made one after
        // another in a test get different columns.
        Army* army = Army::createItemAt(10 + static_cast<int>(Army::list.size()), 10, Player::list.at(owner));
        army->addUnits(units);
        selected_army = army;
        return army;
    }
    // Clears every flag first, so the listed slots are the only ones selected.
    static void select(Army& army, std::initializer_list<int> slots) {
        army.selected.fill(0);
        for (int slot : slots)
            army.selected[slot] = 1;
    }
    // Copies all `kMaxUnits` flags, so comparisons also cover the empty slots.
    static std::vector<int> flags(const Army& army) { return {army.selected.begin(), army.selected.end()}; }
    // The flags of the slots from..to (both included) set.
    static std::vector<int> range(int from, int to) {
        // Has `kMaxUnits` entries like `flags()`, so the two compare as whole arrays; for example,
        // `range(0, 2)` sets slots 0, 1 and 2 and clears the rest.
        std::vector<int> result(Army::kMaxUnits, 0);
        for (int slot = from; slot <= to; ++slot)
            result[slot] = 1;
        return result;
    }
};

TEST_F(StackOrdersTest, SelectAllTogglesToTheFirstUnitOnly) {
    Army* army = selectArmy(3);
    select(*army, {1});
    // With only slot 1 of three units selected, the first toggle selects all three; with all three
    // selected, the second toggle leaves only slot 0.
    toggle_select_all_units();
    EXPECT_EQ(flags(*army), range(0, 2));
    toggle_select_all_units();
    EXPECT_EQ(flags(*army), range(0, 0));

    Army* foreign = selectArmy(3, kDwarves);
    select(*foreign, {1});
    toggle_select_all_units();
    EXPECT_EQ(flags(*foreign), range(1, 1)) << "another player's army is left alone";
}

TEST_F(StackOrdersTest, RowSelection) {
    struct Case {
        const char* name;
        int units;
        std::initializer_list<int> before;
        std::vector<int> after;
    };
    // The front row is slots 0-9 and the back row is slots 10-19. For example, fourteen units with
    // exactly 0-9 selected switch to `range(10, 19)`, which flags slots 14-19 too, although they
    // hold no unit.
    const Case cases[] = {
        {"scattered selection: the front row", 14, {3, 12}, range(0, 9)},
        {"exactly the front row, back row held: the back row", 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, range(10, 19)},
        {"front row and one back unit: the front row", 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, range(0, 9)},
        {"the back row: the front row again", 14, {10, 11, 12, 13}, range(0, 9)},
        {"front row full, back row empty: the front row again", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, range(0, 9)},
        {"three units all selected, nothing behind: the front row", 3, {0, 1, 2}, range(0, 9)},
    };
    // Each case builds a fresh army; `selectArmy` also makes it the selected army the order acts
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Army* army = selectArmy(c.units);
        select(*army, c.before);
        select_unit_row();
        EXPECT_EQ(flags(*army), c.after);
    }
    Army* foreign = selectArmy(3, kDwarves);
    select(*foreign, {1});
    select_unit_row();
    EXPECT_EQ(flags(*foreign), range(1, 1));
}

TEST_F(StackOrdersTest, ShiftNeedsStackOrdersAndSaysWhyNot) {
    Army* army = selectArmy(3);
    // Records the unit ids before the shift, so the checks can follow where each one moves.
    const std::vector<int> ids = {army->unitSlots[0], army->unitSlots[1], army->unitSlots[2]};
    select(*army, {2});
    shift_selected_units();
    // The selected unit in slot 2 moves to the front and the others move back one place, giving
    // ids[2], ids[0], ids[1].
    EXPECT_EQ(army->unitSlots[0], ids[2]);
    EXPECT_EQ(army->unitSlots[1], ids[0]);
    EXPECT_TRUE(messanger->getEntries().empty());

    // Switching the current player first makes the dark army the current player's own, so its
    // refusal comes from the army, not from its owner.
    makeCurrent(kDark);  // a dark army without a hero keeps its own order
    Army* dark = selectArmy(3, kDark);
    const int first = dark->unitSlots[0];
    select(*dark, {2});
    shift_selected_units();
    EXPECT_EQ(dark->unitSlots[0], first);
    ASSERT_EQ(messanger->getEntries().size(), 1u);
    EXPECT_EQ(messanger->getEntries()[0].getText(), "Can not issue stack orders for this army!");

    // With no selected army, `can_issue_stack_orders` is false and every order does nothing. The
    // entry count staying at one shows that none of them posts another message.
    selected_army = nullptr;
    EXPECT_FALSE(can_issue_stack_orders());
    shift_selected_units();
    toggle_select_all_units();
    select_unit_row();
    apply_auto_formation();
    EXPECT_EQ(messanger->getEntries().size(), 1u);
}

}  // namespace
}  // namespace qvtest
