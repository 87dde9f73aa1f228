// Transport and mount commands: boarding a neighbouring transport and landing a transport's
// cargo (the embark dialog does the moving), mounting and dismounting riders through their
// effects, and leaving a cart or a siege engine behind.
#include <algorithm>

#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/army_commands.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/effect_state.h"
#include "rules/unit_template.h"
#include "world/map_queries.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

// Gives every selected unit carrying the `from` effect the `to` effect at the level.
void switch_mount_effect(Army* army, int from, int to, int level) {
    const ArmyUnitList selected(true, army);
    const UnitHasEffect carries(from, -1);
    for (Unit* unit : army->getUnits())
        if (selected.contains(unit) && carries(unit))
            unit->addEffect(to, level);
}

}  // namespace

bool EmbarkCommand::isAvailable(Army* army) const {
    if (army->transport != nullptr)
        return false;
    const Player* owner = PlayerUtil::getPlayerById(army->getOwner());
    if (owner == nullptr)
        return false;
    const std::vector<Army*> around = armies_around(army->x, army->y);
    return std::any_of(around.begin(), around.end(), [owner](const Army* other) {
        return other->transport != nullptr && owner->isOwnerOf(other);
    });
}
void EmbarkCommand::execute(Army* army) const { launch_embark_dialog(army, 1); }

bool DisembarkCommand::isAvailable(Army* army) const {
    if (army->transport == nullptr || army->transport->cargo.empty())
        return false;
    std::vector<zul::Point> cells;
    get_free_cells_around(cells, army->getPosition(), move_walking, false);
    return !cells.empty();
}
void DisembarkCommand::execute(Army* army) const { launch_embark_dialog(army, 0); }

bool MountCommand::isAvailable(Army* army) const {
    return any_unit_has_effect(army->getSelectedUnits(), eDismountedEffect, -1);
}
void MountCommand::execute(Army* army) const {
    switch_mount_effect(army, eDismountedEffect, eMountedEffect, 1);
    qvx::Msg::post("Mount horses!");
}

bool DismountCommand::isAvailable(Army* army) const {
    return any_unit_has_effect(army->getSelectedUnits(), eMountedEffect, -1);
}
void DismountCommand::execute(Army* army) const {
    switch_mount_effect(army, eMountedEffect, eDismountedEffect, 2);
    qvx::Msg::post("Dismount horses!");
}

bool AbandonMachineCommand::isAvailable(Army* army) const {
    return (army->kind == Army::kCart || army->kind == Army::kSiegeEngine) && !army->hasNoneUnit();
}
void AbandonMachineCommand::execute(Army* army) const {
    // A full army takes nothing from the pool: no unit is left over outside every army.
    if (army->getUnitCount() < Army::kMaxUnits) {
        const UnitTemplate placeholder = get_unit_template(unit_kinds::kNoneUnit);
        if (Unit* unit = Unit::newItem(current_player)) {
            unit->initFromTemplate(placeholder);
            army->addUnits({unit});
        }
    }
    launch_move_army_dialog(army);
}
