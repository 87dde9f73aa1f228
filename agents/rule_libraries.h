// The rule sets of the process, each under the path of the rules file it was read from.
//
// Not locked: the library calls these only under its one mutex.
#ifndef QV_AGENTS_RULE_LIBRARIES_H
#define QV_AGENTS_RULE_LIBRARIES_H

#include <string>

#include "parsed_rules.h"

namespace zul {
namespace ai {

// The shipped rules, relative to the working directory, and the file of each agent.
extern const char* const default_rules_folder;  // "assets/ai/default/"
extern const char* const king_rules_file;       // "king.rules"
extern const char* const treasurer_rules_file;  // "treasurer.rules"
extern const char* const warlord_rules_file;    // "warlord.rules"
extern const char* const diplomat_rules_file;   // "diplomat.rules"

// The rule set stored under the path, or null.
const RuleSet* find_rule_set(const std::string& path);

// Stores a rule set under the path, replacing one already stored there.
void store_rule_set(const std::string& path, const RuleSet& rules);

// Reads and parses one rules file and stores its rule set. A file that cannot be opened is
// passed over silently; one that does not parse is reported by the grammar and not stored.
// True when a rule set was stored.
bool load_rule_file(const std::string& path);

// Loads the King's, Treasurer's, Warlord's and Diplomat's files of the folder, in this order.
void load_rule_libraries(const std::string& folder);

}  // namespace ai
}  // namespace zul

#endif
