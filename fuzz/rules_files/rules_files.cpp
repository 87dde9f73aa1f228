// The agents' rules files: the text parsed into a rule set, and the same bytes read from a file
// as the agents load their files. A rule set that parses is then evaluated against the facts
// its own conclusions state, as an agent evaluates its rules at each update.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rule_libraries.h"
#include "rules_eval.h"
#include "rules_grammar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    zul::RuleSet rules;
    const bool parsed = zul::parse_rules(text, rules);

    const std::string path = qvfuzz::work_folder().write("fuzz.rules", text);
    // The file gives what the text gives.
    if (zul::ai::load_rule_file(path) != parsed)
        std::abort();
    if (!parsed)
        return 0;
    const zul::RuleSet* stored = zul::ai::find_rule_set(path);
    if (stored == nullptr || stored->size() != rules.size())
        std::abort();

    std::vector<zul::ParsedData> facts;
    for (const zul::ParsedRule& rule : rules) {
        qvfuzz::touch(rule.name);
        for (const zul::ParsedData& conclusion : rule.conclusions) {
            qvfuzz::touch(zul::to_text(conclusion));
            facts.push_back(conclusion);
        }
    }
    std::vector<std::size_t> fired;
    zul::evaluate_rules(facts, rules, fired);
    qvfuzz::touch(fired.size());
    return 0;
}
