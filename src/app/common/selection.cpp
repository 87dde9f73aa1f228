#include "app/common/selection.h"

#include "army/army.h"

int selected_stack_entry = -1;

void clear_selection() {
    selected_army = nullptr;
    selected_stack_entry = -1;
}
