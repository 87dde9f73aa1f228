// The skill logics of fighting states: a badly wounded unit goes berserk (BerserkLogic), blades
// are poisoned (PoisonBladeLogic), a soul eater grows stronger with each use (SoulEaterLogic),
// and parasites are laid in a battlefield's bodies for the owner (ParasiteLogic).
#ifndef QV_ABILITIES_COMBAT_LOGICS_H
#define QV_ABILITIES_COMBAT_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// Below a third of its maximum hit points the unit goes mad (berserk effect) with a chance of
// 60 percent: "Go mad!!! N hp left."; otherwise "Failed to go mad!" or "Not so low on hp! Left
// (hp): N needed:L", not possible.
QV_SKILL_LOGIC(BerserkLogic);
// The unit's blades carry one poison effect, renewed: "Poisoned the blades!".
QV_SKILL_LOGIC(PoisonBladeLogic);
// The maximum hit points rise by 1 until they reach the base plus level x 20 percent of it.
QV_SKILL_LOGIC(SoulEaterLogic);
// A battlefield on the army's cell that holds no parasite gets one of the unit's owner: "With
// pleasure, master!"; "Parasite what?" without a battlefield, "Already done!" on a parasited
// one.
QV_SKILL_LOGIC(ParasiteLogic);

}  // namespace qvx

#endif
