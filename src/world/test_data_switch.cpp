/*
 * Defines the switch and registers a play-stage reset named "show_test_data" that sets it back to
 * off.
 */
#include "world/test_data_switch.h"

#include "world/game_state.h"

bool show_test_data = false;

namespace {
const qvx::GameStateReset show_test_data_reset(qvx::GameStage::kPlay, "show_test_data",
                                               [] { show_test_data = false; },
                                               qvx::keep_aside(show_test_data));
}
