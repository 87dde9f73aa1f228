// Test helper: what a saved game of the program holds, read by the engine in this process: the
// turn, whose turn it is, each active player's gold and each army's owner, cell and units; and
// a saved game made finished by the engine.
#ifndef QV_TESTS_GAME_SAVED_STATE_H
#define QV_TESTS_GAME_SAVED_STATE_H

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "campaign/campaign.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "sites/city.h"
#include "support/rules_data_once.h"
#include "world/game_state.h"
#include "world/player.h"
#include "world/saved_game.h"
#include "zul/lzma_binding.h"

namespace qvtest {

struct SavedArmy {
    int owner = 0;
    int x = 0;
    int y = 0;
    int units = 0;
};

struct SavedCastle {
    int owner = 0;
    int x = 0;
    int y = 0;
    std::string weapon;  // what its batch is trained with
    bool stables = false;
};

struct SavedPlayer {
    int id = 0;
    std::string name;
    bool computer = false;
    int gold = 0;  // whole pieces
};

struct SavedState {
    int turn = 0;
    int currentPlayer = 0;
    std::vector<SavedPlayer> players;  // the active ones, not the neutral side
    std::vector<SavedArmy> armies;
    std::vector<SavedCastle> castles;

    // The armies of the player.
    std::vector<SavedArmy> armiesOf(int owner) const {
        std::vector<SavedArmy> found;
        for (const SavedArmy& army : armies)
            if (army.owner == owner)
                found.push_back(army);
        return found;
    }
    // The castle whose top-left cell that is.
    const SavedCastle* castleAt(int x, int y) const {
        for (const SavedCastle& castle : castles)
            if (castle.x == x && castle.y == y)
                return &castle;
        return nullptr;
    }
    const SavedPlayer* player(int id) const {
        for (const SavedPlayer& p : players)
            if (p.id == id)
                return &p;
        return nullptr;
    }
    // One line a fact, for comparing two states with a readable difference.
    std::string text() const {
        std::ostringstream out;
        out << "turn " << turn << ", player " << currentPlayer << "\n";
        for (const SavedPlayer& p : players)
            out << "player " << p.id << " " << p.name << (p.computer ? " (computer)" : "") << ": gold " << p.gold
                << "\n";
        for (const SavedArmy& army : armies)
            out << "army of " << army.owner << " at (" << army.x << "," << army.y << "), " << army.units << " units\n";
        for (const SavedCastle& castle : castles)
            out << "castle of " << castle.owner << " at (" << castle.x << "," << castle.y << "), training "
                << castle.weapon << (castle.stables ? ", stables" : "") << "\n";
        return out.str();
    }
};

// Loads the file into this process's engine (the rules once, from the source folder) and
// reads it; the error text when it cannot be loaded.
inline SavedState read_saved_state(const std::string& path, std::string& error) {
    SavedState state;
    load_rules_once();
    zul::init_lzma_library();
    try {
        load_game(path);
    } catch (const std::exception& e) {
        error = e.what();
        qvx::reset_game_state();
        return state;
    }
    state.turn = turn_counter;
    state.currentPlayer = current_player_index;
    for (const Player* player : Player::list)
        if (player != nullptr && player->isActive() && !player->isNeutral())
            state.players.push_back({player->getId(), player->getName(), player->isComputer(),
                                     static_cast<int>(std::floor(player->getGold()))});
    for (const Army* army : Army::list)
        if (army != nullptr && army->isInUse())
            state.armies.push_back({army->owner, army->x, army->y, army->getUnitCount()});
    for (const City* city : City::list)
        if (city != nullptr && city->isInUse()) {
            const WeaponData* weapon = weapon_record(city->weaponId);
            state.castles.push_back({city->owner, city->x, city->y, weapon != nullptr ? weapon->name : "",
                                     city->getStables() != nullptr});
        }
    // Emptied again as the game empties them: pools left full are lost when the test ends.
    qvx::reset_game_state();
    return state;
}

// Writes a copy of the saved game whose mission has ended in victory (its winning objectives
// finished with success at the saved turn), as the save of a game after its end would be: by
// this process's engine. The error text, empty when the copy is written.
inline std::string write_finished_copy(const std::string& from, const std::string& to) {
    load_rules_once();
    zul::init_lzma_library();
    std::string error;
    try {
        load_game(from);
        int marked = 0;
        for (const qvx::campaign::ObjectivePtr& objective : qvx::game_campaign().objectives)
            if (objective && objective->winning) {
                objective->finishTurn = turn_counter;
                objective->succeeded = true;
                ++marked;
            }
        if (marked == 0)
            error = "the saved game has no winning objective";
        else
            save_game(to);
    } catch (const std::exception& e) {
        error = e.what();
    }
    qvx::game_campaign().clear();
    qvx::reset_game_state();
    return error;
}

}  // namespace qvtest

#endif
