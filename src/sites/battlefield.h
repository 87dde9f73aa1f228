// Where a battle leaves its dead: the battlefields that the move code, ambushes and watch towers
// place after their battles, from the fallen that the battle recorded for each side (its
// outcome's `losses.killed`: natural units; destroyed undead leave no body).
//
//     if (place_battlefield(get_map_pos(defender), battle.outcome) == nullptr)
//         place_battlefield(get_map_pos(attacker), battle.outcome);
#ifndef QV_SITES_BATTLEFIELD_H
#define QV_SITES_BATTLEFIELD_H

#include <functional>
#include <vector>

#include "army/battle/battle_records.h"
#include "zul/geometry.h"
#include "zul/point.h"

class BattleField;
class MapPos;

// Fallen heroes (the hero flag) and fallen beasts (of a beast race) among unit copies.
int count_heroes(const std::vector<battle::DeadUnitInfo>& units);
int count_beasts(const std::vector<battle::DeadUnitInfo>& units);
// The bodies of both sides: each side's heroes and warriors (neither heroes nor beasts).
// With a battlefield, its counts grow by them. Answers warriors + heroes of both sides.
int count_fallen(const battle::BattleOutcome& battle, BattleField* field);

// After a battle on the cell: a new battlefield there when the cell is free land (no site, no
// road, no water), the bodies added to a battlefield standing there, else placed in the 3 x 3
// square around it. Null when no battlefield took them.
BattleField* place_battlefield(const MapPos* cell, const battle::BattleOutcome& battle);
// The bodies go to a battlefield of the area (with search: the first found among its cells in
// a random order); else a new one on a random cell of the area that is free land where units
// could be placed walking. Null when there is no such cell or nobody left a body.
BattleField* place_battlefield_near(const zul::Rect& area, const battle::BattleOutcome& battle,
                                    bool search);

// Appends the positions of the area (row by row) whose cell the predicate accepts.
void collect_cells_if(const zul::Rect& area, std::vector<zul::Point>& out,
                      const std::function<bool(const MapPos&)>& predicate);
// The cell is on the map, not water, with no site and no road.
bool can_hold_battlefield(int x, int y);

#endif
