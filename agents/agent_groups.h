// The computer players' agents: one group of four per player id, kept until replaced.
//
// Not locked: the exported functions call these under the library's one mutex.
#ifndef QV_AGENTS_AGENT_GROUPS_H
#define QV_AGENTS_AGENT_GROUPS_H

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "agent.h"
#include "qv_ai_agents"

namespace lords {
class King;
}

namespace zul {
namespace ai {
namespace agent {

// Diplomat, Treasurer, Warlord, King: the King is always the fourth.
typedef std::vector<boost::shared_ptr<Agent> > AgentGroup;

class AgentGroups {
public:
    // The agents read the rule sets stored under this folder's file paths.
    explicit AgentGroups(const std::string& rulesFolder);

    // Makes the player's four agents, unless keepExisting and the player has a group already
    // (even an empty one, which an update for an unknown player leaves behind).
    void create(int player, bool keepExisting);

    // Each agent of the player's group in turn perceives the message, thinks and acts. A
    // player without a group gets an empty one.
    void update(int player, const boost::any& message);

    // The King's oldest response, left queued; empty when there is none or no King.
    AgentResponse response(int player) const;

    // Drops the King's oldest response, if any.
    void confirm(int player);

    // The player's group, or null.
    const AgentGroup* group(int player) const;

private:
    lords::King* king(int player) const;

    std::string rulesFolder_;
    std::map<int, AgentGroup> groups_;
};

}  // namespace agent
}  // namespace ai
}  // namespace zul

#endif
