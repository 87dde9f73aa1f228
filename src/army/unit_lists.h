// Lists of units and the small operations on them: partitions that split a list in two by one
// property, sums and counts, the predicates and functors that army commands, sites, abilities
// and battles apply unit by unit, army-wide food and effects, deleting units, and the unit
// pool's shared queries. Lists are plain vectors of pointers into the unit pool, taken from an
// army in slot order; they own nothing and are copied freely.
//
//     const UnitListPair byHunger = split_units_by_hunger(army->getUnits());
//     int food = 10;
//     distribute_food_to_units(army->getUnits(), food);  // the hungry first
#ifndef QV_ARMY_UNIT_LISTS_H
#define QV_ARMY_UNIT_LISTS_H

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "zul/point.h"

class Army;
class Player;
class StaticMapObj;
class Unit;
class UnitTemplate;
struct UnitDrain;

using UnitList = std::vector<Unit*>;
// First part: the units for which a partition's test holds; second part: the rest. Both keep
// the input order.
using UnitListPair = std::pair<UnitList, UnitList>;

// --- Lists taken from an army ---------------------------------------------------------------

// A snapshot of an army's selected (or unselected) units that commands and dialogs pass on;
// later changes to the army do not reach it. Empty for a null army.
class ArmyUnitList {
public:
    ArmyUnitList(bool selected, Army* army);
    bool contains(const Unit* unit) const;

    Army* army;
    bool selected;
    UnitList units;
};

// Picks the listed units that hold the skill and may use it now.
class SkillUserFilter {
public:
    SkillUserFilter(const ArmyUnitList& list, int skillId) : list(list), skillId(skillId) {}

    ArmyUnitList list;
    int skillId;
};

// Adds one statistic of each unit it is applied to: 0 food, 1 arrows, 2 hit points, 3 energy,
// 4 moves, 5 armour total, 6 the template's cost, 7 upkeep, 8 strength score; any other
// selector adds nothing.
class SumUnitStat {
public:
    explicit SumUnitStat(int stat, int sum = 0) : stat(stat), sum(sum) {}
    void operator()(const Unit* unit);

    int stat;
    int sum;
};

namespace armyfun {

// Accepts the first `count` units it is asked about.
class FirstUnits {
public:
    explicit FirstUnits(int count) : count(count) {}
    bool operator()(const Unit*);

    int count;
};

// A FirstUnits count together with the race that split_first_units_of_race looks for.
class FirstUnitsOfRace : public FirstUnits {
public:
    FirstUnitsOfRace(int count, int race) : FirstUnits(count), race(race) {}

    int race;
};

}  // namespace armyfun

class UnitOfRace {
public:
    explicit UnitOfRace(int race) : race(race) {}
    bool operator()(const Unit* unit) const;

    int race;
};

// The kind code of the alignment of the unit's template.
class UnitOfAlignment {
public:
    explicit UnitOfAlignment(int kind) : kind(kind) {}
    bool operator()(const Unit* unit) const;

    int kind;
};

// The magic-resistance roll (never resisted while disabled).
class ResistsMagic {
public:
    explicit ResistsMagic(bool disabled) : disabled(disabled) {}
    bool operator()(const Unit* unit) const;

    bool disabled;
};

// A roll modulo range below chance.
bool random_chance(int chance, int range);

// Units in use whose unit type (template id) is the type.
UnitList filter_units_by_type(const UnitList& units, int type);
std::vector<int> units_to_ids(const UnitList& units);
// Appends each unit's type id.
void collect_unit_type_ids(const UnitList& units, std::vector<int>& out);
bool units_contain(const UnitList& units, const Unit* unit);

// List tests; each is false for an empty list.
bool units_include_hero(const UnitList& units);
bool units_include_type(const UnitList& units, int type);
bool units_include_racist(const UnitList& units);
bool any_unit_undead_or_summoned(const UnitList& units);
// A unit whose race thinks: no beast, and an intelligence other than 0.
bool units_have_thinking_unit(const UnitList& units);

// --- Partitions -----------------------------------------------------------------------------

// Everything into the first part.
UnitListPair split_units(const UnitList& units);
// Holds the skill and may use it now.
UnitListPair split_units_by_usable_skill(const UnitList& units, int skillId);
UnitListPair split_units_by_hunger(const UnitList& units);
UnitListPair split_units_by_skill(const UnitList& units, int skillId);
// In the filter's list, holding the filter's skill and able to use it now.
UnitListPair split_listed_skill_users(const UnitList& units, const SkillUserFilter& filter);
// Upkeep paid in gold, or in mana (by the race).
UnitListPair split_units_by_gold_upkeep(const UnitList& units);
UnitListPair split_units_by_mana_upkeep(const UnitList& units);
UnitListPair split_units_by_heavy_armour(const UnitList& units);
UnitListPair split_units_by_wounds(const UnitList& units);
// Armour skill of 2 or more, above the weight class of the mail worn.
UnitListPair split_units_by_armour_upgrade(const UnitList& units);
UnitListPair split_units_by_undead(const UnitList& units);
// The army's wounded living units (not undead, below their maximum hit points), then the rest:
// those that healers, herbalists and a rest in a friendly place look after.
UnitListPair get_army_units_grouped(const Army& army);
UnitListPair split_units_by_hero(const UnitList& units);
// Neither undead nor summoned, and without the skill.
UnitListPair split_living_units_without_skill(const UnitList& units, int skillId);
// Neither undead, summoned nor a hero, and no warlock.
UnitListPair split_units_for_alien_effect(const UnitList& units);
// The counter is asked about every unit; a unit goes first when it accepts and the race fits.
UnitListPair split_first_units_of_race(const UnitList& units, armyfun::FirstUnitsOfRace& counter);
// Dark creatures (undead, high undead or summoned) first.
UnitListPair split_units_by_darkness(const UnitList& units);

// --- Sums and counts ------------------------------------------------------------------------

SumUnitStat sum_units_stat(const UnitList& units, SumUnitStat sum);
int sum_unit_stat(const UnitList& units, int stat, int start);
int sum_gold_upkeep_stat(const UnitList& units, int stat, int start);
int sum_mana_upkeep_stat(const UnitList& units, int stat, int start);
int count_heavy_armour_units(const UnitList& units, int start);
int count_wounded_units(const UnitList& units, int start);
int count_armour_upgrades(const UnitList& units, int start);

// Size class of a count of units: 1 -> 0; 0 and 2..5 -> 1; 6..10 -> 2; 11..15 -> 3; more -> 4.
int size_class_of_count(int count);
// The distinct types, fewest occurrences first; equal counts in ascending type order.
std::vector<int> unit_types_by_count(const std::vector<int>& types);

// --- Stack order ----------------------------------------------------------------------------

// Unit type -> value, filled once at start-up; the automatic formation puts higher values first.
extern std::map<int, int> unitValues;

// Orders unit pool ids by the values of their units' types, greater first; a type without a
// value counts 0 (a strict weak order, as the sort needs).
class UnitValueCompare {
public:
    UnitValueCompare(const std::map<int, int>& values, const std::vector<Unit*>& pool)
        : values_(values), pool_(pool) {}
    bool operator()(int a, int b) const;

private:
    const std::map<int, int>& values_;
    const std::vector<Unit*>& pool_;
};

// --- Food -----------------------------------------------------------------------------------

// Pass after pass, one point of food to each unit below its maximum (which then eats), until
// the food or the takers run out.
void give_food_round_robin(UnitList units, int& food);
// The hungry units first, then everyone; returns the food handed out.
int distribute_food_to_units(UnitList units, int& food);

// --- Skills and effects on many units -------------------------------------------------------

// Adds the skill to the units in order, stopping once maxUnits (0: no limit) new holders were
// made; returns how many units learnt it.
int add_skill_to_units(const UnitList& units, int skillId, int maxUnits, int level);
void remove_effect_from_units(const UnitList& units, int effectId);
void add_effect_to_units(const UnitList& units, int effectId, int level);

// --- Functors -------------------------------------------------------------------------------

namespace unitfun {

// Hands a resource out of a supply that the caller holds, filling each unit up to its capacity.
class FromSource {
public:
    explicit FromSource(int* source) : source(source) {}
    virtual ~FromSource() = default;
    // The unit's counter that receives the resource, and its capacity.
    virtual std::int32_t* value(Unit* unit) = 0;
    virtual int maximum(const Unit* unit) = 0;
    virtual void operator()(Unit* unit);

    int* source;
    int total = 0;
};

class GiveArrowsFromSource : public FromSource {
public:
    using FromSource::FromSource;
    std::int32_t* value(Unit* unit) override;
    int maximum(const Unit* unit) override;
};

}  // namespace unitfun

// Takes all food from the units that eat, remembering what each gave.
class FoodCollector {
public:
    void operator()(Unit* unit);
    bool hasUnits() const { return count > 0; }

    int total = 0;
    int count = 0;
    std::map<int, int> taken;  // unit id -> food taken
};

namespace unitfun {

// Shares a collector's food equally among the units that eat; what does not fit stays in the
// remainder. A unit left with less than it gave may protest.
class DistributeFood {
public:
    explicit DistributeFood(const FoodCollector& collector);
    void operator()(Unit* unit);

    int share = 0;
    int remainder = 0;
    int total = 0;
    int count = 0;
    std::map<int, int> taken;
};

}  // namespace unitfun

// Counts units by kind: 0 other, 1 heavy armour, 2 thrower, 3 rider, 4 throwing rider,
// 5 hero, 6 spell caster, 7 flyer, 8 beast (the first that applies, in the order 5, 7, 8, 3/4,
// 6, 2, 1, 0).
class UnitKindCounter {
public:
    void operator()(const Unit* unit);

    int counters[9] = {};
};

// An army in use that holds the unit id in one of its slots.
class ArmyHasUnit {
public:
    explicit ArmyHasUnit(int unitId) : unitId(unitId) {}
    bool operator()(const Army* army) const;

    int unitId;
};

// Deletes each unit in use (real_del_unit) and counts those it deleted.
class UnitKiller {
public:
    void operator()(Unit* unit);

    int count = 0;
};

// Deletes the units still in use; returns how many were deleted.
int kill_dark_creatures(const UnitList& units);
// The dark lord of the player has fallen: the player's dark creatures die, " dark creatures
// died!" and " mana burned!" are posted, the player's mana is gone and the map has no dark
// lord (achievements).
void carry_out_dark_lord_death(int owner);
// Each unit in use leaves its army and the pool (real_del_unit); the number deleted.
int kill_units(const UnitList& units);

// The cart's food goes to the army's selected units by the food-sharing step.
void food_cart_take_food(Army* army, Army* cart);
// Appends the army of every unit that has one; each army once.
void armies_of_units(const UnitList& units, std::vector<Army*>& out);
// The experience of one training: 75 attack without a shield, else 50 and 50.
void training_experience_split(bool hasShield, int& attackGain, int& shieldGain);

// --- The unit pool and shared queries -------------------------------------------------------

// A new unit of the pool for the owner, made from the template; null when the pool has none.
Unit* new_unit_from_template(const UnitTemplate& unitTemplate, Player* owner);

// The armies on the cells within radius r of (x, y), the centre excluded, inside the map.
std::vector<Army*> armies_in_radius(int x, int y, int r);
// The armies on the eight neighbouring cells.
std::vector<Army*> armies_around(int x, int y);

// Appends the site on each cell of the area (in the area walk's order, shuffled when asked)
// that the predicate accepts; a site standing on neighbouring cells of the walk is listed once
// for them, but may come again from cells further on.
void collect_static_objects_in_area(std::vector<StaticMapObj*>& out, const zul::Point& centre, int radius,
                                    bool shuffle, const std::function<bool(StaticMapObj*)>& accept);

// The unit holds the effect; at the level when the level is 0 or more.
class UnitHasEffect {
public:
    UnitHasEffect(int effectId, int level) : effectId(effectId), level(level) {}
    bool operator()(const Unit* unit) const;

    int effectId;
    int level;
};

bool any_unit_has_effect(const UnitList& units, int effectId, int level);
bool any_unit_has_effect(const Army& army, int effectId, int level);
bool any_unit_has_either_effect(const UnitList& units, int effectA, int levelA, int effectB, int levelB);
bool any_unit_has_either_effect(const Army& army, int effectA, int levelA, int effectB, int levelB);
// A unit with a food ration above 0.
bool any_unit_needs_food(const UnitList& units);
bool any_unit_needs_food(const Army& army);
// Units whose moves (mode 0) or moves in percent of their maximum (mode 1) reach the threshold.
int count_units_with_moves(const UnitList& units, int threshold, int mode);
int count_units_with_moves(const Army& army, int threshold, int mode);
// Applies the drain to every unit in order; returns it.
UnitDrain drain_units(const UnitList& units, UnitDrain drain);

#endif
