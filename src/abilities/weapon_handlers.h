// The battle side of weapons and slayer skills: the two handlers that a weapon record can name
// in its "magicHandler" field (and the name lookup the weapon loader uses, declared with the
// handler type in rules/magic_handler.h), the slayer bonus a strike adds against the striker's
// favoured foes, learning a slayer skill by a kill, and the favoured-foe test of the computer
// players. The handlers and the bonus write their lines to the battle's message area.
#ifndef QV_ABILITIES_WEAPON_HANDLERS_H
#define QV_ABILITIES_WEAPON_HANDLERS_H

#include <map>

#include "rules/magic_handler.h"

class Unit;
namespace battle {
class Battle;
class BattleUnit;
}  // namespace battle

namespace yb {

// "white_hand_power": a blow against an undead unit goes on (true) with its banishing words;
// against the Grim Steward's race (12) its damage is halved first. Against any other unit
// nothing changes and nothing is said (false).
bool white_hand_power(Unit* struck, Unit* striker, battle::Battle* battle, int& damage);
// "dark_hand_power": a blow against a natural unit drains 1 or 2 of its energy (no lower
// bound), with the drainer's words. Always true.
bool dark_hand_power(Unit* struck, Unit* striker, battle::Battle* battle, int& damage);

// The first of the striker's slayer skills (in its skill set's order) whose favoured foe the
// target is adds 6, 8 or 10 by its level 1, 2 or above (0 for any other level), halved for a
// thrown or shot weapon in hand, to the bonus, and names itself in the battle's text: true.
// No slayer skill matched: false. Allocates nothing.
bool slayer_bonus(battle::BattleUnit* target, battle::BattleUnit* striker, battle::Battle* battle,
                  int& bonus);
// A kill may teach the killer the slayer skill of the killed unit's race: with a chance of 5
// percent, one level above the one held (1 when not held), never above 3.
void learn_slayer_skill(Unit* killer, Unit* killed);
// Whether the unit is the favoured foe of the slayer skill of this id (28 to 33) as the
// computer players judge it; the elf slayer (31) and any other id have none.
bool is_favoured_target(int slayerSkillId, const Unit* unit);
// Races 9 and 10.
bool is_demon_race(const Unit* unit);
// The slayer skill that hunts each race (race id -> skill id).
const std::map<int, int>& slayer_skill_by_race();

}  // namespace yb

#endif
