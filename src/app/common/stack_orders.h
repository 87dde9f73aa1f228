// The play screen's selection and stack orders on the selected army (the Space, Z, X, C, A, S
// and F keys and the first four entries of the army menu). Each acts only on an army of the
// current player and does nothing without a selected army.
#ifndef QV_APP_COMMON_STACK_ORDERS_H
#define QV_APP_COMMON_STACK_ORDERS_H

// True when the selected army's stack may be ordered by hand (Army::allowsStackOrders);
// otherwise "Can not issue stack orders for this army!" goes to the message window. False
// without a selected army.
bool can_issue_stack_orders();
// Selects every unit, or, when all are selected already, only the first; the path is planned
// again for the new selection.
void toggle_select_all_units();
// Selects the front row (slots 0 to 9) and nothing else; when exactly the front row's units
// are selected and the back row holds a unit, selects the back row instead. The path is planned
// again.
void select_unit_row();
// The selected units to the front of the stack, when stack orders are allowed (X).
void shift_selected_units();
// The selected units to the back of the stack, when stack orders are allowed (C).
void shift_selected_units_back();
// When stack orders are allowed and the selected units form one unbroken block: the block one
// place towards the front (A), the unit before it going behind it, or one place towards the
// back (S), the unit behind it going before it. Nothing moves at either end of the stack or
// for a selection in two groups.
void move_selected_units_forward();
void move_selected_units_backward();
// The army's automatic formation.
void apply_auto_formation();

#endif
