// Equip and repair commands: armies of the men and dwarf sides buy shields and armour in a
// city, and resupply and repairs in a city (plain price) or beside an own cart (twice the
// price), from their owner's gold. Units are served in slot order, so when gold runs short the
// first units get what they can afford and the later ones do not.
#include <algorithm>
#include <string>

#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "sites/city.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

bool owner_is_dark(const Army& army) {
    const Player* owner = PlayerUtil::getPlayerById(army.getOwner());
    return owner != nullptr && owner->isDark();
}

City* city_here(const Army& army) { return City::getItemAt(army.x, army.y); }

// A cart army of the same owner stands on one of the eight neighbouring cells.
bool own_cart_beside(const Army& army) {
    const std::vector<Army*> around = armies_around(army.x, army.y);
    return std::any_of(around.begin(), around.end(), [&army](const Army* other) {
        return other->kind == Army::kCart && other->getOwner() == army.getOwner();
    });
}

// The unit may carry a shield with its first weapon.
bool may_bear_shield(const Unit& unit) {
    const WeaponData* weapon = weapon_record(unit.weapon);
    return weapon == nullptr || weapon->twohanded == 0 || unit.bearShield != 0;
}

}  // namespace

bool EquipArmyCommand::isAvailable(Army* army) const {
    return !owner_is_dark(*army) && city_here(*army) != nullptr;
}

void EquipArmyCommand::execute(Army* army) const {
    if (!isAvailable(army))
        return;
    const qvx::EquipChoice choice = launch_city_equip_dialog(city_here(*army));
    int spent = 0;
    for (Unit* unit : army->getSelectedUnits()) {
        if (choice.shield != 0 && may_bear_shield(*unit))
            spent += unit->buyShield(shield_record(choice.shield));
        for (const int piece : {choice.helmet, choice.mail, choice.boots})
            spent += unit->buyArmour(armour_record(piece), true);
    }
    if (spent > 0)
        qvx::Msg::post(std::to_string(spent) + " money spent for equip!");
    else
        qvx::Msg::post("Failed to equip, no money were spent...");
}

bool RepairArmyCommand::isAvailable(Army* army) const {
    return !owner_is_dark(*army) && (city_here(*army) != nullptr || own_cart_beside(*army));
}

void RepairArmyCommand::execute(Army* army) const {
    int spent = 0;
    if (city_here(*army) != nullptr) {
        for (Unit* unit : army->getUnits()) {
            spent += unit->resupply(1);
            spent += unit->replaceDestroyedArmour();
        }
    } else if (own_cart_beside(*army)) {
        for (Unit* unit : army->getUnits())
            spent += unit->resupply(2);
    }
    if (spent > 0)
        qvx::Msg::post(std::to_string(spent) + " money spent for repairs");
    else
        qvx::display().showUserMessage(eMsg_NothingToRepair);
}
