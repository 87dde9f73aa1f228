#include "rules/equipment_data.h"

#include <algorithm>
#include <climits>

#include "rules/rules_enums.h"

namespace {

// Whether the guarded zone lies in the group of the struck zone when the six zones are split
// into `groups` groups. The struck zone's group follows from thresholds, so a struck zone
// outside 1..6 still has one; the guarded zone must lie in it.
bool in_group_of(int groups, int struck, int guarded) {
    int first = 0;
    int last = 0;
    switch (groups) {
    case 2:
        first = struck <= 3 ? 1 : 4;
        last = first + 2;
        break;
    case 3:
        first = struck <= 2 ? 1 : struck <= 4 ? 3 : 5;
        last = first + 1;
        break;
    case 6:
        return guarded == struck;
    default:
        return false;
    }
    return guarded >= first && guarded <= last;
}

bool any_in_group_of(int groups, int struck, const std::vector<int>& guarded) {
    return std::any_of(guarded.begin(), guarded.end(),
                       [&](int zone) { return in_group_of(groups, struck, zone); });
}

}  // namespace

bool ShieldData::canParry(const WeaponData& attacker, int zone,
                          const std::vector<int>& guarded) const {
    if (size <= 0)
        return false;
    const int groups = std::max(6 / size, attacker.sparried);
    return any_in_group_of(groups, zone, guarded);
}

bool WeaponData::canParry(const WeaponData& attacker, int zone,
                          const std::vector<int>& guarded) const {
    if (guarded.empty())
        return false;
    if (attacker.wparried == 2 || parry == 2)
        return in_group_of(2, zone, guarded.front());
    if (attacker.wparried == 3 || parry == 3)
        return any_in_group_of(3, zone, guarded);
    if (attacker.wparried == 6)
        return any_in_group_of(6, zone, guarded);
    return false;
}

int ArmourData::getTotalProtection() const {
    // The values come from the armour file: added in 64 bits, the total held to the int range.
    std::int64_t total = 0;
    for (std::int32_t value : body)
        total += value;
    return static_cast<int>(std::clamp<std::int64_t>(total, INT_MIN, INT_MAX));
}

int ArmourData::countProtectedParts() const {
    return static_cast<int>(std::count_if(body.begin(), body.end(),
                                          [](std::int32_t value) { return value != 0; }));
}

std::string ArmourData::getWeightName() const { return armour_weight_name(weight); }
