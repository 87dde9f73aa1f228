// Units from the pool and templates, the armies around a cell, and the common tests over units.
#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "zul/geometry.h"

// When newItem returns null, no template is applied and null is returned.
Unit* new_unit_from_template(const UnitTemplate& unitTemplate, Player* owner) {
    Unit* unit = Unit::newItem(owner);
    if (unit != nullptr)
        unit->initFromTemplate(unitTemplate);
    return unit;
}

// --- Armies around a cell --------------------------------------------------------------------

std::vector<Army*> armies_in_radius(int x, int y, int r) {
    // Scans the square of side 2r + 1 around the cell, dx by dy. It skips the centre, cells off
    // the map and cells that the circle does not contain, and collects at most one army per cell.
    // r = 0 yields an empty list.
    std::vector<Army*> armies;
    const zul::Point centre(x, y);
    const zul::Circle circle(centre, r, true);
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            const zul::Point cell(x + dx, y + dy);
            if ((dx == 0 && dy == 0) || !map_rect.contains(cell) || !circle.contains(cell))
                continue;
            if (Army* army = get_map_pos(cell)->getArmy())
                armies.push_back(army);
        }
    return armies;
}

std::vector<Army*> armies_around(int x, int y) { return armies_in_radius(x, y, 1); }

void collect_static_objects_in_area(std::vector<StaticMapObj*>& out, const zul::Point& centre, int radius,
                                    bool shuffle, const std::function<bool(StaticMapObj*)>& accept) {
    // Entries already in out before the call are left alone. Deduplication starts after them.
    const std::size_t start = out.size();
    AreaPositionIterator area(radius, centre, shuffle);
    for (zul::Point cell = area.next(); cell != invalid_pos; cell = area.next()) {
        StaticMapObj* site = get_static_obj_at(cell.x, cell.y);
        if (site != nullptr && accept(site))
            out.push_back(site);
    }
    // std::unique removes only adjacent repeats, so a site met again after other sites stays in
    // the list.
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(start), out.end()), out.end());
}

// --- Tests over units ------------------------------------------------------------------------

bool UnitHasEffect::operator()(const Unit* unit) const {
    const qvx::Effect* effect = unit->effects.find(effectId);
    // A negative level matches the effect at any level.
    return effect != nullptr && (level < 0 || effect->level == level);
}

bool any_unit_has_effect(const UnitList& units, int effectId, int level) {
    return std::any_of(units.begin(), units.end(), UnitHasEffect(effectId, level));
}

bool any_unit_has_effect(const Army& army, int effectId, int level) {
    return any_unit_has_effect(army.getUnits(), effectId, level);
}

bool any_unit_has_either_effect(const UnitList& units, int effectA, int levelA, int effectB, int levelB) {
    const UnitHasEffect hasA(effectA, levelA);
    const UnitHasEffect hasB(effectB, levelB);
    // One pass over the units, with both tests run per unit until either holds.
    return std::any_of(units.begin(), units.end(), [&](const Unit* unit) { return hasA(unit) || hasB(unit); });
}

bool any_unit_has_either_effect(const Army& army, int effectA, int levelA, int effectB, int levelB) {
    return any_unit_has_either_effect(army.getUnits(), effectA, levelA, effectB, levelB);
}

bool any_unit_needs_food(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->ration > 0; });
}

bool any_unit_needs_food(const Army& army) { return any_unit_needs_food(army.getUnits()); }

int count_units_with_moves(const UnitList& units, int threshold, int mode) {
    int count = 0;
    for (const Unit* unit : units) {
        int value = 0;
        if (mode == 0)
            value = unit->moves;
        else if (mode == 1 && unit->maxMoves > 0)
            value = unit->moves * 100 / unit->maxMoves;
        if (value >= threshold)
            ++count;
    }
    return count;
}

int count_units_with_moves(const Army& army, int threshold, int mode) {
    return count_units_with_moves(army.getUnits(), threshold, mode);
}

UnitDrain drain_units(const UnitList& units, UnitDrain drain) {
    // The drain is taken by value and applied to every unit in list order. The returned copy
    // carries whatever state apply keeps in it.
    for (Unit* unit : units)
        drain.apply(*unit);
    return drain;
}
