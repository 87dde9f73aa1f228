/*
 * Splits an army's unselected units off into a new army, or merges an army's selected units into
 * another of its player's armies. Each refusal is tested before anything moves: check_new_army
 * asks whether a party could form an army, and the joining deploy is checked before the cell and
 * site are touched. settle_party takes a new army from the pool at a cell and deploys a party into
 * it silently. site_keeping finds the site the army guards, so that the site's army link can be
 * handed to whichever party stays. Both operations log their steps under their own name.
 */
#include "army/split_combine.h"

#include <string>

#include "app/common/end_turn.h"
#include "app/common/services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "campaign/action_hook.h"
#include "rules/unit_template.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// Each unit is written as "(id : typeName)", with an empty type name when the unit has no
// template.
std::string describe_party(const std::vector<Unit*>& units) {
    std::string text;
    for (const Unit* unit : units)
        text += (zul::Format("(%1% : %2%)") % unit->id %
                 (unit->templateRecord != nullptr ? unit->templateRecord->typeName : std::string()))
                    .str();
    return text;
}

// Whether the party could form a new army of the owner (an empty army of the defaults).
DeployResult check_new_army(const std::vector<Unit*>& party, int owner) {
    // The test army is local and stands at (-1, -1), so the check touches no cell and no pool.
    Army empty;
    empty.owner = owner;
    empty.x = -1;
    empty.y = -1;
    return UnitDeployer().checkRoom(party, &empty);
}

int registered_count(const MapPos* cell) {
    if (cell == nullptr)
        return 0;
    // The count is 0 to 2, and 0 for a null cell.
    return (cell->first_army != nullptr ? 1 : 0) + (cell->second_army != nullptr ? 1 : 0);
}

// The site on the army's cell when the army is its own army, else null.
StaticMapObj* site_keeping(const Army& army) {
    StaticMapObj* site = army.getMapPosObject();
    return site != nullptr && site->getArmy() == &army ? site : nullptr;
}

// A new army of the owner on the cell holding the party; null when the pool gives none.
Army* settle_party(const std::vector<Unit*>& party, const zul::Point& cell, int owner,
                   UnitDeployer& deployer) {
    Army* army = Army::createItemAtPoint(cell, PlayerUtil::getPlayerById(owner));
    if (army == nullptr)
        return nullptr;
    // The owner is set again after creation, and the deployer is pointed at the new army before
    // the party is deployed.
    army->owner = owner;
    deployer.setTargetArmy(army);
    deployer.deploy(party);
    return army;
}

}  // namespace

void split(Army* army) {
    const char* const where = "split";
    if (army == nullptr) {
        ZUL_LOG_ERROR(where) << "null army pointer";
        return;
    }
    ZUL_LOG_INFO(where) << zul::Format("split(army=%1% at pos=%2%)") % army->id %
                               ("(" + std::to_string(army->x) + "," + std::to_string(army->y) + ")");
    const std::vector<Unit*> moving = army->getSelectedUnits();
    const std::vector<Unit*> staying = army->getUnselectedUnits();
    ZUL_LOG_INFO(where) << zul::Format("splitingParty=(%1%), stayingParty=(%2%)") %
                               describe_party(moving) % describe_party(staying);
    // With no unselected units the whole army moves, so nothing is split.
    if (staying.empty())
        return;
    StaticMapObj* site = site_keeping(*army);
    const DeployResult room = check_new_army(staying, army->owner);
    if (!room.ok) {
        ZUL_LOG_INFO(where) << zul::Format("split() -> the staying party can not form an army (%1%)") %
                                   room.messageId;
        return;
    }
    // A site's army keeps no cell place, so the cell count matters only when no site holds the
    // army.
    if (site == nullptr && registered_count(army->getMapPos()) >= 2) {
        ZUL_LOG_INFO(where) << "split() -> no place for another army on the cell";
        return;
    }
    UnitDeployer deployer;
    deployer.silent = true;
    // The new army is made before the staying units leave the moving army, so a failure to get an
    // army from the pool leaves the army whole.
    Army* rest = settle_party(staying, army->getPosition(), army->owner, deployer);
    if (rest == nullptr) {
        ZUL_LOG_INFO(where) << "Failed to get new army item in split()";
        return;
    }
    army->removeUnits(staying);
    // The staying party keeps the site; the moving part stands in no place until it steps.
    if (site != nullptr)
        site->setArmy(rest);
    // Both parties are re-arranged. The moving army's mount relations, stack effects and unit
    // links are then recomputed for its smaller party.
    rest->autoArrange();
    rest->updateMapPicture();
    army->autoArrange();
    army->breakForeignMountRelations();
    army->updateStackEffects();
    army->linkUnits();
}

bool combine(Army* target, Army* army) {
    const char* const where = "combine";
    if (target == nullptr || army == nullptr) {
        ZUL_LOG_ERROR(where) << "null army pointer";
        return false;
    }
    if (target == army) {
        ZUL_LOG_ERROR(where) << zul::Format("error: can not combine one and the same army (%1%)") % army->id;
        return false;
    }
    ZUL_LOG_INFO(where) << zul::Format("combine(pArmy=%1% with pTarArmy=%2%)") % army->id % target->id;
    if (army->kind != Army::kOrdinary || target->kind != Army::kOrdinary) {
        qvx::Msg::post(qvx::display().userMessageText(eMsg_CantJoin_Warning));
        return false;
    }
    const std::vector<Unit*> joining = army->getSelectedUnits();
    const std::vector<Unit*> rest = army->getUnselectedUnits();
    UnitDeployer deployer;
    deployer.silent = true;
    // The leftover units are tested first because, once the deploy into the target succeeds,
    // nothing here undoes it.
    if (!rest.empty()) {
        const DeployResult room = check_new_army(rest, army->owner);
        if (!room.ok) {
            qvx::display().showUserMessage(room.messageId);
            return false;
        }
    }
    deployer.setTargetArmy(target);
    const DeployResult joined = deployer.deploy(joining);
    if (!joined.ok) {
        qvx::display().showUserMessage(joined.messageId);
        return false;
    }
    // The old cell is remembered before the army moves, because the leftover party is settled
    // there.
    const zul::Point oldCell = army->getPosition();
    StaticMapObj* oldSite = site_keeping(*army);
    StaticMapObj* targetSite = site_keeping(*target);
    if (oldSite != nullptr)
        oldSite->setArmy(nullptr);
    // The target gives up its place before the moving army takes it.
    if (MapPos* cell = target->getMapPos())
        cell->removeArmy(target);
    army->setPosition(target->getPosition());
    if (targetSite != nullptr)
        targetSite->setArmy(army);
    if (!rest.empty()) {
        // A pool failure here is only logged: the join has already happened and combine still
        // returns true.
        Army* left = settle_party(rest, oldCell, army->owner, deployer);
        if (left != nullptr) {
            left->selectAll();
            left->breakForeignMountRelations();
            left->autoArrange();
            left->updateMapPicture();
            if (oldSite != nullptr)
                oldSite->setArmy(left);
        } else {
            ZUL_LOG_ERROR(where) << "Failed to get new army item in combine()";
        }
    }
    // After the deploy, the target's slots hold both its own units and the joining ones. The
    // moving army takes them over, with the target's selection, before the target is relocated.
    army->unitSlots = target->unitSlots;
    army->selected = target->selected;
    reloc_army(target->id, true);
    // Only the units that joined end up selected. The army is marked not done, so it can act again
    // this turn.
    army->unselectAll();
    army->selectUnitList(joining);
    army->linkUnits();
    army->done = false;
    army->updateMapPicture();
    update_fog_of_war(current_player);
    qvx::game_hook_tracker().queueAction(
        qvx::eActionHook_SelectArmy,
        std::make_shared<qvx::ActionHookParams_SelectArmy>(army->x, army->y));
    return true;
}
