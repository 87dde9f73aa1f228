// Routines the skill logics share: partitions of the units a logic works on, effects given by
// chance, the search for a site around an army and the unit's voice in messages; the chance of
// a skill level to rise by use, the castles and villages around an army, the army's holders of
// a skill, the first units without an effect, wounds that never kill, and the watchmen's eye
// for infiltrators.
#ifndef QV_ABILITIES_SKILL_ROUTINES_H
#define QV_ABILITIES_SKILL_ROUTINES_H

#include <functional>
#include <string>
#include <vector>

#include "army/unit_lists.h"
#include "zul/point.h"

class Army;
class City;
class MapPos;
class Village;
struct SkillUseInfo;

namespace qvx {

class SkillState;

// Below the maximum, the level rises by one when a draw modulo (level + 8) is 0; the result is
// then marked as improved. A maximum of -1, or any not above the level, never raises it.
// Whether the level rose.
bool improve_skill_level(SkillState& state, SkillUseInfo& result, int maximum);

// The castles (villages) standing on the cells of the disc of the radius around the centre that
// the predicate accepts, each once, in the order the walk meets them (shuffled when asked).
std::vector<City*> find_cities_in_area(const zul::Point& centre, int radius, bool shuffle,
                                       const std::function<bool(const City&)>& accept);
std::vector<Village*> find_villages_in_area(const zul::Point& centre, int radius, bool shuffle,
                                            const std::function<bool(const Village&)>& accept);

// The army's units holding the skill, then the others, in slot order (empty for no army).
UnitListPair army_units_with_skill(const Army* army, int skillId);
// start plus the number of the army's units holding the skill.
int count_army_units_with_skill(const Army* army, int skillId, int start);

// Takes units in order while fewer than count are taken, skipping those that carry the effect
// (at any level when effectLevel is negative, else at exactly that level); (taken, others).
UnitListPair select_first_units(const UnitList& units, int count, int effectId, int effectLevel);
// Each unit loses n hit points, but keeps at least 1.
void wound_units(const UnitList& units, int n);

// The percent chance that the watchmen of the two armies (either may be null) catch an
// infiltrator: 3 for each unit holding the watchman skill.
int watchmen_strength(const Army* a, const Army* b);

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
