// Evaluating a rule set against the facts of one update.
#ifndef QV_AGENTS_RULES_EVAL_H
#define QV_AGENTS_RULES_EVAL_H

#include <cstddef>
#include <vector>

#include "parsed_rules.h"

namespace zul {

// Whether the pattern (a fact of a condition, its "!" ignored) is among the facts: a name
// equal without regard to case and exactly the same parameters (keys and values compared
// with case; a missing parameter list matches only an empty one).
bool fact_found(const std::vector<ParsedData>& facts, const ParsedData& pattern);

// The value of a condition, left to right: "||"/"or" ends the walk as soon as the running
// value is true; "&&"/"and" combines with the running value.
bool condition_holds(const std::vector<ParsedData>& facts, const FactExprGroup& condition);

// Appends the indices of the rules whose conditions hold, in rule order, to `fired`; true when
// at least one does.
bool evaluate_rules(const std::vector<ParsedData>& facts, const RuleSet& rules,
                    std::vector<std::size_t>& fired);

}  // namespace zul

#endif
