// The roots of our name lists, people by people: English-sounding towns and heroes for men,
// Norse and Germanic halls, heroes and clans for the dwarves, dark names for the dark side's
// servants. The first names of each list are the hand-written ones it started with.
#ifndef QV_TOOLS_QV_NAMEGEN_PEOPLES_H
#define QV_TOOLS_QV_NAMEGEN_PEOPLES_H

#include <string>
#include <vector>

#include "qv_namegen/compose.h"

namespace namegen {

// Names well known from other books, series, games and the world (towns, dwarves, heroes,
// gods, dark lords): no word of any of our name lists is one of them, and no word of a composed
// name is one letter from one of five letters or more.
std::vector<std::string> names_from_elsewhere();

// The composed lists, in the order they are made: no name of one is repeated by a later one.
std::vector<ListRecipe> our_recipes();

}  // namespace namegen

#endif
