// Test helpers for the balance-file loaders, which read "assets/balance/..." relative to the
// working directory: a private data folder that is the working directory for the lifetime of
// the object, and record texts to fill it with.
#ifndef QV_TESTS_RULES_BALANCE_FOLDER_H
#define QV_TESTS_RULES_BALANCE_FOLDER_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "rules/rules_block.h"
#include "rules/work_folder.h"
#include "support/temp_dir.h"

namespace qvtest {

// The children of one record, tag and text, in file order. A text may itself be markup (the
// "index" children of an armour "body").
using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields with tag's text replaced, or the pair appended when the tag is not there.
inline Fields with(Fields fields, const std::string& tag, const std::string& text) {
    for (auto& field : fields) {
        if (field.first == tag) {
            field.second = text;
            return fields;
        }
    }
    fields.emplace_back(tag, text);
    return fields;
}

inline Fields without(Fields fields, const std::string& tag) {
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [&](const auto& field) { return field.first == tag; }),
                 fields.end());
    return fields;
}

inline std::string record_xml(const std::string& tag, const Fields& fields) {
    std::string text = "<" + tag + ">";
    for (const auto& field : fields)
        text += "<" + field.first + ">" + field.second + "</" + field.first + ">";
    return text + "</" + tag + ">\n";
}

inline std::string file_xml(const std::string& root, const std::vector<std::string>& records) {
    std::string text = "<" + root + ">\n";
    for (const std::string& record : records)
        text += record;
    return text + "</" + root + ">\n";
}

// A complete weapon record of our files' form.
inline Fields weapon_fields(const std::string& id) {
    return {{"id", id},          {"name", id + " name"}, {"descr", id + " text"},
            {"type", "eSlashing"}, {"unique", "no"},     {"shoot", "no"},
            {"twohanded", "no"}, {"accuracy", "80"},     {"rrate", "1"},
            {"based", "12"},     {"parry", "al3"},       {"wparried", "3"},
            {"sparried", "no"},  {"breaksh", "5"},       {"broken", "0"},
            {"ddam", "10"},      {"mddam", "40"},        {"stun", "5"},
            {"mstun", "25"},     {"secatt", "0"},        {"msecatt", "40"},
            {"secdef", "0"},     {"msecdef", "40"},      {"crhit", "10"},
            {"mcrhit", "40"},    {"penetr", "20"},       {"penetrk", "30"},
            {"pqk", "1.5"},      {"rubk", "30"},         {"length", "2"},
            {"cost", "8"},       {"pushOffChance", "15"}, {"strikeEpCost", "1"},
            {"bodyPart", "0"},   {"indirectFire", "0"},  {"magicHandler", "NULL"},
            {"targetingHandler", "select_target"}};
}

inline Fields shield_fields(const std::string& id) {
    return {{"id", id},     {"strength", "1.5"}, {"size", "2"},
            {"cost", "6"},  {"pic", "BSHIELD_PIC"}, {"descr", id + " text"}};
}

inline std::string index_xml(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values)
        text += "<index>" + value + "</index>";
    return text;
}

inline Fields armour_fields(const std::string& id) {
    return {{"id", id},
            {"descr", id + " text"},
            {"type", "ARMOUR_TYPE_HELMET"},
            {"weight", "ARMOUR_WEIGHT_LIGHT"},
            {"body", index_xml({"0", "0", "0", "0", "0", "1"})},
            {"protection",
             "<fromBashingWeapons>10</fromBashingWeapons><fromSlashingWeapons>9"
             "</fromSlashingWeapons><fromThrustingWeapons>8</fromThrustingWeapons>"
             "<fromMagic>7</fromMagic><fromFire>6</fromFire>"},
            {"cost", "3"},
            {"pic", "WP_HELMET_HUMANINF_PIC"}};
}

// The files of our balance data that the rules block reads, in "assets/balance/".
inline const std::vector<std::string>& our_rules_files() {
    static const std::vector<std::string> files = {
        "skillsets.xml",  "effectsets.xml", "weapons.xml",        "shields.xml",
        "armour.xml",     "skills.xml",     "race_stats.xml",     "unit_templates.xml",
        "skills/unit_skills.xml"};
    return files;
}

// A private data folder that is the working directory while the object lives. The rule
// tables are freed when it goes, so that no test sees another's tables.
class BalanceFolder {
public:
    BalanceFolder() = default;
    ~BalanceFolder() { release_rules_data(); }
    BalanceFolder(const BalanceFolder&) = delete;
    BalanceFolder& operator=(const BalanceFolder&) = delete;

    // Writes a file of "assets/balance/".
    void write(const std::string& name, const std::string& text) const {
        WorkFolder::write("assets/balance/" + name, text);
    }
    // Copies a file of the repository's "assets/balance/" in.
    void copyOurs(const std::string& name) const {
        write(name, TempDir::read(std::string(QV_SOURCE_DIR) + "/assets/balance/" + name));
    }

private:
    WorkFolder folder_;
};

}  // namespace qvtest

#endif
