/*
 * Puts units onto the map: a setTarget call picks cells, an army or a site, and deploy then places
 * the units, records what landed where, refreshes the touched armies' stack effects and, unless
 * silent, fires the map events. Each setTarget call empties both the placement record and every
 * earlier target, while deploy empties only the record, so the target must be set before each
 * deploy. Flags set on the deployer choose the strategy in deployHelper: join the target army, use
 * a site's own army, only open new armies, keep the units in one stack, or spread them one by one.
 * Every join goes through checkRoom and checkCompatibility, and a new army that refuses the units
 * is deleted again.
 */
#include "army/unit_deployer.h"

#include <algorithm>
#include <string>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/skill_enums.h"
#include "rules/skill_handler.h"
#include "rules/unit_template.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/format.h"
#include "zul/log.h"

using namespace unit_kinds;

bool units_have_life_type(const std::vector<Unit*>& units, int lifeType) {
    return std::any_of(units.begin(), units.end(),
                       [lifeType](const Unit* unit) { return unit->lifeType == lifeType; });
}

// Summoned units and units that have the skill do not count.
bool units_have_life_type_lacking_skill(const std::vector<Unit*>& units, int lifeType, int skill) {
    return std::any_of(units.begin(), units.end(), [lifeType, skill](const Unit* unit) {
        return unit->lifeType == lifeType && !unit->summoned && !unit->skills.has(skill);
    });
}

bool units_have_undead(const std::vector<Unit*>& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->isUndead(); });
}

bool units_have_skill(const std::vector<Unit*>& units, int skill) {
    return std::any_of(units.begin(), units.end(),
                       [skill](const Unit* unit) { return unit->skills.has(skill); });
}

// --- Joining rules -------------------------------------------------------------------------

DeployResult UnitDeployer::checkRoom(const std::vector<Unit*>& units, const Army* army) const {
    if (army == nullptr)
        return DeployResult(false, 0);
    // The room left is kMaxUnits less the army's current count; the room check runs before the
    // kind and command checks, so a full transport reports too many units.
    if (static_cast<int>(units.size()) > Army::kMaxUnits - army->getUnitCount())
        return DeployResult(false, eMsg_JoinArmyToManyUnits_Warning);
    // Transports and other non-ordinary armies never take units; the transport pointer only picks
    // the warning.
    if (army->kind != Army::kOrdinary)
        return DeployResult(false, army->transport != nullptr ? eMsg_CantJoinTransports_Warning
                                                              : eMsg_CantJoin_Warning);
    // The army's commandable flag must equal the deployer's, so commandable and uncommandable
    // units never mix.
    if (army->commandable != commandable)
        return DeployResult(false, eMsg_CantJoinArmyCanNotCommand);
    return checkCompatibility(units, army->getUnits());
}

DeployResult UnitDeployer::checkCompatibility(const std::vector<Unit*>& newUnits,
                                              const std::vector<Unit*>& armyUnits) {
    // The rules are checked on new and present units together, and the first rule that fails
    // decides the message.
    std::vector<Unit*> all = newUnits;
    all.insert(all.end(), armyUnits.begin(), armyUnits.end());

    // Life type 2 refuses any unsummoned life type 0 unit that lacks the warlock skill.
    if (units_have_life_type(all, 2) && units_have_life_type_lacking_skill(all, 0, eWarlockSkill))
        return DeployResult(false, eMsg_UndeadStack_Warning);
    if (units_have_skill(all, eHealingSkill) &&
        (units_have_skill(all, eWarlockSkill) || units_have_undead(all) ||
         units_have_life_type(all, 1)))
        return DeployResult(false, eMsg_CantJoinLifeAndDeath);
    if (units_have_skill(all, eMoralistSkill) && units_have_skill(all, eVillainSkill))
        return DeployResult(false, eMsg_CantJoinMoralistAndVillian);
    if (units_have_skill(all, eNobleBirthSkill) && units_have_skill(all, eMercenarySkill))
        return DeployResult(false, eMsg_KnightsAndMercsStack_Warning);
    // Griffons stack only with grim guards, champions, other griffons and heroes.
    if (has_unit_of_race(all, kGriffonRace)) {
        for (const Unit* unit : all)
            if (unit->type != kGrimGuard && unit->type != kChampion && unit->race != kGriffonRace &&
                !unit->hero)
                return DeployResult(false, eMsg_GriffinsStackWith_Warning);
    }
    // A pegasus stacks only with pegasi and heroes.
    if (units_include_type(all, kPegasus)) {
        for (const Unit* unit : all)
            if (unit->type != kPegasus && !unit->hero)
                return DeployResult(false, eMsg_TamePegasus_Warning);
    }
    // Only the two leading units are compared; without new units there is nothing to compare.
    if (!armyUnits.empty() && !newUnits.empty() && units_include_racist(all) &&
        newUnits.front()->race != armyUnits.front()->race)
        return DeployResult(false, eMsg_CantJoinTheseUnits_Warning);
    return DeployResult(true, 0);
}

// --- Targets and record --------------------------------------------------------------------

void UnitDeployer::reset() {
    // Only the placement record is cleared; targets stay. result is left as it was.
    placedUnits.clear();
    leftoverUnits.clear();
    unitsByCell.clear();
    armies.clear();
    lastArmy = nullptr;
}

void UnitDeployer::clearTarget() {
    targetCells.clear();
    targetArmy = nullptr;
    targetSite = nullptr;
}

// Replaces every target, and also the record, so the cells become the only target.
void UnitDeployer::setTargetCells(const std::vector<zul::Point>& cells) {
    reset();
    clearTarget();
    targetCells = cells;
}

void UnitDeployer::setTargetPosition(const zul::Point& cell) {
    setTargetCells(std::vector<zul::Point>{cell});
}

void UnitDeployer::setTargetArmy(Army* army) {
    reset();
    clearTarget();
    targetArmy = army;
}

void UnitDeployer::setTargetSite(StaticMapObj* site) {
    reset();
    clearTarget();
    targetSite = site;
}

void UnitDeployer::recordPlacement(Army* army, const std::vector<Unit*>& units) {
    armies.push_back(army);
    placedUnits.insert(placedUnits.end(), units.begin(), units.end());
    // Units are grouped by the map cell of the army they joined; issueEvents walks these groups.
    std::vector<Unit*>& here = unitsByCell[army->getMapPos()];
    here.insert(here.end(), units.begin(), units.end());
}

// --- Placement -----------------------------------------------------------------------------

Army* UnitDeployer::newArmyAt(const zul::Point& cell, int owner) const {
    // Returns null when creation fails; the new army gets the deployer's commandable flag so
    // checkRoom then accepts it.
    Army* army = Army::createItemAtPoint(cell, PlayerUtil::getPlayerById(owner));
    if (army != nullptr) {
        army->owner = owner;
        army->commandable = commandable;
    }
    return army;
}

DeployResult UnitDeployer::addUnitsToArmy(const std::vector<Unit*>& units, Army* army) {
    ZUL_LOG_INFO("UnitDeployer::addUnitsToArmy") << "UnitDeployer::addUnitsToArmy()";
    const DeployResult room = checkRoom(units, army);
    if (!room.ok)
        return room;
    // Joins only after checkRoom passed, so a refused army is left untouched.
    army->addUnits(units);
    army->autoArrange();
    army->updateMapPicture();
    // Visibility is refreshed only for armies allied to the current player.
    if (current_player != nullptr && current_player->isAlliedOwnerOf(army))
        army->updateVisibility();
    recordPlacement(army, units);
    lastArmy = army;
    return room;
}

DeployResult UnitDeployer::deployAtPosition(const std::vector<Unit*>& units, const zul::Point& cell) {
    // The first unit's owner stands for all units, so units must not be empty.
    const int owner = units.front()->owner;
    if (Army* army = Army::getItemAt(cell))
        return army->owner != owner ? DeployResult(false, 0) : addUnitsToArmy(units, army);
    Army* army = newArmyAt(cell, owner);
    if (army == nullptr)
        return DeployResult(false, 0);
    const DeployResult joined = addUnitsToArmy(units, army);
    // A fresh army that refused the units is deleted so no empty army stays on the map.
    if (!joined.ok)
        del_army(army->id, false);
    return joined;
}

void UnitDeployer::deployHelper(const std::vector<Unit*>& units) {
    ZUL_LOG_INFO("UnitDeployer::deployHelper") << "UnitDeployer::deployHelper()";
    const int owner = units.front()->owner;
    // The target army wins unless newArmyOnly is set.
    if (targetArmy != nullptr && !newArmyOnly) {
        result = targetArmy->owner != owner ? DeployResult(false, 0)
                                            : addUnitsToArmy(units, targetArmy);
        return;
    }
    if (targetSite != nullptr) {
        StaticMapObj* site = targetSite;
        if (useSiteArmy) {
            // The units join the site's own army; the site stays the target, so the events
            // after placement are the site's (that army stands hidden in it, not on the cell).
            if (Army* own = site->getArmy()) {
                // A site army of another owner refuses with message 0.
                result = own->owner != owner ? DeployResult(false, 0) : addUnitsToArmy(units, own);
                return;
            }
            Army* army = newArmyAt(site->getPosition(), owner);
            if (army == nullptr)
                return;
            site->setArmy(army);
            result = addUnitsToArmy(units, army);
            if (!result.ok)
                del_army(army->id, false);
            return;
        }
        std::vector<zul::Point> cells;
        // setTargetCells clears targetSite, so the recursive call takes the cell branches below
        // and issueEvents treats the units as placed on map cells.
        get_free_cells_around_object(cells, site, moveMode, avoidDanger);
        setTargetCells(cells);
        deployHelper(units);
        return;
    }
    if (newArmyOnly) {
        // Occupied cells are skipped; the first free cell whose new army takes every unit ends the
        // search, and each failed army is deleted.
        for (const zul::Point& cell : targetCells) {
            if (Army::getItemAt(cell) != nullptr)
                continue;
            Army* army = newArmyAt(cell, owner);
            if (army == nullptr)
                continue;
            result = addUnitsToArmy(units, army);
            if (result.ok)
                return;
            del_army(army->id, false);
        }
        return;
    }
    if (keepTogether) {
        // All units go to the first cell whose own-owner army or new army accepts them all
        // together.
        for (const zul::Point& cell : targetCells) {
            result = deployAtPosition(units, cell);
            if (result.ok)
                return;
        }
        return;
    }
    // Each unit goes on its own to the first cell that takes it; units no cell takes stay
    // leftovers.
    for (Unit* unit : units)
        for (const zul::Point& cell : targetCells)
            if (deployAtPosition({unit}, cell).ok)
                break;
    // Success only if every unit was placed: with 3 units and 2 placed, result is not changed
    // here.
    if (placedUnits.size() == units.size())
        result = DeployResult(true, 0);
}

void UnitDeployer::issueEvents() {
    const char* const where = "UnitDeployer::deploy";
    ZUL_LOG_INFO(where) << "UnitDeployer::deploy() -> issue events";
    ZUL_LOG_INFO(where) << "UnitDeployer::deploy() -> positions: " << unitsByCell.size();
    for (auto& entry : unitsByCell) {
        MapPos* cell = entry.first;
        if (cell == nullptr)
            continue;
        // A copy, so removing units the terrain took leaves the record as it is.
        std::vector<Unit*> units = entry.second;
        ZUL_LOG_INFO(where) << "UnitDeployer::deploy() ->: x = " << cell->x << ",y = " << cell->y;
        qvx::skill_handler::on_global_map_move(cell->x, cell->y, units);
        if (targetSite == nullptr) {
            if (const Terrain* terrain = cell->getTerrain())
                terrain->onUnitsEnter(units);
            // The terrain may have taken units (a swamp): the rest of the events skip them.
            units.erase(std::remove_if(units.begin(), units.end(),
                                       [](const Unit* unit) { return !unit->isInUse(); }),
                        units.end());
        }
        // Sites on the cell see only the units still in use.
        if (StaticMapObj* site = get_static_obj_on(cell))
            if (!units.empty())
                site->onEnter(units);
        // Site placements get no approach events; the units stand in the site, not on the cell.
        if (targetSite != nullptr)
            continue;
        Army* army = Army::getItemOn(cell);
        if (army == nullptr) {
            ZUL_LOG_ERROR(where) << "Failed to find the army where deployment was made. Position:";
            ZUL_LOG_ERROR(where) << "(" << cell->x << "," << cell->y << ")";
            continue;
        }
        NearbyStaticObjects nearby(cell->getPosition());
        // Each static object near the cell is told that the army on the cell approaches.
        while (StaticMapObj* site = nearby.next())
            site->onApproach(army);
    }
}

DeployResult UnitDeployer::deploy(std::vector<Unit*> units) {
    const char* const where = "UnitDeployer::deploy";
    ZUL_LOG_INFO(where) << "UnitDeployer::deploy()";
    // Clears the record of any earlier deploy; the target set before stays.
    reset();
    if (units.empty()) {
        ZUL_LOG_INFO(where) << "No-one to deploy, exiting...";
        return DeployResult(false, 0);
    }
    ZUL_LOG_INFO(where) << "Deploying " << units.size() << " units:";
    for (const Unit* unit : units)
        ZUL_LOG_INFO(where) << (unit->templateRecord != nullptr ? unit->templateRecord->typeName
                                                                : std::to_string(unit->type));
    deployHelper(units);
    // Every unit missing from placedUnits becomes a leftover.
    for (Unit* unit : units)
        if (std::find(placedUnits.begin(), placedUnits.end(), unit) == placedUnits.end())
            leftoverUnits.push_back(unit);
    // std::unique drops only adjacent repeats: armies A, A, B become A, B, but A, B, A stay as
    // they are.
    armies.erase(std::unique(armies.begin(), armies.end()), armies.end());
    for (Army* army : armies)
        army->updateStackEffects();
    // With silent set, no terrain, site or approach events fire.
    if (!silent)
        issueEvents();
    ZUL_LOG_INFO(where) << "UnitDeployer::deploy() -> deployment complete!";
    return result;
}
