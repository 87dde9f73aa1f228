/*
 * Evaluates rule conditions against a list of facts. Each condition tree is walked recursively:
 * FactExpr leaves test single patterns with fact_found, and groups combine their elements through
 * the same left-to-right walk. The file also defines the case-insensitive key order of ParamMap,
 * the name comparison iequal and to_text, all of which lower characters through the default
 * std::locale.
 */
#include "rules_eval.h"

#include <algorithm>
#include <locale>

namespace zul {

namespace {

unsigned char lower(char c, const std::locale& loc) {
    return static_cast<unsigned char>(std::tolower(c, loc));
}

// Every other operator, such as "&&" or "and" in any case, is combined as and.
bool is_or(const std::string& oper) { return oper == "||" || iequal(oper, "or"); }

bool pattern_value(const std::vector<ParsedData>& facts, const ParsedData& pattern) {
    // The pattern's "!" inverts the lookup, so !Idle is true exactly when no Idle fact is present.
    const bool negated = pattern.negation && *pattern.negation == "!";
    return fact_found(facts, pattern) != negated;
}

// Walks first (oper member)... with the running value.
template <class Member, class ValueOf>
bool sequence_value(const Member& first, const std::vector<std::pair<std::string, Member> >& rest,
                    const ValueOf& value_of) {
    bool value = value_of(first);
    for (const auto& step : rest) {
        const bool v = value_of(step.second);
        // There is no precedence. A || B && C with A false and B true returns true at the "||"
        // without evaluating C, while A && B || C is computed as (A && B) || C.
        if (is_or(step.first)) {
            value = value || v;
            if (value)
                return true;
        } else {
            value = value && v;
        }
    }
    return value;
}

bool expr_value(const std::vector<ParsedData>& facts, const FactExpr& expr) {
    return sequence_value(expr.first, expr.rest,
                          [&facts](const ParsedData& p) { return pattern_value(facts, p); });
}

bool group_value(const std::vector<ParsedData>& facts, const FactExprGroup& group);

struct ElementValue : boost::static_visitor<bool> {
    const std::vector<ParsedData>& facts;
    explicit ElementValue(const std::vector<ParsedData>& f) : facts(f) {}
    bool operator()(const FactExpr& expr) const { return expr_value(facts, expr); }
    bool operator()(const FactExprGroup& group) const { return group_value(facts, group); }
};

bool group_value(const std::vector<ParsedData>& facts, const FactExprGroup& group) {
    const ElementValue visitor(facts);
    return sequence_value(group.first, group.rest, [&visitor](const FactExprElement& e) {
        return boost::apply_visitor(visitor, e);
    });
}

bool params_match(const boost::optional<ParamMap>& a, const boost::optional<ParamMap>& b) {
    // Entries are compared in map order, which is the lower-case key order on both sides, so equal
    // maps line up pair by pair.
    if (a && b) {
        return a->size() == b->size() &&
               std::equal(a->begin(), a->end(), b->begin(),
                          [](const ParamMap::value_type& x, const ParamMap::value_type& y) {
                              return x.first == y.first && x.second == y.second;
                          });
    }
    // A fact from make_fact carries an empty map, so it matches a pattern written without
    // parentheses, such as Idle.
    if (a)
        return a->empty();
    if (b)
        return b->empty();
    return true;
}

}  // namespace

bool param_map_cmp::operator()(const std::string& a, const std::string& b) const {
    const std::locale loc;
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&loc](char x, char y) { return lower(x, loc) < lower(y, loc); });
}

bool iequal(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    const std::locale loc;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i], loc) != lower(b[i], loc))
            return false;
    }
    return true;
}

std::string to_text(const ParsedData& fact) {
    // A present but empty map still prints its parentheses, so make_fact("Idle") shows as Idle().
    std::string text = fact.negation ? *fact.negation : std::string();
    text += fact.name;
    if (fact.params) {
        text += '(';
        const char* separator = "";
        for (const auto& param : *fact.params) {
            text += separator + param.first + '=' + param.second;
            separator = ",";
        }
        text += ')';
    }
    return text;
}

bool fact_found(const std::vector<ParsedData>& facts, const ParsedData& pattern) {
    return std::any_of(facts.begin(), facts.end(), [&pattern](const ParsedData& fact) {
        return iequal(fact.name, pattern.name) && params_match(fact.params, pattern.params);
    });
}

bool condition_holds(const std::vector<ParsedData>& facts, const FactExprGroup& condition) {
    return group_value(facts, condition);
}

bool evaluate_rules(const std::vector<ParsedData>& facts, const RuleSet& rules,
                    std::vector<std::size_t>& fired) {
    bool any = false;
    // fired is not cleared; the indices are appended after whatever it already holds.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (condition_holds(facts, rules[i].condition)) {
            fired.push_back(i);
            any = true;
        }
    }
    return any;
}

}  // namespace zul
