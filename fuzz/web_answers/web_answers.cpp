// The web service's JSON answers as the client reads them: the first byte chooses the reader
// (even: the games list, odd: a game's parameters), the rest is the answer's body. A reader
// either fills what it reads or refuses the whole answer; a refused game's parameters are
// empty.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bserver/requests.h"
#include "fuzz_support.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string body = qvfuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        std::vector<NetworkGameInfo> games;
        if (!bserver::parse_json_network_games("token", body, games) && !games.empty())
            std::abort();  // a refused answer adds no row
        for (const NetworkGameInfo& game : games) {
            qvfuzz::touch(game.version + game.id + game.name + game.token);
            qvfuzz::touch(static_cast<std::size_t>(game.turn) + static_cast<std::size_t>(game.player));
        }
    } else {
        NetworkGameParams params;
        const bool read = bserver::parse_json_network_game_params(body, params);
        if (!read && (!params.uuid.empty() || !params.players.empty() || !params.teams.empty() ||
                      params.turnLimit != 0))
            std::abort();  // nothing of a refused answer stays
        qvfuzz::touch(params.uuid);
        for (const auto& player : params.players)
            qvfuzz::touch(player.second);
        for (const auto& team : params.teams)
            qvfuzz::touch(team.second.size());
    }
    return 0;
}
