// Routines the skill logics share: partitions of the units a logic works on, effects given by
// chance, the search for a site around an army and the unit's voice in messages.
#ifndef QV_ABILITIES_SKILL_ROUTINES_H
#define QV_ABILITIES_SKILL_ROUTINES_H

#include <functional>
#include <string>

#include "army/unit_lists.h"
#include "zul/point.h"

class Army;
class MapPos;

namespace qvx {

// (units that are not beasts, are not the excluded unit and whose morale is below the bound,
// the others), each in the given order.
UnitListPair split_units_below_morale(const UnitList& units, int bound, const Unit* excluded);
// Each unit gets the effect at the value when a roll 0..99 falls below the chance (one roll per
// unit, in order).
void add_effect_by_chance(const UnitList& units, int effectId, int value, int chance);

// The live units of the army; none for a null army (a skill used in battle has none).
UnitList units_of(const Army* army);
// The first site the predicate accepts on the cells of the disc of the radius around the
// centre, walked in row order (cells off the map skipped); each cell gives its site by its own
// pointer. Null when none does. A site covering several cells is asked once per cell.
StaticMapObj* find_site_in_disc(const zul::Point& centre, int radius,
                                const std::function<bool(const StaticMapObj&)>& accept);
// No road, no water, no army and no site: where a dump or a trap may be laid.
bool is_open_ground(const MapPos& cell);
// "<display name>: <text>".
std::string unit_says(const Unit& unit, const std::string& text);

}  // namespace qvx

#endif
