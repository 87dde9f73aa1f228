/*
 * Keeps the game's named counters in one map, which the kPlay reset clears and a set-aside moves
 * out whole. Lookups never add a name to the map.
 */
#include "world/achievements.h"

#include "world/game_state.h"

std::map<std::string, std::int32_t> achievements;

namespace {
const qvx::GameStateReset achievements_reset(qvx::GameStage::kPlay, "achievements",
                                             [] { achievements.clear(); },
                                             qvx::keep_aside(achievements));
}

// Every missing name gets the same static zero, so two misses return one address.
std::int32_t* get_achievement(const std::string& name) {
    static std::int32_t zero = 0;
    const auto found = achievements.find(name);
    if (found == achievements.end()) {
        zero = 0;  // a caller may have written through an earlier answer
        return &zero;
    }
    return &found->second;
}
