// The per-game data of the application: the online identity of the player who started the
// game, the game's type, the hook tracker and the campaign. Saved games keep the type, the
// running game's hook tracker (qvx::game_hook_tracker, which the application points at the
// tracker here) and the campaign, in this order; the online identity is not saved.
//
// The application object holds one and installs it (install_game_logic); until then, and in
// the engine's tools and tests, a process-wide one answers.
#ifndef QV_APP_COMMON_GAME_LOGIC_H
#define QV_APP_COMMON_GAME_LOGIC_H

#include <cstdint>
#include <string>

#include "campaign/action_hook.h"
#include "campaign/campaign.h"

namespace game {

// Who plays online: the web service's login token, the running network game's id and the
// profile that started the game.
struct OnlineIdentity {
    std::string token;
    std::string gameId;
    std::string playerName;
};

struct GameType {
    static constexpr std::int32_t kFreeGame = 0;
    static constexpr std::int32_t kCampaignMission = 1;
    static constexpr std::int32_t kTutorialMission = 2;

    std::int32_t mode = kFreeGame;
    bool network = false;  // a game of the web service
};

class QuorvaneLogic {
public:
    void setGameId(const std::string& id) { identity.gameId = id; }
    const std::string& getGameId() const { return identity.gameId; }

    OnlineIdentity identity;
    GameType gameType;
    qvx::ActionHookTracker tracker;
    qvx::campaign::Campaign campaign;
};

// The installed per-game data, or the process's own.
QuorvaneLogic& current_game_logic();
// Null installs the process's own again.
void install_game_logic(QuorvaneLogic* logic);

}  // namespace game

#endif
