// A player's holdings as lists: its sites and cities, task forces, and the income sums that
// the new-turn upkeep and the information panel share. The per-player queries and the scores
// are members of Player and PlayerUtil (world/player.h).
#ifndef QV_WORLD_PLAYER_HOLDINGS_H
#define QV_WORLD_PLAYER_HOLDINGS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class City;
class Player;
class StaticMapObj;
class Unit;

// Every site in use owned by the player, in the order of the global site list.
std::vector<StaticMapObj*> get_static_objs_of_player(const Player& player);
// The same, only the sites of class T or derived from it (a kind or a mix-in), as T:
//     for (auto* lair : get_static_objs_of_player<HasNeutralPlayerActiveBehavior>(*neutral)) ...
// The caller includes the header of StaticMapObj.
template <class T>
std::vector<T*> get_static_objs_of_player(const Player& player) {
    std::vector<T*> found;
    for (StaticMapObj* site : get_static_objs_of_player(player))
        if (T* object = dynamic_cast<T*>(site))
            found.push_back(object);
    return found;
}

// Money income of the sites that have it; 0 for none.
std::int32_t sum_money_income(const std::vector<StaticMapObj*>& sites);
// Mana income of the sites that have it, + 50 for the dark side (also without sites).
std::int32_t sum_mana_income(const std::vector<StaticMapObj*>& sites, const Player& player);

// The unit's race pays its upkeep in mana.
bool pays_in_mana(const Unit& unit);

// Task-force names; a unit belongs to one when it has the task-force skill with that text.
struct TaskForceList {
    std::vector<std::string> names;
    bool containsUnit(const Unit& unit) const;
};

// The units that belong to a task force of the list, and the rest, both in the given order.
std::pair<std::vector<Unit*>, std::vector<Unit*>> split_units_by_taskforce(
    const TaskForceList& taskForces, const std::vector<Unit*>& units);

#endif
