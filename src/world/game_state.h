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
#ifndef QV_WORLD_GAME_STATE_H
#define QV_WORLD_GAME_STATE_H

#include <string>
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

// Registers one reset. Construct it as a namespace-scope object beside the global's
// definition; names are unique (a second registration of a name is refused with a
// std::logic_error at start-up). The object must live as long as the program.
class GameStateReset {
public:
    using ResetFunction = void (*)();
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

}  // namespace qvx

#endif
