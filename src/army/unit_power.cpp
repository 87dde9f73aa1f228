// A unit's power and level: the strength figure that the game statistics count as the score of
// a dead unit and that descriptions show as the unit's level.
#include <algorithm>

#include "army/unit.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"

namespace {

constexpr std::int32_t kThrowingWeaponBit = 1;

// The first weapon's damage with the unit's damage skills, and the defence values around it.
// Without a weapon record (tables not loaded) the damage part is 0.
int weapon_score(const Unit& unit) {
    const WeaponData* weapon = weapon_record(unit.weapon);
    int y = 0;
    int z = 0;
    if (weapon) {
        const bool throwing = (weapon->type & kThrowingWeaponBit) != 0;
        int x = ((unit.doubleDamage + 100) * weapon->based) / 100;
        x = (x * (unit.criticalHit + 100)) / 100;
        if (!throwing)
            x = (x * (unit.secondAttack + 100)) / 100;
        y = throwing ? 2 * x : x;
        z = x > 10 ? 4 * x - 40 : 0;
    }
    const ShieldData* shield = shield_record(unit.shield);
    const int s = shield ? static_cast<int>(shield->strength * -10) : 0;
    return y + z + unit.secondShieldDefence / 3 + unit.stun / 4 - s + unit.secondWeaponDefence / 4;
}

// The full protection of the worn helmet, mail and boots.
int max_armour_total(const Unit& unit) {
    int total = 0;
    for (std::int32_t piece : {unit.helmet, unit.mail, unit.boots}) {
        const ArmourData* record = piece != 0 ? armour_record(piece) : nullptr;
        if (record)
            total += record->getTotalProtection();
    }
    return total;
}

}  // namespace

int Unit::getPower() const {
    const int divisor = std::max(12 - skin, 1);
    const int skinBonus = (maxHitPoints / divisor) * skin;
    const int energyPart = isNatural() && maxEnergy < 65535 ? maxEnergy / 2 : 20;
    int power = weapon_score(*this) + energyPart + 5 * max_armour_total(*this) + skinBonus + maxHitPoints;
    if (veteran != 0)
        power += power * 20 / 100;
    if (hero)
        power += power * 50 / 100;
    return power;
}

int Unit::getLevel() const { return getPower() / 30; }
