/*
 * Default learn and unlearn hooks, which do nothing for logics that override neither.
 */
#include "abilities/skill_logic.h"

namespace qvx {

void SkillLogic::learn(Unit*) {}

void SkillLogic::unlearn(Unit*) {}

}  // namespace qvx
