// The set-up steps of a fight, for tests and benchmarks that fight battles without the map:
// the three side lists, their battle units and Battle::prepareUnits, as a battle fought from
// the map has them before its units are readied (prepareUnitsForBattle,
// chooseStartingWeapons).
#ifndef QV_TESTS_SUPPORT_BATTLE_SETUP_H
#define QV_TESTS_SUPPORT_BATTLE_SETUP_H

#include <vector>

#include "army/battle/battle.h"

namespace qvtest {

// Watched: drawn with the 50 ms pause; otherwise unseen and without pauses.
inline void set_up_battle(battle::Battle& b, std::vector<Unit*> attackers,
                          std::vector<Unit*> defenders, std::vector<Unit*> defenders2 = {},
                          bool watched = false) {
    b.attackerUnits = attackers;
    b.defenderUnits = defenders;
    b.defender2Units = defenders2;
    b.buildFighterLists();
    b.prepareUnits();
    b.settings.display = watched;
    b.settings.delay = watched ? 50 : 0;
}

}  // namespace qvtest

#endif
