#include "sites/production_events.h"

#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_kinds.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

using namespace unit_kinds;

// --- n units of one type --------------------------------------------------------------------

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, Player* owner,
                                           const std::vector<zul::Point>& cells, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(owner, cells, moveKind_, avoidDanger_) {
    logConstruction("UnitTypeProduceEvent::UnitTypeProduceEvent", "UnitTypeProduceEvent");
    addUnitsOfType(type, count);
}

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int count, StaticMapObj* site, int moveKind_,
                                           bool avoidDanger_)
    : UnitProduceBaseEvent(site, moveKind_, avoidDanger_) {
    logConstruction("UnitTypeProduceEvent::UnitTypeProduceEvent", "UnitTypeProduceEvent");
    addUnitsOfType(type, count);
}

UnitTypeProduceEvent::UnitTypeProduceEvent(int type, int minCount, int maxCount, StaticMapObj* site,
                                           int moveKind_, bool avoidDanger_)
    : UnitTypeProduceEvent(type, minCount + zul::rand15() % (std::max(maxCount - minCount, 0) + 1),
                           site, moveKind_, avoidDanger_) {}

// --- Rebels ---------------------------------------------------------------------------------

namespace {

std::vector<zul::Point> free_cells_around(const zul::Point& point) {
    std::vector<zul::Point> cells;
    get_free_cells_around(cells, point, move_walking, true);
    return cells;
}

}  // namespace

RebelsJoinEvent::RebelsJoinEvent(int type, int count, Player* owner, const zul::Point& point)
    : UnitTypeProduceEvent(type, count, owner, free_cells_around(point), move_walking, true) {
    makeFree();
    removeArmour();
}

void RebelsJoinEvent::doPostAction() {
    UnitProduceBaseEvent::doPostAction();
    for (Unit* unit : lastActionProducedUnitVec)
        unit->addSkill(eUltraPatriotSkill, 1, false, "");
}

// --- Liegemen -------------------------------------------------------------------------------

LiegemenSummonEvent::LiegemenSummonEvent(Player* owner, const std::vector<zul::Point>& cells)
    : UnitProduceBaseEvent(owner, cells, move_walking, true) {
    addUnitsOfType(kHouseGuard, 2);
    logConstruction("LiegemenSummonEvent::LiegemenSummonEvent", "LeiegemenSummonEvent");
}

// --- The raised dead ------------------------------------------------------------------------

RaiseZombyEvent::RaiseZombyEvent(BattleField* battleField, int n)
    : UnitProduceBaseEvent(battleField, move_walking, true) {
    corpseSiteKind = kBattleField;
    if (battleField != nullptr)
        addCorpses(battleField->heroes, battleField->warriors, n);
}

RaiseZombyEvent::RaiseZombyEvent(GraveYard* graveYard, int n)
    : UnitProduceBaseEvent(graveYard, move_walking, true) {
    corpseSiteKind = kGraveYard;
    if (graveYard != nullptr)
        addCorpses(graveYard->heroes, graveYard->warriors, n);
}

void RaiseZombyEvent::addCorpses(int heroes, int warriors, int n) {
    addUnitsOfType(kGhost, std::min(heroes, n));
    if (n - heroes >= 1)
        addUnitsOfType(kZomby, std::min(warriors, n - heroes));
    if (current_player != nullptr)
        ownerId = current_player->getId();
}

StaticMapObj* RaiseZombyEvent::getSite() const {
    if (corpseSiteKind == kGraveYard)
        return siteOfKind<GraveYard>();
    if (corpseSiteKind == kBattleField)
        return siteOfKind<BattleField>();
    return nullptr;
}

void RaiseZombyEvent::doPostAction() {
    const char* const where = "RaiseZombyEvent::doPostAction";
    if (lastActionProducedUnitVec.empty()) {
        ZUL_LOG_INFO(where) << "RaiseZombyEvent::doPostAction() - lastActionProducedUnitVec.empty()";
        UnitProduceBaseEvent::doPostAction();
        return;
    }
    ZUL_LOG_INFO(where) << "RaiseZombyEvent::doPostAction() - !lastActionProducedUnitVec.empty()";
    int ghosts = 0;
    int zombies = 0;
    for (Unit* unit : lastActionProducedUnitVec) {
        ghosts += unit->type == kGhost ? 1 : 0;
        zombies += unit->type == kZomby ? 1 : 0;
        UnitDrain drain;  // half of the maxima, not below 0
        drain.moveAmount = 50;
        drain.energyAmount = 50;
        drain.kind = 1;
        drain.apply(*unit);
    }

    StaticMapObj* site = getSite();
    if (auto* bodies = dynamic_cast<CorpsesObjectInterface*>(site)) {
        bodies->heroes = std::max(0, bodies->heroes - ghosts);
        bodies->warriors = std::max(0, bodies->warriors - zombies);
    }
    if (dynamic_cast<GraveYard*>(site) != nullptr) {
        // The graveyard's dead are older: a third of their race's least hit points is gone.
        const RaceData* race = race_record(lastActionProducedUnitVec.front()->race);
        const int loss = race != nullptr ? race->minhp / 3 : 0;
        for (Unit* unit : lastActionProducedUnitVec)
            unit->hitPoints = std::max(0, unit->hitPoints - loss);
    } else if (auto* battleField = dynamic_cast<BattleField*>(site)) {
        battleField->removeIfEmpty();
    }
    UnitProduceBaseEvent::doPostAction();
}
