// The named game events and counters of a game ("Dark_Lord": not 0 while the dark lord is on
// the map; "Dark_Lord_Killed_Dialog": the fallen notice was shown; "Dark_Capital" ...). Saved
// with the game; emptied when a game stops.
#ifndef QV_WORLD_ACHIEVEMENTS_H
#define QV_WORLD_ACHIEVEMENTS_H

#include <cstdint>
#include <map>
#include <string>

extern std::map<std::string, std::int32_t> achievements;

// The counter of the name; a shared zero (not entered in the map) when the name is missing.
std::int32_t* get_achievement(const std::string& name);

#endif
