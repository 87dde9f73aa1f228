// The four agents of a computer player. Only the King perceives messages, has facts and turns
// its conclusions into responses for the program; the Diplomat, the Treasurer and the Warlord
// think with their own rules on no facts, and their conclusions have no effect.
#ifndef QV_AGENTS_LORDS_H
#define QV_AGENTS_LORDS_H

#include <deque>
#include <string>
#include <vector>

#include "agent.h"
#include "qv_ai_agents"

namespace lords {

class King : public zul::ai::agent::AgentBase {
public:
    void perceive(zul::ai::agent::Agent& agent, boost::any message) override;
    void think(zul::ai::agent::Agent& agent) override;
    void act(zul::ai::agent::Agent& agent) override;

    // Oldest first; the program reads the front and then confirms (drops) it.
    const std::deque<AgentResponse>& responses() const { return responses_; }
    void confirmResponse();

    const std::vector<std::string>& knownTaskForces() const { return taskForces_; }

protected:
    void gatherFacts(std::vector<zul::ParsedData>& facts) override;
    void handleConclusion(const zul::ParsedData& conclusion,
                          zul::ai::agent::Agent& agent) override;

private:
    void perceiveMessage(const std::string& name, const boost::any& payload);

    std::deque<AgentResponse> responses_;
    std::vector<zul::ParsedData> facts_;
    std::vector<std::string> taskForces_;  // only grows; names compared with case
};

// An agent whose messages, facts and conclusions are nobody's business yet.
class Advisor : public zul::ai::agent::AgentBase {
public:
    void perceive(zul::ai::agent::Agent&, boost::any) override {}

protected:
    void gatherFacts(std::vector<zul::ParsedData>&) override {}
    void handleConclusion(const zul::ParsedData&, zul::ai::agent::Agent&) override {}
};

class Diplomat : public Advisor {};
class Treasurer : public Advisor {};
class Warlord : public Advisor {};

// The "ArmyBalance" fact of m melee units and s skirmishers.
zul::ParsedData army_balance_fact(int melee, int skirmishers);

// A "MoveTaskForce" target written "X_Y" (decimal cell coordinates); (-1,-1) when malformed.
zul::Point parse_target(const std::string& text);

}  // namespace lords

#endif
