/*
 * Checks how parsed rule conditions are judged against a list of facts, and how evaluate_rules
 * picks the rules that fire. A fact name matches without regard to case, but parameter keys and
 * values must match exactly and completely. Operators are applied from left to right. Each
 * condition is made by wrapping its text in a one-rule file and parsing it, so every case here
 * also relies on the grammar accepting that text.
 */
#include <gtest/gtest.h>

#include "agent.h"
#include "rules_eval.h"
#include "rules_grammar.h"

namespace {

using zul::ParsedData;

// The condition of a one-rule file "rule{r}if{<condition>}then{E;}".
zul::FactExprGroup condition(const std::string& text) {
    zul::RuleSet rules;
    // If the text does not parse, the failure is recorded and rules stays empty, so at(0) throws
    // std::out_of_range and gtest reports the test as failed.
    EXPECT_TRUE(zul::parse_rules("rule{r}if{" + text + "}then{E;}", rules)) << text;
    return rules.at(0).condition;
}

ParsedData fact(const std::string& name, const std::map<std::string, std::string>& params = {}) {
    ParsedData f = zul::ai::make_fact(name);
    // f.params is dereferenced without a check, so this relies on make_fact giving every fact a
    // parameter map, even an empty one; insert leaves in place any key the map already has.
    f.params->insert(params.begin(), params.end());
    return f;
}

// One condition text, and whether it must hold against the facts of the test.
struct Case {
    const char* condition;
    bool holds;
};

// Each case is parsed afresh and judged against the same facts; the condition text is streamed
// with any failure so the failing case can be told apart.
void check(const std::vector<ParsedData>& facts, const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(c.holds, zul::condition_holds(facts, condition(c.condition))) << c.condition;
}

// The fact carries melee=high, so a bare "ArmyBalance" fails: parameters are not matched as a
// subset. An extra "all=equal" fails as well, and so does "Melee" even though the name itself
// ignores case.
TEST(RulesEval, PatternsNeedTheNameWithoutCaseAndExactlyTheParameters) {
    const std::vector<ParsedData> facts{fact("ArmyBalance", {{"melee", "high"}}), fact("Idle")};
    check(facts, {
                     {"ArmyBalance", false},
                     {"armybalance(melee=high)", true},
                     {"ArmyBalance(Melee=high)", false},
                     {"ArmyBalance(melee=HIGH)", false},
                     {"ArmyBalance(melee=high, all=equal)", false},
                     {"!ArmyBalance(melee=high)", false},
                     {"!ArmyBalance(melee=low)", true},
                     {"IDLE", true},
                     {"Idle(a=1)", false},
                 });
}

// A ParsedData built by hand has no parameter list at all. It matches only a pattern without
// parameters, and fact_found counts it as the same as a fact from make_fact whose list is empty.
TEST(RulesEval, FactsWithoutParameterListsMatchOnlyEmptyOnes) {
    ParsedData bare;
    bare.name = "Bare";
    check({bare}, {{"Bare", true}, {"Bare(a=1)", false}});
    EXPECT_TRUE(zul::fact_found({fact("Bare")}, bare));
}

// Traced cases: "Idle && Missing || Y" gives true and false, which is false, then "or Y", which is
// true. "Missing && Idle || Missing" gives false and true, which is false, then "or false", which
// is false.
TEST(RulesEval, OperatorsGoLeftToRightAndOrStopsAtTheFirstTruth) {
    const std::vector<ParsedData> facts{fact("Idle"), fact("Y")};
    check(facts, {
                     {"Idle || ArmyBalance(melee=high) && TaskForce(name=x)", true},
                     {"Idle && Missing || Y", true},
                     {"Missing && Idle || Missing", false},
                     {"Missing || Idle and Y", true},
                     {"Missing OR Idle AND Missing", true},  // "or" ends the walk once true
                     {"Idle && Y && (Missing || Y)", true},
                     {"Idle && (Missing || (Missing2 or !Y))", false},
                     {"(Missing) || (Y)", true},
                 });
}

// With no facts every positive pattern is false, so only negated ones hold; "Idle || !X" holds
// through its second operand.
TEST(RulesEval, WithoutFactsOnlyNegationsHold) {
    check({}, {{"!Idle", true}, {"!Idle && !X(a=1)", true}, {"Idle || !X", true}, {"X", false}});
}

TEST(RulesEval, EveryHoldingRuleFiresInFileOrder) {
    zul::RuleSet rules;
    ASSERT_TRUE(zul::parse_rules("rule{a}if{Idle}then{E;} rule{b}if{X}then{E;}"
                                 "rule{c}if{!X}then{E;} rule{d}if{idle}then{E;}",
                                 rules));
    // Filled with the indexes of the rules that fired, counted from 0 in file order.
    std::vector<std::size_t> fired;
    EXPECT_TRUE(zul::evaluate_rules({fact("Idle")}, rules, fired));
    // Rule b needs X, which is absent. Rule d's "idle" matches the fact "Idle" because names
    // ignore case, so the result is 0, 2, 3.
    EXPECT_EQ((std::vector<std::size_t>{0, 2, 3}), fired);

    fired.clear();
    // Only rule a is given, and it needs Idle while the only fact is X, so nothing fires: the
    // result is false and fired stays empty.
    EXPECT_FALSE(zul::evaluate_rules({fact("X")}, zul::RuleSet(rules.begin(), rules.begin() + 1),
                                     fired));
    EXPECT_TRUE(fired.empty());
}

}  // namespace
