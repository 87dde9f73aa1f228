// What the terrains do to the units on them: the walking costs that skills change, the
// concealment they give and the swamp's losses.
#include <algorithm>
#include <string>
#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "rules/effect_set.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "rules/skill_set.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "world/terrain.h"
#include "zul/random.h"

namespace {

constexpr int kBigUnitSize = 2;

// A cost pair whose both members are the same.
constexpr MoveCost even_cost(int points) { return MoveCost(points, points); }

}  // namespace

MoveCost Terrain::getMoveCost(const qvx::SkillSet&) const { return getWalkingCost(); }

MoveCost Terrain::getMoveCostForUnit(const Unit& unit) const { return getMoveCost(unit.skills); }

int Terrain::getConcealment(const Unit& unit) const {
    if (concealmentSkill_ == 0)
        return 0;
    return unit.skills.has(concealmentSkill_) ? 1 : 0;
}

void Terrain::onUnitsEnter(const std::vector<Unit*>& units) const {
    if (concealmentSkill_ == 0)
        return;
    for (Unit* unit : units) {
        // A unit that left the game on the way in (the swamp) is not touched.
        if (unit == nullptr || !unit->isInUse())
            continue;
        unit->effects.purge(*unit, eInvisibilityEffect);
        if (getConcealment(*unit) != 0)
            unit->effects.push(*unit, qvx::Effect(eInvisibilityEffect, 1));
    }
}

MoveCost Forest::getMoveCost(const qvx::SkillSet& skills) const {
    if (skills.has(eNegateTerrainMoveCostSkill))
        return even_cost(2);
    const MoveCost walking = getWalkingCost();
    if (skills.has(eForestrySkill))  // a third off, rounded up
        return MoveCost((walking.mp * 2 + 2) / 3, (walking.ep * 2 + 2) / 3);
    return walking;
}

MoveCost Hills::getMoveCost(const qvx::SkillSet& skills) const {
    if (skills.has(eNegateTerrainMoveCostSkill))
        return even_cost(2);
    const MoveCost walking = getWalkingCost();
    if (skills.has(eMountaineeringSkill)) {
        const int level = skills.getLevel(eMountaineeringSkill);
        return MoveCost(std::max(1, walking.mp - level), std::max(1, walking.ep - level));
    }
    return walking;
}

MoveCost ShallowWater::getMoveCost(const qvx::SkillSet& skills) const {
    return skills.has(eSwimmingSkill) ? even_cost(3) : MoveCost();
}

MoveCost swamp_move_cost(const Terrain& terrain, const qvx::SkillSet& skills) {
    if (skills.has(eNegateTerrainMoveCostSkill))
        return even_cost(2);
    return terrain.getWalkingCost();
}

namespace {

// Whether the swamp swallows the unit: one roll of 0..99 against its chance, unless its sure
// footing makes it safe.
bool perishes_in_swamp(const Unit& unit, int dangerFactor) {
    int chance = dangerFactor;
    if (unit.size == kBigUnitSize)
        chance *= 2;
    const int footing = unit.skills.getLevel(eNegateTerrainDangerSkill);
    if (footing >= 2)
        return false;
    if (footing == 1)
        chance /= 5;
    return zul::random_range(0, 99) < chance;
}

}  // namespace

void Swamp::onUnitsEnter(const std::vector<Unit*>& units) const {
    std::vector<Unit*> walkers;
    for (Unit* unit : units)
        if (unit != nullptr && !unit->canFly())
            walkers.push_back(unit);
    const std::size_t entered = walkers.size();

    std::vector<Unit*> lost;
    for (Unit* unit : walkers)
        if (perishes_in_swamp(*unit, getDangerFactor()))
            lost.push_back(unit);
    int perished = 0;
    for (Unit* unit : lost)
        if (unit->isInUse()) {
            real_del_unit(unit->id);
            ++perished;
        }

    walkers.erase(std::remove_if(walkers.begin(), walkers.end(),
                                 [](const Unit* unit) { return !unit->isInUse(); }),
                  walkers.end());
    if (walkers.size() < entered)
        qvx::Msg::post(std::to_string(perished) + " unit(s) perished in the swamp!");

    if (walkers.empty() && selected_army != nullptr && selected_army->getUnitCount() == 0 &&
        entered > 0) {
        // The whole selected army went down; deleting the last unit may already have ended it.
        if (selected_army->isInUse())
            del_army(selected_army->id, true);
        selected_army = nullptr;
        return;
    }
    Terrain::onUnitsEnter(units);
}
