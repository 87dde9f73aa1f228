/*
 * Turns the King's incoming messages into facts and the conclusions of its fired rules into queued
 * responses. It also builds the army-balance fact and parses move targets. perceive fills facts_,
 * gatherFacts hands them to AgentBase::think and empties the list, and handleConclusion, called
 * from AgentBase::act, appends to responses_, which the program reads and then drops through
 * confirmResponse.
 */
#include "lords.h"

#include <algorithm>
#include <cmath>

#include <boost/lexical_cast.hpp>

using zul::ParsedData;
using zul::iequal;

namespace lords {

namespace {

// A parameter of a conclusion (keys without regard to case), or the default when it is
// missing.
std::string param_text(const ParsedData& conclusion, const std::string& key,
                       const std::string& fallback) {
    if (!conclusion.params)
        return fallback;
    const auto it = conclusion.params->find(key);
    return it == conclusion.params->end() ? fallback : it->second;
}

// A number parameter: present and not empty, it must be a decimal integer (else
// boost::bad_lexical_cast).
int param_number(const ParsedData& conclusion, const std::string& key, int fallback) {
    const std::string text = param_text(conclusion, key, std::string());
    // A parameter such as "12x" reaches lexical_cast and throws; AgentBase::act catches that and
    // drops only this conclusion.
    return text.empty() ? fallback : boost::lexical_cast<int>(text);
}

// Digits only, within int; false otherwise.
bool parse_coordinate(const std::string& text, int& value) {
    // At most nine digits keep stoi within int, since 999999999 is below 2^31 - 1; a sign, a space
    // or an empty text fails.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

ParsedData army_balance_fact(int melee, int skirmishers) {
    // The sum in double precision too: counts near the int range must not overflow.
    const double p = melee * 100.0 / (static_cast<double>(melee) + skirmishers);  // NaN without units
    const double a = p;
    const double b = 100.0 - p;
    const std::string key = b < a ? "melee" : "skirm";
    // d is the gap between the two shares. For example, 70 melee and 30 skirmishers give p = 70
    // and d = 40, which is not above 40, so the fact is melee=tiny.
    const double d = std::fabs(a - b);
    ParsedData fact = zul::ai::make_fact("ArmyBalance");
    if (d > 80)
        fact.params->insert({key, "very_high"});
    else if (d > 60)
        fact.params->insert({key, "high"});
    else if (d > 40)
        fact.params->insert({key, "average"});
    else if (d > 20)
        fact.params->insert({key, "tiny"});
    else
        fact.params->insert({"all", "equal"});
    return fact;
}

zul::Point parse_target(const std::string& text) {
    // Only the first '_' splits, so "3_4_5" fails on its second part "4_5". A missing or empty
    // target has no '_' and gives g_invalid_point.
    const std::size_t split = text.find('_');
    int x = 0;
    int y = 0;
    if (split == std::string::npos || !parse_coordinate(text.substr(0, split), x) ||
        !parse_coordinate(text.substr(split + 1), y))
        return zul::g_invalid_point;
    return zul::Point(x, y);
}

void King::perceive(zul::ai::agent::Agent&, boost::any message) {
    typedef std::pair<std::string, boost::any> Message;
    if (const Message* named = boost::any_cast<Message>(&message)) {
        perceiveMessage(named->first, named->second);
    } else if (responses_.empty()) {
        facts_.push_back(zul::ai::make_fact("Idle"));
    }
}

void King::perceiveMessage(const std::string& name, const boost::any& payload) {
    if (iequal(name, "ArmyComposition")) {
        const auto* counts = boost::any_cast<std::vector<int> >(&payload);
        // Index 1 is read as the melee count and index 2 as the skirmishers. A payload of another
        // type or shorter than three is ignored.
        if (counts && counts->size() >= 3)
            facts_.push_back(army_balance_fact((*counts)[1], (*counts)[2]));
    } else if (iequal(name, "NewTaskForce")) {
        const auto* added = boost::any_cast<std::pair<std::string, int> >(&payload);
        // Each name is announced once: a repeated name, or a count of zero or less, adds no fact.
        if (added && added->second > 0 &&
            std::find(taskForces_.begin(), taskForces_.end(), added->first) == taskForces_.end()) {
            taskForces_.push_back(added->first);
            ParsedData fact = zul::ai::make_fact("TaskForce");
            fact.params->insert({"name", added->first});
            facts_.push_back(fact);
        }
    } else if (iequal(name, "InfluenceMap")) {
        if (boost::any_cast<InfluenceMap>(&payload))
            facts_.push_back(zul::ai::make_fact("InfluenceMap"));
    }
    // "DiplomaticState" and anything else: nothing.
}

void King::think(zul::ai::agent::Agent& agent) { AgentBase::think(agent); }

void King::act(zul::ai::agent::Agent& agent) { AgentBase::act(agent); }

void King::confirmResponse() {
    if (!responses_.empty())
        responses_.pop_front();
}

void King::gatherFacts(std::vector<ParsedData>& facts) {
    facts.insert(facts.end(), facts_.begin(), facts_.end());
    // Emptied so that each fact reaches exactly one think.
    facts_.clear();
}

void King::handleConclusion(const ParsedData& conclusion, zul::ai::agent::Agent&) {
    const std::string& name = conclusion.name;
    if (iequal(name, "EndTurn")) {
        responses_.push_back(AgentResponse(name, boost::any()));
    } else if (iequal(name, "ProduceUnits")) {
        int melee = param_number(conclusion, "melee", -1);
        int skirm = param_number(conclusion, "skirm", -1);
        const int quality = param_number(conclusion, "quality", 0);
        const int plan = param_number(conclusion, "plan", 0);
        // A missing side takes the rest of 100 from the given one: skirm=30 gives melee=70, and
        // skirm=-20 gives melee=100. With neither given, both are 50. An explicit -1 counts as
        // missing.
        if (melee == -1 || skirm == -1) {
            if (melee == -1 && skirm == -1)
                melee = 50;
            // In 64 bits: a rule may give any int, and the result is at most 100 anyway.
            if (melee == -1)
                melee = static_cast<int>(std::min<long long>(100LL - skirm, 100));
            if (skirm == -1)
                skirm = static_cast<int>(std::min<long long>(100LL - melee, 100));
        }
        responses_.push_back(AgentResponse(name, std::vector<int>{melee, skirm, quality, plan}));
    } else if (iequal(name, "MoveTaskForce")) {
        const std::pair<std::string, zul::Point> move(
            param_text(conclusion, "name", ""), parse_target(param_text(conclusion, "target", "")));
        responses_.push_back(AgentResponse(name, move));
    } else if (iequal(name, "AssignTaskForce")) {
        responses_.push_back(AgentResponse(
            name, std::vector<std::string>{param_text(conclusion, "name", ""),
                                           param_text(conclusion, "type", ""),
                                           param_text(conclusion, "num", "")}));
    }
    // "DiplomaticAction" and unknown names: no response.
}

}  // namespace lords
