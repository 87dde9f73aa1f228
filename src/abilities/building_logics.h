// The skill logics that change the sites of the map: builders repair a site or bury the dead of
// a battlefield (BuilderLogic), sappers damage a site (DemolisherLogic), units buy a scout tower
// or a temple (BuildScoutTowerLogic, BuildTempleLogic), trappers set traps around the army
// (MakeTrapLogic), spiders spin a web on their cell (SpinSpiderWebLogic), and trap breakers roll
// to disarm a trap (DisarmTrapLogic), whose caller acts on the answer.
#ifndef QV_ABILITIES_BUILDING_LOGICS_H
#define QV_ABILITIES_BUILDING_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// On the army's cell: a vacant site that is razed, under construction or short of hit points
// gains the builder points of the skill's level; else a battlefield with bodies gives up to 3
// (heroes first) to a graveyard within one cell, or a new neutral one. Then the level rises when
// a roll modulo (level + 8) is 0 (no maximum). No such site: not possible.
QV_SKILL_LOGIC(BuilderLogic);
// A site on the army's cell that is not razed and has hit points loses the demolisher points of
// the skill's level; otherwise not possible.
QV_SKILL_LOGIC(DemolisherLogic);
// On a cell without site or road, the unit's owner pays 100 gold for a watch tower of its own.
QV_SKILL_LOGIC(BuildScoutTowerLogic);
// The same with a temple for temple_cost gold; the owner is credited a good deed of 10.
QV_SKILL_LOGIC(BuildTempleLogic);
// Up to the skill's level in traps of the current player on random cells within 3 that have no
// road, water, army or site; "Trap is set at (x,y)" names the last. The first trap may raise a
// level below 3 (a chance of 20%).
QV_SKILL_LOGIC(MakeTrapLogic);
// A spider web of the current player on a forest or hills cell without site and road, entered at
// once by the army's units: "Web!".
QV_SKILL_LOGIC(SpinSpiderWebLogic);
// "Trap disarmed!" with the chance of the level (1: 25%, 2: 50%, 3: 75%, 4: 95%, others never),
// raising a level below 4; otherwise "Could not disarm!", tried and failed.
QV_SKILL_LOGIC(DisarmTrapLogic);

}  // namespace qvx

#endif
