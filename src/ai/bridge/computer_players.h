// The real computer player: the army AI of the engine (scripted commands, patterns, attacks and
// moves) and the rule-based agents of the agents library, each computer player's agents on a
// thread of their own while its turn lasts. The program and qv_turnsim install it:
//
//     ai::AgentComputerPlayers computers;
//     qvx::ScopedComputerPlayerService installed(computers);
//
// This header does not include the agents library's interface: only the bridge does.
#ifndef QV_AI_BRIDGE_COMPUTER_PLAYERS_H
#define QV_AI_BRIDGE_COMPUTER_PLAYERS_H

#include "ai/patterns.h"

namespace ai {

class AgentComputerPlayers : public ArmyAiPlayers {
public:
    void startAgentThread(int playerId) override;
    bool isAiTurnRunning() override;
    void runNextAiOrder() override;
};

}  // namespace ai

#endif
