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
//
// The render thread goes on to the next player's turn as soon as a turn is no longer running,
// while the ended turn's thread may still be unwinding; that thread can only end its own turn
// (ai::AgentTurnFlag), never the next one, so a loaded machine plays the same game as an idle one.
#ifndef QV_AI_BRIDGE_AGENT_BRIDGE_H
#define QV_AI_BRIDGE_AGENT_BRIDGE_H

#include <cstdint>
#include <memory>
#include <mutex>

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

// Whether an agent turn is running, and which. Each turn takes a new number when it begins;
// ending a turn clears the flag only while that turn is still the running one. The thread of
// an earlier turn that ends late (it answered "EndTurn", the render thread has begun the next
// player's turn, and only then does the thread leave its body) thus never ends a later turn.
// All members may be called from any thread.
class AgentTurnFlag {
public:
    // The new turn is running (whatever ran before); its number, never 0.
    std::uint64_t begin();
    // No turn is running any more, if turn is the running one; else nothing changes.
    void end(std::uint64_t turn);
    bool running() const;

private:
    mutable std::mutex mutex_;
    std::uint64_t last_ = 0;     // the number the latest turn took
    std::uint64_t running_ = 0;  // the running turn's number, 0 for none
};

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
