// The computer players' army moves. The AI moves armies the way a player does, through the
// ordinary step (move_army), one cell at a time, so every rule of movement, every site entered
// and every battle started applies to the computer too. On top of it:
//
//     ai::PathProbe probe(army, {unit});       // can this unit reach the cell, and with what left?
//     if (probe.planTo(cell) && probe.canStartMoving()) ...
//     ai::moveArmy(target, army, -1);          // the selected units, in batches by first step
//     ai::gatherUnits(cell, disposition, units);
//
// While a move runs, ai_busy is set: the step then asks nobody anything and posts nothing to
// the in-game message window, whichever player's army moves.
#ifndef QV_AI_ARMY_MOVES_H
#define QV_AI_ARMY_MOVES_H

#include <utility>
#include <vector>

#include "zul/point.h"

class Army;
class Unit;

// Set while the computer moves an army (for any player, scripted commands of a human player
// included): the moves then ask nobody anything and the in-game message window stays quiet.
extern bool ai_busy;

namespace ai {

class Disposition;

// Whether some units of an army could walk to a cell, and with what left. A probe plans over
// the map as the army's own plan would, for the probe's units alone, without touching the
// army's path or selection.
class PathProbe {
public:
    PathProbe(Army* army, std::vector<Unit*> units) : army(army), units(std::move(units)) {}

    // The path to the cell, planned afresh (an army already on the cell: true, no path). True
    // when a path was found and it ends on the cell.
    bool planTo(const zul::Point& cell);
    // The smallest move points and energy any probe unit keeps after walking the path (energy
    // stays whole for tireless units); (-1, -1) when a cell of the path cannot be entered.
    std::pair<int, int> remainingPoints() const;
    // Both remaining values are 0 or more.
    bool canStartMoving() const;

    Army* army;
    std::vector<Unit*> units;
    std::vector<zul::Point> path;  // the last plan, first step first
};

// Moves the army's selected units to the cell (maxSteps -1: no limit): each unit's path is
// probed (none, one longer than twice the straight distance, or no points for the first step:
// false before anything moves); units sharing a first step move together, in batches that fit
// an own army standing on that step. True unless a batch's walk fell short.
bool moveArmy(const zul::Point& target, Army* army, int maxSteps);
// One step of the army's selected units onto a neighbouring cell that plans pass over (a
// castle's gate, through which an attack enters the castle). True when the step was made.
bool stepThroughGate(const zul::Point& gate, Army* army);
// Walks the army along its planned path, one move_army per cell, until the path is done, a
// step fails or maxSteps steps were made. With exactly one human player and the play screen
// showing, the walk is drawn frame by frame and every visible step waits ARMY_SPEED x 5
// seconds; with the play screen showing and no single human watching, the walk is not shown but
// the computer turns' frames go on at their pace; without the play screen nothing is drawn and
// nothing waits. False when the army is gone; else whether it reached the path's end or made
// maxSteps steps.
bool walkArmy(Army* army, int maxSteps);
// The disposition's own armies holding some of the units walk to the cell, nearest first; after
// every army that moved the disposition is scanned again and the gathering starts over.
void gatherUnits(const zul::Point& target, Disposition& disposition, const std::vector<Unit*>& units);

}  // namespace ai

#endif
