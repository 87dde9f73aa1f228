// The library's nine exported functions over the process-wide agents and rule sets.
#include "qv_ai_agents"

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include "agent.h"
#include "agent_groups.h"
#include "rule_libraries.h"

namespace {

// Serialises every call that touches the agents or the rule sets (not recursive: nothing in
// the library calls an export).
boost::mutex agents_mutex;
zul::ai::agent::AgentGroups agent_groups(zul::ai::default_rules_folder);
bool rules_loaded = false;

typedef boost::lock_guard<boost::mutex> Lock;

}  // namespace

void qv_ai_load_rule_libraries() {
    const Lock lock(agents_mutex);
    if (rules_loaded)
        return;
    zul::ai::load_rule_libraries(zul::ai::default_rules_folder);
    rules_loaded = true;
}

void qv_ai_create_agents(int player, bool keepExisting) {
    const Lock lock(agents_mutex);
    agent_groups.create(player, keepExisting);
}

boost::any qv_ai_create_fact_(const std::string& name,
                              const std::map<std::string, std::string>& params) {
    const auto fact = boost::make_shared<zul::ai::Fact>();
    fact->name = name;
    fact->params = zul::ParamMap(params.begin(), params.end());  // the first of equal keys stays
    return boost::any(fact);
}

boost::any qv_ai_create_message(const std::string& name, const boost::any& payload) {
    return boost::any(std::pair<std::string, boost::any>(name, payload));
}

void qv_ai_update(int player, const boost::any& message) {
    const Lock lock(agents_mutex);
    agent_groups.update(player, message);
}

AgentResponse qv_ai_get_response(int player) {
    const Lock lock(agents_mutex);
    return agent_groups.response(player);
}

void qv_ai_confirm_response(int player) {
    const Lock lock(agents_mutex);
    agent_groups.confirm(player);
}

void qv_ai_save_state(boost::shared_array<unsigned char>&, unsigned int&) {
    const Lock lock(agents_mutex);
}

void qv_ai_restore_state(boost::shared_array<unsigned char>, unsigned int) {
    const Lock lock(agents_mutex);
}
