// The skill logics that feed and supply units on the map: hunters take food in forests and hills
// (ForestHunterLogic, HillHunterLogic, both by hunt_for_food), scroungers find food
// (FindFoodLogic), quartermasters lay out a food dump near the army (ForageLogic), fletchers
// make arrows (FletcherLogic), and a tame bird only answers (TamedBirdLogic).
#ifndef QV_ABILITIES_SUPPLY_LOGICS_H
#define QV_ABILITIES_SUPPLY_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// One catch after another while the unit has room for food, 2 move points and (unless it flies
// or carries no quiver) an arrow, up to the skill's level in catches: each brings 1 food and
// costs 2 move points and an arrow; half the arrows (rounded down) are found again. Below level
// 7 the level rises when a roll modulo (level + 10) is 0, caught or not. "<name>: Obtained n
// food unit(s)" (", skill level improved" added); nothing caught: not possible, the message
// naming why (full, no move points, no arrows).
SkillUseInfo& hunt_for_food(SkillUseInfo& result, const SkillUseContext& context, SkillState& state);

// hunt_for_food on a forest (hills) cell without a site; elsewhere not possible, "Can only
// hunt in forest!" ("... in hills!").
QV_SKILL_LOGIC(ForestHunterLogic);
QV_SKILL_LOGIC(HillHunterLogic);
// 1 food for every 3 move points while the unit has room; always done, nothing said.
QV_SKILL_LOGIC(FindFoodLogic);
// A food dump of the current player on a random cell within 3 of the army that has no road,
// water, swamp, army or site: "New dump at (x,y)"; no such cell: not possible.
QV_SKILL_LOGIC(ForageLogic);
// Arrows by the first weapon, never above the unit's maximum: crossbows (8, 28) 3, the bow (3)
// 5, the sling (30) 10; "Made some arrows". Any other weapon: not possible.
QV_SKILL_LOGIC(FletcherLogic);
// "Chpok!", and nothing changes.
QV_SKILL_LOGIC(TamedBirdLogic);

}  // namespace qvx

#endif
