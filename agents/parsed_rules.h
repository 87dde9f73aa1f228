// What a rules file turns into: facts as written, conditions over them and rules.
//
// The types are plain aggregates in the field order the grammar fills (the grammar's source
// adapts them as Fusion sequences); the agents copy them freely.
#ifndef QV_AGENTS_PARSED_RULES_H
#define QV_AGENTS_PARSED_RULES_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/optional.hpp>
#include <boost/variant.hpp>

namespace zul {

// Key order of parameter maps: keys are compared as their lower-case copies (default
// locale), so two keys that differ only in case are one key and the first one inserted stays.
struct param_map_cmp {
    bool operator()(const std::string& a, const std::string& b) const;
};

typedef std::map<std::string, std::string, param_map_cmp> ParamMap;

// One fact as written: Name, !Name, Name(key=value, ...).
struct ParsedData {
    boost::optional<std::string> negation;  // "!" when written with a leading "!"
    std::string name;
    boost::optional<ParamMap> params;       // present exactly when written with parentheses
};

// Facts joined by operators: first (oper first)...
struct FactExpr {
    ParsedData first;
    std::vector<std::pair<std::string, ParsedData> > rest;
};

struct FactExprGroup;
typedef boost::variant<FactExpr, boost::recursive_wrapper<FactExprGroup> > FactExprElement;

// A condition, or a parenthesised group inside one.
struct FactExprGroup {
    FactExprElement first;
    std::vector<std::pair<std::string, FactExprElement> > rest;
};

struct ParsedRule {
    std::string name;
    FactExprGroup condition;
    std::vector<ParsedData> conclusions;
};

typedef std::vector<ParsedRule> RuleSet;

// Case-insensitive equality of names and operators (default locale).
bool iequal(const std::string& a, const std::string& b);

// The fact as a rules file would write it, for diagnostics: !Name(a=1,b=2).
std::string to_text(const ParsedData& fact);

}  // namespace zul

#endif
