// The wild map's sites in qv_turnsim: one line at the start of a game and one at its end with
// what they hold, so that a run shows mines and mills paying, plants and halfling homes growing,
// ghost ambushes lying in wait, bridges broken and abatis standing:
//
//   wild sites at end: mines 4 income 44, mills 5 (water 2, wind 3) income 110, plants 30
//   portions 600 (most 22), halfling homes 10 people 120 food 2000, ambushes 10 armed 10 mode 1
//   10, bridges 4 razed 1, abatis 2, traps 0, dumps 2, lairs 2 held 0
#ifndef QV_TOOLS_QV_TURNSIM_WILD_SITES_H
#define QV_TOOLS_QV_TURNSIM_WILD_SITES_H

#include <iosfwd>

namespace turnsim {

void print_wild_sites(std::ostream& out, const char* when);
// The neutral player's units by where their armies stand: in castles, bandit lairs, ruins,
// ambushes, or other (split into huts, villages, mills, mines and elsewhere: towers, temples,
// the wild); and in the castles the units of hero templates and the knights errant and
// champions, with the most one castle holds:
//
//   neutral units at end: 112 (castles 60, bandits 14, ruins 30, ambushes 8, other 0: huts 0,
//   villages 0, mills 0, mines 0, elsewhere 0); in castles: heroes 0, knights errant and
//   champions 4 (most in one castle 1)
void print_neutral_units(std::ostream& out, const char* when);

}  // namespace turnsim

#endif
