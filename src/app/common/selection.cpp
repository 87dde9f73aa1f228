/*
 * Keeps the selected stack entry and answers selection questions over the global selected_army and
 * current_player. A reset registered for the play stage puts the entry back to -1.
 */
#include "app/common/selection.h"

#include "army/army.h"
#include "world/game_state.h"
#include "world/player.h"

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

Army* own_selected_army() {
    if (selected_army == nullptr || current_player == nullptr || !current_player->isOwnerOf(selected_army))
        return nullptr;
    return selected_army;
}
