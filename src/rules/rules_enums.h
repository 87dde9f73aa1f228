// Small enumerations of the rule records and their display names.
#ifndef QV_RULES_RULES_ENUMS_H
#define QV_RULES_RULES_ENUMS_H

#include <string>

// How a unit lives: "natural", "dead", "undead", "high undead" in the rules files. Units count
// as undead at eLifeUndead and eLifeHighUndead.
enum LifeType : int { eLifeNatural = 0, eLifeDead = 1, eLifeUndead = 2, eLifeHighUndead = 3 };

// One bit of a weapon's type mask. eWeaponTypeEnd ends the list of types and names none.
enum WeaponType : int {
    eWeaponTypeNone = 0,
    eThrowing = 1,
    eThrusting = 2,
    eSlashing = 4,
    eBashing = 8,
    eMagic = 16,
    eWeaponTypeEnd = 32
};

// "Throwing", "Thrusting", "Slashing", "Bashing", "Magic" for one bit; "" for any other value.
std::string WeaponTypeToString(int type);

// The next weapon type: 0, 1, 2, 4, 8, 16, 32 and from 32 back to 0. Walk from 0 until the
// value reaches eWeaponTypeEnd to visit every type.
void advance_weapon_type(WeaponType& type);

// The display name of an armour weight: "None", "Light", "Heavy", "Very heavy", else "Unknown".
std::string armour_weight_name(int weight);

#endif
