/*
 * Exercises parse_rules, which turns the text of a rule file into a RuleSet: keywords in any case,
 * fact patterns with parameters, operators kept as written, groups in parentheses, and conclusions
 * that end in semicolons. The grammar reports each fault by printing an "Error! Expecting ...
 * here:" line to std::cout, so every test captures stdout and a good file must print nothing. A
 * refused text must return false and leave the given RuleSet as it was; the tests check this by
 * passing a set that already holds one default rule. Further tests cover the limit of 100 nested
 * parentheses, bytes above 0x7F, and load_rule_file refusing a broken file and registering no rule
 * set for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <boost/optional/optional_io.hpp>

#include "agents/stdout_capture.h"
#include "rule_libraries.h"
#include "rules_grammar.h"

namespace {

using zul::FactExpr;
using zul::FactExprGroup;
using zul::ParsedData;
using zul::RuleSet;

// Demands both success and silence. The capture ends when out is destroyed at return, after the
// printed text has been checked.
RuleSet parse_ok(const std::string& text) {
    RuleSet rules;
    qvtest::StdoutCapture out;
    EXPECT_TRUE(zul::parse_rules(text, rules)) << text;
    EXPECT_EQ("", out.text()) << text;
    return rules;
}

// boost::get throws boost::bad_get if the element holds a group rather than a fact expression, and
// gtest reports that as a failure, so use this only where the element is known to be a plain
// expression.
const FactExpr& expr_of(const zul::FactExprElement& element) {
    return boost::get<FactExpr>(element);
}

TEST(RulesGrammar, EmptyOrBlankTextIsAnEmptyRuleSet) {
    for (const char* text : {"", " \t\r\n\v\f "}) {
        // The set starts with one rule, so an empty result shows that a successful parse replaces
        // the set's contents rather than appending to it.
        RuleSet rules(1);
        qvtest::StdoutCapture out;
        EXPECT_TRUE(zul::parse_rules(text, rules));
        EXPECT_TRUE(rules.empty());
        EXPECT_EQ("", out.text());
    }
}

TEST(RulesGrammar, KeywordsInAnyCaseNeedNoWhiteSpace) {
    const RuleSet rules = parse_ok("RULE{r}IF{idle}THEN{EndTurn;}");
    ASSERT_EQ(1u, rules.size());
    EXPECT_EQ("r", rules[0].name);
    EXPECT_EQ("idle", expr_of(rules[0].condition.first).first.name);
    ASSERT_EQ(1u, rules[0].conclusions.size());
    EXPECT_EQ("EndTurn", rules[0].conclusions[0].name);
    // A conclusion written without parentheses is given no parameter list, so params tests false.
    EXPECT_FALSE(rules[0].conclusions[0].params);
}

TEST(RulesGrammar, ReadsFactsOperatorsAndConclusionsAsWritten) {
    // Names keep their case and may hold underscores. Parameter keys may hold dots, and values
    // keep signs, dots and underscores as plain text. Spaces around brackets, "=" and "," are
    // skipped.
    const RuleSet rules = parse_ok(
        "rule { Attack_1 }\n"
        "if { ArmyBalance(melee=high) && !Idle }\n"
        "then { ProduceUnits(melee=60); !Odd ( a.b = -1.5 , c=x_y ) ; }\n"
        "rule{Second}if{A AND B}then{C;}\n");
    ASSERT_EQ(2u, rules.size());
    const zul::ParsedRule& rule = rules[0];
    EXPECT_EQ("Attack_1", rule.name);
    // The whole condition of the first rule is one fact expression, so the group level has nothing
    // after it.
    EXPECT_TRUE(rule.condition.rest.empty());
    const FactExpr& expr = expr_of(rule.condition.first);
    EXPECT_FALSE(expr.first.negation);
    EXPECT_EQ("ArmyBalance", expr.first.name);
    ASSERT_TRUE(expr.first.params);
    EXPECT_EQ("high", expr.first.params->at("melee"));
    ASSERT_EQ(1u, expr.rest.size());
    EXPECT_EQ("&&", expr.rest[0].first);
    // The negation is kept as the optional text "!", not as a flag.
    EXPECT_EQ(boost::optional<std::string>("!"), expr.rest[0].second.negation);
    EXPECT_EQ("Idle", expr.rest[0].second.name);

    ASSERT_EQ(2u, rule.conclusions.size());
    EXPECT_EQ("60", rule.conclusions[0].params->at("melee"));
    const ParsedData& odd = rule.conclusions[1];
    EXPECT_EQ(boost::optional<std::string>("!"), odd.negation);
    EXPECT_EQ("Odd", odd.name);
    ASSERT_EQ(2u, odd.params->size());
    EXPECT_EQ("-1.5", odd.params->at("a.b"));
    EXPECT_EQ("x_y", odd.params->at("c"));

    // "AND" in capitals is stored as written, not changed to "&&".
    EXPECT_EQ("AND", expr_of(rules[1].condition.first).rest.at(0).first);
}

// Keys that differ only in case count as one key, and the first one written is kept with its own
// spelling. Looking up "B" finds the value of "b", so lookups ignore case too.
TEST(RulesGrammar, KeysEqualWithoutCaseAreOneAndTheFirstWins) {
    const RuleSet rules = parse_ok("rule{r}if{X(a=1, A=2)}then{Y(b=1,B=2);}");
    const ParsedData& pattern = expr_of(rules[0].condition.first).first;
    ASSERT_EQ(1u, pattern.params->size());
    EXPECT_EQ("a", pattern.params->begin()->first);
    EXPECT_EQ("1", pattern.params->begin()->second);
    EXPECT_EQ("1", rules[0].conclusions[0].params->at("B"));
}

// X && Y forms one fact expression. The "&&" before "(" belongs to the group level, so the
// condition is that expression followed by a single ("&&", group) pair, and the group holds its
// own FactExpr of Z || W.
TEST(RulesGrammar, AnOperatorBeforeAGroupEndsTheFactExpression) {
    const RuleSet rules = parse_ok("rule{r}if{X && Y && (Z || W)}then{E;}");
    const FactExprGroup& condition = rules[0].condition;
    const FactExpr& first = expr_of(condition.first);
    EXPECT_EQ("X", first.first.name);
    ASSERT_EQ(1u, first.rest.size());
    EXPECT_EQ("Y", first.rest[0].second.name);
    ASSERT_EQ(1u, condition.rest.size());
    EXPECT_EQ("&&", condition.rest[0].first);
    const FactExprGroup& group = boost::get<FactExprGroup>(condition.rest[0].second);
    EXPECT_EQ("Z", expr_of(group.first).first.name);
    EXPECT_EQ("||", expr_of(group.first).rest.at(0).first);
    EXPECT_EQ("W", expr_of(group.first).rest.at(0).second.name);
}

TEST(RulesGrammar, NestedGroupsParse) {
    // The outer parentheses make condition.first a group. Inside it, "(A) or (B && !C)" leaves one
    // "or" entry, and "and D" lands in the top level's rest.
    const RuleSet rules = parse_ok("rule{r}if{((A) or (B && !C)) and D}then{E;}");
    const FactExprGroup& outer = boost::get<FactExprGroup>(rules[0].condition.first);
    EXPECT_EQ(1u, outer.rest.size());
    EXPECT_EQ("or", outer.rest[0].first);
    EXPECT_EQ("and", rules[0].condition.rest.at(0).first);
}

struct BrokenCase {
    const char* text;
    const char* output;
};

// Each fault's report: what was expected and the rest of the text from where it was sought
// (after the white space a character or keyword skips, before the white space a rule would).
TEST(RulesGrammar, FaultsPrintWhatWasExpectedAndRejectTheFile) {
    // The report names grammar rules in angle brackets, and sequences such as <expect><fact>";"
    // list what was tried. A fault inside a fact is reported first at the point where the fact
    // failed, then again by the condition from where the condition began. A "#" line is not a
    // comment in this grammar, so a file that starts with one has no rules and is refused.
    const BrokenCase cases[] = {
        {"rule{r}if{}then{EndTurn;}", "Error! Expecting <expr_seq> here: \"}then{EndTurn;}\"\n"},
        {"rule{r}if{ }then{EndTurn;}", "Error! Expecting <expr_seq> here: \" }then{EndTurn;}\"\n"},
        {"rule{r}if{Idle}then{}", "Error! Expecting <expect><fact>\";\" here: \"}\"\n"},
        {"rule{r}if{Idle}then{EndTurn}", "Error! Expecting \";\" here: \"}\"\n"},
        {"rule{r}if{Idle}then{EndTurn; X}", "Error! Expecting \";\" here: \"}\"\n"},
        {"rule r}", "Error! Expecting \"{\" here: \"r}\"\n"},
        {"rule{}", "Error! Expecting <alternative><alnum>\"_\" here: \"}\"\n"},
        {"rule{a b}", "Error! Expecting \"}\" here: \"b}\"\n"},
        {"rule{r}when{Idle}", "Error! Expecting \"if\" here: \"when{Idle}\"\n"},
        {"rule{r}if Idle}", "Error! Expecting \"{\" here: \"Idle}\"\n"},
        {"rule{r}if{Idle then", "Error! Expecting \"}\" here: \"then\"\n"},
        {"rule{r}if{Idle}{E;}", "Error! Expecting \"then\" here: \"{E;}\"\n"},
        {"rule{r}if{Idle}then E;}", "Error! Expecting \"{\" here: \"E;}\"\n"},
        {"rule{r}if{Idle}then{E;", "Error! Expecting \"}\" here: \"\"\n"},
        // A broken fact reports itself, then the rule that wanted a condition.
        {"rule{r}if{X(}then{E;}",
         "Error! Expecting <query> here: \"}then{E;}\"\n"
         "Error! Expecting <expr_seq> here: \"X(}then{E;}\"\n"},
        {"rule{r}if{X(a=1}then{E;}",
         "Error! Expecting \")\" here: \"}then{E;}\"\n"
         "Error! Expecting <expr_seq> here: \"X(a=1}then{E;}\"\n"},
        {"rule{r}if{X(a)}then{E;}",
         "Error! Expecting \"=\" here: \")}then{E;}\"\n"
         "Error! Expecting <expr_seq> here: \"X(a)}then{E;}\"\n"},
        {"rule{r}if{X(a=)}then{E;}",
         "Error! Expecting <value> here: \")}then{E;}\"\n"
         "Error! Expecting <expr_seq> here: \"X(a=)}then{E;}\"\n"},
        {"rule{r}if{X}then{E(a=1,);}",
         "Error! Expecting \")\" here: \",);}\"\n"
         "Error! Expecting <expect><fact>\";\" here: \"E(a=1,);}\"\n"},
        // Text that is not a rule ends the list silently; the file is still rejected.
        {"when{r}", ""},
        {"rule{r}if{Idle}then{E;} trailing", ""},
        {"# a comment\nrule{r}if{Idle}then{E;}", ""},
    };
    for (const BrokenCase& c : cases) {
        // A set of one rule that must still hold one rule after every refusal.
        RuleSet rules(1);
        qvtest::StdoutCapture out;
        EXPECT_FALSE(zul::parse_rules(c.text, rules)) << c.text;
        EXPECT_EQ(c.output, out.text()) << c.text;
        EXPECT_EQ(1u, rules.size()) << "a rejected text must leave the output alone";
    }
}

// Groups nest by recursion: a file nested deeper than any rule needs is refused before it can
// exhaust the stack, with the rest of the text from the parenthesis that goes too deep.
TEST(RulesGrammar, GroupsNestedTooDeeplyAreRefusedNotACrash) {
    // Builds a rule whose condition is Idle wrapped in depth pairs of parentheses.
    auto nested = [](int depth) {
        return "rule{r}if{" + std::string(depth, '(') + "Idle" + std::string(depth, ')') +
               "}then{E;}";
    };
    // Exactly 100 levels are accepted, and one more is refused.
    const RuleSet deepest = parse_ok(nested(100));
    EXPECT_EQ(1u, deepest.size());

    // The report's text starts at the 101st "(": the length of the prefix plus the 100 parentheses
    // allowed. A depth of 100000 gives the same report, so the refusal comes before recursion can
    // go that deep.
    for (const int depth : {101, 100000}) {
        const std::string text = nested(depth);
        RuleSet rules(1);
        qvtest::StdoutCapture out;
        EXPECT_FALSE(zul::parse_rules(text, rules)) << depth;
        EXPECT_EQ("Error! Expecting at most 100 nested parentheses here: \"" +
                      text.substr(std::string("rule{r}if{").size() + 100) + "\"\n",
                  out.text())
            << depth;
        EXPECT_EQ(1u, rules.size());
    }
    // The parentheses of a parameter list count as well.
    const std::string params = "rule{r}if{" + std::string(100, '(') + "X(a=1)" +
                               std::string(100, ')') + "}then{E;}";
    RuleSet rules;
    qvtest::StdoutCapture out;
    EXPECT_FALSE(zul::parse_rules(params, rules));
    EXPECT_EQ(0u, out.text().find("Error! Expecting at most 100 nested parentheses here: \"(a=1)"))
        << out.text().substr(0, 200);
}

// Binary mode keeps every byte as written, including carriage returns and bytes above 0x7F. A
// missing file yields an empty string, which the caller asserts against.
std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the grammar prints for a text it must refuse; the text must leave no rule set.
std::string refusal_of(const std::string& text) {
    // Starts with one rule so the check below can show that the refused text left the set alone.
    RuleSet rules(1);
    qvtest::StdoutCapture out;
    EXPECT_FALSE(zul::parse_rules(text, rules));
    EXPECT_EQ(1u, rules.size()) << "a rejected text must leave the output alone";
    return out.text();
}

// A byte of 0x80 or above (a letter of another alphabet, a stray byte) is an unexpected byte
// like any other: where the grammar reports one, the same line; between rules, the silent end
// of the list. The fixtures are files, as players write them, and seeds of the rules fuzz
// target, which runs them with assertions on under UndefinedBehaviorSanitizer.
TEST(RulesGrammar, BytesAbove0x7FAreRefusedLikeAnyUnexpectedByte) {
    struct Case {
        const char* fixture;
        const char* output;
    };
    const Case cases[] = {
        {"non_ascii_in_fact_name.rules",
         "Error! Expecting \"}\" here: \"\xc3\xa9"
         "eBalance(melee=high) }\nthen { EndTurn; }\n\"\n"},
        {"non_ascii_first_in_rule_name.rules",
         "Error! Expecting <alternative><alnum>\"_\" here: \"\xc3\xa9"
         "claireur }\nif { Idle }\nthen { EndTurn; }\n\"\n"},
        {"byte_ff_between_rules.rules", ""},
    };
    // Each fixture is checked twice: parsed directly, and loaded by path through load_rule_file.
    // The load must fail, leave no rule set registered under that path, and print the same report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = read_fixture(c.fixture);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(c.output, refusal_of(text));

        qvtest::StdoutCapture out;
        const std::string path = std::string(QV_TEST_DATA_DIR) + "/" + c.fixture;
        EXPECT_FALSE(zul::ai::load_rule_file(path));
        EXPECT_EQ(nullptr, zul::ai::find_rule_set(path));
        EXPECT_EQ(c.output, out.text());
    }
    // Inside a fact name, "\xc3\xa9" gives what "$" gives there.
    std::string dollar = read_fixture("non_ascii_in_fact_name.rules");
    // The two bytes are swapped for the single byte "$" and the report is swapped back. An equal
    // result shows that the multi-byte sequence is reported exactly where any other unexpected
    // byte would be.
    dollar.replace(dollar.find("\xc3\xa9"), 2, "$");
    std::string line = refusal_of(dollar);
    line.replace(line.find('$'), 1, "\xc3\xa9");
    EXPECT_EQ(cases[0].output, line);
}

// White space is skipped between tokens but never inside one: a space splits a name, "& &" is not
// "&&", and "1 0" is not one value. Only the refusal is checked here, not the message.
TEST(RulesGrammar, NoWhiteSpaceInsideATokenOrAName) {
    for (const char* text : {"rule{r}if{Army Balance}then{E;}", "rule{r}if{A & & B}then{E;}",
                             "rule{r}if{X(a=1 0)}then{E;}"}) {
        RuleSet rules;
        qvtest::StdoutCapture out;
        EXPECT_FALSE(zul::parse_rules(text, rules)) << text;
    }
}

}  // namespace
