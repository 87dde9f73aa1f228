#include "sites/production_events.h"

#include <algorithm>

#include "army/unit.h"
#include "army/unit_condition.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "world/player.h"
#include "zul/log.h"

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, Player* owner,
                                           const std::vector<zul::Point>& cells, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(owner, cells, moveKind_, avoidDanger_) {
    ZUL_LOG_INFO("UnitTypeProduceEvent::UnitTypeProduceEvent") << "UnitTypeProduceEvent()";
    addUnitsOfType(type, count);
}

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, StaticMapObj* site, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(site, moveKind_, avoidDanger_) {
    ZUL_LOG_INFO("UnitTypeProduceEvent::UnitTypeProduceEvent") << "UnitTypeProduceEvent()";
    addUnitsOfType(type, count);
}

DarkCastleProduceBaseEvent::DarkCastleProduceBaseEvent(Player* player) {
    City* capital = player != nullptr ? player->getCapital() : nullptr;
    if (capital != nullptr && player->isDark())
        setUpFromSite(capital, 0, true);
    else
        setState(eProcessed);
}

BloodDemonSummonEvent::BloodDemonSummonEvent(Player* player) : DarkCastleProduceBaseEvent(player) {
    if (isDone())
        return;
    UnitTemplate demon = get_unit_template(kBloodGuardType);
    demon.cost *= player->countUnitsOfType(kBloodGuardType) + 1;
    demon.upkeep = demon.cost / 10;
    addUnits(demon, 1);
    ZUL_LOG_INFO("BloodDemonSummonEvent::BloodDemonSummonEvent") << "BloodDemonSummonEvent()";
}

RaiseZombyEvent::RaiseZombyEvent(BattleField* battleField, int n)
    : UnitProduceBaseEvent(battleField, 0, true) {
    corpseSiteKind = kBattleField;
    ownerId = current_player != nullptr ? current_player->getId() : 0;
    if (battleField != nullptr)
        addCorpses(battleField->heroes, battleField->warriors, n);
}

RaiseZombyEvent::RaiseZombyEvent(GraveYard* graveYard, int n) : UnitProduceBaseEvent(graveYard, 0, true) {
    corpseSiteKind = kGraveYard;
    ownerId = current_player != nullptr ? current_player->getId() : 0;
    if (graveYard != nullptr)
        addCorpses(graveYard->heroes, graveYard->warriors, n);
}

void RaiseZombyEvent::addCorpses(int heroes, int warriors, int n) {
    addUnitsOfType(kGhostType, std::min(heroes, n));
    if (n - heroes >= 1)
        addUnitsOfType(kZombyType, std::min(warriors, n - heroes));
}

StaticMapObj* RaiseZombyEvent::getSite() const {
    if (corpseSiteKind == kGraveYard)
        return GraveYard::getItemAt(sitePosition);
    if (corpseSiteKind == kBattleField)
        return BattleField::getItemAt(sitePosition);
    return nullptr;
}

void RaiseZombyEvent::doPostAction() {
    const char* const function = "RaiseZombyEvent::doPostAction";
    if (lastActionProducedUnitVec.empty()) {
        ZUL_LOG_INFO(function) << "RaiseZombyEvent::doPostAction() - lastActionProducedUnitVec.empty()";
        UnitProduceBaseEvent::doPostAction();
        return;
    }
    ZUL_LOG_INFO(function) << "RaiseZombyEvent::doPostAction() - !lastActionProducedUnitVec.empty()";
    int ghosts = 0;
    int zombies = 0;
    UnitDrain drain;
    drain.moveAmount = 50;
    drain.energyAmount = 50;
    drain.kind = 1;
    for (Unit* unit : lastActionProducedUnitVec) {
        ghosts += unit->type == kGhostType ? 1 : 0;
        zombies += unit->type == kZombyType ? 1 : 0;
        drain.apply(*unit);
    }
    StaticMapObj* site = getSite();
    if (auto* corpses = dynamic_cast<CorpsesObjectInterface*>(site)) {
        corpses->heroes -= ghosts;
        corpses->warriors -= zombies;
    }
    if (corpseSiteKind == kGraveYard && site != nullptr) {
        const RaceData* race = race_record(lastActionProducedUnitVec.front()->race);
        const int loss = race != nullptr ? race->minhp / 3 : 0;
        for (Unit* unit : lastActionProducedUnitVec)
            unit->hitPoints = std::max(unit->hitPoints - loss, 0);
    } else if (corpseSiteKind == kBattleField && site != nullptr) {
        static_cast<BattleField*>(site)->removeIfEmpty();
    }
    UnitProduceBaseEvent::doPostAction();
}
