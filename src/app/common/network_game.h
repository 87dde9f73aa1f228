// A game on the web service, as the online games list and the new-game state see it: one row
// of the list, and the parameters with which a new network game begins.
#ifndef QV_APP_COMMON_NETWORK_GAME_H
#define QV_APP_COMMON_NETWORK_GAME_H

#include <cstdint>
#include <list>
#include <map>
#include <string>

// One row of the online games list.
struct NetworkGameInfo {
    NetworkGameInfo() = default;
    explicit NetworkGameInfo(std::string token_) : token(std::move(token_)) {}

    std::string version;  // the game version of the online game
    std::string id;       // the online game id; empty for a hotseat game
    std::string name;
    std::int32_t turn = 0;  // the current turn; below 1 the game has not begun
    std::int32_t player = 0;  // the current player
    std::string token;  // the login token with which the row was fetched
};

// The parameters of a network game about to begin, as the web service gives them.
struct NetworkGameParams {
    // Player slot number to the user name of the player in that slot.
    std::map<std::int32_t, std::string> players;
    // Team number to the slot numbers of its players.
    std::map<std::int32_t, std::list<std::int32_t>> teams;
    // The "Guid" of the map the game is played on; empty when no new network game is starting.
    std::string uuid;
    std::int32_t turnLimit = 0;
};

// The game the main menu chose last, kept for the whole run: "Hotseat" stores a row without a
// game id, "Network" the chosen online game and its parameters; the "New Game" and "Load Game"
// states read it when they are made.
void set_pending_network_game(const NetworkGameInfo& info, const NetworkGameParams& params);
void get_pending_network_game(NetworkGameInfo& info, NetworkGameParams& params);

#endif
