// The program's side of the agents library: one agent thread per computer player while its
// turn lasts, and the queue of orders that agent threads hand to the render thread.
//
// A computer turn (Player::computerTurn, through the computer player service) runs the army AI
// first, then
//
//     start_agent_thread(player);
//     while (is_ai_turn_running()) {
//         run_next_ai_order();        // at most one order per pass
//         ... a frame when one is due, then GAME_LOOP_SLEEP ...
//     }
//
// The agent thread loads the rules (once per process), asks for the player's agents, sends
// "ArmyComposition", "DiplomaticState" and "InfluenceMap", then repeats update, get response,
// confirm response without pause until the agents answer "EndTurn". Every response that
// changes the game ("ProduceUnits", "AssignTaskForce", "MoveTaskForce") becomes an order that
// the render thread carries out while the agent thread waits for it, so game data is only ever
// changed on the render thread, in the order the agents answered. Agents that never answer
// "EndTurn" end the turn after kMaxAgentPasses passes, with a Warning line; whatever way the
// thread body ends, the turn is no longer running afterwards.
#ifndef QV_AI_BRIDGE_AGENT_BRIDGE_H
#define QV_AI_BRIDGE_AGENT_BRIDGE_H

#include <memory>

#include "qv_ai_agents"

namespace zul {
class NotifyEvent;
}

// A command the render thread carries out for an agent thread.
class ExternalAiCmd {
public:
    virtual ~ExternalAiCmd() = default;
    virtual void execute() = 0;
};

// An agent's response carried out on the render thread: the order function runs with the
// response and a copy of its payload, its answer (the message for the agents' next update, or
// an empty value) is stored, then the waiting agent thread is woken.
class AiOrder : public ExternalAiCmd {
public:
    using OrderFunction = boost::any (*)(const AgentResponse& response, boost::any payload);

    // event and answer live on the waiting agent thread's stack; answer may be null.
    AiOrder(zul::NotifyEvent* event, OrderFunction order, AgentResponse response, boost::any* answer);
    void execute() override;

private:
    zul::NotifyEvent* event_;
    OrderFunction order_;
    AgentResponse response_;
    boost::any* answer_;
};

namespace ai {

// Passes of one agent turn after which the turn ends without "EndTurn".
constexpr int kMaxAgentPasses = 10000;

}  // namespace ai

// Starts the player's agent thread for this turn (render thread): the player's thread object,
// made on its first computer turn and reused afterwards, is stopped (joining the previous
// turn's thread) and started again with a new runner, which sets the turn running.
void start_agent_thread(int playerId);
// The agents of the computer player still play.
bool is_ai_turn_running();
// Carries out the oldest queued order, if any (render thread); at most one per call.
void run_next_ai_order();
// Appends an order to the queue (agent threads). The queue's lock is held while an order is
// carried out, so a second push waits until the first order has run.
void push_ai_order(const std::shared_ptr<ExternalAiCmd>& order);

#endif
