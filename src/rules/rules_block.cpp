#include "rules/rules_block.h"

#include "app/common/services.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/set_files.h"
#include "rules/skill.h"
#include "world/exceptions.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// What the check asks of one table.
struct TableRule {
    const char* file;
    const char* record;  // the record element's name
    int needed;          // records the game indexes by id
    const char* ids;     // the ids they run through
};

const TableRule kWeaponRule = {"assets/balance/weapons.xml", "weapon", 33, "NONE to HAMMER"};
const TableRule kShieldRule = {"assets/balance/shields.xml", "shield", 11,
                               "None to GrimStewardShield"};
const TableRule kArmourRule = {"assets/balance/armour.xml", "armour", 29,
                               "the empty record 0, then HumanHelmet to DemonArmour"};

[[noreturn]] void fail(const std::string& message) {
    throw qvx::QuorvaneExceptionBase("Rules data check failed: " + message);
}

template <class Record>
void check_table(const TableRule& rule, const Record* table, int count,
                 std::vector<std::string>& lines) {
    if (table == nullptr)
        fail((zul::Format("%1% was not read: there is no %2% table") % rule.file % rule.record)
                 .str());
    if (count < rule.needed)
        fail((zul::Format("%1% holds %2% <%3%> records; the game needs %4% (%5%)") % rule.file %
              count % rule.record % rule.needed % rule.ids)
                 .str());
    for (int n = 0; n < count; ++n) {
        if (table[n].id != n)
            fail((zul::Format("%1%, <%2%> record %3% (counting from 0) has id %4%; record n "
                              "must be the %2% of id n") %
                  rule.file % rule.record % n % table[n].id)
                     .str());
    }
    lines.push_back((zul::Format("%1%: %2% %3% records (%4% needed: %5%), record n has id n") %
                     rule.file % count % rule.record % rule.needed % rule.ids)
                        .str());
}

void check_unit_skills(std::vector<std::string>& lines) {
    const char* const file = "assets/balance/skills/unit_skills.xml";
    for (int id : all_skill_ids()) {
        if (find_skill(id) == nullptr)
            fail((zul::Format("%1% has no record of skill id %2%; the game names the skills 1 "
                              "to %3%") % file % id % all_skill_ids().back())
                     .str());
    }
    lines.push_back((zul::Format("%1%: %2% skills, every skill id 1 to %3% has a record") %
                     file % unit_skills.size() % all_skill_ids().back())
                        .str());
}

// The set files are optional: without one, races and templates get no sets of that kind.
void warn_of_missing_set_file(const zul::xml::SimpleXmlParser& parser, const char* file,
                              const char* kind) {
    if (!parser.getRoot())
        ZUL_LOG_WARNING("check_rules_data")
            << zul::Format("%1% was not read: races and unit templates get no %2% sets") % file %
                   kind;
}

void show_step(const char* text) { qvx::display().showSplashText(text); }

}  // namespace

void load_rules_data() {
    // The two set files stay parsed for the whole run; the races and unit templates (still to
    // come, below) take their named sets from the two roots.
    parse_skillsets_file(skillsets_parser);
    parse_effectsets_file(effectsets_parser);
    show_step("Loading weapons...");
    xmlloaders::LoadWeapons(&weapons_table, &weapons_count);
    show_step("Loading shields...");
    xmlloaders::LoadShields(&shields_table, &shields_count);
    show_step("Loading armour...");
    xmlloaders::LoadArmour(&armour_table, &armour_count);
    // Still to come, in this order: "Loading skills..." (the weapon skills of "skills.xml"),
    // "Loading races..." ("race_stats.xml") and "Loading unit templates..."
    // ("unit_templates.xml"), the last two with the roots of the two set files.
    show_step("Loading unit skills...");
    qvx::LoadUnitSkills(&unit_skills);
    check_rules_data();
}

std::vector<std::string> check_rules_data() {
    std::vector<std::string> lines;
    check_table(kWeaponRule, weapons_table, weapons_count, lines);
    check_table(kShieldRule, shields_table, shields_count, lines);
    check_table(kArmourRule, armour_table, armour_count, lines);
    check_unit_skills(lines);
    warn_of_missing_set_file(skillsets_parser, "assets/balance/skillsets.xml", "skill");
    warn_of_missing_set_file(effectsets_parser, "assets/balance/effectsets.xml", "effect");
    for (const std::string& line : lines)
        ZUL_LOG_INFO("check_rules_data") << line;
    return lines;
}

void release_rules_data() {
    ZUL_LOG_INFO("deinit_game") << "Deleting armour...";
    release_armour_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting weapons...";
    release_weapons_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting shields...";
    release_shields_table();
    // Still to come, in this order: "Deleting weapon skills...", "Deleting races..." and
    // "Deleting unit templates...", with their tables, and "Unloadnig unit skills...", which
    // empties the unit skills with the lists the skills code derives from them.
}
