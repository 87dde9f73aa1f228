/*
 * Runs a unit production event. A run picks the unplaced records that the owner can afford and has
 * room for, makes a unit from each, and hands them to the unit deployer at the site or on the
 * stored cells. It then charges the owner for, and marks placed, only the units the deployer took.
 * Leftover units are deleted and their records stay unplaced for a later run. execute wraps the
 * run with the owner's-turn check and afterwards clears the per-run unit list and army, so
 * clearFoodConsumption and setDeployedArmyKind only find something to act on during a run.
 */
#include "sites/unit_produce_event.h"

#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "army/unit_lists.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

// One id counter shared by every production event; each constructor hands it to zul::Event.
std::uint32_t UnitProduceBaseEvent::idCounter = 0;

const UnitTemplate* draw_unit_template(const std::vector<const UnitTemplate*>& templates) {
    if (templates.empty())
        return nullptr;
    // rand15() modulo the template count: with 3 templates, a draw of 7 gives index 1.
    return templates[zul::rand15() % static_cast<int>(templates.size())];
}

// A null army counts as 0 units.
int live_unit_count(const Army* army) { return army == nullptr ? 0 : army->getUnitCount(); }

UnitProduceBaseEvent::UnitProduceBaseEvent() : zul::Event(&idCounter, eRunning) {}

UnitProduceBaseEvent::UnitProduceBaseEvent(Player* owner, const std::vector<zul::Point>& cells,
                                           int moveKind_, bool avoidDanger_)
    : zul::Event(&idCounter, eRunning) {
    // A null owner leaves ownerId at -1. No site position is set here, so deployUnits uses these
    // cells whenever getSite finds no site.
    ownerId = owner != nullptr ? owner->getId() : -1;
    deployCells = cells;
    moveKind = moveKind_;
    avoidDanger = avoidDanger_;
}

UnitProduceBaseEvent::UnitProduceBaseEvent(StaticMapObj* site, int moveKind_, bool avoidDanger_)
    : zul::Event(&idCounter, eRunning) {
    setUpFromSite(site, moveKind_, avoidDanger_);
}

UnitProduceBaseEvent::~UnitProduceBaseEvent() = default;

void UnitProduceBaseEvent::setUpFromSite(StaticMapObj* site, int moveKind_, bool avoidDanger_) {
    // The movement settings are stored even for a null site, which leaves the owner, position and
    // cells at their defaults.
    moveKind = moveKind_;
    avoidDanger = avoidDanger_;
    if (site == nullptr)
        return;
    ownerId = site->owner;
    sitePosition = site->getPosition();
    // Cleared first so the cells hold only the site's current free neighbours for this movement
    // kind and danger switch.
    deployCells.clear();
    get_free_cells_around_object(deployCells, site, moveKind, avoidDanger);
}

void UnitProduceBaseEvent::logConstruction(const char* function, const char* name) {
    ZUL_LOG_INFO(function) << name << "()";
}

// --- Records --------------------------------------------------------------------------------

void UnitProduceBaseEvent::addUnits(const UnitTemplate& unitTemplate, int count) {
    // A count of 0 or less appends nothing.
    for (int i = 0; i < count; ++i)
        unitTemplates.emplace_back(unitTemplate);
}

void UnitProduceBaseEvent::addUnitsOfType(int type, int count) {
    // Returns before looking up the type's template when there is nothing to add.
    if (count < 1)
        return;
    addUnits(get_unit_template(type), count);
}

void UnitProduceBaseEvent::copyTemplatesTo(std::vector<UnitTemplate>& out) const {
    // Each record is cut back to its UnitTemplate part, dropping placed and unit.
    for (const UnitFactoryTemplateData& record : unitTemplates)
        out.push_back(record);
}

void UnitProduceBaseEvent::getProducedUnits(std::vector<Unit*>& units) const {
    // Only records made in the latest doAction carry a unit: doAction clears every pointer first,
    // and clears it again for leftovers.
    for (const UnitFactoryTemplateData& record : unitTemplates)
        if (record.unit != nullptr)
            units.push_back(record.unit);
}

int UnitProduceBaseEvent::getTotalCost() const {
    int total = 0;
    // Sums every record, placed ones included.
    for (const UnitFactoryTemplateData& record : unitTemplates)
        total += record.cost;
    return total;
}

int UnitProduceBaseEvent::getTotalUpkeep() const {
    int total = 0;
    for (const UnitFactoryTemplateData& record : unitTemplates)
        total += record.upkeep;
    return total;
}

void UnitProduceBaseEvent::makeFree() {
    for (UnitFactoryTemplateData& record : unitTemplates) {
        record.cost = 0;
        record.upkeep = 0;
    }
}

void UnitProduceBaseEvent::removeArmour() {
    for (UnitFactoryTemplateData& record : unitTemplates) {
        record.helmet = 0;
        record.mail = 0;
        record.boots = 0;
    }
}

void UnitProduceBaseEvent::clearFoodConsumption() {
    // Only units placed by the current run; once execute returns the list is empty and this does
    // nothing.
    for (Unit* unit : lastActionProducedUnitVec)
        unit->ration = 0;
}

void UnitProduceBaseEvent::setDeployedArmyKind(int kind) {
    if (deployedArmy == nullptr)
        return;
    deployedArmy->kind = kind;
    // A food cart or a siege engine gets its units set to 12 moves and 12 energy.
    if (kind == Army::kCart || kind == Army::kSiegeEngine)
        for (Unit* unit : deployedArmy->getUnits()) {
            unit->moves = 12;
            unit->energy = 12;
        }
    deployedArmy->updateMapPicture();
}

// --- Owner and purse ------------------------------------------------------------------------

Player* UnitProduceBaseEvent::getOwner() const { return PlayerUtil::getPlayerById(ownerId); }

bool UnitProduceBaseEvent::ownerIsNeutral() const {
    const Player* owner = getOwner();
    // A missing owner is not neutral, so a non-free event with no owner budgets from 0 gold and 0
    // mana in computeUnits.
    return owner != nullptr && owner->isNeutral();
}

bool UnitProduceBaseEvent::paysInMana(int race) {
    const RaceData* record = race_record(race);
    // A race without a record pays in gold.
    return record != nullptr && record->isManaCost;
}

float UnitProduceBaseEvent::getPurse(int race) const {
    const Player* owner = getOwner();
    if (owner == nullptr)
        return 0.0f;
    return paysInMana(race) ? owner->getMana() : owner->getGold();
}

void UnitProduceBaseEvent::charge(const UnitFactoryTemplateData& record) {
    Player* owner = getOwner();
    if (owner == nullptr)
        return;
    // The cost is taken from the same purse that computeUnits budgeted it from.
    if (paysInMana(record.race))
        owner->setMana(owner->getMana() - static_cast<float>(record.cost));
    else
        owner->setGold(owner->getGold() - static_cast<float>(record.cost));
}

// --- Site -----------------------------------------------------------------------------------

StaticMapObj* UnitProduceBaseEvent::linkedSite() const {
    // Any static object linked to the cell, with no check of kind or use; siteOfKind filters the
    // result.
    const MapPos* cell = get_map_pos(sitePosition);
    return cell != nullptr ? cell->getStaticObject() : nullptr;
}

StaticMapObj* UnitProduceBaseEvent::getSite() const {
    // Without a position there is no site, and the map is not read.
    if (sitePosition == zul::g_invalid_point)
        return nullptr;
    return get_static_obj_at(sitePosition.x, sitePosition.y);
}

// --- The run --------------------------------------------------------------------------------

void UnitProduceBaseEvent::execute(bool force) {
    // Only the owner's own turn runs the event, unless the call is forced.
    const bool ownersTurn = current_player != nullptr && ownerId == current_player->getId();
    if (ownersTurn || force) {
        if (isRunning())
            doAction();
        // Checked again after doAction, so a run that changed the event's state skips the post
        // action.
        if (isRunning())
            doPostAction();
    }
    // Cleared whether or not a run happened, so the per-run helpers find nothing afterwards.
    lastActionProducedUnitVec.clear();
    deployedArmy = nullptr;
}

void UnitProduceBaseEvent::countDown() {
    // A countdown of 0 or less is not waiting and stays as it is.
    if (countdown < 1)
        return;
    // From 2: the first call leaves 1, the second reaches 0 and sets the event running.
    if (--countdown == 0)
        setState(eRunning);
}

bool UnitProduceBaseEvent::hasEnoughUnits(const Records& chosen) const {
    if (chosen.empty())
        return false;
    if (!allTogether)
        return true;
    // The total counts placed records as well: 3 records with 3 chosen pass, and 3 records with 2
    // chosen fail.
    return chosen.size() >= unitTemplates.size();
}

bool UnitProduceBaseEvent::isProducible() {
    Records chosen;
    computeUnits(chosen);
    return hasEnoughUnits(chosen);
}

bool UnitProduceBaseEvent::canPayInFull() const {
    // Free events and the neutral owner skip the purse check.
    if (free || ownerIsNeutral())
        return true;
    const Player* owner = getOwner();
    if (owner == nullptr)
        return false;
    float gold = 0.0f;
    float mana = 0.0f;
    // Only unplaced records count, each in its own currency: gold costs 5 and 7 plus a mana cost
    // of 3 need 12 gold and 3 mana.
    for (const UnitFactoryTemplateData& record : unitTemplates)
        if (!record.placed)
            (paysInMana(record.race) ? mana : gold) += static_cast<float>(record.cost);
    return owner->getGold() >= gold && owner->getMana() >= mana;
}

void UnitProduceBaseEvent::computeUnits(Records& chosen) {
    // The site's army limits room only when the units are to join it.
    const Army* garrison = nullptr;
    if (joinSiteArmy)
        if (const StaticMapObj* site = getSite())
            garrison = site->getArmy();
    const Player* owner = getOwner();
    // Local copies of the purse: choosing spends nothing, and charge pays only after deployment.
    float gold = owner != nullptr ? owner->getGold() : 0.0f;
    float mana = owner != nullptr ? owner->getMana() : 0.0f;
    const bool charged = !free && !ownerIsNeutral();

    int i = 0;
    for (UnitFactoryTemplateData& record : unitTemplates) {
        const int index = i++;
        if (record.placed)
            continue;
        // An army holds at most 20 units; the index counts placed records as well.
        if (garrison != nullptr && index >= Army::kMaxUnits - garrison->getUnitCount())
            break;
        if (!charged) {
            chosen.push_back(&record);
            continue;
        }
        float& budget = paysInMana(record.race) ? mana : gold;
        // An unaffordable record is skipped and the walk goes on: with 10 gold and costs 8, 5 and
        // 2, the first and third records are chosen.
        if (budget >= static_cast<float>(record.cost)) {
            budget -= static_cast<float>(record.cost);
            chosen.push_back(&record);
        }
    }
}

void UnitProduceBaseEvent::produceUnits(const Records& chosen) {
    ZUL_LOG_INFO("UnitProduceBaseEvent::produceUnits") << "UnitProduceBaseEvent::produceUnits()";
    Player* owner = getOwner();
    for (UnitFactoryTemplateData* record : chosen)
        record->unit = new_unit_from_template(*record, owner);
}

void UnitProduceBaseEvent::deployUnits(const std::vector<Unit*>& produced, std::vector<Unit*>& leftover) {
    ZUL_LOG_INFO("UnitProduceBaseEvent::deployUnits") << "UnitProduceBaseEvent::deployUnits()";
    UnitDeployer deployer;
    // The event's switches pass straight to the deployer.
    deployer.keepTogether = allTogether;
    deployer.newArmyOnly = newArmy;
    deployer.commandable = canCommand;
    deployer.useSiteArmy = joinSiteArmy;
    deployer.moveMode = moveKind;
    deployer.avoidDanger = avoidDanger;
    StaticMapObj* site = getSite();
    // A site found at sitePosition takes precedence over the stored cells.
    if (site != nullptr)
        deployer.setTargetSite(site);
    else
        deployer.setTargetCells(deployCells);
    deployer.deploy(produced);
    // The last army the deployer used, kept for setDeployedArmyKind until execute ends.
    deployedArmy = deployer.lastArmy;

    if (deployedArmy != nullptr && ambush) {
        // For units joining the site's army, the ambush only clears the site's guarded flag.
        if (joinSiteArmy) {
            if (site != nullptr)
                site->guarded = false;
        } else if (get_static_obj_at(deployedArmy->x, deployedArmy->y) == nullptr) {
            // Otherwise an Ambush is made only on a cell with no static object, and the deployed
            // army's units enter it.
            Ambush* hideout = Ambush::createItemAt(deployedArmy->x, deployedArmy->y, getOwner());
            if (hideout != nullptr)
                hideout->onEnter(deployedArmy->getUnits());
        }
    }
    // Leftovers are appended, so anything the caller already put in the vector is kept.
    leftover.insert(leftover.end(), deployer.leftoverUnits.begin(), deployer.leftoverUnits.end());
}

void UnitProduceBaseEvent::doAction() {
    ZUL_LOG_INFO("UnitProduceBaseEvent::doAction") << "UnitProduceBaseEvent::doAction()";
    // A record's unit is the one of the latest run (which its creator may still read).
    for (UnitFactoryTemplateData& record : unitTemplates)
        record.unit = nullptr;
    Records chosen;
    computeUnits(chosen);
    // Nothing is made when the choice falls short, and every record stays as it was.
    if (!hasEnoughUnits(chosen))
        return;
    produceUnits(chosen);

    std::vector<Unit*> produced;
    getProducedUnits(produced);
    // Scenario ids follow record order and are given before deployment: a base of 100 gives 100,
    // 101 and 102.
    if (unitIdBase != -1)
        for (std::size_t i = 0; i < produced.size(); ++i)
            produced[i]->addSkill(eUnitIdSkill, unitIdBase + static_cast<int>(i), true, "");

    std::vector<Unit*> leftover;
    deployUnits(produced, leftover);

    const StaticMapObj* site = getSite();
    // The same rule as in computeUnits decides whether the owner pays.
    const bool charged = !free && !ownerIsNeutral();
    for (UnitFactoryTemplateData& record : unitTemplates) {
        if (record.placed || record.unit == nullptr)
            continue;
        // A unit the deployer could not place leaves its record unplaced and unpaid, so a later
        // run makes it again.
        if (std::find(leftover.begin(), leftover.end(), record.unit) != leftover.end()) {
            record.unit = nullptr;
            continue;
        }
        // The record is marked placed before it is charged, so payment happens only for placed
        // units.
        record.placed = true;
        if (charged)
            charge(record);
        Unit* unit = record.unit;
        lastActionProducedUnitVec.push_back(unit);
        // The birthplace is the site's center, else the army's position; a unit with neither keeps
        // its own.
        if (site != nullptr)
            unit->birthplace = site->getCenter();
        else if (unit->army != nullptr)
            unit->birthplace = unit->army->getPosition();
    }

    for (Unit* unit : leftover) {
        // A unit that never stood on the map was not killed: without its scenario id its
        // deletion posts no kill hook to the campaign.
        if (unit->skills.has(eUnitIdSkill))
            unit->removeSkill(eUnitIdSkill);
        // The record has already dropped its pointer to this unit.
        Unit::delItem(unit->id);
    }
}

void UnitProduceBaseEvent::doPostAction() {
    ZUL_LOG_INFO("UnitProduceBaseEvent::doPostAction") << "UnitProduceBaseEvent::doPostAction()";
    // The base post action only marks the event done.
    setState(eProcessed);
}
