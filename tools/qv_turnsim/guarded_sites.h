// Temples, portals, towers and the castles' buildings in qv_turnsim: one line at the start of a
// game and one at its end, so that a run shows temples and portals growing in level, portals
// paying their mana, towers named after their castles, battlefields rotting away and stables
// breeding:
//
//   guarded sites at end: temples 2 owned 0 levels 0-0 blessings 4, portals 1 dark 1 levels 9-9
//   mana 55, watch towers 5 named 3 garrisoned 0 guarding 0, mage towers 2 levels 0-0 mana 100,
//   battlefields 0 warriors 0, mortars 2, nests 0, stables 1 horses 6, training grounds 1,
//   stonehenges 0
#ifndef QV_TOOLS_QV_TURNSIM_GUARDED_SITES_H
#define QV_TOOLS_QV_TURNSIM_GUARDED_SITES_H

#include <iosfwd>

namespace turnsim {

void print_guarded_sites(std::ostream& out, const char* when);

}  // namespace turnsim

#endif
