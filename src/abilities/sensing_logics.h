// The skill logics that tell the player what lies near an army, without changing the world:
// a good nose smells hidden enemies and stores (GoodNoseLogic), clairvoyance feels force
// sources (ClairvoyanceLogic), a feeling for danger senses dangerous foreign sites
// (DangerFeelingLogic), and scouts report the make-up of enemy armies next to the army
// (ScoutLogic). Findings are posted as message lines or shown as scout reports.
#ifndef QV_ABILITIES_SENSING_LOGICS_H
#define QV_ABILITIES_SENSING_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// Within 3 cells, in random order: "I smell a hidden enemy!" for a hidden army (or the army of
// a hidden site) not allied with the current player, and "I smell <word>!" for a hidden site
// with something to find (a dump: "food"). A beast says "<type name> smells ...". Always done.
QV_SKILL_LOGIC(GoodNoseLogic);
// Within 4 cells, in row order, each cell with a force source: "<name> : I feel the force
// source to the <direction>!", or "I can feel the strong force source here!" on the unit's own
// cell. Always done.
QV_SKILL_LOGIC(ClairvoyanceLogic);
// Within 4 cells, in random order, each site of another owner with a threat value (and no
// peace treaty with the unit's owner): "<name> : I sense danger coming from <type> to the
// <direction>!" when it is seen, else "hidden danger nearby!", or from level 2 the distance
// ("very close ", "close ", "nearby ") and the direction. Always done.
QV_SKILL_LOGIC(DangerFeelingLogic);
// Each seen army next to the unit that is not allied with the current player is counted and
// its report shown; "N party scouted!" / "N parties scouted!". Always done.
QV_SKILL_LOGIC(ScoutLogic);

}  // namespace qvx

#endif
