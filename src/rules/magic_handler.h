// The magic use handler of a weapon: a function the battle engine runs when a blow of the
// weapon lands ("magicHandler" in the weapons file). It may change the damage and answers
// whether the hit goes on. The handlers and the name lookup belong to the abilities code
// (namespace yb); the weapon table only keeps the pointer.
#ifndef QV_RULES_MAGIC_HANDLER_H
#define QV_RULES_MAGIC_HANDLER_H

#include <string>

class Unit;
namespace battle {
class Battle;
}

// (struck unit, striking unit, battle, damage in and out) -> whether the hit goes on.
using MagicUseHandlerFN = bool (*)(Unit* struck, Unit* striker, battle::Battle* battle,
                                   int& damage);

namespace yb {

// "dark_hand_power" and "white_hand_power" name the two handlers, "NULL" none; any other name
// writes its error lines and gives none.
MagicUseHandlerFN string_to_magic_handler(const std::string& name);

}  // namespace yb

#endif
