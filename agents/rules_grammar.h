// Reading a rules file's text into a rule set.
#ifndef QV_AGENTS_RULES_GRAMMAR_H
#define QV_AGENTS_RULES_GRAMMAR_H

#include <string>

#include "parsed_rules.h"

namespace zul {

// Parses the whole text of a rules file. True only when the grammar matched and nothing but
// white space is left; then `rules` holds the rules in file order, else it is left unchanged.
// Faults are reported on standard output as "Error! Expecting <what> here: "<rest of text>"".
// Parentheses nested more than 100 deep are refused that way before parsing.
bool parse_rules(const std::string& text, RuleSet& rules);

}  // namespace zul

#endif
