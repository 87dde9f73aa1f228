// A unit's figures of strength: its power and level (the score of a dead unit in the game
// statistics, shown as the unit's level), its strength score as it stands now (weighed by the
// computer players), its weapon score and the experience a blow against it is worth.
#include <algorithm>

#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/rules_enums.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"

namespace {

// Hit points worth of natural armour: (hit points / (12 - skin), at least 1) x skin.
int skin_bonus(int hitPoints, int skin) { return (hitPoints / std::max(12 - skin, 1)) * skin; }

// A veteran's 20 percent, then a hero's 50 percent.
int with_rank_bonus(const Unit& unit, int value) {
    if (unit.veteran != 0)
        value += value * 20 / 100;
    if (unit.hero)
        value += value * 50 / 100;
    return value;
}

}  // namespace

int Unit::getWeaponScore() const {
    const WeaponData* record = weapon_record(weapon);
    int y = 0;
    int z = 0;
    if (record) {
        const bool throwing = (record->type & eThrowing) != 0;
        int x = ((doubleDamage + 100) * record->based) / 100;
        x = (x * (criticalHit + 100)) / 100;
        if (!throwing)
            x = (x * (secondAttack + 100)) / 100;
        y = throwing ? 2 * x : x;
        z = x > 10 ? 4 * x - 40 : 0;
    }
    const ShieldData* shieldRecord = shield_record(shield);
    const int s = shieldRecord ? static_cast<int>(shieldRecord->strength * -10) : 0;
    return y + z + secondShieldDefence / 3 + stun / 4 - s + secondWeaponDefence / 4;
}

int Unit::getPower() const {
    const int energyPart = isNatural() && maxEnergy < unit_kinds::kTirelessEnergy ? maxEnergy / 2 : 20;
    const int power = getWeaponScore() + energyPart + 5 * getMaxArmourTotal() +
                      skin_bonus(maxHitPoints, skin) + maxHitPoints;
    return with_rank_bonus(*this, power);
}

int Unit::getLevel() const { return getPower() / 30; }

int Unit::getStrengthScore() const {
    const int wounds = std::max(2 * hitPoints - maxHitPoints, 0);
    const int armourPart = std::max(5 * getMaxArmourTotal() - 6 * getMissingArmourPoints(), 0);
    const int energyPart = isTireless() ? 20 : std::max(energy - maxEnergy / 2, 0);
    int score = getWeaponScore() + energyPart + armourPart + skin_bonus(hitPoints, skin) + wounds;
    if (score > 0 && weaponHasType(eThrowing) && maxArrows > 0 && arrows < maxArrows) {
        const int missing = ((maxArrows - arrows) * 100 / maxArrows) / 3;
        score -= missing * score / 100;
    }
    score = with_rank_bonus(*this, score);
    const int morale = getMorale();
    if (morale >= 2)
        score += (20 * morale - 20) * score / 100;
    else if (morale == 0)
        score -= score * 50 / 100;
    else if (morale < 0)
        score -= score * 80 / 100;
    return std::max(score, 0);
}

int Unit::getExperienceFactor() const {
    if (raceRecord == nullptr)
        return 0;
    const int bonuses = (mount != 0 ? 1 : 0) + (hero ? 1 : 0) +
                        (skills.getLevel(eWearArmourSkill) >= 2 ? 1 : 0) + (raceRecord->trainingb != 0 ? 1 : 0);
    return raceRecord->base + raceRecord->bonus * bonuses;
}
