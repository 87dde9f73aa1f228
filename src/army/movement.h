// The costs of a step on the map and how units pay them. Entering a cell costs each unit a pair
// (move points, energy); a pair of 0 move points closes the cell. A unit flies in when it can
// fly within the moving group (a rider on a flying mount only together with its mount), else
// walks with its movement skills (none for an army that is no ordinary army). Tireless units
// never pay energy.
#ifndef QV_ARMY_MOVEMENT_H
#define QV_ARMY_MOVEMENT_H

#include <vector>

#include "rules/skill_set.h"
#include "world/move_cost.h"

class MapPos;
class Unit;

// The unit flies as one of the group: Unit::canFly, except that a rider whose mount has the
// flight skill flies only when the mount is in the group.
bool can_fly_in_group(const Unit& unit, const std::vector<Unit*>& group);
// The pair the unit pays for a step into the cell as one of the group, as Army::canEnter weighs
// it: the flying pair when it flies within the group, else the walking pair with its skills
// (withSkills: the army is an ordinary one) or with none.
MoveCost step_pair_in_group(const Unit& unit, const std::vector<Unit*>& group, const MapPos& cell, bool withSkills);
// Some unit of the list does not fly within the group.
bool units_include_non_flier(const std::vector<Unit*>& units, const std::vector<Unit*>& group);

// The skills of the category held by any unit, and those held by every unit (level 1 each);
// empty for an empty list.
qvx::SkillSet collect_skill_union(const std::vector<Unit*>& units, int category);
qvx::SkillSet collect_common_skills(const std::vector<Unit*>& units, int category);

// Charges each unit one step into the cell: the flying pair for a flier, the swimming pair for
// a unit of a ship's army, else the walking pair with its skills (none when noSkills). Move
// points stop at 0; energy may go below 0.
void units_pay_step_costs(const std::vector<Unit*>& units, const MapPos* cell, int noSkills);
// Each unit loses the move points and, unless tireless, the energy; neither below 0.
void units_spend_moves_and_energy(const std::vector<Unit*>& units, int moves, int energy);
// Every unit has the move points and, unless tireless, the energy; true for an empty list.
bool units_can_act(std::vector<Unit*> units, int moves, int energy);

#endif
