#include "app/common/game_logic.h"

#include <functional>
#include <memory>
#include <utility>

#include "world/game_state.h"

namespace game {

namespace {

QuorvaneLogic* installed_logic = nullptr;

QuorvaneLogic& own_logic() {
    static QuorvaneLogic* logic = new QuorvaneLogic();
    return *logic;
}

// What a game keeps of the per-game data; the login and the player's name outlive the game.
// (The tracker the game runs with is set aside with qvx::game_hook_tracker.)
struct GamePart {
    GameType gameType;
    qvx::campaign::Campaign campaign;
    std::string gameId;
};

const qvx::GameStateReset game_logic_reset(
    qvx::GameStage::kWorld, "game::QuorvaneLogic",
    [] {
        QuorvaneLogic& logic = current_game_logic();
        logic.gameType = GameType();
        logic.campaign.clear();
        logic.identity.gameId.clear();
    },
    []() -> std::function<void()> {
        QuorvaneLogic& logic = current_game_logic();
        auto kept = std::make_shared<GamePart>(
            GamePart{logic.gameType, std::move(logic.campaign), logic.identity.gameId});
        return [kept] {
            QuorvaneLogic& now = current_game_logic();
            now.gameType = kept->gameType;
            now.campaign = std::move(kept->campaign);
            now.identity.gameId = kept->gameId;
        };
    });

}  // namespace

QuorvaneLogic& current_game_logic() { return installed_logic != nullptr ? *installed_logic : own_logic(); }

void install_game_logic(QuorvaneLogic* logic) { installed_logic = logic; }

}  // namespace game
