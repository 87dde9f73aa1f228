// Targeting rules of the battle engine: the function a weapon calls when one of its battle
// units needs a target. Weapons name them in the rules files ("select_target",
// "select_undead_target"); the battle rules define the two functions.
#ifndef QV_RULES_TARGETING_H
#define QV_RULES_TARGETING_H

namespace battle {
class Battle;
class BattleUnit;
}  // namespace battle

using TargetingFN = void (*)(battle::Battle* battle, battle::BattleUnit* attacker);

// The ordinary choice: the nearest enemy among all battle units.
void select_target(battle::Battle* battle, battle::BattleUnit* attacker);
// The nearest undead enemy; without one the attacker turns to its second weapon, if any.
void select_undead_target(battle::Battle* battle, battle::BattleUnit* attacker);

#endif
