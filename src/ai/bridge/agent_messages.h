// The messages the program sends to a computer player's agents: the three that open every
// agent turn and the answer to an "AssignTaskForce" response. Each builder reads the game and
// has the agents library wrap name and payload into an AgentMessage; the payload types are the
// ones the library recognises (see agents/qv_ai_agents).
//
//     "ArmyComposition"  std::vector<int>: heroes, melee units, skirmishers, melee + skirmishers
//                        of the player's commandable armies
//     "DiplomaticState"  std::map<std::string, std::string>: display name -> "id;ally|enemy;side;
//                        alive|dead" for every player of the list
//     "InfluenceMap"     InfluenceMap: first value -1 everywhere; second value 1 for a ruin in
//                        order, 0 for another ruin, -1 elsewhere
//     "NewTaskForce"     std::pair<std::string, int>: the task force and the units just assigned
#ifndef QV_AI_BRIDGE_AGENT_MESSAGES_H
#define QV_AI_BRIDGE_AGENT_MESSAGES_H

#include <memory>
#include <string>
#include <vector>

#include "qv_ai_agents"

// The four counts of the player of that id (all 0 for an id that names no player).
std::vector<int> army_composition_of(int playerId);
// Fills the map as "InfluenceMap" sends it.
void fill_influence_map(InfluenceMap& map);

AgentMessage make_army_composition_message(int playerId);
AgentMessage make_diplomatic_state_message(int playerId);
// The id is not read: every player is sent the same map.
AgentMessage make_influence_map_message(int playerId);
AgentMessage make_new_task_force_message(const std::string& name, int count);

#endif
