/*
 * Hands out one function-local static recursive mutex, built on first call.
 */
#include "app/common/game_mutex.h"

namespace game {

std::recursive_mutex& get_game_mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace game
