// A unit's condition turn by turn: morale and fatigue, upkeep and paydays, food, recovery,
// rest and healing, the own mount around a battle and the battle snapshot; and the functors
// that heal, drain, cure and infect units.
#include "army/unit_condition.h"

#include <algorithm>
#include <string>

#include "army/army.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_set.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "zul/random.h"

namespace {

using unit_kinds::kTirelessEnergy;
// Resistance slots.
constexpr int kPoisonResistance = 2;
// Indices into Unit::resistances, following its field order: poison is the third slot and disease
// the fourth.
constexpr int kDiseaseResistance = 3;

// True with a chance of percent in a hundred.
bool roll_below(int percent) { return zul::random_range(0, 99) < percent; }

// Counts an effect once whatever its level, unlike the getLevel terms in morale_from_effects.
int presence(const qvx::EffectSet& effects, int effectId) { return effects.has(effectId) ? 1 : 0; }

void push_effect(Unit& unit, int effectId, int level) {
    unit.effects.push(unit, qvx::Effect(effectId, level));
}

// The race's bonus, 0 without a race record.
int race_superb(const Unit& unit) { return unit.getRace() ? unit.getRace()->superb : 0; }
int race_regeneration(const Unit& unit) { return unit.getRace() ? unit.getRace()->regeneration : 0; }

// The mount's move bonus, twice for a shooter (it leaves or takes back the mount's energy).
int mount_energy(const Unit& unit) {
    // Example: a race fastb of 3 gives 3, or 6 when the first weapon shoots.
    const int fastb = unit.getRace() ? unit.getRace()->fastb : 0;
    return unit.weaponShoots() ? 2 * fastb : fastb;
}

int hit_point_percent(const Unit& unit) {
    // Integer division truncates: 37 of 50 gives 74, and 1 of 3 gives 33.
    return unit.maxHitPoints == 0 ? 0 : unit.hitPoints * 100 / unit.maxHitPoints;
}

// A bad rest: fliers over water, swamp and mountains, swimmers in water, both off roads.
bool rests_badly(const Unit& unit, const MapPos& cell) {
    // A road rules out a bad rest for every unit, so it is checked before flight or swimming.
    if (cell.hasRoad())
        return false;
    if (unit.canFly())
        return cell.isWaterTile() || cell.isSwampTile() || cell.isMountains();
    return unit.isSwimmer() && cell.isWaterTile();
}

}  // namespace

// --- Morale, fatigue, upkeep -------------------------------------------------------------------

int morale_from_effects(const qvx::EffectSet& effects) {
    // Starts at 1 (Normal). Inspiration, terror, hunger and unpaid upkeep count by their level,
    // and the other effects count 1 each. Example: inspired level 1, hungry level 2, fighting in
    // homeland gives 1 + 1 - 2 + 1 = 1.
    return 1 + effects.getLevel(eInspiredByHeroEffect) - effects.getLevel(eTerrifiedEffect) -
           effects.getLevel(eHungryEffect) - effects.getLevel(eUpkeepNotReceivedEffect) -
           presence(effects, eAliensInStackEffect) - presence(effects, eFoodSharingProtestEffect) -
           presence(effects, eNotOnFriendlyTerritoryEffect) +
           presence(effects, eFightingInHomelandEffect) + presence(effects, eBardSongEffect);
}

// Any value of 3 or more is Very High, and any negative value is Panic.
std::string morale_name(int morale) {
    if (morale < 0)
        return "Panic";
    switch (morale) {
    case 0:
        return "Poor";
    case 1:
        return "Normal";
    case 2:
        return "High";
    default:
        return "Very High";
    }
}

int Unit::getMorale() const { return morale_from_effects(effects); }

// Energy may go negative. With maxEnergy 30: energy 30 is Fully Rested, 1..29 Rested, 0..-30
// Tired, -31..-60 Very Tired, and below -60 Exhausted.
std::string Unit::getFatigueName() const {
    const int m = maxEnergy;
    if (m >= kTirelessEnergy)
        return "Tireless";
    if (energy >= 1)
        return energy == m ? "Fully Rested" : "Rested";
    if (energy >= -m)
        return "Tired";
    if (energy >= -2 * m)
        return "Very Tired";
    return "Exhausted";
}

// Example: upkeep 3 for a regular soldier in garrison gives 2. Serving for an idea makes it 0, and
// the garrison step cannot push it below 0.
int Unit::getUpkeep() const {
    int due = effects.has(eServesForIdeaEffect) ? 0 : upkeep;
    const bool regular = skills.has(eSoldierTrainingSkill) && !skills.has(eMercenarySkill) &&
                         !skills.has(eNobleBirthSkill);
    if (regular && effects.has(eInGarrisonEffect))
        due = std::max(due - 1, 0);
    return due;
}

// A paid unit stores the amount as its wage and loses the unpaid mark. upkeep / 2 is integer
// division, so upkeep 5 takes 2 from the savings. With savings 1 this gives -1, so the savings are
// reset to 0 and the mark is pushed at level 2.
void Unit::receiveWages(bool unpaid, int amount) {
    if (!unpaid) {
        wage = static_cast<float>(amount);
        effects.purge(*this, eUpkeepNotReceivedEffect);
        return;
    }
    savings -= static_cast<float>(upkeep / 2);
    if (savings >= 0.0f) {
        push_effect(*this, eUpkeepNotReceivedEffect, 1);
    } else {
        savings = 0.0f;
        push_effect(*this, eUpkeepNotReceivedEffect, 2);
    }
}

// The amount is ignored; only the unpaid mark is pushed or purged.
void Unit::receiveManaUpkeep(bool unpaid, int /*amount*/) {
    if (unpaid)
        push_effect(*this, eManaUpkeepNotReceivedEffect, 1);
    else
        effects.purge(*this, eManaUpkeepNotReceivedEffect);
}

// --- Food ----------------------------------------------------------------------------------------

void Unit::eat() {
    // Eats only with at least a full ration; a smaller stock is kept and the unit stays hungry.
    if (!isHungry() || food - ration < 0)
        return;
    food -= ration;
    effects.purge(*this, eHungryEffect);
    fedState = 1;
}

// Eating comes before the cap, so food above maxFood can still pay the ration. Example: food 8,
// add 6, ration 3, maxFood 10: 14, then 11 after eating, then 10 after the cap.
void Unit::addFood(int amount) {
    food += amount;
    eat();
    food = std::min(food, maxFood);
}

// fedState is not changed here. Energy is set from maxEnergy rather than taken from the current
// value: with m = 30 it becomes 21 at fedState 0 and 15 at -1 and -2. The hit-point loss truncates
// toward zero: 10 maximum at -1 loses 2. Below -2 there is a 90% roll for deletion. After
// real_del_unit the function ends and nothing may touch the unit.
void Unit::starve() {
    if (!isHungry())
        return;
    push_effect(*this, eHungryEffect, fedState == 0 ? 1 : 2);
    const int m = maxEnergy;
    if (fedState == 0) {
        if (roll_below(25))
            push_effect(*this, eDiseased, 1);
        energy = m - static_cast<int>(m * 0.33);
    } else if (fedState == -1) {
        if (roll_below(50))
            push_effect(*this, eDiseased, 1);
        energy = m - static_cast<int>(m * 0.5);
        hitPoints += static_cast<int>(maxHitPoints * -0.25);
    } else if (fedState == -2) {
        if (roll_below(90))
            push_effect(*this, eDiseased, 1);
        energy = m - static_cast<int>(m * 0.5);
        hitPoints += static_cast<int>(maxHitPoints * -0.5);
        if (hitPoints < 1)
            real_del_unit(id);
    } else if (roll_below(90)) {
        real_del_unit(id);
    }
}

// --- Recovery, rest, healing ---------------------------------------------------------------------

void Unit::recover() {
    // Only a fully fed unit (fedState 1) recovers. Each cure raises the matching resistance by 10,
    // and both ailments can clear in one call.
    if (effects.has(eDiseased) && fedState == 1 && roll_below(35)) {
        effects.purge(*this, eDiseased);
        resistances[kDiseaseResistance] += 10;
    }
    if (effects.has(ePoisoned) && fedState == 1 && roll_below(35)) {
        effects.purge(*this, ePoisoned);
        resistances[kPoisonResistance] += 10;
    }
}

void Unit::regenerate() { heal(race_regeneration(*this)); }

// A non-ordinary holder gives 12 moves whatever the maximum. A bad rest overrides that and keeps a
// third of each value: maxMoves 10 gives 10 - 2 * 3 = 4. Units of an army that is aboard never
// rest badly.
void Unit::restoreMovesAndEnergy(const Army* holder) {
    energy = maxEnergy;
    moves = maxMoves;
    if (holder != nullptr && holder->kind != Army::kOrdinary)
        moves = 12;

    const MapPos* cell = holder != nullptr ? holder->getMapPos() : nullptr;
    if (cell != nullptr && !holder->aboard && rests_badly(*this, *cell)) {
        energy = maxEnergy - 2 * (maxEnergy / 3);
        moves = maxMoves - 2 * (maxMoves / 3);
    }

    // Both ailments scale the rested value, so poison's 50% replaces disease's 66% rather than
    // stacking, and disease counts only while fed. Poison also costs the race's regeneration in
    // hit points, and may delete the unit.
    const int rested = energy;
    if (effects.has(eDiseased) && fedState >= 1)
        energy = rested * 66 / 100;
    if (effects.has(ePoisoned)) {
        energy = rested * 50 / 100;
        hitPoints -= race_regeneration(*this);
        if (hitPoints < 1)
            real_del_unit(id);
    }
}

bool Unit::canBeHealed() const {
    return !effects.has(eDiseased) && !effects.has(ePoisoned) && !effects.has(eHealedEffect) &&
           hitPoints < maxHitPoints;
}

// The same conditions as canBeHealed. Example: 18 of 20 hit points healed by 5 adds 2 and returns
// 2.
int Unit::heal(int amount) {
    if (effects.has(eDiseased) || effects.has(ePoisoned) || effects.has(eHealedEffect) ||
        hitPoints >= maxHitPoints)
        return 0;
    const int healed = std::min(amount, maxHitPoints - hitPoints);
    hitPoints += healed;
    return healed;
}

// --- The own mount around a battle ---------------------------------------------------------------

void Unit::dismount() {
    // Removes the mount's size step, its trample and its energy share, and takes the race's superb
    // bonus from the hit points while keeping at least 1.
    if (mount == 0)
        return;
    size -= 1;
    mount = 0;
    trample = 0;
    energy -= mount_energy(*this);
    hitPoints = std::max(hitPoints - race_superb(*this), 1);
    if (!effects.has(eDismountedEffect))
        push_effect(*this, eDismountedEffect, 1);
}

// Keyed on the dismounted effect rather than on mount. Hit points rise by superb only when the hit
// points at battle start exceed it, else they are set to that start value. The dismounted effect
// is not purged here. At level 2 it keeps the mounted effect from being pushed.
void Unit::remount() {
    if (!effects.has(eDismountedEffect))
        return;
    size += 1;
    mount = 1;
    energy += mount_energy(*this);
    const int superb = race_superb(*this);
    const int startHitPoints = battleStart[0];
    if (startHitPoints > superb)
        hitPoints += superb;
    else
        hitPoints = startHitPoints;
    if (effects.getLevel(eDismountedEffect) != 2)
        push_effect(*this, eMountedEffect, 1);
}

// Mode 0 must run before remount reads battleStart[0]. Trample is stored only when positive, and
// mode 1 raises it back to that value, undoing dismount's zero.
int Unit::recordBattleState(int mode) {
    if (mode == 0) {
        battleStart[0] = hitPoints;
        battleStart[1] = energy;
        if (trample > 0)
            battleStart[2] = trample;
        battleStart[3] = hit_point_percent(*this);
        return battleStart[3];
    }
    if (mode == 1) {
        battleStart[4] = hit_point_percent(*this);
        if (trample < battleStart[2])
            trample = battleStart[2];
        return battleStart[4];
    }
    return 0;
}

// --- Functors ------------------------------------------------------------------------------------

int UnitHeal::apply(Unit& unit) {
    // Mode 0 heals a fixed amount; mode 1 heals a percentage of the maximum, so 25 with
    // maxHitPoints 40 is 10. Other modes heal nothing. total keeps adding across every unit the
    // functor is applied to.
    int healed = 0;
    if (mode == 0)
        healed = unit.heal(amount);
    else if (mode == 1)
        healed = unit.heal(amount == 0 ? 0 : amount * unit.maxHitPoints / 100);
    total += healed;
    return healed;
}

void UnitDrain::apply(Unit& unit) {
    // The zero flag sets values to 0 instead: mode 0 both, 1 moves only, 2 energy only.
    if (zeroFlag) {
        if (zeroMode == 0 || zeroMode == 1)
            unit.moves = 0;
        if (zeroMode == 0 || zeroMode == 2)
            unit.energy = 0;
        return;
    }
    // Kind 0 subtracts flat amounts and kind 1 a percentage of the maxima; results below 1 clamp
    // to 0, and other kinds change nothing.
    if (kind == 0) {
        unit.moves -= moveAmount;
        unit.energy -= energyAmount;
    } else if (kind == 1) {
        unit.moves -= moveAmount == 0 ? 0 : moveAmount * unit.maxMoves / 100;
        unit.energy -= energyAmount == 0 ? 0 : energyAmount * unit.maxEnergy / 100;
    } else {
        return;
    }
    if (unit.moves < 1)
        unit.moves = 0;
    if (unit.energy < 1)
        unit.energy = 0;
}

void UnitCure::apply(Unit& unit) {
    // Each round spends one charge whether or not it cures. Poison is tried first at 90%, and
    // disease at 75% only when poison was not cured that round. It stops early, keeping the
    // remaining charges, once the unit is hungry or has neither ailment.
    while (charges > 0) {
        if (unit.isHungry() || (!unit.effects.has(ePoisoned) && !unit.effects.has(eDiseased)))
            return;
        --charges;
        if (unit.effects.has(ePoisoned) && roll_below(90)) {
            unit.effects.purge(unit, ePoisoned);
            unit.resistances[kPoisonResistance] += 10;
            ++cured;
            qvx::Msg::post("Unit cured from poison!");
            continue;
        }
        if (unit.effects.has(eDiseased) && roll_below(75)) {
            unit.effects.purge(unit, eDiseased);
            unit.resistances[kDiseaseResistance] += 15;
            ++cured;
            qvx::Msg::post("Unit cured from disease!");
        }
    }
}

void UnitDisease::apply(Unit& unit) {
    qvx::Msg::post("Try to disease! Chance : " + std::to_string(chance));
    // Two rolls are made: the chance to take hold, then the disease resistance to fend it off.
    // Only when the second roll fails is the unit infected. Example: chance 60 and resistance 20
    // infect 60% × 80% = 48% of the time.
    if (!roll_below(chance)) {
        qvx::Msg::post("Cast failed!");
        return;
    }
    qvx::Msg::post("Cast successful!");
    const int resistance = unit.resistances[kDiseaseResistance];
    qvx::Msg::post("Chance to resist: " + std::to_string(resistance));
    if (!roll_below(resistance)) {
        push_effect(unit, eDiseased, 1);
        ++diseased;
        qvx::Msg::post("Yes!");
    } else {
        qvx::Msg::post("No..");
    }
}
