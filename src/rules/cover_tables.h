// How well a target of indirect fire is covered: by the terrain of its cell, or by the walls
// of the city on it. Filled before the program's main code runs; nothing changes them later.
#ifndef QV_RULES_COVER_TABLES_H
#define QV_RULES_COVER_TABLES_H

#include <cstdint>
#include <map>
#include <string>

// What indirect fire does to one target: each unit there is hit with a chance of
// (hitChance + bonus) percent for baseDamage + bonus + 0..9 points. The fire puts its own bonus
// into the copy it takes. The four further values serve the sites' bombardment; a city divides
// the first and the last of them by its fortification level.
struct CoverValues {
    std::int32_t baseDamage;
    std::int32_t hitChance;
    std::int32_t bonus;
    std::int32_t further[4];
};

// Terrain kind bit to cover name ("open", "cover", "immune", "vulnerable").
extern const std::map<int, std::string> terrain_cover_names;
// City fortification level to fortification name ("wooden", "stone", "citadel").
extern const std::map<int, std::string> fortification_names;
// Cover name to its values; "immune" has none (the fire then takes the "open" values).
extern const std::map<std::string, CoverValues> cover_values;
// Fortification name to its values.
extern const std::map<std::string, CoverValues> fortification_values;

#endif
