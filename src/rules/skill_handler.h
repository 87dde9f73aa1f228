// Runs the passive global skills of units by themselves: the new-turn skills of every army of
// the player whose turn begins, and the move skills of an army that has just moved or been
// deployed. Skills run in priority order (0 to 9: food, then rest, then the others), unit by
// unit in slot order; a non-stackable skill runs once per army and occasion, by the first unit
// whose use succeeds. Every run is a Skill::use, with its costs, cooldown and deeds.
#ifndef QV_RULES_SKILL_HANDLER_H
#define QV_RULES_SKILL_HANDLER_H

#include <vector>

class Unit;

namespace qvx {
namespace skill_handler {

// The new-turn skills of the current player's ordinary armies in use; afterwards each army
// still in use shows its map picture again.
void on_new_global_map_turn();
// The move skills of the units, all taken as members of the first unit's army, at (x, y).
// Nothing for an empty list, a first unit without army (an Error line) or an army that is not
// an ordinary one.
void on_global_map_move(int x, int y, const std::vector<Unit*>& units);

}  // namespace skill_handler
}  // namespace qvx

#endif
