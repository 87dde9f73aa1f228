/*
 * Applies each cheat to the current player only after cheats_apply has seen a current player and
 * cheats enabled by the game logic; otherwise the call returns with no effect.
 */
#include "app/common/cheats.h"

#include <memory>

#include "app/common/turn_services.h"
#include "rules/army_template.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "world/reputation.h"

const char* const cheat_armies_file = "cheat.xml";

namespace {

constexpr float kCheatResources = 1000.0f;
constexpr int kCheatDeed = 10;

bool cheats_apply() { return current_player != nullptr && qvx::game_logic().cheatsEnabled(); }

}  // namespace

void cheat_create_armies() { cheat_create_armies_from(cheat_armies_file); }

void cheat_create_armies_from(const std::string& file) {
    if (!cheats_apply())
        return;
    const qvx::GameDifficulty any(qvx::GameDifficulty::eAny);
    // The eAny difficulty lives on the stack and is passed by address for this one call.
    qvx::load_army_templates_from_string(file, &any);
}

void cheat_add_resources() {
    if (!cheats_apply())
        return;
    // Each of gold and mana is read, raised by 1000 as a float, and written back.
    current_player->setGold(current_player->getGold() + kCheatResources);
    current_player->setMana(current_player->getMana() + kCheatResources);
}

void cheat_change_reputation(bool good) {
    if (!cheats_apply())
        return;
    // The reputation's registrator records one deed of amount 10; this function's reference to it
    // ends when the function returns.
    const std::shared_ptr<DeedsRegistrator> deeds = current_player->getReputation().makeDeedsRegistrator();
    deeds->setAmount(kCheatDeed);
    if (good)
        deeds->goodDeed();
    else
        deeds->evilDeed();
}
