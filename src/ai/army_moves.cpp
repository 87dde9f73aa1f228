#include "ai/army_moves.h"

#include "world/game_state.h"

bool ai_busy = false;

namespace {
const qvx::GameStateReset ai_busy_reset(qvx::GameStage::kWorld, "ai_busy", [] { ai_busy = false; },
                                        qvx::keep_aside(ai_busy));
}
