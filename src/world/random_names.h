// Personal names of notable units and names of new cities, drawn at random from ten lists read
// once at start-up from "assets/names/". Orcs get five random letters instead.
//
//     init_names();                             // at start-up, once
//     NameMaker maker = &random_dwarf_name;     // unit creation picks a maker...
//     unit.name = maker();                      // ...and calls it once
#ifndef QV_WORLD_RANDOM_NAMES_H
#define QV_WORLD_RANDOM_NAMES_H

#include <string>
#include <unordered_set>
#include <vector>

// The ten lists, in file order; empty until init_names has run.
extern std::vector<std::string> men_hero_names;
extern std::vector<std::string> men_common_names;
extern std::vector<std::string> men_noble_names;
extern std::vector<std::string> dwarf_hero_names;
extern std::vector<std::string> dwarf_clan_names;
extern std::vector<std::string> dark_servant_hero_names;
extern std::vector<std::string> halfling_first_names;
extern std::vector<std::string> halfling_last_names;
extern std::vector<std::string> dwarf_city_names;
extern std::vector<std::string> men_city_names;

// A name maker: takes nothing, gives one name (possibly empty).
using NameMaker = std::string (*)();

// Loads the ten lists from "assets/names/" (relative to the working folder).
void init_names();

// Appends the ';'-separated pieces of a text file to list, untrimmed and empty pieces
// included. A file that does not open leaves the list as it was, silently.
void load_name_list(const std::string& path, std::vector<std::string>& list);

// One entry drawn uniformly with one draw of the game's generator; "" for an empty list
// (which draws nothing).
std::string random_name_from(const std::vector<std::string>& list);
// An entry that taken does not hold, drawn as random_name_from draws and drawn again while the
// draw is taken; when every entry is taken the first draw stands (a short list repeats).
std::string random_name_not_in(const std::vector<std::string>& list,
                               const std::unordered_set<std::string>& taken);

std::string random_men_hero_name();
std::string random_men_common_name();
std::string random_men_noble_name();
std::string random_dark_servant_name();
// Hero name + " " + clan name (the clan is drawn first).
std::string random_dwarf_name();
// First name + " " + last name (the last name is drawn first).
std::string random_halfling_name();
std::string random_dwarf_city_name();
std::string random_men_city_name();
// Five letters of the pattern [WGK][rhd]a[kgz][hz]; always five draws.
std::string random_orc_name();
// The letters an orc's name draws from, one of three for each of its five letters in turn.
extern const char* const orc_name_letters[5];

#endif
