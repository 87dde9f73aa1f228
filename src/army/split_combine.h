// Splitting an army that moves with only part of its units, and combining an army with
// another army of its player on the cell it steps onto. Both keep the moving army object: a
// split leaves the unselected units behind in a new army on the cell, a combine leaves the
// moving army on the target's cell holding both armies' units while the target leaves the
// pool. Every join passes the joining rules, and a party that would be refused is tested
// before anything changes.
//
// A cell holds at most two registered armies: split refuses to make a third (the army then
// moves whole), and combine frees the target's place before the moving army takes it. A
// site's own army keeps no place: the party that stays in the site becomes the site's army.
#ifndef QV_ARMY_SPLIT_COMBINE_H
#define QV_ARMY_SPLIT_COMBINE_H

class Army;

// The unselected units stay behind in a new army on the army's cell (the site's army when
// the army was the site's); refused (logged, army unchanged) when the staying units could not
// form an army or the cell has no place for one.
void split(Army* army);
// The army's selected units join the target; the rest stays behind in a new army on the old
// cell. False, with nothing changed, for the same army, an army that is no ordinary army
// (message 4 posted) or a refusal of the joining rules (its message shown).
bool combine(Army* target, Army* army);

#endif
