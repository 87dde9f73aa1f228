// The cell, strength and joining tests that the army AI's logics, its attack planning and the
// agents' orders share: where an army may strike a target from, where it should walk to reach
// it, how strong attackers are against an army, and whether units may stand together.
#ifndef QV_AI_POSITIONS_H
#define QV_AI_POSITIONS_H

#include <vector>

#include "zul/point.h"

class Army;
class Player;
class Unit;

namespace ai {

// The cells around the target (inside the map, the order of collect_cells_around) from which
// an army of the player may strike it or wait: walkable ground of no danger, no site that keeps
// the player's armies out (as path planning judges it), no army of another player. A target
// inside another player's castle is struck through its gates: in place of each gate, the cell
// before it.
std::vector<zul::Point> find_attack_positions(const zul::Point& target, const Player* player);
// The cell that an attack from the attack position steps onto: the target itself, or the gate
// between the position and a target inside a castle.
zul::Point strike_step(const zul::Point& from, const zul::Point& target);
// The cell next to the target (never the target) that the army should walk to, for its
// selected units: the nearest attack position that is free, holds the army itself, or holds
// an army with room for the selected units. (0, 0) when there is none.
zul::Point find_move_destination(const Army* army, const zul::Point& target);
// The attackers' summed strength scores against the army, less half the score of those who
// are the favoured foes of slayer skills that units of the army hold (in proportion to how
// many such slayers stand against them). Writes "AI total num units: N, score: S".
int total_attack_score(const std::vector<Unit*>& attackers, const Army* target);
// The joining rules accept the two lists together, and undead never stand with common living
// units (not undead, not heroes, no warlocks) of the other list.
bool can_units_join(const std::vector<Unit*>& a, const std::vector<Unit*>& b);
// The units fit into the army (room and transport slots).
bool can_units_enter(const std::vector<Unit*>& units, const Army* army);

}  // namespace ai

#endif
