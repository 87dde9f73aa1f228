// Ruins, spider webs, sea ports and quests in qv_turnsim. At the start a hero of the first
// men's player takes the quest of the map's first temple and one of the first dark player that
// of its first portal (each hero brought in for the trial and sent away after it), and declines
// it; every round then shows the ruins (guarded, abandoned), the webs, the ports' stocks and
// the open quests.
#ifndef QV_TOOLS_QV_TURNSIM_SITE_STEP_H
#define QV_TOOLS_QV_TURNSIM_SITE_STEP_H

#include <iosfwd>

namespace turnsim {

// Prints "quest trial at temple (x,y): ..." and "quest trial at portal (x,y): ...".
void quest_trials(std::ostream& out);

// Prints "  ruins N (G guarded by C creatures, A abandoned), webs W, ports: P1 slaves S extra E
// ..., open quests Q".
void print_quest_sites(std::ostream& out);

}  // namespace turnsim

#endif
