/*
 * Checks the parry rules of ShieldData::canParry and WeaponData::canParry against tables of cases,
 * and the sums and names that ArmourData gives. Each case builds a fresh defender with one field
 * set and an attacker from attacker_with, then compares the result with the expected flag, naming
 * the case on failure. The armour test covers how protection adds up and where the weight names
 * run out, including sums that would pass the int limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/equipment_data.h"

namespace {

// Only the two parried values are set and the rest keep their defaults. The shield table passes
// wparried 0 and the weapon table passes sparried 0, so each table varies one attacker value.
WeaponData attacker_with(int wparried, int sparried) {
    WeaponData weapon;
    weapon.wparried = wparried;
    weapon.sparried = sparried;
    return weapon;
}

// One shield row: the shield's size, the attacker's sparried, the struck zone, the zones the
// defender guards, and whether a parry is expected. The label goes into the failure message.
struct ShieldCase {
    const char* what;
    int size;
    int sparried;  // the attacking weapon's
    int zone;
    std::vector<int> guarded;
    bool parried;
};

// The rows imply the groups. At size 2, zone 4 is parried by guarding 3 but not 5, so 3 and 4 form
// a pair. At size 3, zone 2 is parried by {5, 1} and zone 5 by {4}, but zone 3 is not parried by
// {4, 5, 6}, so the halves are 1-3 and 4-6. A size of 0 or less, an empty guard list, or guarded
// zone 0 never parries.
TEST(Parry, ShieldParriesWhenAGuardedZoneSharesTheStruckZonesGroup) {
    const std::vector<ShieldCase> cases = {
        {"size 2: pairs", 2, 1, 4, {3}, true},
        {"size 2: pairs, other pair", 2, 1, 4, {5}, false},
        {"size 2: any guarded zone of the list", 2, 0, 1, {6, 5, 2}, true},
        {"size 1: single zones, sparried 2 stays below", 1, 2, 3, {3}, true},
        {"size 1: single zones, a neighbour does not count", 1, 2, 3, {4}, false},
        {"size 3: halves", 3, 0, 2, {5, 1}, true},
        {"size 3: halves, upper half", 3, 0, 5, {4}, true},
        {"size 3: halves, other half", 3, 0, 3, {4, 5, 6}, false},
        {"size 3 against sparried 6: single zones", 3, 6, 2, {1, 3}, false},
        {"size 3 against sparried 6: the zone itself", 3, 6, 2, {2}, true},
        {"size 3 against sparried 3: pairs", 3, 3, 2, {3}, false},
        {"size 4: one group is no split", 4, 0, 2, {2}, false},
        {"size 4 against sparried 1: never", 4, 1, 6, {6}, false},
        {"size 4 against sparried 3: the weapon's pairs", 4, 3, 6, {5}, true},
        {"size 2 against sparried 2: more groups of the shield stay", 2, 2, 1, {2}, true},
        {"size 2 against sparried 2: pairs, not halves", 2, 2, 1, {3}, false},
        {"empty guard", 3, 0, 2, {}, false},
        {"guarded zone 0 lies in no group", 3, 0, 2, {0}, false},
        {"size 0: never", 0, 6, 2, {2}, false},
        {"size -1: never", -1, 0, 2, {2}, false},
    };
    // A fresh shield per row keeps every field but size at its default.
    for (const ShieldCase& c : cases) {
        ShieldData shield;
        shield.size = c.size;
        EXPECT_EQ(shield.canParry(attacker_with(0, c.sparried), c.zone, c.guarded), c.parried)
            << c.what;
    }
}

// One weapon row: the defender weapon's parry value, the attacker's wparried, the struck zone, the
// guarded zones, and the expected outcome.
struct WeaponCase {
    const char* what;
    int parry;     // the defender's weapon's
    int wparried;  // the attacking weapon's
    int zone;
    std::vector<int> guarded;
    bool parried;
};

// For example, with parry 0 and wparried 2, zone 2 is not parried by {5, 1}: only 5 is looked at,
// and it lies in the other half. With {3, 6} it is parried, because 3 shares zone 2's half.
TEST(Parry, WeaponParriesByTheGroupsItsValuesAndTheAttackersGive) {
    const std::vector<WeaponCase> cases = {
        {"wparried 2: only the first guarded zone counts", 0, 2, 2, {5, 1}, false},
        {"wparried 2: first zone in the same half", 0, 2, 2, {3, 6}, true},
        {"parry 2: halves by the first zone", 2, 0, 6, {4}, true},
        {"parry 2 with wparried 3: still only the first zone", 2, 3, 1, {5, 2}, false},
        {"parry 3: pairs", 3, 1, 3, {4}, true},
        {"parry 3: other pair", 3, 1, 5, {4}, false},
        {"wparried 3: any zone of the list", 0, 3, 5, {1, 6}, true},
        {"wparried 6: the zone itself", 1, 6, 6, {2, 6}, true},
        {"wparried 6: nothing else", 1, 6, 5, {2, 6}, false},
        {"parry 6 on the defender selects nothing", 6, 1, 6, {6}, false},
        {"stdp on both sides never parries", 1, 1, 3, {3}, false},
        {"no parry and wparried 0", 0, 0, 3, {3}, false},
        {"empty guard", 2, 2, 3, {}, false},
        {"parry 3 with wparried 6: pairs win", 3, 6, 1, {2}, true},
    };
    for (const WeaponCase& c : cases) {
        WeaponData defender;
        defender.parry = c.parry;
        EXPECT_EQ(defender.canParry(attacker_with(c.wparried, 0), c.zone, c.guarded), c.parried)
            << c.what;
    }
}

// The body {2, 0, 3, 0, 0, 1} sums to 6 and has three non-zero parts.
TEST(ArmourRecord, ProtectionPartsAndWeightName) {
    ArmourData piece;
    piece.body = {2, 0, 3, 0, 0, 1};
    EXPECT_EQ(piece.getTotalProtection(), 6);
    EXPECT_EQ(piece.countProtectedParts(), 3);
    const std::vector<std::string> names = {"None", "Light", "Heavy", "Very heavy", "Unknown"};
    // Weights 0 to 3 have their own names, and 4 already reads as "Unknown".
    for (int weight = 0; weight < 5; ++weight) {
        piece.weight = weight;
        EXPECT_EQ(piece.getWeightName(), names[weight]);
    }
    // A weight well past the named range also falls back to "Unknown".
    piece.weight = 7;
    EXPECT_EQ(piece.getWeightName(), "Unknown");

    // Values the lenient reader clamps to the int range add up without overflowing.
    piece.body = {INT_MAX, INT_MAX, 0, 0, 0, 1};
    // INT_MAX + INT_MAX + 1 stays at INT_MAX instead of wrapping, so the sum saturates.
    EXPECT_EQ(piece.getTotalProtection(), INT_MAX);
    piece.body = {INT_MIN, INT_MIN, 0, 0, 0, 0};
    // The same holds at the bottom: two INT_MIN parts give INT_MIN.
    EXPECT_EQ(piece.getTotalProtection(), INT_MIN);
}

}  // namespace
