// The play screen's selection as the engine sees it: the selected army (army/army.h) and the
// selected entry of its stack.
#ifndef QV_APP_COMMON_SELECTION_H
#define QV_APP_COMMON_SELECTION_H

class Army;

// Index of the selected stack entry, -1 none.
extern int selected_stack_entry;

// No selected army and no selected stack entry.
void clear_selection();

// The selected army when the current player owns it, else null.
Army* own_selected_army();

#endif
