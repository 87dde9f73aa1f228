#include "abilities/skill_routines.h"

#include "army/army.h"
#include "army/unit.h"
#include "rules/race_data.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "zul/random.h"

namespace qvx {

UnitListPair split_units_below_morale(const UnitList& units, int bound, const Unit* excluded) {
    UnitListPair parts;
    for (Unit* unit : units) {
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
    AreaPositionIterator cells(radius, centre, false);
    for (zul::Point p = cells.next(); p != invalid_pos; p = cells.next()) {
        StaticMapObj* site = get_static_obj_at(p.x, p.y);
        if (site != nullptr && accept(*site))
            return site;
    }
    return nullptr;
}

bool is_open_ground(const MapPos& cell) {
    return !cell.hasRoad() && !cell.isWaterTile() && cell.first_army == nullptr &&
           cell.second_army == nullptr && get_static_obj_at(cell.x, cell.y) == nullptr;
}

std::string unit_says(const Unit& unit, const std::string& text) {
    return unit.getDisplayName() + ": " + text;
}

}  // namespace qvx
