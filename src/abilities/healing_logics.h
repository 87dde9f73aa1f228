// The skill logics that restore units: the medic heals the army's wounded living units
// (FirstAidLogic), the herbalist cures their poison and disease (CuringLogic), a carrion feeder
// heals itself on the bodies of a battlefield (CorpseEaterLogic), the will of the grave heals
// the army's undead (UndeadWillLogic), the armourer mends its own armour (RepairArmourLogic),
// and laying on of hands does nothing yet but succeed (LayHandsLogic).
#ifndef QV_ABILITIES_HEALING_LOGICS_H
#define QV_ABILITIES_HEALING_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// Each wounded living unit of the army gains up to the skill's level in hit points. "Healed N
// units." (N counts every wounded living unit, also those a poison, disease or fresh healing
// kept from gaining); none wounded: not possible. Below level 6 the level rises with a chance of
// N percent.
QV_SKILL_LOGIC(FirstAidLogic);
// The skill's level in attempts, carried from unit to unit over the army's wounded living units
// in order: each attempt cures poison (90%) or else disease (75%); a hungry or healthy unit
// takes none. "Cured c/N units (a attempts)."; none wounded: not possible.
QV_SKILL_LOGIC(CuringLogic);
// On a battlefield, a wounded unit eats one body (a hero's first) and heals 10 hit points (11
// with a chance of 5%); a battlefield left without bodies goes.
QV_SKILL_LOGIC(CorpseEaterLogic);
// From level 2, every undead unit of the army heals a fifth of its maximum hit points.
QV_SKILL_LOGIC(UndeadWillLogic);
// With armour points missing and 4 move points, the unit works in passes of 4 move points and
// 4 energy while its energy lasts and its moves stay at 4 or more, each pass giving one point
// to the first worn piece (helmet, body armour, boots) that lacks one. A pass after the armour
// is whole still costs its points. Always done.
QV_SKILL_LOGIC(RepairArmourLogic);
// Done, and nothing changes.
QV_SKILL_LOGIC(LayHandsLogic);

}  // namespace qvx

#endif
