// Unit lists of an army, the list tests and predicates, the partitions and the sums over lists.
#include <algorithm>
#include <map>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/alignment.h"
#include "rules/equipment_tables.h"
#include "rules/equipment_data.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "zul/random.h"

namespace {

using namespace unit_kinds;

// One pass over the list: a unit goes first when the test holds, else second.
template <class Test>
UnitListPair partition_units(const UnitList& units, Test test) {
    // Both halves keep the order of the input, and each unit lands in exactly one half.
    UnitListPair parts;
    for (Unit* unit : units)
        (test(unit) ? parts.first : parts.second).push_back(unit);
    return parts;
}

// A unit must hold the skill, the skill record must be found, and the record must accept the unit.
bool may_use_skill_now(const Unit* unit, int skillId) {
    if (!unit->skills.has(skillId))
        return false;
    const qvx::Skill* skill = find_skill(skillId);
    return skill != nullptr && skill->isUsableBy(*unit);
}

// A unit with no race record counts as paying in gold, since split_units_by_gold_upkeep takes the
// negation.
bool pays_in_mana(const Unit* unit) {
    const RaceData* race = unit->getRace();
    return race != nullptr && race->isManaCost;
}

bool is_summoned_or_undead(const Unit* unit) { return unit->isUndead() || unit->summoned; }

}  // namespace

// --- ArmyUnitList ----------------------------------------------------------------------------

ArmyUnitList::ArmyUnitList(bool selected, Army* army) : army(army), selected(selected) {
    // With a null army the list stays empty, so contains is false for every unit.
    if (army != nullptr)
        units = selected ? army->getSelectedUnits() : army->getUnselectedUnits();
}

bool ArmyUnitList::contains(const Unit* unit) const { return units_contain(units, unit); }

// --- Lists from an army ----------------------------------------------------------------------

std::vector<Unit*> Army::getSelectedUnits() const {
    // Slots are scanned from 0 upward, so the list is in slot order. A set flag on a slot where
    // getUnit gives null adds nothing.
    std::vector<Unit*> units;
    for (int i = 0; i < kMaxUnits; ++i)
        if (selected[i] != 0)
            if (Unit* unit = getUnit(i))
                units.push_back(unit);
    return units;
}

std::vector<Unit*> Army::getUnselectedUnits() const {
    std::vector<Unit*> units;
    for (int i = 0; i < kMaxUnits; ++i)
        if (selected[i] == 0)
            if (Unit* unit = getUnit(i))
                units.push_back(unit);
    return units;
}

int Army::getSelectedUnitCount() const { return static_cast<int>(getSelectedUnits().size()); }

std::vector<Unit*> Army::getUnitsOfType(int type) const { return filter_units_by_type(getUnits(), type); }

std::vector<int> Army::getUnitIndices() const { return units_to_ids(getUnits()); }

bool Army::contains(const Unit* unit) const { return units_contain(getUnits(), unit); }

// With nothing selected the result is 0. Otherwise the first unit seeds the minimum. Example:
// moves 4, 2, 3 give 2.
int Army::getMinSelectedMoves() const {
    const std::vector<Unit*> units = getSelectedUnits();
    int lowest = 0;
    for (std::size_t i = 0; i < units.size(); ++i)
        lowest = i == 0 ? units[i]->moves : std::min(lowest, units[i]->moves);
    return lowest;
}

// Only units whose maxEnergy is below kTirelessEnergy take part. If none do, or nothing is
// selected, kTirelessEnergy comes back, which describe treats as "hide the energy row".
int Army::getMinSelectedEnergy() const {
    int lowest = kTirelessEnergy;
    for (const Unit* unit : getSelectedUnits())
        if (unit->maxEnergy < kTirelessEnergy)
            lowest = std::min(lowest, unit->energy);
    return lowest;
}

bool Army::hasHero() const { return units_include_hero(getUnits()); }

bool Army::hasUnitOfType(int type) const { return units_include_type(getUnits(), type); }

bool Army::hasUndeadOrSummoned() const { return any_unit_undead_or_summoned(getUnits()); }

// filter_units_by_type also requires isInUse, so a none unit that is not in use does not count.
bool Army::hasNoneUnit() const { return !getUnitsOfType(kNoneUnit).empty(); }

UnitListPair Army::splitUnitsBySkill(int skillId) const { return split_units_by_skill(getUnits(), skillId); }

UnitListPair Army::splitUnitsByUndead() const { return split_units_by_undead(getUnits()); }

UnitListPair Army::splitUnitsByHero() const { return split_units_by_hero(getUnits()); }

std::vector<Unit*> Army::getUnitsWithSkill(int skillId) const { return splitUnitsBySkill(skillId).first; }

// All of the army's units are tested; the filter's list decides which ones count, and the skill
// test decides the rest.
UnitListPair Army::splitSelectedSkillUsers(const SkillUserFilter& filter) const {
    return split_listed_skill_users(getUnits(), filter);
}

void Army::recordBattleState(int phase) {
    for (Unit* unit : getUnits())
        unit->recordBattleState(phase);
}

// Example: 7 units give size class 2.
int Army::getSizeClass() const { return size_class_of_count(getUnitCount()); }

// --- Small functions and predicates ----------------------------------------------------------

UnitList filter_units_by_type(const UnitList& units, int type) {
    // Units not in use are dropped here; units_include_type below has no such check.
    UnitList result;
    for (Unit* unit : units)
        if (unit->isInUse() && unit->type == type)
            result.push_back(unit);
    return result;
}

std::vector<int> units_to_ids(const UnitList& units) {
    std::vector<int> ids;
    ids.reserve(units.size());
    for (const Unit* unit : units)
        ids.push_back(unit->id);
    return ids;
}

void collect_unit_type_ids(const UnitList& units, std::vector<int>& out) {
    for (const Unit* unit : units)
        out.push_back(unit->type);
}

bool units_contain(const UnitList& units, const Unit* unit) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// A unit with no race record never counts as thinking.
bool units_have_thinking_unit(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) {
        const RaceData* race = unit->getRace();
        return race != nullptr && !race->beast && race->intel != 0;
    });
}

bool units_include_hero(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->hero; });
}

bool units_include_type(const UnitList& units, int type) {
    return std::any_of(units.begin(), units.end(), [type](const Unit* unit) { return unit->type == type; });
}

bool units_include_racist(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), [](const Unit* unit) { return unit->racist; });
}

bool any_unit_undead_or_summoned(const UnitList& units) {
    return std::any_of(units.begin(), units.end(), is_summoned_or_undead);
}

// Each call uses up one of count, so the first count calls return true and all later ones false.
// The object must be fresh for each pass over a list. A count of zero or less rejects every unit.
bool armyfun::FirstUnits::operator()(const Unit*) {
    if (count <= 0)
        return false;
    --count;
    return true;
}

bool UnitOfRace::operator()(const Unit* unit) const { return unit->race == race; }

bool UnitOfAlignment::operator()(const Unit* unit) const {
    const UnitTemplate* unitTemplate = unit->getTemplate();
    return unitTemplate != nullptr && unitTemplate->alignment != nullptr &&
           unitTemplate->alignment->getType() == kind;
}

// A disabled test never resists. Otherwise a roll taken modulo 100 is compared with the first
// resistance. Example: a resistance of 30 resists when the roll is below 30.
bool ResistsMagic::operator()(const Unit* unit) const {
    if (disabled)
        return false;
    return zul::rand15() % 100 < unit->resistances[0];
}

// A range of zero or less gives false before the modulo is taken, which avoids division by zero.
// Example: chance 1 and range 4 holds when the roll modulo 4 is 0.
bool random_chance(int chance, int range) { return range > 0 && zul::rand15() % range < chance; }

// --- Partitions ------------------------------------------------------------------------------

UnitListPair split_units(const UnitList& units) {
    // Every unit goes first and the second half is always empty. sum_unit_stat uses this to take
    // the whole list.
    return partition_units(units, [](const Unit*) { return true; });
}

UnitListPair split_units_by_usable_skill(const UnitList& units, int skillId) {
    return partition_units(units, [skillId](const Unit* unit) { return may_use_skill_now(unit, skillId); });
}

UnitListPair split_units_by_hunger(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return unit->isHungry(); });
}

UnitListPair split_units_by_skill(const UnitList& units, int skillId) {
    return partition_units(units, [skillId](const Unit* unit) { return unit->skills.has(skillId); });
}

// A unit goes first only when it is on the filter's list and may use the filter's skill now.
UnitListPair split_listed_skill_users(const UnitList& units, const SkillUserFilter& filter) {
    return partition_units(units, [&filter](const Unit* unit) {
        return filter.list.contains(unit) && may_use_skill_now(unit, filter.skillId);
    });
}

// This is the negation of pays_in_mana, so units with no race record fall on the gold side.
UnitListPair split_units_by_gold_upkeep(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return !pays_in_mana(unit); });
}

UnitListPair split_units_by_mana_upkeep(const UnitList& units) { return partition_units(units, pays_in_mana); }

UnitListPair split_units_by_heavy_armour(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return unit->canWearHeavyArmour(); });
}

UnitListPair split_units_by_wounds(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return unit->hitPoints < unit->maxHitPoints; });
}

// The first half holds wounded units that are not undead. Summoned units are not excluded.
UnitListPair get_army_units_grouped(const Army& army) {
    return partition_units(army.getUnits(), [](const Unit* unit) {
        return !unit->isUndead() && unit->hitPoints < unit->maxHitPoints;
    });
}

// A unit is ready when its armour-wearing skill level is at least 2 and above the weight of its
// current mail. No mail, or a missing record, counts as weight 0. Example: level 3 with weight 2
// is ready; level 2 with weight 2 is not; level 1 with no mail is not.
UnitListPair split_units_by_armour_upgrade(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) {
        const int level = unit->skills.getLevel(eWearArmourSkill);
        const ArmourData* mail = unit->mail != 0 ? armour_record(unit->mail) : nullptr;
        const int weight = mail != nullptr ? mail->weight : 0;
        return level >= 2 && level > weight;
    });
}

UnitListPair split_units_by_undead(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return unit->isUndead(); });
}

UnitListPair split_units_by_hero(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) { return unit->hero; });
}

UnitListPair split_living_units_without_skill(const UnitList& units, int skillId) {
    return partition_units(units, [skillId](const Unit* unit) {
        return !is_summoned_or_undead(unit) && !unit->skills.has(skillId);
    });
}

UnitListPair split_units_for_alien_effect(const UnitList& units) {
    return partition_units(units, [](const Unit* unit) {
        return !is_summoned_or_undead(unit) && !unit->hero && !unit->skills.has(eWarlockSkill);
    });
}

// The counter is called for every unit before the race test, so it sees units of every race. A
// unit goes first only when the counter accepts it and its race equals counter.race.
UnitListPair split_first_units_of_race(const UnitList& units, armyfun::FirstUnitsOfRace& counter) {
    return partition_units(units, [&counter](const Unit* unit) {
        const bool accepted = counter(unit);  // asked about every unit
        return accepted && unit->race == counter.race;
    });
}

UnitListPair split_units_by_darkness(const UnitList& units) {
    return partition_units(units, is_summoned_or_undead);
}

// --- Sums and counts -------------------------------------------------------------------------

void SumUnitStat::operator()(const Unit* unit) {
    // Codes 0 to 8 pick the field. Any other code adds nothing. Code 6 adds nothing when the unit
    // has no template.
    switch (stat) {
    case 0:
        sum += unit->food;
        break;
    case 1:
        sum += unit->arrows;
        break;
    case 2:
        sum += unit->hitPoints;
        break;
    case 3:
        sum += unit->energy;
        break;
    case 4:
        sum += unit->moves;
        break;
    case 5:
        sum += unit->getArmourTotal();
        break;
    case 6:
        if (const UnitTemplate* unitTemplate = unit->getTemplate())
            sum += unitTemplate->cost;
        break;
    case 7:
        sum += unit->getUpkeep();
        break;
    case 8:
        sum += unit->getStrengthScore();
        break;
    default:
        break;
    }
}

// The accumulator is taken by value and returned, so its start value seeds the sum and the
// caller's copy is not changed.
SumUnitStat sum_units_stat(const UnitList& units, SumUnitStat sum) {
    for (const Unit* unit : units)
        sum(unit);
    return sum;
}

// start is added once to the total. Example: start 10 with arrows 3 and 4 gives 17.
int sum_unit_stat(const UnitList& units, int stat, int start) {
    return sum_units_stat(split_units(units).first, SumUnitStat(stat, start)).sum;
}

int sum_gold_upkeep_stat(const UnitList& units, int stat, int start) {
    return sum_units_stat(split_units_by_gold_upkeep(units).first, SumUnitStat(stat, start)).sum;
}

int sum_mana_upkeep_stat(const UnitList& units, int stat, int start) {
    return sum_units_stat(split_units_by_mana_upkeep(units).first, SumUnitStat(stat, start)).sum;
}

// These counts add the size of each partition's first half to start.
int count_heavy_armour_units(const UnitList& units, int start) {
    return start + static_cast<int>(split_units_by_heavy_armour(units).first.size());
}

int count_wounded_units(const UnitList& units, int start) {
    return start + static_cast<int>(split_units_by_wounds(units).first.size());
}

int count_armour_upgrades(const UnitList& units, int start) {
    return start + static_cast<int>(split_units_by_armour_upgrade(units).first.size());
}

// Example: 1 unit gives 0, 2 to 5 give 1, 6 to 10 give 2, 11 to 15 give 3, and more give 4. A
// count of 0 or less falls into the <= 5 branch and gives 1.
int size_class_of_count(int count) {
    if (count == 1)
        return 0;
    if (count <= 5)
        return 1;
    if (count <= 10)
        return 2;
    if (count <= 15)
        return 3;
    return 4;
}

// Each type appears once, ordered by ascending count. Ties are broken by the smaller type first,
// because the pairs are sorted by count and then by type. Example: {5, 2, 5, 9, 2, 5} gives counts
// 9:1, 2:2 and 5:3, so the result is [9, 2, 5].
std::vector<int> unit_types_by_count(const std::vector<int>& types) {
    std::map<int, int> counts;
    for (const int type : types)
        ++counts[type];
    std::vector<std::pair<int, int>> byCount;  // (count, type)
    for (const auto& entry : counts)
        byCount.emplace_back(entry.second, entry.first);
    std::sort(byCount.begin(), byCount.end());
    std::vector<int> result;
    for (const auto& entry : byCount)
        result.push_back(entry.second);
    return result;
}
