// What every site does when armies approach, enter, capture and leave it, or disband on it. The
// move code calls the hooks in its fixed order (static_map_obj.h); kinds override some of them
// and usually run these first.
#include <algorithm>

#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// A beast of small or normal size: such units alone take nothing.
bool is_small_beast(const Unit* unit) {
    // Sizes 0 and 1 count as small, and a unit without race data is never a small beast.
    const RaceData* race = unit->getRace();
    return race != nullptr && race->beast && (unit->size == 0 || unit->size == 1);
}

bool can_pillage_now(const Unit* unit) {
    // Needs 5 moves and, unless the unit is tireless, 5 energy: a marauder with 5 moves and 3
    // energy pillages only if it is tireless.
    return unit->moves >= 5 && (unit->energy >= 5 || unit->isTireless());
}

}  // namespace

bool can_take_sites(const std::vector<Unit*>& units) {
    // True when at least one unit is not a small beast; an empty list gives false.
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return !is_small_beast(unit); });
}

bool StaticMapObj::askBeforeEnter(const UnitList& units) {
    // Each early return lets the move go on without a dialog: an unguarded site, no inner army in
    // use, an empty group or the owner's own group, or an army already on the cell. Only a hostile
    // group facing a guarded inner army is asked, after a stealthy site has been revealed to it.
    if (!guarded)
        return true;
    const Army* inner = getArmy();
    if (inner == nullptr || !inner->isInUse())
        return true;
    if (units.empty() || units.front()->owner == owner)
        return true;
    if (getArmyAtPosition() != nullptr)
        return true;
    if (getStealth() > 0)
        revealTo(UnitList(units));
    return launch_attack_inner_army_dialog(this);
}

void StaticMapObj::onExit(const UnitList& units) {
    // Only units belonging to the site's own inner army trigger onUnitsLeave.
    if (!units.empty() && units.front()->getArmy() == getArmy())
        onUnitsLeave(units);
}

void StaticMapObj::onMovingAway(Army*) {
    ZUL_LOG_INFO("StaticMapObj::onMovingAway") << "StaticMapObj::onMovingAway() - " << getTypeName();
}

void StaticMapObj::onApproach(Army* army) {
    ZUL_LOG_INFO("StaticMapObj::onApproach") << "StaticMapObj::onApproach() - " << getTypeName();
    // Only a site with stealth 2 is revealed, and only to an army standing on its row or its
    // column.
    if (army != nullptr && getStealth() == 2 && (army->x == x || army->y == y))
        revealTo(army->getUnits());
}

bool StaticMapObj::onCapture(const UnitList& units) {
    bool taken = false;
    // Ownership goes to the first unit's owner. Marauders pillage whether or not the site was
    // taken.
    if (capturable && can_take_sites(units)) {
        owner = units.front()->owner;
        taken = true;
    }
    UnitList marauders;
    for (Unit* unit : units)
        if (unit->skills.has(eMarauderSkill) && can_pillage_now(unit))
            marauders.push_back(unit);
    if (!marauders.empty())
        pillageByUnits(marauders);
    return taken;
}

void StaticMapObj::onEnter(const UnitList& units) {
    const char* problem = nullptr;
    if (units.empty())
        problem = "empty unit vector!";
    else if (units.front()->owner != owner)
        problem = "owner mismatch!";
    if (problem != nullptr)
        ZUL_LOG_WARNING("StaticMapObj::onEnter")
            << zul::Format("StaticMapObj::onEnter() %1% [%2%] at %3%,%4% -> %5%") % getTypeName() % name % x % y %
                   problem;
}

void StaticMapObj::takeInUnits(const UnitList& units) {
    // Each unit of the site's population race adds one person, and every unit's food goes into a
    // food store.
    if (auto* people = dynamic_cast<HasPopulation*>(this)) {
        const int race = people->getPopulationRace();
        const auto joining = std::count_if(units.begin(), units.end(), [race](const Unit* unit) { return unit->race == race; });
        if (joining > 0)
            people->addPopulation(static_cast<int>(joining));
    }
    if (auto* store = dynamic_cast<HasFood*>(this))
        for (const Unit* unit : units)
            store->addFood(unit->food);
}
