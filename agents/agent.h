// Rule-based agents: each update an agent perceives a message, thinks (evaluates its rule set
// against its facts) and acts on the conclusions of the rules that fired.
#ifndef QV_AGENTS_AGENT_H
#define QV_AGENTS_AGENT_H

#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "parsed_rules.h"

namespace zul {
namespace ai {

// A fact made by the library: never negated, always with a parameter map (possibly empty).
struct Fact : ParsedData {
    int value = 0;
};

// A fact named `name` without parameters.
ParsedData make_fact(const std::string& name);

namespace agent {

class Agent;

// What an agent does; an Agent hands itself to each step for its name and rules path.
class AgentImpl {
public:
    virtual ~AgentImpl();
    virtual void perceive(Agent& agent, boost::any message) = 0;
    virtual void think(Agent& agent) = 0;
    virtual void act(Agent& agent) = 0;
};

class Agent {
public:
    Agent(const boost::shared_ptr<AgentImpl>& impl, const std::string& name,
          const std::string& rulesPath);
    virtual ~Agent();

    const std::string& name() const { return name_; }
    // The key of the agent's rule set, looked up at every think.
    const std::string& rulesPath() const { return rulesPath_; }
    AgentImpl& impl() const { return *impl_; }

    // One update: perceive the message, think, act.
    void update(const boost::any& message);

private:
    boost::shared_ptr<AgentImpl> impl_;
    std::string name_;
    std::string rulesPath_;
};

// The common thinking and acting: conclusions of the rules that fired wait in a list until
// act hands them, one by one, to the agent's own handleConclusion.
class AgentBase : public AgentImpl {
public:
    void think(Agent& agent) override;
    void act(Agent& agent) override;

protected:
    // Moves the agent's facts of this update into the list.
    virtual void gatherFacts(std::vector<ParsedData>& facts) = 0;
    virtual void handleConclusion(const ParsedData& conclusion, Agent& agent) = 0;

private:
    std::vector<std::vector<ParsedData> > pending_;
};

}  // namespace agent
}  // namespace ai
}  // namespace zul

#endif
