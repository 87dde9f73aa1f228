#include "ai/bridge/agent_bridge.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <boost/algorithm/string/predicate.hpp>

#include "ai/bridge/agent_messages.h"
#include "ai/bridge/agent_orders.h"
#include "world/game_state.h"
#include "zul/log.h"
#include "zul/notify_event.h"
#include "zul/thread.h"

namespace {

// Set while a computer player's agents play their turn.
ai::AgentTurnFlag ai_turn;

// One thread object per computer player, made on its first computer turn and reused.
std::map<int, std::shared_ptr<zul::Thread>> ai_threads;

// The orders agent threads hand to the render thread, oldest first.
std::mutex ai_orders_mutex;
std::deque<std::shared_ptr<ExternalAiCmd>> ai_orders;

// The players whose agents were made in the game being played. The agents library keeps a
// player's agents (their queued responses and known task forces) for the whole process; a new
// or loaded game starts each player's agents afresh at its first computer turn, so that
// nothing of another game's plans is acted on.
std::set<int> agents_of_this_game;
const qvx::GameStateReset agents_of_this_game_reset(qvx::GameStage::kWorld, "ai agents of this game",
                                                    [] { agents_of_this_game.clear(); },
                                                    qvx::keep_aside(agents_of_this_game));

// The orders as the queue runs them: each answers the message for the agents' next update.
boost::any produce_order(const AgentResponse& response, boost::any payload) {
    ai::orders::produce_troops(response, std::move(payload));
    return boost::any();
}

boost::any move_order(const AgentResponse& response, boost::any payload) {
    ai::orders::move_taskforce(response, std::move(payload));
    return boost::any();
}

}  // namespace

namespace ai {
namespace {

// The body of one agent turn of one player.
class ThreadRunner : public zul::ThreadTask {
public:
    ThreadRunner(int playerId, bool freshAgents)
        : id_(playerId), freshAgents_(freshAgents), turn_(ai_turn.begin()) {}

    void start() override {
        // The turn is over on every way out of the body, whether the agents answered "EndTurn"
        // or not: the render thread's loop waits for nothing else. Only this runner's own turn
        // ends: by now the render thread may have begun the next player's turn.
        struct TurnEnds {
            std::uint64_t turn;
            ~TurnEnds() { ai_turn.end(turn); }
        } turnEnds{turn_};
        try {
            play();
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR("ai::ThreadRunner::start")
                << "player " << id_ << ": the agents' turn ends on an exception: " << e.what();
        }
    }

private:
    void play() {
        qv_ai_load_rule_libraries();
        qv_ai_create_agents(id_, !freshAgents_);
        qv_ai_update(id_, make_army_composition_message(id_));
        qv_ai_update(id_, make_diplomatic_state_message(id_));
        qv_ai_update(id_, make_influence_map_message(id_));
        boost::any next;
        for (int pass = 1;; ++pass) {
            if (pass > kMaxAgentPasses) {
                ZUL_LOG_WARNING("ai::ThreadRunner::start")
                    << "player " << id_ << ": no EndTurn from the agents in " << kMaxAgentPasses
                    << " passes, the turn ends";
                return;
            }
            qv_ai_update(id_, next);
            const AgentResponse response = qv_ai_get_response(id_);
            qv_ai_confirm_response(id_);
            if (!dispatch_agent_response(response, next))
                return;
            if (waitForStop(0))
                return;  // the thread object was stopped
            std::this_thread::yield();
        }
    }

    // Acts on one response; false when the turn is over.
    bool dispatch_agent_response(const AgentResponse& response, boost::any& next) {
        next = boost::any();
        const std::string& name = response.first;
        if (boost::iequals(name, "EndTurn")) {
            ai_turn.end(turn_);
            return false;
        }
        if (boost::iequals(name, "ProduceUnits"))
            runOnRenderThread(produce_order, response, nullptr);
        else if (boost::iequals(name, "AssignTaskForce"))
            runOnRenderThread(ai::orders::assign_taskforce, response, &next);
        else if (boost::iequals(name, "MoveTaskForce"))
            runOnRenderThread(move_order, response, nullptr);
        return true;
    }

    // Hands the response to the render thread and waits until it has been carried out.
    static void runOnRenderThread(AiOrder::OrderFunction order, const AgentResponse& response,
                                  boost::any* answer) {
        zul::NotifyEvent done(true);
        push_ai_order(std::make_shared<AiOrder>(&done, order, response, answer));
        done.wait();
    }

    const int id_;
    const bool freshAgents_;
    const std::uint64_t turn_;
};

}  // namespace
}  // namespace ai

namespace ai {

std::uint64_t AgentTurnFlag::begin() {
    const std::lock_guard<std::mutex> lock(mutex_);
    running_ = ++last_;
    return running_;
}

void AgentTurnFlag::end(std::uint64_t turn) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (running_ == turn)
        running_ = 0;
}

bool AgentTurnFlag::running() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return running_ != 0;
}

}  // namespace ai

AiOrder::AiOrder(zul::NotifyEvent* event, OrderFunction order, AgentResponse response, boost::any* answer)
    : event_(event), order_(order), response_(std::move(response)), answer_(answer) {}

void AiOrder::execute() {
    boost::any result;
    try {
        result = order_(response_, response_.second);
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR("AiOrder::execute")
            << "the order " << response_.first << " stopped on an exception: " << e.what();
    }
    if (answer_ != nullptr)
        *answer_ = std::move(result);
    event_->notify();
}

void start_agent_thread(int playerId) {
    std::shared_ptr<zul::Thread>& thread = ai_threads[playerId];
    if (!thread)
        thread = std::make_shared<zul::Thread>();
    else
        thread->stop();  // the previous turn's thread has normally ended already
    const bool fresh = agents_of_this_game.insert(playerId).second;
    thread->start(std::make_shared<ai::ThreadRunner>(playerId, fresh));
}

bool is_ai_turn_running() { return ai_turn.running(); }

void run_next_ai_order() {
    const std::lock_guard<std::mutex> lock(ai_orders_mutex);
    if (ai_orders.empty())
        return;
    const std::shared_ptr<ExternalAiCmd> order = ai_orders.front();
    ai_orders.pop_front();
    order->execute();
}

void push_ai_order(const std::shared_ptr<ExternalAiCmd>& order) {
    const std::lock_guard<std::mutex> lock(ai_orders_mutex);
    ai_orders.push_back(order);
}
