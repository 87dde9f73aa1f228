// The skill logics that bring new units into the player's service or train those there: lieges
// summoned (SummonLiegemenLogic), spiders bred (BroodMotherLogic), a wolf called in the forest
// (SummonWolfLogic), village dogs adopted (WatchdogMasterLogic), hawks
// released (HawkMasterLogic), a village's militia raised (RaiseMilitiaLogic) and the army's
// selected units drilled (MilitaryTrainerLogic). New units come from unit production events,
// produced at once or posted to the production queue.
#ifndef QV_ABILITIES_SUMMONING_LOGICS_H
#define QV_ABILITIES_SUMMONING_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// A unit older than 1 (at level 1 only in its homeland) offers the player two house guards
// ("Lieges!"); accepted, they are queued for production around the site on the army's cell
// (or the cell). Declined: not possible. The level never rises.
QV_SKILL_LOGIC(SummonLiegemenLogic);
// On hills or in a forest, two spiders are queued for production: at the spider web on the
// cell, else around the cell. "New spiders are born!"
QV_SKILL_LOGIC(BroodMotherLogic);

// In a forest, an army of fewer than 20 units gains a wolf with a chance of age x 3 + 40
// percent: "Wolf joined the pack."; otherwise not possible.
QV_SKILL_LOGIC(SummonWolfLogic);
// In a village in order, the skill's level in dogs join (placed at the village): "Adopted
// homeless dog." / "... dogs."; the level may rise up to 3.
QV_SKILL_LOGIC(WatchdogMasterLogic);
// The skill's level in hawks fly from the free cells around the site on the cell (or the
// cell): "Hawk released!" / "Hawks released!"; the level may rise up to 3. Not possible when no
// hawk could be placed.
QV_SKILL_LOGIC(HawkMasterLogic);
// A village's militia joins the player when the player accepts the offer: at level 1 only in
// the fief of the unit's home castle. The militia is placed around the village, selected, fed
// and paid a ration and an upkeep of 1; the village loses a tenth of an inhabitant for each.
QV_SKILL_LOGIC(RaiseMilitiaLogic);
// Each selected unit that thinks, is no beast and lacks soldier training or the armour skill
// is trained for 6 move points and 6 energy, the trainer paying 1 and 1 each, until someone
// runs short: "N unit(s) received military training.". Soldier training raises the hit points
// (unless the weapon is thrown) and, in a castle or a watch tower, cheapens the upkeep.
QV_SKILL_LOGIC(MilitaryTrainerLogic);

}  // namespace qvx

#endif
