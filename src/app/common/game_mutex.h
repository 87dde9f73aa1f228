// The lock of the running game's world: loading a saved game holds it while it replaces the
// world, the play screen's drawing takes it and the play state's tick only tries it (and skips
// the tick while it is taken). Recursive: the holder may take it again. Where both are held, the
// scene mutex (app/application.h) is taken first, as every frame takes them.
#ifndef QV_APP_COMMON_GAME_MUTEX_H
#define QV_APP_COMMON_GAME_MUTEX_H

#include <mutex>

namespace game {

// Made on the first call, before any second thread uses it.
std::recursive_mutex& get_game_mutex();

}  // namespace game

#endif
