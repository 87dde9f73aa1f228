// The two weapon handlers and their names. The lines the handlers say in the battle's text
// ("Be gone undead! ...", "You are mine! ...") wait for the battle's text printer.
#include "abilities/weapon_handlers.h"

#include "army/unit.h"
#include "zul/log.h"
#include "zul/random.h"

namespace yb {

namespace {

constexpr int kGrimStewardRace = 12;

}  // namespace

bool white_hand_power(Unit* struck, Unit*, battle::Battle*, int& damage) {
    if (!struck->isUndead())
        return false;
    if (struck->race == kGrimStewardRace)
        damage /= 2;
    return true;
}

bool dark_hand_power(Unit* struck, Unit*, battle::Battle*, int&) {
    if (!struck->isNatural())
        return true;
    struck->energy -= 1 + zul::random_range(0, 1);
    return true;
}

bool slayer_bonus(battle::BattleUnit*, battle::BattleUnit*, battle::Battle*, int&) { return false; }

void learn_slayer_skill(Unit*, Unit*) {}

MagicUseHandlerFN string_to_magic_handler(const std::string& name) {
    if (name == "dark_hand_power")
        return dark_hand_power;
    if (name == "white_hand_power")
        return white_hand_power;
    if (name != "NULL") {
        ZUL_LOG_INFO("yb::string_to_magic_handler")
            << "ERROR: MagicUseHandlerFN yb::string_to_magic_handler(const std::string& val_) - "
               "unknown value!";
        ZUL_LOG_INFO("yb::string_to_magic_handler") << name;
    }
    return nullptr;
}

}  // namespace yb
