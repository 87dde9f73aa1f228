// Stand-ins for the functions the weapon records point at but the rules data does not define:
// the battle engine's two targeting rules and the abilities code's magic handler lookup. They
// are weak, so the engine's own definitions take their place wherever they are linked in.
// Tests only compare the pointers.
#include <string>

#include "rules/magic_handler.h"
#include "rules/targeting.h"
#include "zul/log.h"

__attribute__((weak)) void select_target(battle::Battle*, battle::BattleUnit*) {}
__attribute__((weak)) void select_undead_target(battle::Battle*, battle::BattleUnit*) {}

namespace {

bool white_hand(Unit*, Unit*, battle::Battle*, int&) { return false; }
bool dark_hand(Unit*, Unit*, battle::Battle*, int&) { return true; }

}  // namespace

namespace yb {

__attribute__((weak)) MagicUseHandlerFN string_to_magic_handler(const std::string& name) {
    if (name == "white_hand_power")
        return white_hand;
    if (name == "dark_hand_power")
        return dark_hand;
    if (name != "NULL") {
        ZUL_LOG_INFO("yb::string_to_magic_handler")
            << "ERROR: MagicUseHandlerFN yb::string_to_magic_handler(const std::string& val_) - "
               "unknown value!";
        ZUL_LOG_INFO("yb::string_to_magic_handler") << name;
    }
    return nullptr;
}

}  // namespace yb
