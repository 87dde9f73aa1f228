// The unit skills in qv_turnsim (--skills): each active side is given a party beside its capital
// at the start (and 1000 gold to buy towers and temples), every unit of it wounded, without
// arrows, serving without pay and holding the skills of healing, supply, building and morale
// (those its kind lacks at level 2), so that the new-turn skills act at every turn of its side,
// and two soldiers of the side's common kind: a spy (sensing, scouting, theft, spying, rebels,
// assassins, the long jump) and a captain (wolves, hawks, dogs, lieges, the drill, looting,
// fury, poisoned blades, the dark wind, militia, spiders);
// at each human player's turn every party unit then uses one of its user-activated skills, the
// next one at its next turn, as the army's "Use skill" order would. What each use said goes to
// the log ("SkillUseInfo [name]: ...").
#ifndef QV_TOOLS_QV_TURNSIM_SKILL_STEP_H
#define QV_TOOLS_QV_TURNSIM_SKILL_STEP_H

#include <iosfwd>

namespace turnsim {

// The parties, made free beside each capital; prints "skilled parties: player 1 3, player 2 2".
void give_skilled_parties(std::ostream& out);

// The current player's party units use one user-activated skill each; prints "  skills of player
// N: U used, D done, F failed, R not possible" when it has a party.
void use_skills(std::ostream& out);

}  // namespace turnsim

#endif
