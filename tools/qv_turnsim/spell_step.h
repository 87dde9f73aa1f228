// The spells in qv_turnsim (--spells): each active player is given a party of spell casters
// beside its capital at the start, and at each human player's turn every caster of that player
// casts its book's spells in name order until one takes effect (a failed cast costs nothing),
// each as the army command would cast it: the army selected, the pass without a click, then (for a spell that waits) a click on
// the casting army's own cell; "Heal" and "Bless" pick the army's first unit.
#ifndef QV_TOOLS_QV_TURNSIM_SPELL_STEP_H
#define QV_TOOLS_QV_TURNSIM_SPELL_STEP_H

#include <iosfwd>

class Unit;

namespace turnsim {

// The casters of each active player's side, made free beside its capital; prints
// "casters: player 1 3, player 2 5".
void give_casters(std::ostream& out);

// The current player's casters cast; prints "  spells of player N: C cast, E took effect"
// when it has casters.
void cast_spells(std::ostream& out);

}  // namespace turnsim

#endif
