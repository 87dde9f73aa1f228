/*
 * Forwards each computer-player service call of AgentComputerPlayers to the matching agent bridge
 * function, adding nothing.
 */
#include "ai/bridge/computer_players.h"

#include "ai/bridge/agent_bridge.h"

namespace ai {

void AgentComputerPlayers::startAgentThread(int playerId) { start_agent_thread(playerId); }

bool AgentComputerPlayers::isAiTurnRunning() { return is_ai_turn_running(); }

void AgentComputerPlayers::runNextAiOrder() { run_next_ai_order(); }

}  // namespace ai
