// Selection, movement and fire commands: the four selection tools of the menu run the play
// screen's stack orders; the others open a dialog for the army. Their own rules are when the
// two indirect-fire orders are offered and the range each hands to its dialog.
#include <algorithm>

#include "app/common/stack_orders.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/battle/indirect_fire.h"
#include "army/unit.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/map_pos.h"
#include "world/message_log.h"

namespace {

// A tower or a castle stands on the army's cell: it lets archers and engines reach further.
bool fires_from_height(const Army& army) {
    const MapPos* cell = army.getMapPos();
    const StaticMapObj* site = cell != nullptr ? cell->getStaticObject() : nullptr;
    return dynamic_cast<const Tower*>(site) != nullptr || dynamic_cast<const City*>(site) != nullptr;
}

// The unit can loose a volley now: 2 move points, 2 energy (or tireless), an arrow, and a
// first weapon that fires indirectly.
bool can_loose_volley(const Unit* unit) {
    const WeaponData* weapon = weapon_record(unit->weapon);
    return unit->moves >= 2 && (unit->energy >= 2 || unit->isTireless()) && unit->arrows >= 1 &&
           weapon != nullptr && weapon->indirectFire;
}

}  // namespace

int archery_fire_range(const Army& army) { return fires_from_height(army) ? 2 : 1; }

int siege_fire_range(const Army& army) {
    return (army.kind == Army::kSiegeEngine ? 2 : 1) + (fires_from_height(army) ? 1 : 0);
}

bool SelectUnitsCommand::isAvailable(Army*) const { return true; }
void SelectUnitsCommand::execute(Army*) const { toggle_select_all_units(); }

bool ApplyFormationCommand::isAvailable(Army*) const { return true; }
void ApplyFormationCommand::execute(Army*) const { apply_auto_formation(); }

bool ShiftUnitsCommand::isAvailable(Army*) const { return true; }
void ShiftUnitsCommand::execute(Army*) const { shift_selected_units(); }

bool SelectRowCommand::isAvailable(Army*) const { return true; }
void SelectRowCommand::execute(Army*) const { select_unit_row(); }

bool MoveArmyCommand::isAvailable(Army*) const { return false; }
void MoveArmyCommand::execute(Army* army) const {
    launch_move_army_dialog(army);
    qvx::Msg::post("Moved army");
}

bool ChangeWeaponCommand::isAvailable(Army*) const { return true; }
void ChangeWeaponCommand::execute(Army* army) const { launch_change_weapon_dialog(army); }

bool IndirectFireCommandArchery::isAvailable(Army* army) const {
    if (army->kind != Army::kOrdinary)
        return false;
    const std::vector<Unit*> selected = army->getSelectedUnits();
    return std::any_of(selected.begin(), selected.end(), can_loose_volley);
}
void IndirectFireCommandArchery::execute(Army* army) const {
    launch_indirect_fire_dialog(army, archery_fire_range(*army), 1);
}

bool IndirectFireCommandSiege::isAvailable(Army* army) const {
    const std::vector<Unit*> selected = army->getSelectedUnits();
    return std::any_of(selected.begin(), selected.end(), can_fire_indirect);
}
void IndirectFireCommandSiege::execute(Army* army) const {
    launch_indirect_fire_dialog(army, siege_fire_range(*army), 0);
}
