// The skill logics of movement: riders mount the flying mounts of their army (GriffonRiderLogic,
// PegasusMasterLogic, and FlightLogic from the mount's side), a long jump is chosen and recorded
// (LongJumpLogic), the dark wind is shown over the army (DarkHastePathLogic), slaves run away
// (RunawayLogic), and swimming is a rule of the terrain costs (SwimmingLogic).
#ifndef QV_ABILITIES_MOVEMENT_LOGICS_H
#define QV_ABILITIES_MOVEMENT_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// A rider without a mount mounts the first free griffon of template 30 in its army, else of
// template 77. None free: not possible.
QV_SKILL_LOGIC(GriffonRiderLogic);
// A rider without a mount mounts the first free pegasus (template 62) of its army.
QV_SKILL_LOGIC(PegasusMasterLogic);
// A pegasus (or a griffon, race 11) without a rider takes the first pegasus master (griffon
// rider) of its army that rides nothing.
QV_SKILL_LOGIC(FlightLogic);
// Tried (code 1) whatever happens: the player chooses a direction and a distance, which are
// kept as the pending choice; while one is kept nothing is asked. Nobody moves.
QV_SKILL_LOGIC(LongJumpLogic);
// The dark wind plays once over the army's cell. Always done.
QV_SKILL_LOGIC(DarkHastePathLogic);
// With fewer than three slaves in the army, a slave may escape (in a forest 3% beside another
// slave, 6% alone; elsewhere 1% and 2%): "<type> escaped!". A lone unit takes its army with
// it; otherwise the army keeps a selection and stops its planned walk.
QV_SKILL_LOGIC(RunawayLogic);
// Not possible: swimming acts through the terrain costs.
QV_SKILL_LOGIC(SwimmingLogic);

}  // namespace qvx

#endif
