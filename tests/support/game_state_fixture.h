// The tests' start and end of a game: every registered per-game global and pool back to the
// state of a new game (qvx::reset_game_state), without the resets' log lines. Fixtures call
// it in set-up and tear-down, then set only the values their tests need.
#ifndef QV_TESTS_SUPPORT_GAME_STATE_FIXTURE_H
#define QV_TESTS_SUPPORT_GAME_STATE_FIXTURE_H

#include <gtest/gtest.h>

#include "world/game_state.h"
#include "zul/log.h"

namespace qvtest {

inline void reset_game_quietly() {
    const bool wasEnabled = zul::get_log().enabled;
    zul::get_log().enabled = false;
    qvx::reset_game_state();
    zul::get_log().enabled = wasEnabled;
}

// A test that starts and ends with a new game's state.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset_game_quietly(); }
    void TearDown() override { reset_game_quietly(); }
};

}  // namespace qvtest

#endif
