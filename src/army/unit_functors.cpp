// The functors applied unit by unit: arrows from a supply, pooled and shared food, counting
// units by kind, armies holding a unit, the generals of an army and the experience of training.
#include <algorithm>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "world/message_log.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// This is the percent chance that a unit left with less food than it gave starts a protest.
constexpr int kProtestChance = 30;

bool has_throwing_weapon(const Unit* unit) { return unit->weaponHasType(eThrowing); }

}  // namespace

// --- Resources from a supply -----------------------------------------------------------------

void unitfun::FromSource::operator()(Unit* unit) {
    // Each unit takes only what it lacks, limited by what the supply holds. A supply of 5 and
    // arrows at 8 of 10 give 2, leaving 3 in the supply and adding 2 to total.
    if (source == nullptr || *source < 1)
        return;
    std::int32_t* counter = value(unit);
    int need = maximum(unit) - *counter;
    if (need < 1)
        return;
    need = std::min(need, *source);
    *counter += need;
    *source -= need;
    total += need;
}

std::int32_t* unitfun::GiveArrowsFromSource::value(Unit* unit) { return &unit->arrows; }

int unitfun::GiveArrowsFromSource::maximum(const Unit* unit) { return unit->maxArrows; }

// --- Pooled food -----------------------------------------------------------------------------

void FoodCollector::operator()(Unit* unit) {
    // Units with a ration of 0 or less stay out of the pool and the count.
    if (unit->ration <= 0)
        return;
    // taken holds what each unit gave, by id, for the protest check in DistributeFood.
    taken[unit->id] = unit->food;
    total += unit->food;
    ++count;
    unit->food = 0;
}

unitfun::DistributeFood::DistributeFood(const FoodCollector& collector)
    : total(collector.total), count(collector.count), taken(collector.taken) {
    // The food is split in whole numbers: 17 over 5 units gives a share of 3 and a remainder of 2.
    // A count of 0 leaves share and remainder unchanged.
    if (count >= 1) {
        share = total / count;
        remainder = total - share * count;
    }
}

void unitfun::DistributeFood::operator()(Unit* unit) {
    if (unit->ration <= 0)
        return;
    // A unit that holds less than a share is filled to its maximum, and the excess goes back to
    // the remainder.
    if (unit->maxFood < share) {
        unit->food = unit->maxFood;
        remainder += share - unit->maxFood;
    } else {
        unit->food += share;
    }
    if (unit->isHungry())
        unit->eat();
    const auto found = taken.find(unit->id);
    if (found == taken.end()) {
        ZUL_LOG_INFO("unitfun::DistributeFood::operator ()") << "ERROR: DistributeFood::operator () failed to find unit!";
        return;
    }
    // Only a non-hero that ends with less than it gave can protest, with a 30% chance.
    if (found->second > unit->food && !unit->hero && zul::rand15() % 100 < kProtestChance)
        unit->addEffect(eFoodSharingProtestEffect, 1);
}

void food_cart_take_food(Army* army, Army* cart) {
    if (army == nullptr || cart == nullptr)
        return;
    if (cart->food == 0) {
        qvx::Msg::post("The cart is empty");
        return;
    }
    // The cart's food goes through store to distribute_food_to_units and is written back to the
    // cart afterwards.
    int store = cart->food;
    const int taken = distribute_food_to_units(army->getSelectedUnits(), store);
    cart->food = store;
    qvx::Msg::post(std::to_string(taken) + " food taken!");
}

// --- Armies, kinds and generals --------------------------------------------------------------

void armies_of_units(const UnitList& units, std::vector<Army*>& out) {
    for (const Unit* unit : units) {
        Army* army = unit->army;
        // Each army is added once, in the order first met.
        if (army != nullptr && std::find(out.begin(), out.end(), army) == out.end())
            out.push_back(army);
    }
}

void UnitKindCounter::operator()(const Unit* unit) {
    const RaceData* race = unit->getRace();
    int kind = 0;
    // The kinds are tested in order and the first match wins. A flying hero counts as 5, and a
    // mounted archer as 4. Units matching none count as 0.
    if (unit->hero)
        kind = 5;
    else if (unit->skills.has(eFlightSkill))
        kind = 7;
    else if (race != nullptr && race->beast)
        kind = 8;
    else if (unit->mount != 0)
        kind = has_throwing_weapon(unit) ? 4 : 3;
    else if (unit->getSpellCaster() != nullptr)
        kind = 6;
    else if (has_throwing_weapon(unit))
        kind = 2;
    else if (unit->canWearHeavyArmour())
        kind = 1;
    ++counters[kind];
}

bool ArmyHasUnit::operator()(const Army* army) const {
    // Null armies, armies not in use and negative unit ids never match.
    if (army == nullptr || !army->isInUse() || unitId < 0)
        return false;
    return std::find(army->unitSlots.begin(), army->unitSlots.end(), unitId) != army->unitSlots.end();
}

// The flags are only ever set to true, so the caller must start them at false.
void Army::flagUnitSkills(const Army* army, bool& infantry, bool& cavalry) {
    if (army == nullptr)
        return;
    for (const Unit* unit : army->getUnits()) {
        if (unit->skills.has(eInfantryGeneralSkill))
            infantry = true;
        if (unit->skills.has(eCavalryGeneralSkill))
            cavalry = true;
    }
}

void training_experience_split(bool hasShield, int& attackGain, int& shieldGain) {
    // With a shield, the training is split 50 to attack and 50 to shield; without one, 75 goes to
    // attack and none to shield.
    attackGain = hasShield ? 50 : 75;
    shieldGain = hasShield ? 50 : 0;
}
