// The agents' orders, carried out on the render thread for the current player (the computer
// player whose agents answered):
//
//     "ProduceUnits"     std::vector<int> of 4: [0] the melee share in percent sets what the
//                        player's castles (men, dwarves) or orc huts (dark side) make
//     "AssignTaskForce"  std::vector<std::string> of 3: task force name, "hero"/"melee"/"skirm",
//                        a whole decimal count; answered with "NewTaskForce"
//     "MoveTaskForce"    std::pair<std::string, zul::Point>: the task force's armies march next
//                        to the target cell
//
// A response of another name or payload type, or of the wrong number of values, is logged at
// Error and changes nothing; so is an AssignTaskForce count that is not a whole decimal number,
// and a MoveTaskForce target off the map.
#ifndef QV_AI_BRIDGE_AGENT_ORDERS_H
#define QV_AI_BRIDGE_AGENT_ORDERS_H

#include <string>

#include "qv_ai_agents"

class Unit;

namespace ai {
namespace orders {

void produce_troops(const AgentResponse& response, boost::any payload);
// The "NewTaskForce" message for the next update, or an empty value after an error.
boost::any assign_taskforce(const AgentResponse& response, boost::any payload);
void move_taskforce(const AgentResponse& response, boost::any payload);
// Every army of the current player holding units of the task force walks next to the target;
// true when each stood on the target or was moved there successfully.
bool move_armies(const std::string& taskForce, const zul::Point& target);

// Whether a unit is of the kind an AssignTaskForce names, the word compared without regard
// to case: "hero" a hero; "melee" a unit whose first weapon does not throw or shoot (heroes
// too); "skirm" one whose first weapon does. Another word logs "uknown unit type = <word>" for
// each unit asked about and accepts none.
class MatchesUnitType {
public:
    explicit MatchesUnitType(std::string word) : word_(std::move(word)) {}
    bool operator()(const Unit* unit) const;

private:
    std::string word_;
};

}  // namespace orders
}  // namespace ai

#endif
