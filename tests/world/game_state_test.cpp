#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "world/game_state.h"

namespace {

using qvx::GameStage;
using qvx::GameStateReset;

std::vector<std::string>& calls() {
    static std::vector<std::string> lines;
    return lines;
}

// The registered names that start with "test ", in the order the registry gives them.
std::vector<std::string> test_names() {
    std::vector<std::string> names;
    for (const std::string& name : qvx::game_state_names())
        if (name.rfind("test ", 0) == 0)
            names.push_back(name);
    return names;
}

TEST(GameStateRegistry, RunsStageByStageThenByNameWhateverTheRegistrationOrder) {
    calls().clear();
    // Registered against the run order on purpose.
    const GameStateReset cells(GameStage::kMapCells, "test cells", [] { calls().push_back("cells"); });
    const GameStateReset poolB(GameStage::kPools, "test pool b", [] { calls().push_back("pool b"); });
    const GameStateReset poolA(GameStage::kPools, "test pool a", [] { calls().push_back("pool a"); });
    const GameStateReset play(GameStage::kPlay, "test play", [] { calls().push_back("play"); });

    EXPECT_EQ(test_names(),
              (std::vector<std::string>{"test play", "test pool a", "test pool b", "test cells"}));
    qvx::reset_game_state();
    EXPECT_EQ(calls(), (std::vector<std::string>{"play", "pool a", "pool b", "cells"}));

    calls().clear();
    qvx::reset_game_stage(GameStage::kPools);
    EXPECT_EQ(calls(), (std::vector<std::string>{"pool a", "pool b"}));
}

TEST(GameStateRegistry, ARegistrationEndsWithItsObject) {
    calls().clear();
    {
        const GameStateReset gone(GameStage::kWorld, "test gone", [] { calls().push_back("gone"); });
        EXPECT_EQ(test_names(), std::vector<std::string>{"test gone"});
    }
    EXPECT_TRUE(test_names().empty());
    qvx::reset_game_state();
    EXPECT_TRUE(calls().empty());
}

TEST(GameStateRegistry, RefusesANameTwiceAndARegistrationWithoutNameOrFunction) {
    const GameStateReset first(GameStage::kWorld, "test twice", [] {});
    EXPECT_THROW(GameStateReset(GameStage::kPools, "test twice", [] {}), std::logic_error);
    EXPECT_THROW(GameStateReset(GameStage::kPools, nullptr, [] {}), std::logic_error);
    EXPECT_THROW(GameStateReset(GameStage::kPools, "test null", nullptr), std::logic_error);
    // The refused ones left nothing behind, and the first is still there once.
    EXPECT_EQ(test_names(), std::vector<std::string>{"test twice"});
}

}  // namespace
