/*
 * Implements the shared skill helpers, most of them thin wrappers over map walks and unit-list
 * partitions. Both site searches share one template that walks an AreaPositionIterator disc, casts
 * each cell's static object to the wanted kind and drops repeats. The unit helpers split or filter
 * lists in their given order. The random helpers draw from zul::rand15 once per decision.
 */
#include "abilities/skill_routines.h"

#include <algorithm>

#include "abilities/skill_logic.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/race_data.h"
#include "rules/skill_state.h"
#include "sites/city.h"
#include "sites/static_map_obj.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "zul/random.h"

namespace qvx {

namespace {

// Percent added to the catch chance per watchman, summed over both armies.
constexpr int kWatchmanShare = 3;

// The sites of kind T on the disc's cells that the predicate accepts, each once.
template <class T>
std::vector<T*> find_sites_in_area(const zul::Point& centre, int radius, bool shuffle,
                                   const std::function<bool(const T&)>& accept) {
    std::vector<T*> found;
    AreaPositionIterator cells(radius, centre, shuffle);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        const MapPos* cell = get_map_pos(p);
        T* site = cell != nullptr ? dynamic_cast<T*>(cell->getStaticObject()) : nullptr;
        // A site spanning several cells is met once per cell but kept once, found by a linear
        // search of what is already collected.
        if (site == nullptr || !site->isInUse() || std::find(found.begin(), found.end(), site) != found.end())
            continue;
        // An empty predicate accepts every live site of the kind.
        if (!accept || accept(*site))
            found.push_back(site);
    }
    return found;
}

int count_watchmen(const Army* army) {
    // An army no longer in use counts no watchmen, like a null one.
    return army != nullptr && army->isInUse() ? count_army_units_with_skill(army, eWatchmanSkill, 0) : 0;
}

}  // namespace

bool improve_skill_level(SkillState& state, SkillUseInfo& result, int maximum) {
    // Checked first, so a skill at its cap never consumes a random draw.
    if (state.level >= maximum)
        return false;
    // Example: at level 2 the draw is taken modulo 10, so only a draw that is a multiple of 10
    // raises it; each rise makes the next one rarer.
    if (zul::rand15() % (state.level + 8) != 0)
        return false;
    ++state.level;
    result.flag = true;
    return true;
}

std::vector<City*> find_cities_in_area(const zul::Point& centre, int radius, bool shuffle,
                                       const std::function<bool(const City&)>& accept) {
    return find_sites_in_area<City>(centre, radius, shuffle, accept);
}

std::vector<Village*> find_villages_in_area(const zul::Point& centre, int radius, bool shuffle,
                                            const std::function<bool(const Village&)>& accept) {
    return find_sites_in_area<Village>(centre, radius, shuffle, accept);
}

UnitListPair army_units_with_skill(const Army* army, int skillId) {
    return army != nullptr ? split_units_by_skill(army->getUnits(), skillId) : UnitListPair();
}

int count_army_units_with_skill(const Army* army, int skillId, int start) {
    // Counts the first list of the split; start lets a caller add to a running total.
    return start + static_cast<int>(army_units_with_skill(army, skillId).first.size());
}

UnitListPair select_first_units(const UnitList& units, int count, int effectId, int effectLevel) {
    UnitListPair parts;
    for (Unit* unit : units) {
        // Once count units are taken, every later unit goes to the second list, even one without
        // the effect. Example: count 2 over A (with the effect), B, C, D takes B and C; A and D
        // are the others.
        if (static_cast<int>(parts.first.size()) < count && !UnitHasEffect(effectId, effectLevel)(unit))
            parts.first.push_back(unit);
        else
            parts.second.push_back(unit);
    }
    return parts;
}

void wound_units(const UnitList& units, int n) {
    for (Unit* unit : units)
        unit->hitPoints = std::max(unit->hitPoints - n, 1);
}

int watchmen_strength(const Army* a, const Army* b) {
    // Example: two watchmen in a and one in b give 3 * 3 = 9 percent.
    return kWatchmanShare * (count_watchmen(a) + count_watchmen(b));
}


UnitListPair split_units_below_morale(const UnitList& units, int bound, const Unit* excluded) {
    UnitListPair parts;
    for (Unit* unit : units) {
        // A unit without race data counts as not a beast and may be taken.
        const bool beast = unit->getRace() != nullptr && unit->getRace()->beast;
        if (!beast && unit != excluded && unit->getMorale() < bound)
            parts.first.push_back(unit);
        else
            parts.second.push_back(unit);
    }
    return parts;
}

void add_effect_by_chance(const UnitList& units, int effectId, int value, int chance) {
    for (Unit* unit : units)
        if (zul::rand15() % 100 < chance)
            unit->addEffect(effectId, value);
}

UnitList units_of(const Army* army) { return army != nullptr ? army->getUnits() : UnitList(); }

StaticMapObj* find_site_in_disc(const zul::Point& centre, int radius,
                                const std::function<bool(const StaticMapObj&)>& accept) {
    // Unshuffled walk, so the result depends only on the map, and the first match ends the search.
    AreaPositionIterator cells(radius, centre, false);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        StaticMapObj* site = get_static_obj_at(p.x, p.y);
        if (site != nullptr && accept(*site))
            return site;
    }
    return nullptr;
}

bool is_open_ground(const MapPos& cell) {
    // Both army slots of the cell must be empty.
    return !cell.hasRoad() && !cell.isWaterTile() && cell.first_army == nullptr &&
           cell.second_army == nullptr && get_static_obj_at(cell.x, cell.y) == nullptr;
}

std::string unit_says(const Unit& unit, const std::string& text) {
    return unit.getDisplayName() + ": " + text;
}

}  // namespace qvx
