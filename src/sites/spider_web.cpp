/*
 * Implements the spider web site. askBeforeEnter lets arachnid leaders in and makes any other
 * leader raze the web. onEnter and onExit add and remove invisibility on the arachnid units.
 * evolve runs onEnter again in each turn that an army stands on the web, which keeps its spiders
 * hidden. An empty web's age, turnCount, drives its chance of being razed, and a kShelob unit
 * entering sets that age back to 0.
 */
#include "sites/spider_web.h"

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "zul/log.h"
#include "zul/random.h"

std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_of_race(const std::vector<Unit*>& units,
                                                                       int race) {
    std::pair<std::vector<Unit*>, std::vector<Unit*>> split;
    for (Unit* unit : units)
        if (unit != nullptr)
            (unit->race == race ? split.first : split.second).push_back(unit);
    return split;
}

void make_invisibility_change(const std::vector<Unit*>& units, int level) {
    for (Unit* unit : units) {
        if (unit == nullptr || !unit->isInUse())
            continue;
        // The old effect is purged first, so a level of 0 only removes invisibility, and a
        // repeated entry replaces the effect instead of adding a second one.
        unit->effects.purge(*unit, eInvisibilityEffect);
        if (level > 0)
            unit->effects.push(*unit, qvx::Effect(eInvisibilityEffect, level));
    }
}

int SpiderWeb::reset() {
    StaticMapObj::reset();
    range = 1;
    detect = 0;
    stealth = 0;
    useTerrainMoveCost = false;
    canBeRazed = true;
    capturable = false;
    coversArmies = false;
    needsProtection = true;
    return 0;
}

void SpiderWeb::getHitPointsPerLevel(int& builder, int& demolisher) const {
    builder = 2;
    demolisher = 1;
}

void SpiderWeb::raze() {
    StaticMapObj::raze();
    removeFromList();
}

bool SpiderWeb::askBeforeEnter(const UnitList& units) {
    if (units.empty() || units.front() == nullptr)
        return false;
    if (units.front()->race == unit_kinds::kArachnid)
        return true;
    // A leader that is not an arachnid razes the web, and its entry is refused.
    razeWithArmy(units.front()->getArmy());
    return false;
}

void SpiderWeb::onEnter(const UnitList& units) {
    const char* const where = "SpiderWeb::onEnter";
    ZUL_LOG_INFO(where) << "SpiderWeb::onEnter()";
    for (const Unit* unit : units)
        if (unit != nullptr && unit->type == unit_kinds::kShelob)
            turnCount = 0;
    ZUL_LOG_INFO(where) << "num units: " << units.size();
    const std::vector<Unit*> spiders = split_units_of_race(units, unit_kinds::kArachnid).first;
    ZUL_LOG_INFO(where) << "num spiders: " << spiders.size();
    make_invisibility_change(spiders, 1);
}

void SpiderWeb::onExit(const UnitList& units) {
    StaticMapObj::onExit(units);
    make_invisibility_change(split_units_of_race(units, unit_kinds::kArachnid).first, 0);
}

void SpiderWeb::evolve() {
    StaticMapObj::evolve();
    if (state == eRazed)
        return;
    // An army standing on the web counts as entering again: this refreshes its spiders'
    // invisibility and, with kShelob present, resets the age.
    if (const Army* army = getArmyAtPosition()) {
        onEnter(army->getUnits());
        return;
    }
    // Example: at turnCount 5 the chance is about 30 in 100, and from turnCount 17 the web is
    // always razed; ages 0 and 1 never decay.
    if (turnCount > 1 && zul::rand15() % 100 < 6 * turnCount)
        raze();
}
