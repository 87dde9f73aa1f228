// The battle-side handlers that a weapon record can name in its "magicHandler" field, and the
// name lookup the weapon loader uses (declared with the handler type in rules/magic_handler.h).
#ifndef QV_ABILITIES_WEAPON_HANDLERS_H
#define QV_ABILITIES_WEAPON_HANDLERS_H

#include "rules/magic_handler.h"

class Unit;
namespace battle {
class Battle;
class BattleUnit;
}  // namespace battle

namespace yb {

// "white_hand_power": a blow against an undead unit goes on (true); against the Grim
// Steward's race (12) its damage is halved. Against any other unit nothing changes (false).
bool white_hand_power(Unit* struck, Unit* striker, battle::Battle* battle, int& damage);
// "dark_hand_power": a blow against a natural unit drains 1 or 2 of its energy (no lower
// bound). Always true.
bool dark_hand_power(Unit* struck, Unit* striker, battle::Battle* battle, int& damage);

// The striker's slayer skills against its favoured foes: the bonus a strike adds to its damage
// (true when a skill matched); and the chance to learn a slayer skill by a kill. Both come with
// the slayer skills' logic; until then no skill matches and nothing is learnt.
bool slayer_bonus(battle::BattleUnit* target, battle::BattleUnit* striker, battle::Battle* battle,
                  int& bonus);
void learn_slayer_skill(Unit* killer, Unit* killed);

}  // namespace yb

#endif
