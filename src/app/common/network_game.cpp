/*
 * Holds one pending network game's info and parameters in file-local statics; set copies both in,
 * and get copies both out into the caller's objects.
 */
#include "app/common/network_game.h"

namespace {

NetworkGameInfo pending_network_game_info{std::string()};
NetworkGameParams pending_network_game_params;

}  // namespace

void set_pending_network_game(const NetworkGameInfo& info, const NetworkGameParams& params) {
    pending_network_game_info = info;
    pending_network_game_params = params;
}

void get_pending_network_game(NetworkGameInfo& info, NetworkGameParams& params) {
    info = pending_network_game_info;
    params = pending_network_game_params;
}
