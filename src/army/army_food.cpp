// Army-wide work on units: feeding from a stock of food, skill use by many units and the two
// effects a unit gets from the company in its stack.
#include <algorithm>

#include "abilities/skill_logic.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "zul/log.h"

namespace {

// One use of the skill by the unit with the army, by the player's command.
void use_skill(Unit* unit, Army* army, int skillId, int a, int b, std::vector<SkillUseInfo>& results) {
    // One entry is pushed for each call, even when find_skill finds no skill for the id; the entry
    // then keeps the values set here. The occasion 4 is the same value the use-skill command
    // passes.
    SkillUseInfo result(2, false, 0);
    SkillUseContext context;
    context.unit = unit;
    context.army = army;
    // The target cell is the given (a, b), not the army's own position.
    context.position = zul::Point(a, b);
    context.occasion = 4;
    if (const qvx::Skill* skill = find_skill(skillId))
        skill->use(result, context);
    results.push_back(result);
}

}  // namespace

// --- Food ------------------------------------------------------------------------------------

int Army::feedHungryUnits(int& food) {
    // Units are fed in list order. A unit whose ration is larger than what is left is skipped, but
    // later units with smaller rations can still eat. Example: food 5, rations 3, 3, 2 gives 2
    // left after the first unit, skips the second and feeds the third, leaving 0; the method
    // returns 5.
    const int before = food;
    for (Unit* unit : getUnits()) {
        if (unit->fedState >= 1 || food < unit->ration)
            continue;
        food -= unit->ration;
        unit->fedState = 1;
    }
    return before - food;
}

// A unit counts as hungry while its fedState is below 1, the same test feedHungryUnits uses to
// choose whom to feed.
std::vector<Unit*> Army::getHungryUnits() const {
    std::vector<Unit*> hungry;
    for (Unit* unit : getUnits())
        if (unit->fedState < 1)
            hungry.push_back(unit);
    return hungry;
}

// Each pass gives at most one food to each unit still below its maxFood, so food is spread evenly
// rather than filling the first unit. Example: food 5, units missing 1 and 10: the first pass
// gives one to each, and the next three passes give the rest to the second unit.
void give_food_round_robin(UnitList units, int& food) {
    const auto wantsFood = [](const Unit* unit) { return unit->food < unit->maxFood; };
    // The any_of test ends the loop when every unit is full, even if food is left, so the loop
    // cannot spin forever.
    while (food > 0 && std::any_of(units.begin(), units.end(), wantsFood)) {
        for (Unit* unit : units) {
            if (food == 0)
                break;
            if (!wantsFood(unit))
                continue;
            ++unit->food;
            --food;
            unit->eat();
        }
    }
}

// Hungry units get their share first, and whatever is left then goes round all units, fed or not.
// food is reduced in place, and the return value is the amount handed out.
int distribute_food_to_units(UnitList units, int& food) {
    const int before = food;
    give_food_round_robin(split_units_by_hunger(units).first, food);
    if (food > 0)
        give_food_round_robin(units, food);
    return before - food;
}

int Army::distributeFood(int& food) { return distribute_food_to_units(getUnits(), food); }

// --- Skills ----------------------------------------------------------------------------------

void Army::useSkillWithSelectedUnits(int skillId, int a, int b, std::vector<SkillUseInfo>& results) {
    // Only units in the army's selected list that hold the skill and may use it now are kept.
    const SkillUserFilter filter(ArmyUnitList(true, this), skillId);
    for (Unit* unit : splitSelectedSkillUsers(filter).first)
        use_skill(unit, this, skillId, a, b, results);
}

void Army::useUnitsWithSkill(const std::vector<Unit*>& units, int skillId, int a, int b,
                             std::vector<SkillUseInfo>& results) {
    // The units may belong to different armies, so each uses the skill with its own army. A unit
    // without an army is logged and skipped, and adds no entry to results.
    for (Unit* unit : split_units_by_usable_skill(units, skillId).first) {
        Army* army = unit->getArmy();
        if (army == nullptr) {
            ZUL_LOG_ERROR("Army::useUnitsWithSkill")
                << "Can not find army in Army::useUnitsWithSkill() for unit [id " << unit->id << "]";
            continue;
        }
        use_skill(unit, army, skillId, a, b, results);
    }
}

// A maxUnits of 0 means no limit. Only successful adds are counted. Example: maxUnits 2 and three
// units where the first add fails: the second and third get the skill.
int add_skill_to_units(const UnitList& units, int skillId, int maxUnits, int level) {
    int count = 0;
    for (Unit* unit : units) {
        if (maxUnits != 0 && count == maxUnits)
            break;
        if (unit->skills.add(unit, skillId, level, false, ""))
            ++count;
    }
    return count;
}

// --- Stack effects ---------------------------------------------------------------------------

void remove_effect_from_units(const UnitList& units, int effectId) {
    for (Unit* unit : units)
        unit->removeEffect(effectId);
}

void add_effect_to_units(const UnitList& units, int effectId, int level) {
    for (Unit* unit : units)
        unit->addEffect(effectId, level);
}

void Army::removeEffectFromUnits(int effectId) { remove_effect_from_units(getUnits(), effectId); }

// Summoned and undead units, and units holding skillId, get no effect.
void Army::addEffectToLivingUnits(int skillId, int effectId, int level) {
    add_effect_to_units(split_living_units_without_skill(getUnits(), skillId).first, effectId, level);
}

// The effect goes to living units that are neither heroes nor warlocks.
void Army::addEffectToAlienCandidates(int effectId, int level) {
    add_effect_to_units(split_units_for_alien_effect(getUnits()).first, effectId, level);
}

// Both effects are removed before they are added again, so the levels follow the current stack.
// Example: three heroes give every living unit without eSlaveSkill the inspired effect at level 3.
// The alien effect is given at level 1 as soon as any unit is undead or summoned.
void Army::updateStackEffects() {
    removeEffectFromUnits(eInspiredByHeroEffect);
    const int heroes = static_cast<int>(splitUnitsByHero().first.size());
    if (heroes > 0)
        addEffectToLivingUnits(eSlaveSkill, eInspiredByHeroEffect, heroes);
    removeEffectFromUnits(eAliensInStackEffect);
    if (hasUndeadOrSummoned())
        addEffectToAlienCandidates(eAliensInStackEffect, 1);
}
