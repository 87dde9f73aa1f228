// The set-up steps of a fight, for tests and benchmarks that fight battles without the map:
// the three side lists, their battle units, the settings from the sides, the message area at
// (20, 405), the fortification and the rows of each side, as a battle fought from the map has
// them before its units are prepared (prepareUnitsForBattle, chooseStartingWeapons).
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
    b.settings = battle::BattleSettings(attackers, defenders);
    b.settings.display = watched;
    b.settings.delay = watched ? 50 : 0;
    b.messages.place(20, 405, &b.settings);
    b.makeFortification();
    b.wallFireCountdown = b.defenses.fireInterval;
    battle::place_in_rows(b.attackerFighters, 210, 240);
    battle::place_in_rows(b.defenderFighters, 40, 10);
    if (b.defender2Fighters.size() > 10)
        battle::place_in_rows(b.defender2Fighters, 100, 70);
    else
        battle::place_in_rows(b.defender2Fighters, 70, 70);
}

}  // namespace qvtest

#endif
