// The one list of the engine's per-game state: every global or pool that belongs to the game
// being played (the turn counter, the map size, the current player, the object pools, ...)
// registers its reset here, beside its definition. `qvx::reset_game_state()` runs them all, so
// that a new game, a load and every test start from the same state and nothing of one game
// leaks into the next.
//
// Adding a per-game global: register its reset in the .cpp that defines it,
//
//     std::int32_t turn_counter = 1;
//     namespace {
//     const qvx::GameStateReset turn_counter_reset(qvx::GameStage::kPlay, "turn_counter",
//                                                  [] { turn_counter = 1; });
//     }
//
// and add a case for it to tests/world/game_state_test.cpp (the test sets every registered
// global to another value and fails for a registered name it has no case for). A pool of
// objects registers the function that empties it in the kPools stage. Rules data loaded once
// per run (balance files, names, the configuration) is not per-game and does not register.
//
// Loading a saved game sets the running game aside whole and puts it back when the file
// turns out bad, so every registration also says how its state is set aside (the last
// argument). For a plain global that is keep_aside(global):
//
//     const qvx::GameStateReset turn_counter_reset(qvx::GameStage::kPlay, "turn_counter",
//                                                  [] { turn_counter = 1; },
//                                                  qvx::keep_aside(turn_counter));
//
// State that owns objects (pools, queues) moves its objects aside, so that pointers into them
// stay good while another game is loaded, and moves them back unchanged.
#ifndef QV_WORLD_GAME_STATE_H
#define QV_WORLD_GAME_STATE_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvx {

// The stages of a reset, run in this order. Globals that point or index into a pool come
// before the pool; the map's cells come after the map size is back.
enum class GameStage {
    kPlay,      // the play screen's per-game globals (reset_play_globals)
    kMap,       // the map size and what goes with the map file (reset_map_globals)
    kWorld,     // every other per-game global: current player, selections, counters
    kPools,     // the object pools and the player list, emptied
    kQueues,    // queues of things still to happen (events, reports, commands)
    kMapCells,  // the grid's cells and the cell list, for the map size of kMap
};

// Sets one piece of per-game state aside: takes the running value out (what it leaves behind
// does not matter: the reset runs next) and returns the function that puts it back over the
// reset value. Putting back must not throw.
using SetAside = std::function<std::function<void()>()>;

// The set-aside of a movable global: moved out into a kept copy, moved back.
template <class T>
SetAside keep_aside(T& global) {
    return [&global]() -> std::function<void()> {
        auto kept = std::make_shared<T>(std::move(global));
        return [&global, kept] { global = std::move(*kept); };
    };
}

// The set-aside of an object reached through a function, whose class swaps everything it
// holds with another object of the class (swap): its contents go into a new object and back.
template <class T>
SetAside swap_aside(T& (*instance)()) {
    return [instance]() -> std::function<void()> {
        auto kept = std::make_shared<T>();
        kept->swap(instance());
        return [instance, kept] { instance().swap(*kept); };
    };
}

// Registers one reset. Construct it as a namespace-scope object beside the global's
// definition; names are unique (a second registration of a name is refused with a
// std::logic_error at start-up). The object must live as long as the program.
class GameStateReset {
public:
    using ResetFunction = void (*)();
    GameStateReset(GameStage stage, const char* name, ResetFunction reset, SetAside setAside);
    // Without a set-aside: a game cannot be loaded while such a registration exists
    // (set_game_aside refuses); only tests register so.
    GameStateReset(GameStage stage, const char* name, ResetFunction reset);
    GameStateReset(const GameStateReset&) = delete;
    GameStateReset& operator=(const GameStateReset&) = delete;
    ~GameStateReset();

private:
    const char* name_;
};

// Runs every registered reset: stage by stage in the order above, and within a stage in the
// order of the names (so the order does not depend on how the program was linked). Resets of
// one stage must not depend on each other.
void reset_game_state();
// Runs the resets of one stage only, in the same order.
void reset_game_stage(GameStage stage);
// The registered names, in the order reset_game_state runs them.
std::vector<std::string> game_state_names();
// The registered names that have no set-aside.
std::vector<std::string> game_state_names_without_set_aside();

// A game set aside by set_game_aside. Exactly one of putBack and discard ends it; a game
// aside that neither ended is discarded by the destructor.
class GameAside {
public:
    GameAside() = default;
    GameAside(GameAside&& other) noexcept;
    GameAside& operator=(GameAside&& other) noexcept;
    GameAside(const GameAside&) = delete;
    GameAside& operator=(const GameAside&) = delete;
    ~GameAside();

    // The game in place is dropped (reset_game_state), then the kept game comes back.
    void putBack();
    // The kept game ends as a stopped game does, in its own world (its objects' destructors
    // see their own cells and pools); the game in place stays.
    void discard();
    bool isHeld() const { return !restores_.empty(); }

private:
    friend GameAside set_game_aside();
    std::vector<std::function<void()>> restores_;
};

// Sets every registered piece of per-game state aside, in run order, then runs
// reset_game_state: the world is a new game's and the running game waits, untouched, for
// putBack or discard. Throws std::logic_error, changing nothing, when a registration has no
// set-aside.
GameAside set_game_aside();

}  // namespace qvx

#endif
