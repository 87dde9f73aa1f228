/*
 * Keeps one group of four agents per player id; each agent owns a newly made lord as its
 * implementation and reads the rule set stored under the folder plus that lord's file name.
 * Updates go to the group's agents in group order, and the King, found by its position, is the
 * only member whose responses are read or confirmed.
 */
#include "agent_groups.h"

#include <boost/make_shared.hpp>

#include "lords.h"
#include "rule_libraries.h"

namespace zul {
namespace ai {
namespace agent {

namespace {

// Every call makes a new lord, so no two agents made here share an implementation.
template <class Lord>
boost::shared_ptr<Agent> make_agent(const std::string& name, const std::string& rulesPath) {
    return boost::make_shared<Agent>(boost::make_shared<Lord>(), name, rulesPath);
}

}  // namespace

AgentGroups::AgentGroups(const std::string& rulesFolder) : rulesFolder_(rulesFolder) {}

void AgentGroups::create(int player, bool keepExisting) {
    if (keepExisting && groups_.count(player))
        return;
    const auto king = make_agent<lords::King>("King", rulesFolder_ + king_rules_file);
    const auto diplomat =
        make_agent<lords::Diplomat>("Diplomat", rulesFolder_ + diplomat_rules_file);
    const auto treasurer =
        make_agent<lords::Treasurer>("Treasurer", rulesFolder_ + treasurer_rules_file);
    const auto warlord = make_agent<lords::Warlord>("Warlord", rulesFolder_ + warlord_rules_file);
    // The King goes last, at index 3, which is where king() looks for it. Within one update the
    // other three therefore think and act before it.
    groups_[player] = AgentGroup{diplomat, treasurer, warlord, king};
}

void AgentGroups::update(int player, const boost::any& message) {
    // Copied: an agent never changes the group, but the group must not go away under it.
    const AgentGroup group = groups_[player];
    for (const auto& agent : group)
        agent->update(message);
}

AgentResponse AgentGroups::response(int player) const {
    const lords::King* lord = king(player);
    if (!lord || lord->responses().empty())
        return AgentResponse();
    return lord->responses().front();
}

void AgentGroups::confirm(int player) {
    if (lords::King* lord = king(player))
        lord->confirmResponse();
}

const AgentGroup* AgentGroups::group(int player) const {
    const auto it = groups_.find(player);
    return it == groups_.end() ? nullptr : &it->second;
}

lords::King* AgentGroups::king(int player) const {
    const AgentGroup* agents = group(player);
    if (!agents || agents->size() < 4)
        return nullptr;
    // Null when the fourth agent's implementation is not a King.
    return dynamic_cast<lords::King*>(&(*agents)[3]->impl());
}

}  // namespace agent
}  // namespace ai
}  // namespace zul
