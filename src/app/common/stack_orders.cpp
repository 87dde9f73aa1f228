/*
 * Carries out the stack keys on the selected army, reading the global selected_army and the
 * current player. Selection changes (select all, select a row) set Army::selected slot by slot and
 * then replan the path. Reordering goes through order_stack, which needs the army to be the
 * current player's and to allow stack orders before it asks the army to move its selected units.
 */
#include "app/common/stack_orders.h"

#include "app/common/selection.h"
#include "army/army.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

// The front row is the slots below kRow; the back row is kRow onwards.
constexpr int kRow = Army::kMaxUnits / 2;

bool slot_holds_unit(const Army& army, int slot) { return army.getUnit(slot) != nullptr; }

// Every unit of the front row is selected and no unit of the back row is.
bool only_front_row_selected(const Army& army) {
    // Empty slots are skipped, so an army with no units counts as front-row-only.
    for (int slot = 0; slot < Army::kMaxUnits; ++slot) {
        if (!slot_holds_unit(army, slot))
            continue;
        const bool selected = army.selected[slot] != 0;
        if (selected != (slot < kRow))
            return false;
    }
    return true;
}

}  // namespace

bool can_issue_stack_orders() {
    if (selected_army == nullptr)
        return false;
    if (selected_army->allowsStackOrders())
        return true;
    qvx::Msg::post("Can not issue stack orders for this army!");
    return false;
}

void toggle_select_all_units() {
    Army* army = own_selected_army();
    if (army == nullptr)
        return;
    if (army->getSelectedUnitCount() < army->getUnitCount()) {
        army->selectAll();
    } else {
        army->unselectAll();
        army->selected[0] = 1;
    }
    army->replanPath();
}

void select_unit_row() {
    Army* army = selected_army;
    if (army == nullptr || army->getOwner() != current_player_index)
        return;
    bool backRowHoldsUnit = false;
    for (int slot = kRow; slot < Army::kMaxUnits; ++slot)
        backRowHoldsUnit = backRowHoldsUnit || slot_holds_unit(*army, slot);
    const bool backRow = only_front_row_selected(*army) && backRowHoldsUnit;
    for (int slot = 0; slot < Army::kMaxUnits; ++slot)
        army->selected[slot] = (slot < kRow) != backRow ? 1 : 0;
    army->replanPath();
}

namespace {

// The order on the selected army, when it is the current player's and may be ordered by hand.
void order_stack(void (Army::*order)()) {
    Army* army = own_selected_army();
    // Ownership is checked first, so the refusal message is posted only for the current player's
    // army.
    if (army != nullptr && can_issue_stack_orders())
        (army->*order)();
}

}  // namespace

void shift_selected_units() { order_stack(&Army::shiftSelectedToFront); }
void shift_selected_units_back() { order_stack(&Army::shiftSelectedToBack); }
void move_selected_units_forward() { order_stack(&Army::moveSelectedForward); }
void move_selected_units_backward() { order_stack(&Army::moveSelectedBackward); }

void apply_auto_formation() {
    if (Army* army = own_selected_army())
        army->applyAutoFormation();
}
