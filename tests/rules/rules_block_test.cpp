/*
 * Each test loads the rules block with load_rules_data from a BalanceFolder filled with our
 * balance files, with one left out, or with one replaced by edited text, and then checks what
 * comes out. It checks the splash texts, the table counts, the order of log lines, the lines
 * check_rules_data reports, and the single exception message a faulty file produces. The helpers
 * form a small pipeline. ours_with edits a copy of one of our files, load_failure turns a load
 * into a message string, and in_log_order reduces a captured log to the pieces a test looks for.
 * release_rules_data is checked last: it empties every table and logs in its own order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/balance_folder.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/rule_tables.h"
#include "rules/rules_block.h"
#include "rules/skill.h"
#include "support/fake_services.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using qvtest::BalanceFolder;
using qvtest::file_xml;
using qvtest::record_xml;
using qvtest::shield_fields;
using qvtest::weapon_fields;

// The names of our rules files. Tests that need a full set copy every one, and the optional-file
// tests leave a single one out by name.
const std::vector<std::string>& kOurFiles = qvtest::our_rules_files();

// Copies every file in kOurFiles into the folder, so a later write of one file replaces only that
// file.
void copy_our_tables(const BalanceFolder& folder) {
    for (const std::string& name : kOurFiles)
        folder.copyOurs(name);
}

// Our file with the first `from` replaced by `to`.
std::string ours_with(const std::string& name, const std::string& from, const std::string& to) {
    // Reads from the source tree and not from the folder, so each edit starts from our own text
    // whatever the folder already holds.
    std::string text = qvtest::TempDir::read(std::string(QV_SOURCE_DIR) + "/assets/balance/" + name);
    // Only the first occurrence of the piece is replaced. A missing piece records a nonfatal
    // failure and returns the text unedited, so that case's expected message fails too and points
    // at the piece.
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << from << " is not in " << name;
    else
        text.replace(at, from.size(), to);
    return text;
}

// The message of the rules block's failure, or "" when it loads.
std::string load_failure() {
    // Only QuorvaneExceptionBase is caught here. Any other exception leaves this function and
    // fails the test.
    try {
        load_rules_data();
    } catch (const qvx::QuorvaneExceptionBase& e) {
        return e.what();
    }
    // The empty string means load_rules_data returned without throwing.
    return "";
}

// The order of the lines that hold any of the pieces, as the pieces.
std::vector<std::string> in_log_order(const qvtest::LogCapture& log,
                                      const std::vector<std::string>& pieces) {
    // A line holding two pieces adds both, in the order of pieces, and a piece that appears on two
    // lines is added twice. Comparing the result with the same list therefore also checks that
    // each piece is logged exactly once.
    std::vector<std::string> seen;
    for (const std::string& line : log.lines())
        for (const std::string& piece : pieces)
            if (line.find(piece) != std::string::npos)
                seen.push_back(piece);
    return seen;
}

// A full, correct set of our files: the load must not throw, and it must show its splash texts,
// log lines and counts in a fixed order.
TEST(RulesBlock, LoadsTheTablesInOrderAfterTheirSplashTexts) {
    BalanceFolder folder;
    copy_our_tables(folder);
    qvtest::FakeDisplay display;
    qvx::ScopedDisplayService installed(display);
    qvtest::LogCapture log;

    // Called bare, so a throw here fails the test.
    load_rules_data();

    // The set files give no splash text. There are seven texts, one for each loader from weapons
    // to unit skills.
    EXPECT_EQ(display.splash,
              (std::vector<std::string>{"Loading weapons...", "Loading shields...",
                                        "Loading armour...", "Loading skills...",
                                        "Loading races...", "Loading unit templates...",
                                        "Loading unit skills..."}));
    // These are the record counts of our own data files, so they move whenever a record is added
    // to the assets.
    EXPECT_EQ(weapons_count, 33);
    EXPECT_EQ(shields_count, 11);
    EXPECT_EQ(armour_count, 29);
    EXPECT_EQ(weapon_skills_count, 33);
    EXPECT_EQ(races_count, 22);
    EXPECT_EQ(unit_templates_count, 79);
    // The two set files are parsed first, before any table loader, so races and templates can
    // resolve their sets. Each loader then logs its start, its parser run and its last tag, and
    // the check's first line comes only after unit skills.
    const std::vector<std::string> order = {
        "RunParser() with: assets/balance/skillsets.xml",
        "RunParser() with: assets/balance/effectsets.xml",
        "[xmlloaders::LoadWeapons] < LoadWeapons...",
        "RunParser() with: assets/balance/weapons.xml",
        "[xmlloaders::LoadWeapons] Loading tag... HAMMER",
        "[xmlloaders::LoadShields] < LoadShields...",
        "RunParser() with: assets/balance/shields.xml",
        "[xmlloaders::LoadShields] Loading tag... GrimStewardShield",
        "[xmlloaders::LoadArmour] < LoadArmour...",
        "RunParser() with: assets/balance/armour.xml",
        "[xmlloaders::LoadArmour] Loading tag... DemonArmour",
        "[xmlloaders::LoadSkills] < LoadSkills...",
        "RunParser() with: assets/balance/skills.xml",
        "[xmlloaders::LoadSkills] Loading tag... HAMMER",
        "[xmlloaders::LoadRaces] < LoadRaces...",
        "RunParser() with: assets/balance/race_stats.xml",
        "[xmlloaders::LoadRaces] Loading tag... Lich",
        "[xmlloaders::LoadUnitTemplates] < LoadUnitTemplates...",
        "RunParser() with: assets/balance/unit_templates.xml",
        "[xmlloaders::LoadUnitTemplates] Loading tag... WHITE_MAGE",
        "[qvx::LoadUnitSkills] < LoadUnitSkills...",
        "[check_rules_data] assets/balance/weapons.xml: 33 weapon records"};
    // The whole log is printed on failure to show where the order broke.
    EXPECT_EQ(in_log_order(log, order), order) << log.text();
    // Our data holds no word a converter does not know.
    EXPECT_EQ(log.text().find("ERROR:"), std::string::npos) << log.text();
}

// Loading without skillsets.xml must still succeed and only warn.
TEST(RulesBlock, SetFilesAreOptionalWithAWarning) {
    BalanceFolder folder;
    for (const std::string& name : kOurFiles)
        if (name != "skillsets.xml")
            folder.copyOurs(name);
    qvtest::LogCapture log;
    load_rules_data();
    const std::vector<std::string> warnings = {
        "[Warning] [check_rules_data] assets/balance/skillsets.xml was not read: races and unit "
        "templates get no skill sets",
        "assets/balance/effectsets.xml was not read"};
    // Only the skillsets warning appears. effectsets.xml was copied, so its "was not read" line
    // must be absent.
    EXPECT_EQ(in_log_order(log, warnings), std::vector<std::string>{warnings[0]}) << log.text();
}

// check_rules_data returns one line per check, and its layout is fixed by index below.
TEST(RulesBlock, CheckReportsWhatItCheckedOnOurData) {
    BalanceFolder folder;
    copy_our_tables(folder);
    load_rules_data();
    // With 22 races and 79 templates, the lines are: weapons, shields, armour and skills at 0 to
    // 3, the races table at 4, race 0 to 21 at 5 to 26, the templates table at 27, template 0 to
    // 78 at 28 to 106, and unit skills last, 108 lines in all.
    const std::vector<std::string> lines = check_rules_data();
    // Six table lines, one line per race and per template, the unit skills.
    ASSERT_EQ(lines.size(), 6u + 22u + 79u + 1u);
    // This line also states the rule that weapon record n has id n.
    EXPECT_EQ(lines[0], "assets/balance/weapons.xml: 33 weapon records (33 needed: NONE to "
                        "HAMMER), record n has id n");
    // Only a prefix is compared, so the rest of the shield and armour lines may change freely.
    EXPECT_EQ(lines[1].substr(0, 40), "assets/balance/shields.xml: 11 shield re");
    EXPECT_EQ(lines[2].substr(0, 39), "assets/balance/armour.xml: 29 armour re");
    EXPECT_EQ(lines[3], "assets/balance/skills.xml: 33 skill records (33 needed: one per weapon, "
                        "NONE to HAMMER)");
    EXPECT_EQ(lines[4], "assets/balance/race_stats.xml: 22 race records (22 needed: HUMAN_RACE "
                        "to LICH_RACE)");
    // 5 + 22 = 27: the templates table line follows the 22 race lines.
    EXPECT_EQ(lines[5 + 22], "assets/balance/unit_templates.xml: 79 UnitTemplate records (79 "
                             "needed: KNIGHT to WHITE_MAGE), record n has type n");
    // 5 + 11 = 16 is race 11, because race 0 sits at index 5. A race may list more than one skill
    // set.
    EXPECT_EQ(lines[5 + 11], "race 11 (Griffon): hit points 40 to 50, weapon 23, skill set beast, "
                             "skill set flyer");
    EXPECT_EQ(lines[6 + 22], "template 0 (Knight): race 0, offw 29, offw2 4, defw 6, helmet 2, "
                             "mail 6, boots 9, weapon skill 29, skill set knight, effect set "
                             "mounted");
    EXPECT_EQ(lines.back(), "assets/balance/skills/unit_skills.xml: 102 skills, every skill id 1 "
                            "to 102 has a record");
}

// A missing weapons file does not stop loading. Every later loader still runs, and the failure is
// raised afterwards by the check.
TEST(RulesBlock, MissingWeaponsFileLetsTheLaterLoadersRunThenTheCheckStops) {
    BalanceFolder folder;
    for (const std::string& name : kOurFiles)
        if (name != "weapons.xml")
            folder.copyOurs(name);
    qvtest::LogCapture log;

    // The failure arrives as one exception carrying the check's message, not as the parser's
    // error.
    EXPECT_EQ(load_failure(), "Rules data check failed: assets/balance/weapons.xml was not read: "
                              "there is no weapon table");
    const std::vector<std::string> order = {
        "[xmlloaders::LoadWeapons] < LoadWeapons...",
        "[Error] [qvx::RunParser] RunParser() failed to read file: assets/balance/weapons.xml",
        "[xmlloaders::LoadWeapons] LoadRootNode... done!",
        "[xmlloaders::LoadWeapons] root... not ok!",
        "[xmlloaders::LoadShields] < LoadShields...",
        "[xmlloaders::LoadArmour] Loading tag... DemonArmour",
        "[xmlloaders::LoadSkills] Loading tag... HAMMER",
        "[xmlloaders::LoadRaces] Loading tag... Lich",
        "[xmlloaders::LoadUnitTemplates] Loading tag... WHITE_MAGE",
        "[qvx::LoadUnitSkills] < LoadUnitSkills..."};
    EXPECT_EQ(in_log_order(log, order), order) << log.text();
    // The weapons table stays unset, while the tables after it load in full.
    EXPECT_EQ(weapons_table, nullptr);
    EXPECT_EQ(shields_count, 11);
    EXPECT_EQ(armour_count, 29);
    EXPECT_EQ(unit_templates_count, 79);
}

// Each case puts one faulty file among our own files, so the message must name that file and the
// first faulty record, counting records from 0.
TEST(RulesBlock, CheckNamesTheFileAndRecordOfTheFirstFault) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string message;
    };
    // Three weapon records, NONE, AXE and PIKE, well short of the 33 the check needs.
    std::vector<std::string> weapons;
    for (const char* id : {"NONE", "AXE", "PIKE"})
        weapons.push_back(record_xml("weapon", weapon_fields(id)));
    std::vector<std::string> swapped = weapons;
    std::swap(swapped[1], swapped[2]);
    // Set names are compared as whole text, so the trailing space in "mounted " makes an undefined
    // set.
    const std::vector<Case> cases = {
        {"too few weapons", "weapons.xml", file_xml("weapons", weapons),
         "Rules data check failed: assets/balance/weapons.xml holds 3 <weapon> records; the game "
         "needs 33 (NONE to HAMMER)"},
        {"shield root of another name", "shields.xml",
         file_xml("shield_list", {record_xml("shield", shield_fields("None"))}),
         "Rules data check failed: assets/balance/shields.xml was not read: there is no shield "
         "table"},
        {"a race's natural weapon beyond the weapons", "race_stats.xml",
         ours_with("race_stats.xml", "<weapon>10</weapon>", "<weapon>33</weapon>"),
         "Rules data check failed: assets/balance/race_stats.xml, <race> record 4 (Troll): weapon "
         "33 names no record of assets/balance/weapons.xml, which has 33"},
        {"a race whose minhp is above its maxhp", "race_stats.xml",
         ours_with("race_stats.xml", "<minhp>24</minhp>", "<minhp>31</minhp>"),
         "Rules data check failed: assets/balance/race_stats.xml, <race> record 1 (Dwarf): minhp "
         "31 is above maxhp 30"},
        {"a race naming an undefined skill set", "race_stats.xml",
         ours_with("race_stats.xml", "<skillset>trollRace</skillset>",
                   "<skillset>giants</skillset>"),
         "Rules data check failed: assets/balance/race_stats.xml, <race> record 4 (Troll): the "
         "skill set \"giants\" is not defined in assets/balance/skillsets.xml"},
        {"a template's shield beyond the shields", "unit_templates.xml",
         ours_with("unit_templates.xml", "<defw>HumanStrongShield</defw>", "<defw>12</defw>"),
         "Rules data check failed: assets/balance/unit_templates.xml, <UnitTemplate> record 0 "
         "(Knight): defw 12 names no record of assets/balance/shields.xml, which has 11"},
        {"a template naming an undefined effect set", "unit_templates.xml",
         ours_with("unit_templates.xml", "<effectset>mounted</effectset>",
                   "<effectset>mounted </effectset>"),
         "Rules data check failed: assets/balance/unit_templates.xml, <UnitTemplate> record 0 "
         "(Knight): the effect set \"mounted \" is not defined in "
         "assets/balance/effectsets.xml"},
        {"a template out of type order", "unit_templates.xml",
         ours_with("unit_templates.xml", "<type>TROLL</type>", "<type>KNIGHT</type>"),
         "Rules data check failed: assets/balance/unit_templates.xml, <UnitTemplate> record 1 "
         "(counting from 0) has type 0; record n must be the UnitTemplate of type n"},
        {"too few races", "race_stats.xml", "<races></races>",
         "Rules data check failed: assets/balance/race_stats.xml holds 0 <race> records; the "
         "game needs 22 (HUMAN_RACE to LICH_RACE)"},
    };
    // A fresh folder for each case keeps one case's faulty file out of the next case.
    for (const Case& c : cases) {
        BalanceFolder folder;
        copy_our_tables(folder);
        // Writes over the copied file of the same name.
        folder.write(c.file, c.text);
        EXPECT_EQ(load_failure(), c.message) << c.what;
    }

    // Records out of id order: the record's place is its id, so the check refuses the file.
    BalanceFolder folder;
    // Swaps the ids of AXE and PIKE through a placeholder, so the records keep their places but
    // record 1 now carries id 2.
    copy_our_tables(folder);
    // The relative path read here is the one the loader reads.
    std::string ours = qvtest::TempDir::read("assets/balance/weapons.xml");
    const std::string axe = "<id>AXE</id>", pike = "<id>PIKE</id>";
    ours.replace(ours.find(axe), axe.size(), "<id>TMP</id>");
    ours.replace(ours.find(pike), pike.size(), axe);
    // 12 is the length of "<id>TMP</id>", since 4 + 3 + 5 = 12.
    ours.replace(ours.find("<id>TMP</id>"), 12, pike);
    folder.write("weapons.xml", ours);
    EXPECT_EQ(load_failure(),
              "Rules data check failed: assets/balance/weapons.xml, <weapon> record 1 (counting "
              "from 0) has id 2; record n must be the weapon of id n");
}

// release_rules_data must clear every table and both skill lookups, and log its deletions in a
// fixed order.
TEST(RulesBlock, ReleaseFreesTheTablesInTheShutDownOrder) {
    BalanceFolder folder;
    copy_our_tables(folder);
    load_rules_data();
    // The capture starts after loading, so only release lines are seen.
    qvtest::LogCapture log;
    release_rules_data();
    EXPECT_EQ(weapons_table, nullptr);
    EXPECT_EQ(shields_table, nullptr);
    EXPECT_EQ(armour_table, nullptr);
    EXPECT_EQ(weapon_skills_table, nullptr);
    EXPECT_EQ(races_table, nullptr);
    EXPECT_EQ(unit_templates_table, nullptr);
    EXPECT_TRUE(unit_skills.empty());
    EXPECT_TRUE(all_skills_by_name().empty());
    // Armour is deleted before weapons, which is not the order of loading.
    const std::vector<std::string> order = {
        "[deinit_game] Deleting armour...",        "[deinit_game] Deleting weapons...",
        "[deinit_game] Deleting shields...",       "[deinit_game] Deleting weapon skills...",
        "[deinit_game] Deleting races...",         "[deinit_game] Deleting unit templates...",
        "[deinit_game] Unloadnig unit skills..."};
    EXPECT_EQ(in_log_order(log, order), order);

    // Tables never set: the lines all the same.
    log.clear();
    // Releasing again, with every table already unset, must log the same lines in the same order.
    release_rules_data();
    EXPECT_EQ(in_log_order(log, order), order);
}

}  // namespace
