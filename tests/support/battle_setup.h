// The set-up steps of a fight, for tests and benchmarks that fight battles without the map:
// the three side lists, their battle units and Battle::prepareUnits, as a battle fought from
// the map has them before its units are readied (prepareUnitsForBattle,
// chooseStartingWeapons).
#ifndef QV_TESTS_SUPPORT_BATTLE_SETUP_H
#define QV_TESTS_SUPPORT_BATTLE_SETUP_H

#include <vector>

#include "army/army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/random.h"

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

// A new game's pools on plains around (10, 10); players 1 and 2 human (or computers) and
// active, the others computers, player 1 current; the pools' units are made from a seeded
// sequence.
inline void new_plains_world(bool computers = false) {
    qvx::reset_game_state();
    zul::srand(11);
    init_all_obj_lists();
    for (int y = 8; y < 13; ++y)
        for (int x = 8; x < 13; ++x)
            get_map_pos(x, y)->terrain_code = 1;
    for (int id = 1; id < static_cast<int>(Player::list.size()); ++id) {
        Player::list[id]->setControl(id <= 2 && !computers ? Player::kHuman : Player::kComputer);
        Player::list[id]->setActive(true);
    }
    current_player = Player::list[1];
    current_player_index = 1;
}

// The player's army of `count` swordsmen at (x, 10).
inline Army* swordsmen_at(int count, int player, int x) {
    constexpr int kSwordsman = 32;
    std::vector<Unit*> units;
    for (int i = 0; i < count; ++i)
        units.push_back(new_unit_from_template(get_unit_template(kSwordsman), Player::list[player]));
    Army* army = Army::createItemAt(x, 10, Player::list[player]);
    army->addUnits(units);
    return army;
}

// A level-1 castle's walls around the defender.
inline void level_one_castle(battle::Battle& fight) {
    fight.defenses.castle = true;
    fight.defenses.wallLevel = 3;
    fight.defenses.fireInterval = 2;
    fight.defenses.wallTiles = {11, 1, 3, 5, 7, 9};
}

}  // namespace qvtest

#endif
