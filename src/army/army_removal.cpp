// Units leaving the game without a battle: disbanded by the player, destroyed with the cargo
// of a transport, or sacrificed for mana in a city or a portal.
#include <string>

#include "app/common/end_turn.h"
#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "campaign/action_hook.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "sites/static_map_obj.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"

int Army::deleteSelectedUnits(Army* army) {
    if (army == nullptr)
        return 0;
    const UnitList selected = army->getSelectedUnits();
    StaticMapObj* site = get_static_obj_at(army->x, army->y);
    if (site != nullptr && site->state != eRazed) {
        site->takeInUnits(selected);
        site->onExit(selected);
    }
    const int count = army->getUnitCount();
    const int deleted = kill_units(selected);
    if (!army->isInUse())
        return deleted;  // its last unit took it out of the game
    if (deleted == static_cast<int>(selected.size()) && deleted == count) {
        del_army(army->id, true);
    } else {
        army->selectAll();
        army->updateStackEffects();
        army->updateMapPicture();
    }
    return deleted;
}

void Army::destroySelectedUnits(Army* army) {
    if (army == nullptr)
        return;
    Army* cargo = nullptr;
    if (army->transport != nullptr) {
        cargo = army->transport->getCargoArmy();
        destroySelectedUnits(cargo);
        // The cargo list names the carried army for as long as it is in the game: units of it
        // that were not selected stay aboard and can still be landed.
        if (army->transport->getCargoArmy() == nullptr)
            army->transport->clearCargo();
    }
    const int count = army->getUnitCount();
    const int deleted = deleteSelectedUnits(army);
    // A transport that left the game takes the rest of its cargo with it: nothing is left
    // aboard no ship.
    if (!army->isInUse() && cargo != nullptr && cargo->isInUse())
        del_army(cargo->id, true);
    if (deleted == count && army == selected_army)
        clear_selection();
    update_fog_of_war(current_player);
}

void Army::sacrificeForMana(Army* army, Player* player) {
    if (army == nullptr || player == nullptr)
        return;
    const UnitList selected = army->getSelectedUnits();
    int mana = 0;
    for (const Unit* unit : selected)
        if (const RaceData* race = unit->getRace())
            mana += race->sacrificeCost;
    if (!launch_sacrifice_dialog(mana))
        return;
    player->setMana(player->getMana() + static_cast<float>(mana));
    qvx::Msg::post("Sacrificed for " + std::to_string(mana) + " mana!");
    qvx::actionhook::post_sacrifice(army->x, army->y, selected);
    destroySelectedUnits(army);
}

bool Army::selectedQualify(const Army* army) {
    if (army == nullptr)
        return false;
    for (const Unit* unit : army->getSelectedUnits())
        if (unit->skills.has(eMercenarySkill) || unit->type == unit_kinds::kDarkHero || unit->isUndead() ||
            unit->summoned)
            return false;
    return true;
}
