#include "sites/unit_produce_event.h"

#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"

std::uint32_t UnitProduceBaseEvent::idCounter = 0;

namespace {
// An army holds at most this many units.
constexpr int kArmySlots = 20;
}  // namespace

UnitProduceBaseEvent::UnitProduceBaseEvent() : zul::Event(&idCounter, eRunning) {}

UnitProduceBaseEvent::UnitProduceBaseEvent(Player* owner, const std::vector<zul::Point>& cells,
                                           int moveKind_, bool avoidDanger_)
    : zul::Event(&idCounter, eRunning) {
    ownerId = owner != nullptr ? owner->getId() : 0;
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
    moveKind = moveKind_;
    avoidDanger = avoidDanger_;
    if (site == nullptr)
        return;
    ownerId = site->owner;
    sitePosition = site->getPosition();
    deployCells = site->getDeployCells();
    filter_passable_cells(deployCells, moveKind, site, avoidDanger);
}

void UnitProduceBaseEvent::execute(bool force) {
    if (!force && (current_player == nullptr || ownerId != current_player->getId()))
        return;
    if (isRunning())
        doAction();
    if (isRunning())
        doPostAction();
    lastActionProducedUnitVec.clear();
    deployedArmy = nullptr;
}

void UnitProduceBaseEvent::countDown() {
    if (countdown < 1)
        return;
    if (--countdown == 0)
        setState(eRunning);
}

bool UnitProduceBaseEvent::hasEnoughUnits(const Records& chosen) const {
    if (chosen.empty())
        return false;
    return !allTogether || chosen.size() >= unitTemplates.size();
}

StaticMapObj* UnitProduceBaseEvent::getSite() const {
    if (sitePosition == zul::Point(-1, -1))
        return nullptr;
    const MapPos* cell = get_map_pos(sitePosition);
    StaticMapObj* site = cell != nullptr ? cell->getStaticObject() : nullptr;
    return site != nullptr && site->isInUse() ? site : nullptr;
}

bool UnitProduceBaseEvent::paysInMana(const UnitTemplate& record) const {
    const RaceData* race = race_record(record.race);
    return race != nullptr && race->isManaCost;
}

void UnitProduceBaseEvent::computeUnits(Records& chosen) {
    const StaticMapObj* site = joinSiteArmy ? getSite() : nullptr;
    const Army* garrison = site != nullptr ? site->getArmy() : nullptr;
    const Player* owner = PlayerUtil::getPlayerById(ownerId);
    const bool pays = owner != nullptr && !owner->isNeutral() && !free;
    float gold = owner != nullptr ? owner->getGold() : 0.0f;
    float mana = owner != nullptr ? owner->getMana() : 0.0f;
    for (std::size_t i = 0; i < unitTemplates.size(); ++i) {
        UnitFactoryTemplateData& record = unitTemplates[i];
        if (record.placed)
            continue;
        if (garrison != nullptr && static_cast<int>(i) >= kArmySlots - garrison->getUnitCount())
            break;
        if (!pays) {
            chosen.push_back(&record);
            continue;
        }
        float& budget = paysInMana(record) ? mana : gold;
        if (budget >= static_cast<float>(record.cost)) {
            budget -= static_cast<float>(record.cost);
            chosen.push_back(&record);
        }
    }
}

void UnitProduceBaseEvent::produceUnits(const Records& chosen) {
    ZUL_LOG_INFO("UnitProduceBaseEvent::produceUnits") << "UnitProduceBaseEvent::produceUnits()";
    Player* owner = PlayerUtil::getPlayerById(ownerId);
    for (UnitFactoryTemplateData* record : chosen) {
        Unit* unit = Unit::newItem(owner);
        if (unit == nullptr)
            continue;
        unit->owner = ownerId;
        unit->initFromTemplate(*record);
        record->unit = unit;
    }
}

void UnitProduceBaseEvent::deployUnits(const std::vector<Unit*>& produced,
                                       std::vector<Unit*>& leftover) {
    ZUL_LOG_INFO("UnitProduceBaseEvent::deployUnits") << "UnitProduceBaseEvent::deployUnits()";
    if (produced.empty())
        return;
    UnitDeployer deployer;
    deployer.keepTogether = allTogether;
    deployer.newArmyOnly = newArmy;
    deployer.commandable = canCommand;
    deployer.useSiteArmy = joinSiteArmy;
    deployer.moveMode = moveKind;
    deployer.avoidDanger = avoidDanger;
    if (StaticMapObj* site = getSite())
        deployer.setTargetSite(site);
    else
        deployer.setTargetCells(deployCells);
    deployer.deploy(produced);
    deployedArmy = deployer.lastArmy;
    leftover.insert(leftover.end(), deployer.leftoverUnits.begin(), deployer.leftoverUnits.end());
}

void UnitProduceBaseEvent::doAction() {
    ZUL_LOG_INFO("UnitProduceBaseEvent::doAction") << "UnitProduceBaseEvent::doAction()";
    Records chosen;
    computeUnits(chosen);
    if (!hasEnoughUnits(chosen))
        return;
    produceUnits(chosen);
    std::vector<Unit*> produced;
    getProducedUnits(produced);
    if (unitIdBase != -1)
        for (std::size_t i = 0; i < produced.size(); ++i)
            produced[i]->addSkill(eUnitIdSkill, unitIdBase + static_cast<int>(i), true, "");
    std::vector<Unit*> leftover;
    deployUnits(produced, leftover);

    Player* owner = PlayerUtil::getPlayerById(ownerId);
    const StaticMapObj* site = getSite();
    for (UnitFactoryTemplateData& record : unitTemplates) {
        if (record.placed || record.unit == nullptr)
            continue;
        if (std::find(leftover.begin(), leftover.end(), record.unit) != leftover.end()) {
            record.unit = nullptr;
            continue;
        }
        record.placed = true;
        if (owner != nullptr && !owner->isNeutral() && !free) {
            if (paysInMana(record))
                owner->setMana(owner->getMana() - static_cast<float>(record.cost));
            else
                owner->setGold(owner->getGold() - static_cast<float>(record.cost));
        }
        lastActionProducedUnitVec.push_back(record.unit);
        if (site != nullptr)
            record.unit->birthplace = site->getCenter();
        else if (const Army* army = record.unit->army)
            record.unit->birthplace = army->getPosition();
    }
    for (Unit* unit : leftover)
        if (unit->isInUse())
            Unit::delItem(unit->id);
}

void UnitProduceBaseEvent::doPostAction() {
    ZUL_LOG_INFO("UnitProduceBaseEvent::doPostAction") << "UnitProduceBaseEvent::doPostAction()";
    setState(eProcessed);
}

void UnitProduceBaseEvent::addUnits(const UnitTemplate& unitTemplate, int count) {
    for (int i = 0; i < count; ++i)
        unitTemplates.emplace_back(unitTemplate);
}

void UnitProduceBaseEvent::addUnitsOfType(int type, int count) {
    if (count < 1)
        return;
    addUnits(get_unit_template(type), count);
}

bool UnitProduceBaseEvent::isProducible() {
    Records chosen;
    computeUnits(chosen);
    return hasEnoughUnits(chosen);
}

void UnitProduceBaseEvent::getProducedUnits(std::vector<Unit*>& units) const {
    for (const UnitFactoryTemplateData& record : unitTemplates)
        if (record.unit != nullptr)
            units.push_back(record.unit);
}
