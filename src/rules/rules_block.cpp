/*
 * Loads the balance tables in a fixed order, checks them and frees them at shut-down.
 * load_rules_data parses the two set files into the global parsers first, because the race and
 * template loaders take their roots. It then runs each loader behind a splash text and ends with
 * check_rules_data. The check runs weapons, shields and armour first, then the weapon-skill count,
 * races, templates and unit skills, so the counts used as reference bounds come from tables
 * already checked. The first failed test throws through fail; otherwise the collected lines are
 * logged at Info and returned.
 */
#include "rules/rules_block.h"

#include "app/common/services.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/set_files.h"
#include "rules/skill.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "world/exceptions.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// What the check asks of one table.
struct TableRule {
    const char* file;
    const char* record;  // the record element's name
    // A count above needed passes; e.g. a weapons file with 40 records passes, one with 32 fails.
    int needed;          // records the game indexes by id
    const char* ids;     // the ids they run through
};

// The ids text only fills messages; nothing is tested against it.
const TableRule kWeaponRule = {"assets/balance/weapons.xml", "weapon", 33, "NONE to HAMMER"};
const TableRule kShieldRule = {"assets/balance/shields.xml", "shield", 11,
                               "None to GrimStewardShield"};
const TableRule kArmourRule = {"assets/balance/armour.xml", "armour", 29,
                               "the empty record 0, then HumanHelmet to DemonArmour"};
const TableRule kWeaponSkillRule = {"assets/balance/skills.xml", "skill", 33,
                                    "one per weapon, NONE to HAMMER"};
const TableRule kRaceRule = {"assets/balance/race_stats.xml", "race", 22,
                             "HUMAN_RACE to LICH_RACE"};
const TableRule kTemplateRule = {"assets/balance/unit_templates.xml", "UnitTemplate", 79,
                                 "KNIGHT to WHITE_MAGE"};

// Every check failure passes through here, so each message starts with the same prefix; being
// noreturn, nothing after a failed test runs.
[[noreturn]] void fail(const std::string& message) {
    throw qvx::QuorvaneExceptionBase("Rules data check failed: " + message);
}

// The table was read and holds the records the game needs; returns its count line.
template <class Record>
std::string check_count(const TableRule& rule, const Record* table, int count) {
    // A null table means its loader never set it, e.g. the file was missing, since a loader then
    // leaves the table as it was and it starts null.
    if (table == nullptr)
        fail((zul::Format("%1% was not read: there is no %2% table") % rule.file % rule.record)
                 .str());
    if (count < rule.needed)
        fail((zul::Format("%1% holds %2% <%3%> records; the game needs %4% (%5%)") % rule.file %
              count % rule.record % rule.needed % rule.ids)
                 .str());
    return (zul::Format("%1%: %2% %3% records (%4% needed: %5%)") % rule.file % count %
            rule.record % rule.needed % rule.ids)
        .str();
}

// Record n of the table carries id n in its id field (read by idOf).
template <class Record, class IdOf>
void check_ids(const TableRule& rule, const Record* table, int count, const char* field,
               IdOf idOf, std::vector<std::string>& lines) {
    // The count is checked first, so the loop below never indexes a null table; the count line is
    // pushed only after every id has passed.
    std::string line = check_count(rule, table, count);
    // Every record is tested, also those beyond the needed count; e.g. if slot 5 carries id 6, the
    // check fails naming record 5 and id 6.
    for (int n = 0; n < count; ++n) {
        if (idOf(table[n]) != n)
            fail((zul::Format("%1%, <%2%> record %3% (counting from 0) has %5% %4%; record n "
                              "must be the %2% of %5% n") %
                  rule.file % rule.record % n % idOf(table[n]) % field)
                     .str());
    }
    lines.push_back(line + ", record n has " + field + " n");
}

// One reference of a record to a slot of another table.
struct Reference {
    const char* field;
    int id;
    const char* table;  // the file of the table referred to
    int count;
};

// Checks the references of one record and returns them as "field id" pairs.
std::string check_references(const TableRule& rule, int record, const std::string& name,
                             const std::vector<Reference>& references) {
    std::string text;
    for (const Reference& reference : references) {
        // Ids run from 0 to the target table's loaded count minus 1; e.g. with 33 weapons, an offw
        // of 33 or -1 fails.
        if (reference.id < 0 || reference.id >= reference.count)
            fail((zul::Format("%1%, <%2%> record %3% (%4%): %5% %6% names no record of %7%, "
                              "which has %8%") %
                  rule.file % rule.record % record % name % reference.field % reference.id %
                  reference.table % reference.count)
                     .str());
        // The separator is added only once text is non-empty, giving "race 2, offw 5".
        text += (zul::Format("%1%%2% %3%") % (text.empty() ? "" : ", ") % reference.field %
                 reference.id)
                    .str();
    }
    return text;
}

// The set names a record uses, each checked against the set file's root.
std::string check_set_names(const TableRule& rule, int record, const std::string& name) {
    std::string text;
    // The loaders' whole reference list is scanned for every record, keeping the entries whose
    // file text and slot match this record.
    for (const SetReference& reference : set_references()) {
        if (std::string(reference.file) != rule.file || reference.record != record)
            continue;
        const zul::xml::SimpleXmlParser& parser =
            reference.skillSet ? skillsets_parser : effectsets_parser;
        const char* const setFile = reference.skillSet ? "assets/balance/skillsets.xml"
                                                       : "assets/balance/effectsets.xml";
        const char* const kind = reference.skillSet ? "skill set" : "effect set";
        const zul::xml::XmlElementPtr root = parser.getRoot();
        if (!root) {
            // The set file is optional: without it the set adds nothing (a warning below).
            text += (zul::Format(", %1% %2% (no set file)") % kind % reference.name).str();
            continue;
        }
        // This is the same findChild lookup that expanding the set uses, so a name that passes
        // here is one the expansion finds; a defined set that adds no entries still passes.
        if (!root->findChild(reference.name))
            fail((zul::Format("%1%, <%2%> record %3% (%4%): the %5% \"%6%\" is not defined in "
                              "%7%") %
                  rule.file % rule.record % record % name % kind % reference.name % setFile)
                     .str());
        text += (zul::Format(", %1% %2%") % kind % reference.name).str();
    }
    return text;
}

void check_races(std::vector<std::string>& lines) {
    lines.push_back(check_count(kRaceRule, races_table, races_count));
    for (int n = 0; n < races_count; ++n) {
        const RaceData& race = races_table[n];
        const std::string name = race.name;
        // Equal values pass; only a minimum above the maximum fails.
        if (race.minhp > race.maxhp)
            fail((zul::Format("%1%, <race> record %2% (%3%): minhp %4% is above maxhp %5%") %
                  kRaceRule.file % n % name % race.minhp % race.maxhp)
                     .str());
        // weapons_count has already passed its own count and id check, so this bound is never that
        // of a missing table.
        std::string line = check_references(
            kRaceRule, n, name, {{"weapon", race.weapon, kWeaponRule.file, weapons_count}});
        line += check_set_names(kRaceRule, n, name);
        lines.push_back((zul::Format("race %1% (%2%): hit points %3% to %4%, %5%") % n % name %
                         race.minhp % race.maxhp % line)
                            .str());
    }
}

void check_templates(std::vector<std::string>& lines) {
    // Besides type n at slot n, this requires at least 79 templates; races get no such id test.
    check_ids(kTemplateRule, unit_templates_table, unit_templates_count, "type",
              [](const UnitTemplate& record) { return record.type; }, lines);
    for (int n = 0; n < unit_templates_count; ++n) {
        const UnitTemplate& record = unit_templates_table[n];
        const std::string& name = record.typeName;
        // Each field is bounded by its target table's count; the three armour pieces are all
        // bounded by the armour table.
        std::string line = check_references(
            kTemplateRule, n, name,
            {{"race", record.race, kRaceRule.file, races_count},
             {"offw", record.offw, kWeaponRule.file, weapons_count},
             {"offw2", record.offw2, kWeaponRule.file, weapons_count},
             {"defw", record.defw, kShieldRule.file, shields_count},
             {"helmet", record.helmet, kArmourRule.file, armour_count},
             {"mail", record.mail, kArmourRule.file, armour_count},
             {"boots", record.boots, kArmourRule.file, armour_count}});
        // offw already lies inside the weapons table, since check_references fails first
        // otherwise, so only the weapon-skill table's upper bound remains; offw2 gets no such
        // test.
        if (record.offw >= weapon_skills_count)
            fail((zul::Format("%1%, <UnitTemplate> record %2% (%3%): its first weapon %4% has "
                              "no weapon-skill record in %5%") %
                  kTemplateRule.file % n % name % record.offw % kWeaponSkillRule.file)
                     .str());
        line += ", weapon skill " + std::to_string(record.offw);
        line += check_set_names(kTemplateRule, n, name);
        lines.push_back((zul::Format("template %1% (%2%): %3%") % n % name % line).str());
    }
}

void check_unit_skills(std::vector<std::string>& lines) {
    const char* const file = "assets/balance/skills/unit_skills.xml";
    // Every id that all_skill_ids gives must resolve through find_skill; the messages take the
    // last id of that list as the top of the range.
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
    // This never throws; it runs after the record checks, so a failure earlier leaves the warning
    // unlogged.
    if (!parser.getRoot())
        ZUL_LOG_WARNING("check_rules_data")
            << zul::Format("%1% was not read: races and unit templates get no %2% sets") % file %
                   kind;
}

void show_step(const char* text) { qvx::display().showSplashText(text); }

}  // namespace

// The set files are parsed before any table because the race and template loaders take their
// roots; a set file that fails to parse gives an empty root and the loads go on.
void load_rules_data() {
    // The two set files stay parsed for the whole run; races and unit templates take their
    // named sets from the two roots.
    const zul::xml::XmlElementPtr skillsets = parse_skillsets_file(skillsets_parser);
    const zul::xml::XmlElementPtr effectsets = parse_effectsets_file(effectsets_parser);
    show_step("Loading weapons...");
    xmlloaders::LoadWeapons(&weapons_table, &weapons_count);
    show_step("Loading shields...");
    xmlloaders::LoadShields(&shields_table, &shields_count);
    show_step("Loading armour...");
    xmlloaders::LoadArmour(&armour_table, &armour_count);
    show_step("Loading skills...");
    // Weapon skills load after the weapons; the check requires each template's first weapon to
    // index this table as well.
    xmlloaders::LoadSkills(&weapon_skills_table, &weapon_skills_count);
    show_step("Loading races...");
    xmlloaders::LoadRaces(&races_table, &races_count, skillsets, effectsets);
    show_step("Loading unit templates...");
    xmlloaders::LoadUnitTemplates(&unit_templates_table, &unit_templates_count, skillsets,
                                  effectsets);
    show_step("Loading unit skills...");
    qvx::LoadUnitSkills(&unit_skills);
    // The returned lines are dropped here; they were already written to the Info log.
    check_rules_data();
}

std::vector<std::string> check_rules_data() {
    std::vector<std::string> lines;
    // One generic lambda serves the weapon, shield and armour records, each read through its id
    // field.
    const auto id_of = [](const auto& record) { return record.id; };
    // Weapons, shields and armour go first, so their counts, used as bounds by the race and
    // template checks, are known to be set and large enough.
    check_ids(kWeaponRule, weapons_table, weapons_count, "id", id_of, lines);
    check_ids(kShieldRule, shields_table, shields_count, "id", id_of, lines);
    check_ids(kArmourRule, armour_table, armour_count, "id", id_of, lines);
    // Weapon skills get only the count test: their slots are not matched against an id field.
    lines.push_back(check_count(kWeaponSkillRule, weapon_skills_table, weapon_skills_count));
    check_races(lines);
    check_templates(lines);
    check_unit_skills(lines);
    warn_of_missing_set_file(skillsets_parser, "assets/balance/skillsets.xml", "skill");
    warn_of_missing_set_file(effectsets_parser, "assets/balance/effectsets.xml", "effect");
    // The lines reach the log only when every check passed, since any failure throws before this.
    for (const std::string& line : lines)
        ZUL_LOG_INFO("check_rules_data") << line;
    return lines;
}

// Tables are freed in an order that differs from the load order; the two set parsers are not
// cleared here, so their trees stay.
void release_rules_data() {
    ZUL_LOG_INFO("deinit_game") << "Deleting armour...";
    release_armour_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting weapons...";
    release_weapons_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting shields...";
    release_shields_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting weapon skills...";
    release_weapon_skills_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting races...";
    release_races_table();
    ZUL_LOG_INFO("deinit_game") << "Deleting unit templates...";
    release_unit_templates_table();
    ZUL_LOG_INFO("deinit_game") << "Unloadnig unit skills...";
    qvx::UnloadUnitSkills(&unit_skills);
}
