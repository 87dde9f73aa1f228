// The skill logics that act against other players: a thief steals gold from a foreign castle
// or village (ThievingLogic), an infiltrator spies on a foreign castle's forces
// (InfiltratorLogic), a rebel leader raises rebels in an enslaved settlement
// (RebelLeaderLogic), an assassin poisons and wounds units of an enemy army
// (AssasinationLogic), and a marauder loots a battlefield (MarauderLogic). Thieves and
// infiltrators risk the watchmen of their target: 3 percent per watchman in the site's army
// and in the army at its cell; a caught unit is gone. The thief's site and the assassin's army
// are kept in the pending choice, so that later uses go on without asking.
#ifndef QV_ABILITIES_INFILTRATION_LOGICS_H
#define QV_ABILITIES_INFILTRATION_LOGICS_H

#include "abilities/skill_logic.h"

class StaticMapObj;
class Unit;

namespace qvx {

// The player picks a foreign castle or village next to the unit ("Where to steel?"; none
// near: a choice of no site). From a site with 0.03 wealth or more, unless caught: "Stolen 2
// gold from <type>!", the thief's savings +1, its owner's gold +2, the site's wealth -0.03.
// Otherwise "Nothing to steal here...", not possible.
QV_SKILL_LOGIC(ThievingLogic);
// The player picks a foreign castle next to the unit ("What city?"); unless caught, the report
// of the forces in and at the castle is shown. No castle near: not possible.
QV_SKILL_LOGIC(InfiltratorLogic);
// The player picks an enslaved foreign settlement next to the unit ("Meet local rebels?").
// Unless caught, level x 20 + 30 percent of its people (at most all) rise, each slain by the
// guards with the catch chance; those left join the army's owner around the unit as rebels of
// the people's race and leave the settlement: "N rebels inspired for uprising joined your
// forces (P% from population)!". All slain: "Could not enlist anyone...", tried.
QV_SKILL_LOGIC(RebelLeaderLogic);
// The player picks a seen enemy army next to the unit ("What army?"); of its units in random
// order, the first `level` that are not blessed are poisoned and lose 10 hit points (keeping
// 1): "Assassination successful!". No army near: "No enemy around!", not possible.
QV_SKILL_LOGIC(AssasinationLogic);
// On a battlefield the unit loots a hero's body for 10 gold or else a warrior's for 2, may
// find armour for its empty slots (20% each) and arms itself when unarmed: "Pillaged 10 gold."
// (" and some armour." when some was found). Without bodies the battlefield goes: "No corpses
// around to loot!", not possible.
QV_SKILL_LOGIC(MarauderLogic);

// The watchmen's roll against an infiltrator at the site: "Infiltrating enemy territory, chance
// to be caught N%" is posted; when caught the answer is "Your infiltrator was caught...", code
// 1, and the unit is deleted. True when caught.
bool infiltration_roll(const StaticMapObj& site, Unit& unit, SkillUseInfo& result);

}  // namespace qvx

#endif
