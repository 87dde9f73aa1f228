#include "agent.h"

#include <iostream>

#include <boost/lexical_cast.hpp>

#include "rule_libraries.h"
#include "rules_eval.h"

namespace zul {
namespace ai {

ParsedData make_fact(const std::string& name) {
    ParsedData fact;
    fact.name = name;
    fact.params = ParamMap();
    return fact;
}

namespace agent {

namespace {

// One whole line at a time, so that lines of agents and of their caller do not mix.
void print_line(const std::string& text) { std::cout << text + '\n' << std::flush; }

}  // namespace

AgentImpl::~AgentImpl() {}

Agent::Agent(const boost::shared_ptr<AgentImpl>& impl, const std::string& name,
             const std::string& rulesPath)
    : impl_(impl), name_(name), rulesPath_(rulesPath) {}

Agent::~Agent() {}

void Agent::update(const boost::any& message) {
    impl_->perceive(*this, message);
    impl_->think(*this);
    impl_->act(*this);
}

void AgentBase::think(Agent& agent) {
    std::vector<ParsedData> facts;
    // The facts are this update's: without a rule set they are dropped all the same.
    gatherFacts(facts);
    const RuleSet* rules = find_rule_set(agent.rulesPath());
    if (!rules) {
        print_line("[" + agent.name() + "] think() -> Error : ruleset not found!");
        return;
    }
    std::vector<std::size_t> fired;
    evaluate_rules(facts, *rules, fired);
    for (const std::size_t index : fired) {
        const ParsedRule& rule = (*rules)[index];
        pending_.push_back(rule.conclusions);
        print_line(agent.name() + " thinks -> " + rule.name);
    }
}

void AgentBase::act(Agent& agent) {
    std::vector<std::vector<ParsedData> > pending;
    pending.swap(pending_);
    for (const auto& conclusions : pending) {
        for (const ParsedData& conclusion : conclusions) {
            // A number in the rules that is not one drops that conclusion only: the caller has
            // no way to recover from an exception here.
            try {
                handleConclusion(conclusion, agent);
            } catch (const boost::bad_lexical_cast&) {
                print_line("[" + agent.name() + "] act() -> Error : " + to_text(conclusion) +
                           " dropped, a number is not a whole decimal number!");
            }
        }
    }
}

}  // namespace agent
}  // namespace ai
}  // namespace zul
