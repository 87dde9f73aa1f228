#include "app/common/selection.h"

#include "army/army.h"
#include "world/game_state.h"

int selected_stack_entry = -1;

namespace {
const qvx::GameStateReset selected_stack_entry_reset(qvx::GameStage::kPlay, "selected_stack_entry",
                                                     [] { selected_stack_entry = -1; },
                                                     qvx::keep_aside(selected_stack_entry));
}

void clear_selection() {
    selected_army = nullptr;
    selected_stack_entry = -1;
}
