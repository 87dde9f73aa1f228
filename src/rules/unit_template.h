// A unit template: the recipe of one kind of unit, one per unit type, held in the template
// table by type id. Every new unit is made from one.
#ifndef QV_RULES_UNIT_TEMPLATE_H
#define QV_RULES_UNIT_TEMPLATE_H

#include <cstdint>
#include <string>

class Unit;

// Who may build or hire a unit kind (the template's builderId bits).
enum BuilderFlags {
    CITY_BLD = 1,
    HERO_BLD = 2,
    MERC_BLD = 4,
    NEUTR_BLD = 8,
    BANDIT_BLD = 16,
    SLAVE_BLD = 32,
    ALLY_BLD = 64,
};

class UnitTemplate {
public:
    // Writes the template into the unit: identity, weapons, shield, mount, experience and
    // upkeep always; age, kills and food, and empties the unit's skills and effects, unless
    // refreshOnly. Then the unit re-links its cached records.
    void applyTo(Unit& unit, bool refreshOnly) const;

    std::int32_t type = -1;      // unit type id, equal to the template's slot in the table
    std::int32_t builderId = 0;  // BuilderFlags
    std::int32_t race = -1;
    std::int32_t hero = 0;       // a unit made from it is a hero when > 0
    std::int32_t offw = -1;      // first weapon
    std::int32_t offw2 = 0;      // second weapon
    std::int32_t defw = 0;       // shield
    std::int32_t mount = 0;      // the unit is mounted
    std::int32_t age = 0;
    std::int32_t attexp = 0;
    std::int32_t wdefexp = 0;
    std::int32_t sdefexp = 0;
    std::int32_t kills = 0;
    std::int32_t helmet = 0;
    std::int32_t mail = 0;
    std::int32_t boots = 0;
    std::int32_t cost = 0;
    std::int32_t upkeep = 0;
    std::string typeName;
    std::string typeNamePl;
    std::string battlepicV1;  // base name of the battle pictures
    std::string despicV2;     // name of the unit picture
    std::int32_t food = 0;
};

#endif
