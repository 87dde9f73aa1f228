/*
 * Holds the process's rule sets in one map keyed by file path. The map is filled by reading and
 * parsing the four agents' files of a folder, and each agent's think reads it through
 * find_rule_set.
 */
#include "rule_libraries.h"

#include <fstream>
#include <iterator>
#include <map>

#include "rules_grammar.h"

namespace zul {
namespace ai {

const char* const default_rules_folder = "assets/ai/default/";
const char* const king_rules_file = "king.rules";
const char* const treasurer_rules_file = "treasurer.rules";
const char* const warlord_rules_file = "warlord.rules";
const char* const diplomat_rules_file = "diplomat.rules";

namespace {

// Paths are compared with case, as the file system does.
std::map<std::string, RuleSet>& rule_libraries() {
    // A function-local static, created on first use.
    static std::map<std::string, RuleSet> libraries;
    return libraries;
}

// The whole file with each '\r' before a '\n' dropped.
bool read_text(const std::string& path, std::string& text) {
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
        return false;
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.clear();
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Only a '\r' directly before a '\n' is dropped, so "a\r\r\nb" becomes "a\r\nb".
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return true;
}

}  // namespace

const RuleSet* find_rule_set(const std::string& path) {
    const auto& libraries = rule_libraries();
    const auto it = libraries.find(path);
    return it == libraries.end() ? nullptr : &it->second;
}

void store_rule_set(const std::string& path, const RuleSet& rules) {
    rule_libraries()[path] = rules;
}

bool load_rule_file(const std::string& path) {
    std::string text;
    if (!read_text(path, text))
        return false;
    RuleSet rules;
    if (!parse_rules(text, rules))
        return false;
    // Reached only after a successful parse, so a file that fails leaves any rule set stored
    // earlier under this path in place.
    rule_libraries()[path].swap(rules);
    return true;
}

void load_rule_libraries(const std::string& folder) {
    // A file that fails to load does not stop the others, and the results are not checked.
    for (const char* file :
         {king_rules_file, treasurer_rules_file, warlord_rules_file, diplomat_rules_file})
        load_rule_file(folder + file);
}

}  // namespace ai
}  // namespace zul
