// What units carry: the weapon, shield and armour records of the balance files
// "assets/balance/weapons.xml", "shields.xml" and "armour.xml". A record's id is its slot in
// its table (equipment_tables.h); units, templates and races refer to the records by id.
//
// The battle values are loaded here and read by the battle engine; the pictures are set by
// the picture step of start-up, after loading.
#ifndef QV_RULES_EQUIPMENT_DATA_H
#define QV_RULES_EQUIPMENT_DATA_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/magic_handler.h"
#include "rules/targeting.h"

namespace alw {
class albitmap;
}

// The six strike zones of a battle unit are numbered 1 to 6 (1 and 2 the legs, 3 to 5 the
// body, 6 the head). A parry value is the number of groups the zones are split into when a
// parry is tested: 2 halves, 3 pairs, 6 single zones; any other value splits nothing.

struct WeaponData {
    // Whether this weapon, held by the defender, parries the attacker's blow at zone `zone`
    // when the defender guards the zones `guarded` with it in this strike. With the attacker's
    // "wparried" 2 or this weapon's "parry" 2 only the first guarded zone counts, by halves;
    // otherwise a guarded zone counts by pairs when either value is 3, as the struck zone
    // itself when "wparried" is 6, and not at all else.
    bool canParry(const WeaponData& attacker, int zone, const std::vector<int>& guarded) const;

    std::string name;
    std::string descr;
    std::int32_t id = 0;
    std::int32_t type = 0;       // WeaponType bits
    std::int32_t unique = 0;     // yes/no value
    std::int32_t shoot = 0;      // yes/no: a ranged weapon
    std::int32_t twohanded = 0;  // yes/no
    std::int32_t accuracy = 0;
    std::int32_t rrate = 0;      // reload rate: a battle unit's reload counter starts from it
    std::int32_t based = 0;      // base damage
    std::int32_t parry = 0;      // parry value of the weapon when its holder defends
    std::int32_t wparried = 0;   // how a blow of it can be parried by a weapon
    std::int32_t sparried = 0;   // how a blow of it can be parried by a shield (a floor)
    std::int32_t breaksh = 0;
    std::int32_t broken = 0;
    std::int32_t ddam = 0;
    std::int32_t mddam = 0;
    std::int32_t stun = 0;
    std::int32_t mstun = 0;
    std::int32_t secatt = 0;
    std::int32_t msecatt = 0;
    std::int32_t secdef = 0;
    std::int32_t msecdef = 0;
    std::int32_t crhit = 0;
    std::int32_t mcrhit = 0;
    std::int32_t penetr = 0;
    std::int32_t penetrk = 0;
    float pqk = 0.0f;
    std::int32_t rubk = 0;
    std::int32_t length = 0;  // order value of a battle unit whose weapon does not shoot
    std::int32_t cost = 0;
    std::int32_t pushOffChance = 0;
    std::int32_t strikeEpCost = 0;  // energy one strike costs
    bool bodyPart = false;
    bool indirectFire = false;
    MagicUseHandlerFN magicHandler = nullptr;
    TargetingFN targetingHandler = nullptr;
    std::shared_ptr<alw::albitmap> picture;
};

struct ShieldData {
    // Whether this shield parries the attacker's blow at zone `zone` when the defender guards
    // the zones `guarded` with it: the zones split into 6 / size groups (whole numbers), or
    // into the attacker's "sparried" groups when that is at least as many, and a guarded zone
    // in the struck zone's group parries. A shield of size 0 or less never parries.
    bool canParry(const WeaponData& attacker, int zone, const std::vector<int>& guarded) const;

    std::int32_t id = 0;  // 0: no shield
    double strength = 0.0;
    std::int32_t size = 0;
    std::int32_t cost = 0;
    std::int32_t pic = 0;  // picture code in the weapon and armour picture set
    std::shared_ptr<alw::albitmap> picture;
    std::string descr;
};

struct ArmourData {
    // The sum of the six body values.
    int getTotalProtection() const;
    // How many of the six body values are not 0.
    int countProtectedParts() const;
    // "None", "Light", "Heavy", "Very heavy" by weight, "Unknown" for any other value.
    std::string getWeightName() const;

    std::string descr;
    std::int32_t id = 0;      // 0: no armour piece
    std::int32_t type = 0;    // 1 helmet, 2 plate, 3 boots
    std::int32_t weight = 0;  // 0 none, 1 light, 2 heavy, 3 very heavy
    std::array<std::int32_t, 6> body{};  // armour points of body zones 1 to 6
    std::int32_t cost = 0;
    std::int32_t fromBashingWeapons = 0;
    std::int32_t fromSlashingWeapons = 0;
    std::int32_t fromThrustingWeapons = 0;
    std::int32_t fromMagic = 0;
    std::int32_t fromFire = 0;
    std::int32_t pic = 0;  // picture code in the weapon and armour picture set
    std::shared_ptr<alw::albitmap> picture;
};

#endif
