// A unit's maxima and combat bonuses from its race, weapon, experience, kills and age; the
// skills that training and age teach; the morale bonus of a battle and the bonuses of age.
#include <algorithm>
#include <string>

#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rules_enums.h"
#include "rules/effect_template.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "world/message_log.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

using namespace unit_kinds;

// applyAgeBonuses raises this slot for gargoyles and trolls.
constexpr int kCriticalHitResistance = 4;  // index in the resistances

// Grants skills and remembers whether one of them was new to the unit.
struct SkillGranter {
    // The unit that receives every grant. The granter holds a reference, so it must not outlive
    // that unit.
    Unit& unit;
    // Becomes true the first time addSkill succeeds and is never reset, so one flag covers every
    // grant of one learnNewSkills call.
    bool learnt = false;

    void operator()(int skillId, int level) {
        if (unit.addSkill(skillId, level, false, ""))
            learnt = true;
    }
};

// Kill rank that updateMaxHitPoints turns into 5 hit points per level. Non-heroes stop at 5,
// heroes reach 6 above 24 kills and 7 above 34. For example, 30 kills give a hero 6 and anyone
// else 5, and 2 kills give 0.
int kill_level(int kills, bool hero) {
    if (hero && kills > 34)
        return 7;
    if (hero && kills > 24)
        return 6;
    if (kills < 3)
        return 0;
    if (kills < 6)
        return 1;
    if (kills < 9)
        return 2;
    if (kills < 12)
        return 3;
    if (kills < 18)
        return 4;
    return 5;
}

// Total experience that drives maximum energy, the veteran threshold and the bowman skill tiers.
int experience_sum(const Unit& unit) {
    return unit.attackExp + unit.weaponDefenceExp + unit.shieldDefenceExp;
}

}  // namespace

// Without race, weapon and weapon-skill records nothing changes. Maxima are updated before the
// refill so the unit is topped up to the new values. Race intelligence gates the rest: 0 skips hit
// points, and only values above 1 get combat values and skills.
void Unit::recalculate(bool refill) {
    if (raceRecord == nullptr || weapon_record(weapon) == nullptr || weaponSkillRecord == nullptr)
        return;
    updateMovesAndEnergy();
    if (raceRecord->intel != 0)
        updateMaxHitPoints();
    if (refill) {
        hitPoints = maxHitPoints;
        moves = maxMoves;
        energy = maxEnergy;
    }
    if (raceRecord->intel > 1) {
        updateCombatValues();
        learnNewSkills(refill);
    }
    // A wolf with at least one kill has a 20-in-100 chance on each call (a roll below 20 of
    // random_range(0, 99)) to be remade from the wolf-leader template, with its skills and
    // effects.
    if (type == kWolf && kills >= 1 && zul::random_range(0, 99) < 20) {
        const UnitTemplate* leader = unit_template_record(kWolfLeader);
        if (leader != nullptr) {
            leader->applyTo(*this, true);
            leader->applySkillSet(*this);
            leader->applyEffectSet(*this);
        }
    }
}

// Experience buys 1 energy per 40 points, capped by the race maximum. Example: expSum 400, base
// energy 20, cap 40 gives maxEnergy 30 and maxMoves = 10 / 3 + base moves = base + 3.
void Unit::updateMovesAndEnergy() {
    const int baseMoves = getBaseMoves();
    const int baseEnergy = getBaseEnergy();
    int cap = raceRecord != nullptr ? raceRecord->maxep : 0;
    // Riders raise the cap by the race's fastb, and riders whose weapon shoots raise it by twice
    // that.
    if (mount != 0 && raceRecord != nullptr)
        cap += weaponShoots() ? 2 * raceRecord->fastb : raceRecord->fastb;
    maxEnergy = std::min(experience_sum(*this) / 40 + baseEnergy, cap);
    maxMoves = (maxEnergy - baseEnergy) / 3 + baseMoves;
}

// Units whose weapon has the throwing type keep their maximum hit points untouched. Example: base
// 20 and a hero with 30 kills gives 20 + 5 * 6 = 50.
void Unit::updateMaxHitPoints() {
    if (weaponHasType(eThrowing))
        return;
    maxHitPoints = baseHitPoints + 5 * kill_level(kills, hero);
    if (effects.has(eDarkDomainEffect))
        maxHitPoints += darkDomainBonus();
}

// 0 without a race record.
int Unit::darkDomainBonus() const {
    return raceRecord != nullptr ? raceRecord->trainingb + raceRecord->armourb + raceRecord->superb : 0;
}

// Each bonus grows in steps: experience / threshold * increment. Example: attackExp 95, secattsk
// 20, increment 5 gives 4 * 5 = 20. A zero threshold leaves that value as it was.
void Unit::updateCombatValues() {
    if (weaponSkillRecord != nullptr) {
        const WeaponSkillData& w = *weaponSkillRecord;
        if (w.secattsk != 0)
            secondAttack = (attackExp / w.secattsk) * w.secattsk_inc;
        if (w.secdefsk != 0)
            secondWeaponDefence = (weaponDefenceExp / w.secdefsk) * w.secdefsk_inc;
        if (w.ddamsk != 0)
            doubleDamage = (attackExp / w.ddamsk) * w.ddamsk_inc;
        if (w.stunsk != 0)
            stun = (attackExp / w.stunsk) * w.stunsk_inc;
        if (w.crhitsk != 0)
            criticalHit = (attackExp / w.crhitsk) * w.crhitsk_inc;
    }
    // Every 20 shield experience gives 10, so 45 gives 20, and 200 reaches the cap of 100.
    secondShieldDefence = (shieldDefenceExp / 20) * 10;
    if (mount != 0) {
        // Humans, orcs and uruks ride with a head start; every other rider starts from nothing
        // each time, so that trample follows its experience instead of piling up.
        if (race == kHuman)
            trample = 40;
        else if (race == kOrc || race == kUruk)
            trample = 30;
        else
            trample = 0;
        // Example: a human with attackExp 100 and armour skill 2 gets 40 + 10 + 60 - 30 = 80.
        // Armour skill 0 can push the sum below zero.
        trample += attackExp / 10 + 30 * skills.getLevel(eWearArmourSkill) - 30;
    }
    // Needed after every recomputation, because the steps can pass the weapon maxima and trample
    // can go negative.
    clampCombatValues();
}

void Unit::clampCombatValues() {
    const WeaponData* record = weapon_record(weapon);
    if (record != nullptr) {
        // The weapon caps apply only when the weapon has a record. The shield and trample caps of
        // 100 and the floor of 0 apply always.
        secondAttack = std::min(secondAttack, record->msecatt);
        secondWeaponDefence = std::min(secondWeaponDefence, record->msecdef);
        doubleDamage = std::min(doubleDamage, record->mddam);
        stun = std::min(stun, record->mstun);
        criticalHit = std::min(criticalHit, record->mcrhit);
    }
    secondShieldDefence = std::min(secondShieldDefence, 100);
    trample = std::min(trample, 100);
    for (std::int32_t* value :
         {&secondAttack, &secondWeaponDefence, &doubleDamage, &stun, &criticalHit, &secondShieldDefence, &trample})
        *value = std::max(*value, 0);
}

// Morale 1 changes nothing, morale 3 adds 20 and morale 0 subtracts 10. The shift is added to the
// current values, so each call moves them again. Accuracy is shifted but is not among the clamped
// values.
void Unit::applyMoraleToCombatValues() {
    const int d = 10 * getMorale() - 10;
    if (d == 0)
        return;
    static const WeaponSkillData none;
    // Without a weapon-skill record, the tests read a default-constructed one.
    const WeaponSkillData& w = weaponSkillRecord != nullptr ? *weaponSkillRecord : none;
    if (w.secattsk != 0)
        secondAttack += d;
    if (w.secdefsk != 0)
        secondWeaponDefence += d;
    if (shield != 0)
        secondShieldDefence += d;
    if (w.ddamsk != 0)
        doubleDamage += d;
    if (w.stunsk != 0)
        stun += d;
    if (w.crhitsk != 0)
        criticalHit += d;
    accuracy += d;
    clampCombatValues();
}

// refill only silences the veteran message. The other messages go out only for the current
// player's units.
void Unit::learnNewSkills(bool refill) {
    static const WeaponSkillData noSkills;
    const WeaponSkillData& w = weaponSkillRecord != nullptr ? *weaponSkillRecord : noSkills;
    const WeaponData* weaponData = weapon_record(weapon);
    const bool throwing = weaponHasType(eThrowing);
    const int expSum = experience_sum(*this);
    const bool trained = skills.has(eSoldierTrainingSkill);
    SkillGranter grant{*this};
    bool heavierArmour = false;
    bool becameVeteran = false;

    if (weaponShoots())
        accuracy = attackExp / 10;
    // Comes after the shooter rule, so a troll with a club ends with attackExp / 50 even if the
    // club shoots.
    if (weapon == kClub && race == kTroll)
        accuracy = attackExp / 50;
    // Two-handed weapons whose skill record has a nonzero addshld let the unit bear a shield once
    // attack experience reaches it. The flag is never cleared here.
    if (bearShield == 0 && weaponData != nullptr && weaponData->twohanded != 0 && w.addshld != 0 &&
        attackExp >= w.addshld)
        bearShield = 1;
    if (weapon == kPike && spearWontBreak == 0 && (mount != 0 || attackExp >= 50))
        spearWontBreak = 1;

    // Armour skill goes up to 2 and then to 3. The direct addSkill calls do not touch
    // grant.learnt, so they are reported by the armour message instead.
    if ((race == kHuman || race == kDwarf) && trained) {
        if (skills.getLevel(eWearArmourSkill) <= 1 &&
            (throwing ? battles >= 3 && age >= 6 : battles >= 2 && age >= 4)) {
            addSkill(eWearArmourSkill, 2, false, "");
            heavierArmour = true;
        }
        if (battles >= 5 && age >= 8 && skills.getLevel(eWearArmourSkill) == 2 && !throwing) {
            addSkill(eWearArmourSkill, 3, false, "");
            heavierArmour = true;
            if (race == kDwarf)
                grant(eGriffonRiderSkill, 1);
        }
    }

    // Happens once, since veteran is tested first. Upkeep doubles for non-heroes only.
    if (w.level_1 != 0 && veteran == 0 && expSum >= w.level_1) {
        veteran = 1;
        if (!hero)
            upkeep *= 2;
        becameVeteran = !refill;
    }

    // Only bowmen on foot. Range is 4 after age 4 and 5 after age 8, and detect is 3 after age 6.
    // Trained bowmen gain skills in tiers of age, battles and experience.
    if (weapon == kBow && mount == 0) {
        if (age > 4)
            range = 4;
        if (age > 6)
            detect = 3;
        if (age > 8)
            range = 5;
        if (trained && age >= 3) {
            grant(eSwimmingSkill, 1);
            if (battles >= 1 && expSum >= 30) {
                grant(eHillConcealmentSkill, 1);
                grant(eSwampConcealmentSkill, 1);
                grant(eFletcherSkill, 1);
                grant(eForestHunterSkill, 3);
                grant(eForestHunterPassiveSkill, 3);
                grant(eDisarmTrapSkill, 1);
            }
        }
        if (trained && battles >= 2 && age >= 5 && expSum >= 100) {
            grant(eForestHunterSkill, 4);
            grant(eForestHunterPassiveSkill, 4);
            grant(eDisarmTrapSkill, 2);
            grant(eClairvoyanceSkill, 1);
            grant(eWatchDogMaster, 1);
            grant(eScoutSkill, 1);
            grant(eDangerFeeling, 1);
            grant(eNegateTerrainDangerSkill, 2);
            // The third tier also sets a sword as second weapon.
            secondWeapon = kSword;
        }
        if (trained && battles >= 5 && age >= 5 && expSum >= 200) {
            grant(ePlainConcealmentSkill, 1);
            grant(eWaterConcealmentSkill, 1);
        }
    }
    if (type == kCrossbowman && age > 4) {
        range = 4;
        grant(eFletcherSkill, 1);
    }
    if (race == kGriffonRace) {
        if (age > 3)
            range = 5;
        if (age > 5)
            range = 6;
    }

    // No current player means no messages at all.
    if (current_player == nullptr || owner != current_player->getId())
        return;
    // The message names the template type, followed by the unit's own name in single quotes when
    // it has one.
    std::string who = templateRecord != nullptr ? templateRecord->typeName : std::string();
    if (!name.empty())
        who += " '" + name + "'";
    if (grant.learnt)
        qvx::Msg::post(who + " has learned new skill(s)!");
    if (heavierArmour)
        qvx::Msg::post(who + " is now able to wear heavier armour!");
    if (becameVeteran)
        qvx::Msg::post(who + " has become a veteran!");
}

// Every test compares exact ages, so each bonus is added only on a call made at that age.
void Unit::applyAgeBonuses() {
    if (race == kGargoyle && age >= 1 && age <= 11) {
        maxHitPoints += 2;
        resistances[kCriticalHitResistance] += 2;
    }
    if (race == kTroll && (age == 3 || age == 6 || age == 9)) {
        skin += 1;
        resistances[kCriticalHitResistance] += 10;
    }
    // Healers raise curing at ages 4 and 8, and healing only at 4.
    if (type == kHealer && (age == 4 || age == 8)) {
        raiseSkill(eCuringSkill);
        if (age == 4)
            raiseSkill(eHealingSkill);
    }
}

// Asks for one level above what getLevel reports now.
bool Unit::raiseSkill(int skillId) { return addSkill(skillId, skills.getLevel(skillId) + 1, false, ""); }
