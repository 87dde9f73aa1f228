// The weapons' two targeting rules. The battle units and their nearest-enemy choice come with
// the battle engine, which fills these in; until then a battle unit keeps the target it has.
#include "rules/targeting.h"

void select_target(battle::Battle*, battle::BattleUnit*) {}

void select_undead_target(battle::Battle*, battle::BattleUnit*) {}
