#include "app/common/game_mutex.h"

std::recursive_mutex& get_game_mutex() {
    // Never destroyed: a thread that still holds it at exit finds it there.
    static std::recursive_mutex* mutex = new std::recursive_mutex();
    return *mutex;
}
