// Agents whose rules never conclude "EndTurn": the turn ends after the pass limit, as if they
// had, with a Warning line.
#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "ai/bridge/agent_bridge.h"
#include "ai_bridge/agent_rules.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

const ::testing::Environment* const rules = ::testing::AddGlobalTestEnvironment(
    new AgentRulesEnvironment("rule { Wait } if { Idle } then { DiplomaticAction; }\n"));

class EndlessAgentsTest : public AiTest {};

TEST_F(EndlessAgentsTest, RulesWithoutEndTurnEndTheTurnAtThePassLimit) {
    armyAt(3, 4, walkers(2, kMen), kMen);
    LogCapture log(zul::eLogWarning);
    start_agent_thread(kMen);
    while (is_ai_turn_running())
        run_next_ai_order();
    EXPECT_TRUE(log.contains("player 1: no EndTurn from the agents in 10000 passes, the turn ends")) << log.text();
    // The next turn starts the player's agents again.
    start_agent_thread(kMen);
    while (is_ai_turn_running())
        run_next_ai_order();
    EXPECT_FALSE(is_ai_turn_running());
}

}  // namespace
}  // namespace qvtest
