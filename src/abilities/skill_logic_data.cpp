/*
 * Defines the single pending-choice slot, registers it to be emptied by the world stage's reset,
 * and implements storing and clearing.
 */
#include "abilities/skill_logic_data.h"

#include <utility>

#include "world/game_state.h"

PendingSkillChoice pending_skill_choice;

namespace {
const qvx::GameStateReset pending_skill_choice_reset(qvx::GameStage::kWorld, "pending_skill_choice",
                                                     [] { pending_skill_choice.clear(); },
                                                     qvx::keep_aside(pending_skill_choice));
}  // namespace

void PendingSkillChoice::store(std::unique_ptr<qvx::SkillLogicData> data, int skillId) {
    // Move-assigning deletes any earlier choice, whichever skill stored it.
    data_ = std::move(data);
    skillId_ = skillId;
}

void PendingSkillChoice::clear() {
    data_.reset();
    skillId_ = -1;
}
