#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/balance_folder.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/rules_block.h"
#include "support/fake_services.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using qvtest::BalanceFolder;
using qvtest::file_xml;
using qvtest::record_xml;
using qvtest::shield_fields;
using qvtest::weapon_fields;

void copy_our_tables(const BalanceFolder& folder) {
    for (const char* name : {"weapons.xml", "shields.xml", "armour.xml", "skills/unit_skills.xml"})
        folder.copyOurs(name);
}

// The message of the rules block's failure, or "" when it loads.
std::string load_failure() {
    try {
        load_rules_data();
    } catch (const qvx::QuorvaneExceptionBase& e) {
        return e.what();
    }
    return "";
}

// The order of the lines that hold any of the pieces, as the pieces.
std::vector<std::string> in_log_order(const qvtest::LogCapture& log,
                                      const std::vector<std::string>& pieces) {
    std::vector<std::string> seen;
    for (const std::string& line : log.lines())
        for (const std::string& piece : pieces)
            if (line.find(piece) != std::string::npos)
                seen.push_back(piece);
    return seen;
}

TEST(RulesBlock, LoadsTheTablesInOrderAfterTheirSplashTexts) {
    BalanceFolder folder;
    copy_our_tables(folder);
    qvtest::FakeDisplay display;
    qvx::ScopedDisplayService installed(display);
    qvtest::LogCapture log;

    load_rules_data();

    EXPECT_EQ(display.splash,
              (std::vector<std::string>{"Loading weapons...", "Loading shields...",
                                        "Loading armour...", "Loading unit skills..."}));
    EXPECT_EQ(weapons_count, 33);
    EXPECT_EQ(shields_count, 11);
    EXPECT_EQ(armour_count, 29);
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
        "[qvx::LoadUnitSkills] < LoadUnitSkills...",
        "[check_rules_data] assets/balance/weapons.xml: 33 weapon records"};
    EXPECT_EQ(in_log_order(log, order), order) << log.text();
}

TEST(RulesBlock, SetFilesAreOptionalWithAWarning) {
    BalanceFolder folder;
    copy_our_tables(folder);
    folder.write("effectsets.xml", "<effectsets></effectsets>");
    qvtest::LogCapture log;
    load_rules_data();
    const std::vector<std::string> warnings = {
        "[Warning] [check_rules_data] assets/balance/skillsets.xml was not read: races and unit "
        "templates get no skill sets",
        "assets/balance/effectsets.xml was not read"};
    EXPECT_EQ(in_log_order(log, warnings), std::vector<std::string>{warnings[0]}) << log.text();
}

TEST(RulesBlock, CheckReportsWhatItCheckedOnOurData) {
    BalanceFolder folder;
    copy_our_tables(folder);
    load_rules_data();
    const std::vector<std::string> lines = check_rules_data();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "assets/balance/weapons.xml: 33 weapon records (33 needed: NONE to "
                        "HAMMER), record n has id n");
    EXPECT_EQ(lines[1].substr(0, 40), "assets/balance/shields.xml: 11 shield re");
    EXPECT_EQ(lines[2].substr(0, 39), "assets/balance/armour.xml: 29 armour re");
    EXPECT_EQ(lines[3], "assets/balance/skills/unit_skills.xml: 102 skills, every skill id 1 to "
                        "102 has a record");
}

TEST(RulesBlock, MissingWeaponsFileLetsTheLaterLoadersRunThenTheCheckStops) {
    BalanceFolder folder;
    for (const char* name : {"shields.xml", "armour.xml", "skills/unit_skills.xml"})
        folder.copyOurs(name);
    qvtest::LogCapture log;

    EXPECT_EQ(load_failure(), "Rules data check failed: assets/balance/weapons.xml was not read: "
                              "there is no weapon table");
    const std::vector<std::string> order = {
        "[xmlloaders::LoadWeapons] < LoadWeapons...",
        "[Error] [qvx::RunParser] RunParser() failed to read file: assets/balance/weapons.xml",
        "[xmlloaders::LoadWeapons] LoadRootNode... done!",
        "[xmlloaders::LoadWeapons] root... not ok!",
        "[xmlloaders::LoadShields] < LoadShields...",
        "[xmlloaders::LoadArmour] Loading tag... DemonArmour",
        "[qvx::LoadUnitSkills] < LoadUnitSkills..."};
    EXPECT_EQ(in_log_order(log, order), order) << log.text();
    EXPECT_EQ(weapons_table, nullptr);
    EXPECT_EQ(shields_count, 11);
    EXPECT_EQ(armour_count, 29);
}

TEST(RulesBlock, CheckNamesTheFileAndRecordOfTheFirstFault) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string message;
    };
    std::vector<std::string> weapons;
    for (const char* id : {"NONE", "AXE", "PIKE"})
        weapons.push_back(record_xml("weapon", weapon_fields(id)));
    std::vector<std::string> swapped = weapons;
    std::swap(swapped[1], swapped[2]);
    const std::vector<Case> cases = {
        {"too few weapons", "weapons.xml", file_xml("weapons", weapons),
         "Rules data check failed: assets/balance/weapons.xml holds 3 <weapon> records; the game "
         "needs 33 (NONE to HAMMER)"},
        {"shield root of another name", "shields.xml",
         file_xml("shield_list", {record_xml("shield", shield_fields("None"))}),
         "Rules data check failed: assets/balance/shields.xml was not read: there is no shield "
         "table"},
    };
    for (const Case& c : cases) {
        BalanceFolder folder;
        copy_our_tables(folder);
        folder.write(c.file, c.text);
        EXPECT_EQ(load_failure(), c.message) << c.what;
    }

    // Records out of id order: the record's place is its id, so the check refuses the file.
    BalanceFolder folder;
    copy_our_tables(folder);
    std::string ours = qvtest::TempDir::read("assets/balance/weapons.xml");
    const std::string axe = "<id>AXE</id>", pike = "<id>PIKE</id>";
    ours.replace(ours.find(axe), axe.size(), "<id>TMP</id>");
    ours.replace(ours.find(pike), pike.size(), axe);
    ours.replace(ours.find("<id>TMP</id>"), 12, pike);
    folder.write("weapons.xml", ours);
    EXPECT_EQ(load_failure(),
              "Rules data check failed: assets/balance/weapons.xml, <weapon> record 1 (counting "
              "from 0) has id 2; record n must be the weapon of id n");
}

TEST(RulesBlock, ReleaseFreesTheTablesInTheShutDownOrder) {
    BalanceFolder folder;
    copy_our_tables(folder);
    load_rules_data();
    qvtest::LogCapture log;
    release_rules_data();
    EXPECT_EQ(weapons_table, nullptr);
    EXPECT_EQ(shields_table, nullptr);
    EXPECT_EQ(armour_table, nullptr);
    const std::vector<std::string> order = {"[deinit_game] Deleting armour...",
                                            "[deinit_game] Deleting weapons...",
                                            "[deinit_game] Deleting shields..."};
    EXPECT_EQ(in_log_order(log, order), order);

    // Tables never set: the lines all the same.
    log.clear();
    release_rules_data();
    EXPECT_EQ(in_log_order(log, order), order);
}

}  // namespace
