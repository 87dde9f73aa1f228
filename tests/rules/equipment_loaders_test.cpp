/*
 * Tests the loaders that read weapon, shield and armour records from XML into the global tables
 * and their counts. Each test sets up a BalanceFolder, either copying the game's own files or
 * writing text built from the helpers: field lists edited with with and without, wrapped by
 * record_xml and file_xml. It then calls a loader and checks the table, the log, stdout or the
 * thrown exception. Weapon and armour numbers are read leniently, while shield numbers must be
 * exact. A missing required tag throws, and a bad root leaves the table empty.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <string>
#include <vector>

#include "rules/balance_folder.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/rules_enums.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using qvtest::armour_fields;
using qvtest::BalanceFolder;
using qvtest::file_xml;
using qvtest::index_xml;
using qvtest::record_xml;
using qvtest::shield_fields;
using qvtest::weapon_fields;
using qvtest::with;
using qvtest::without;

// The message of the exception that fn throws, or "" when it throws nothing.
template <class Exception, class Fn>
std::string message_of(Fn fn) {
    // Only Exception is caught here; any other exception type passes on to the caller.
    try {
        fn();
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

// These wrappers fit the void (*)() slot in the test cases and always load into the global tables.
void load_weapons() { xmlloaders::LoadWeapons(&weapons_table, &weapons_count); }
void load_shields() { xmlloaders::LoadShields(&shields_table, &shields_count); }
void load_armour() { xmlloaders::LoadArmour(&armour_table, &armour_count); }

TEST(EquipmentLoaders, OurFilesLoadEveryRecordWithoutAnUnknownWord) {
    BalanceFolder folder;
    for (const char* name : {"weapons.xml", "shields.xml", "armour.xml"})
        folder.copyOurs(name);
    qvtest::LogCapture log;
    testing::internal::CaptureStdout();
    load_weapons();
    load_shields();
    load_armour();
    // The files end with their root's end tag: the parser reports anything after it.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The ids must equal the record positions, because the game's code indexes the tables by id.
    ASSERT_EQ(weapons_count, 33);
    ASSERT_EQ(shields_count, 11);
    ASSERT_EQ(armour_count, 29);
    EXPECT_FALSE(log.contains("ERROR:")) << log.text();
    EXPECT_FALSE(log.contains("[Warning]")) << log.text();
    for (int id = 0; id < weapons_count; ++id) {
        EXPECT_EQ(weapons_table[id].id, id);
        // A pqk of zero would make that division fail.
        EXPECT_NE(weapons_table[id].pqk, 0.0f) << "penetrating damage is divided by pqk";
        EXPECT_EQ(weapons_table[id].picture, nullptr);
    }
    for (int id = 0; id < shields_count; ++id)
        EXPECT_EQ(shields_table[id].id, id);
    for (int id = 0; id < armour_count; ++id)
        EXPECT_EQ(armour_table[id].id, id);

    // The records the game's code picks by id have the qualities it counts on.
    for (int shooter : {3, 8, 28, 30}) {  // BOW, CROSSBOW, GCROSSBOW, SLING: arrows, fletchers
        EXPECT_NE(weapons_table[shooter].shoot, 0) << shooter;
        EXPECT_TRUE(weapons_table[shooter].type & eThrowing) << shooter;
        EXPECT_TRUE(weapons_table[shooter].indirectFire) << shooter;
    }
    // The crossbow's rrate is exactly 2.
    EXPECT_EQ(weapons_table[8].rrate, 2);
    EXPECT_EQ(weapons_table[4].type, eThrusting | eSlashing);
    EXPECT_EQ(weapons_table[14].type, eThrowing | eMagic);
    EXPECT_EQ(weapons_table[22].strikeEpCost, 0);  // NOTHING, the empty hand
    EXPECT_NE(weapons_table[26].magicHandler, nullptr);
    EXPECT_NE(weapons_table[27].magicHandler, nullptr);
    EXPECT_EQ(weapons_table[26].targetingHandler, &select_undead_target);
    EXPECT_EQ(weapons_table[4].magicHandler, nullptr);
    EXPECT_EQ(weapons_table[4].targetingHandler, &select_target);
    EXPECT_EQ(weapons_table[12].unique, 1);
    EXPECT_FLOAT_EQ(weapons_table[8].pqk, 1.2f);

    // Only record 0, the no-shield record, may have size 0; every other shield needs at least 1.
    EXPECT_EQ(shields_table[0].size, 0);
    EXPECT_EQ(shields_table[1].pic, 15);  // SSHIELD_PIC
    EXPECT_DOUBLE_EQ(shields_table[6].strength, 2.0);
    for (int id = 1; id < shields_count; ++id)
        EXPECT_GE(shields_table[id].size, 1) << id;

    // The castles' mail lists: light, light, heavy for men; light, heavy, very heavy for dwarves.
    EXPECT_EQ(armour_table[15].weight, 1);
    EXPECT_EQ(armour_table[4].weight, 1);
    EXPECT_EQ(armour_table[5].weight, 2);
    EXPECT_EQ(armour_table[19].weight, 1);
    EXPECT_GE(armour_table[17].weight, 2);
    EXPECT_GE(armour_table[18].weight, 2);
    // Armour types 1, 2 and 3 each appear in at least one record.
    EXPECT_EQ(armour_table[1].type, 1);
    EXPECT_EQ(armour_table[5].type, 2);
    EXPECT_EQ(armour_table[9].type, 3);
    EXPECT_EQ(armour_table[2].body[5], 2);  // a heavy helmet guards the head with 2
    EXPECT_EQ(armour_table[2].pic, 28);     // WP_HELMET_KNIGHT_PIC
    // Record 0 protects nothing. Every other armour protects something and has a picture.
    EXPECT_EQ(armour_table[0].getTotalProtection(), 0);
    for (int id = 1; id < armour_count; ++id) {
        EXPECT_GT(armour_table[id].getTotalProtection(), 0) << id;
        EXPECT_NE(armour_table[id].pic, 0) << id;
    }
}

TEST(EquipmentLoaders, WeaponFieldsConvertAsTheirWordsAndLenientNumbersSay) {
    BalanceFolder folder;
    // Each edit shows one conversion. "eThrowing|eThrusting" ORs the two flags, "YES" becomes 1,
    // "rn" becomes 2, and " 55 percent" becomes 55. "x9" becomes 0, "al2" becomes 2, "stdp"
    // becomes 1, bodyPart "2" counts as true, and "yes" for indirectFire is false. A weapon may
    // lack descr.
    auto odd = weapon_fields("BOW");
    odd = with(odd, "type", "eThrowing|eThrusting");
    odd = with(odd, "shoot", "YES");
    odd = with(odd, "twohanded", "rn");
    odd = with(odd, "accuracy", " 55 percent");  // leading blanks skipped, the rest ignored
    odd = with(odd, "based", "x9");              // no leading digits: 0
    odd = with(odd, "wparried", "al2");
    odd = with(odd, "sparried", "6");
    odd = with(odd, "parry", "stdp");
    odd = with(odd, "pqk", "0.75");
    odd = with(odd, "bodyPart", "2");
    odd = with(odd, "indirectFire", "yes");  // no digits: false
    odd = with(odd, "magicHandler", "dark_hand_power");
    odd = with(odd, "targetingHandler", "select_undead_target");
    odd = without(odd, "descr");
    // Tags are found in any letter case and in any order; other elements are skipped.
    auto upper = with(without(weapon_fields("AXE"), "cost"), "COST", "9");
    folder.write("weapons.xml",
                 file_xml("anything", {record_xml("weapon", weapon_fields("SWORD")),
                                       "<note>not a weapon</note>\n", record_xml("weapon", odd),
                                       record_xml("WEAPON", upper)}));
    load_weapons();

    // The note element is skipped, so the three weapon records fill slots 0 to 2.
    ASSERT_EQ(weapons_count, 3);
    const WeaponData& sword = weapons_table[0];
    // The id comes from the record's name (SWORD gives 4), while the other values are the helper's
    // defaults.
    EXPECT_EQ(sword.id, 4);
    EXPECT_EQ(sword.name, "SWORD name");
    EXPECT_EQ(sword.descr, "SWORD text");
    EXPECT_EQ(sword.parry, 3);
    EXPECT_EQ(sword.wparried, 3);
    EXPECT_EQ(sword.length, 2);
    EXPECT_FLOAT_EQ(sword.pqk, 1.5f);

    const WeaponData& bow = weapons_table[1];
    EXPECT_EQ(bow.id, 3);
    EXPECT_EQ(bow.descr, "");
    EXPECT_EQ(bow.type, eThrowing | eThrusting);
    EXPECT_EQ(bow.shoot, 1);
    EXPECT_EQ(bow.twohanded, 2);
    EXPECT_EQ(bow.accuracy, 55);
    EXPECT_EQ(bow.based, 0);
    EXPECT_EQ(bow.parry, 1);
    EXPECT_EQ(bow.wparried, 2);
    EXPECT_EQ(bow.sparried, 6);
    EXPECT_FLOAT_EQ(bow.pqk, 0.75f);
    EXPECT_TRUE(bow.bodyPart);
    EXPECT_FALSE(bow.indirectFire);
    EXPECT_NE(bow.magicHandler, nullptr);
    EXPECT_EQ(bow.targetingHandler, &select_undead_target);

    // The record's place, not its id, makes it record 2.
    EXPECT_EQ(weapons_table[2].id, 1);
    EXPECT_EQ(weapons_table[2].cost, 9);
}

TEST(EquipmentLoaders, UnknownWordsLogAndStoreTheFallback) {
    BalanceFolder folder;
    auto fields = with(weapon_fields("SWORD"), "unique", "1");
    fields = with(fields, "wparried", "0");
    folder.write("weapons.xml", file_xml("weapons", {record_xml("weapon", fields)}));
    qvtest::LogCapture log;
    load_weapons();
    ASSERT_EQ(weapons_count, 1);
    // "1" is not a word StringToYESNO knows, and "0" for wparried parses to zero. Each logs its
    // error and stores 0.
    EXPECT_EQ(weapons_table[0].unique, 0);
    EXPECT_EQ(weapons_table[0].wparried, 0);
    EXPECT_TRUE(log.contains("ERROR: int StringToYESNO(const std::string& val_) - unknown value!"));
    EXPECT_TRUE(
        log.contains("ERROR: int StringToParry(const std::string& val_) - atoi() -> zero!"));
}

TEST(EquipmentLoaders, MissingRequiredTagsStopTheLoadWithTheirMessage) {
    struct Case {
        const char* file;
        std::string text;
        void (*load)();
        std::string message;
    };
    // Each case removes or breaks one required tag. A shield without descr is fatal, unlike a
    // weapon or armour without one. A protection element with only fromBashingWeapons lacks the
    // next tag read, and a body with five values is rejected as a bad value.
    const std::string good_shield = record_xml("shield", shield_fields("Buckler"));
    const std::vector<Case> cases = {
        {"shields.xml",
         file_xml("shields",
                  {good_shield,
                   record_xml("shield", without(shield_fields("StrongShield"), "descr"))}),
         load_shields, "<descr> not found in <shield>"},
        {"shields.xml",
         file_xml("shields", {record_xml("shield", without(shield_fields("Buckler"), "size"))}),
         load_shields, "<size> not found in <shield>"},
        {"weapons.xml",
         file_xml("weapons", {record_xml("weapon", without(weapon_fields("AXE"), "cost"))}),
         load_weapons, "<cost> not found in <weapon>"},
        {"weapons.xml",
         file_xml("weapons", {record_xml("weapon", without(weapon_fields("AXE"), "magicHandler"))}),
         load_weapons, "<magicHandler> not found in <weapon>"},
        {"armour.xml",
         file_xml("armours", {record_xml("armour", without(armour_fields("HumanHelmet"), "pic"))}),
         load_armour, "<pic> not found in <armour>"},
        {"armour.xml",
         file_xml("armours",
                  {record_xml("armour",
                              with(armour_fields("HumanHelmet"), "protection",
                                   "<fromBashingWeapons>1</fromBashingWeapons>"))}),
         load_armour, "<fromSlashingWeapons> not found in <protection>"},
        {"armour.xml",
         file_xml("armours", {record_xml("armour", with(armour_fields("HumanHelmet"), "body",
                                                        index_xml({"1", "1", "1", "1", "1"})))}),
         load_armour, "Bad Xml value in: <body>"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case keeps one case's file from leaking into the next.
        BalanceFolder folder;
        folder.write(c.file, c.text);
        EXPECT_EQ(message_of<qvx::QuorvaneExceptionBase>(c.load), c.message) << c.text;
    }

    // The shields before the failing one stay loaded.
    BalanceFolder folder;
    folder.write("shields.xml", cases[0].text);
    EXPECT_THROW(load_shields(), qvx::XmlTagNoFoundException);
    // The count is 2, the number of shield records in the file, even though the second record
    // threw; slot 0 holds the Buckler read before the failure.
    ASSERT_EQ(shields_count, 2);
    EXPECT_EQ(shields_table[0].id, 1);
    EXPECT_EQ(shields_table[0].descr, "Buckler text");
}

TEST(EquipmentLoaders, ShieldNumbersAreReadStrictly) {
    for (const char* field : {"strength", "size", "cost"}) {
        BalanceFolder folder;
        // A leading blank, which weapons skip, makes the strict cast throw for each of the three
        // shield numbers.
        const auto fields = with(shield_fields("Buckler"), field, " 2");
        folder.write("shields.xml", file_xml("shields", {record_xml("shield", fields)}));
        EXPECT_THROW(load_shields(), boost::bad_lexical_cast) << field;
    }
}

TEST(EquipmentLoaders, ShieldFileNeedsItsRootAndAShield) {
    const std::string buckler = record_xml("shield", shield_fields("Buckler"));
    for (const std::string& text :
         {file_xml("shieldz", {buckler}), file_xml("shields", {"<other>1</other>"})}) {
        BalanceFolder folder;
        folder.write("shields.xml", text);
        qvtest::LogCapture log;
        // Neither a misnamed root nor a file without a shield element throws. The table stays null
        // and the count 0.
        load_shields();
        EXPECT_EQ(shields_table, nullptr) << text;
        EXPECT_EQ(shields_count, 0);
        // Nothing after the two first lines and RunParser's own.
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 3u) << log.text();
        EXPECT_NE(lines[0].find("[xmlloaders::LoadShields] < LoadShields..."), std::string::npos);
        EXPECT_NE(lines[2].find("[xmlloaders::LoadShields] LoadRootNode... done!"),
                  std::string::npos);
    }
    // The root's name is compared without regard to case; the records' ids are by name, any case.
    BalanceFolder folder;
    folder.write("shields.xml",
                 file_xml("SHIELDS", {record_xml("Shield", shield_fields("DWARFBUCKLER"))}));
    load_shields();
    ASSERT_EQ(shields_count, 1);
    // DWARFBUCKLER gets id 3 from its name. The other values come from the shield_fields helper.
    EXPECT_EQ(shields_table[0].id, 3);
    EXPECT_DOUBLE_EQ(shields_table[0].strength, 1.5);
    EXPECT_EQ(shields_table[0].size, 2);
    EXPECT_EQ(shields_table[0].cost, 6);
    EXPECT_EQ(shields_table[0].pic, 7);
}

TEST(EquipmentLoaders, AShieldOfNoSizeWarnsUnlessItIsTheNoShieldRecord) {
    BalanceFolder folder;
    folder.write("shields.xml",
                 file_xml("shields",
                          {record_xml("shield", with(shield_fields("None"), "size", "0")),
                           record_xml("shield", with(shield_fields("Buckler"), "size", "-1"))}));
    // The None record may have size 0. The Buckler's -1 warns once, naming its id and name.
    qvtest::LogCapture log;
    load_shields();
    ASSERT_EQ(shields_count, 2);
    const std::vector<std::string> lines = log.lines();
    int warnings = 0;
    for (const std::string& line : lines) {
        if (line.find("[Warning]") == std::string::npos)
            continue;
        ++warnings;
        EXPECT_NE(line.find("shield 1 (Buckler) has size -1"), std::string::npos) << line;
    }
    EXPECT_EQ(warnings, 1) << log.text();
}

TEST(EquipmentLoaders, ArmourBodyTakesTheFirstSixValuesAndProtectionItsFive) {
    BalanceFolder folder;
    // Only the first six of the seven values are read, so the 9 is ignored. " 2" and "2x" both
    // read as 2. The five protection numbers 10 to 6 and the missing descr show that armour takes
    // these from the helper's fields and tolerates no description.
    auto seven = with(armour_fields("KnightPlateArmour"), "body",
                      index_xml({"0", "0", "2", " 2", "2x", "0", "9"}));
    seven = without(seven, "descr");
    folder.write("armour.xml",
                 file_xml("armours", {record_xml("armour", armour_fields("NO")),
                                      record_xml("ARMOUR", seven)}));
    load_armour();
    ASSERT_EQ(armour_count, 2);
    EXPECT_EQ(armour_table[0].id, 0);
    const ArmourData& plate = armour_table[1];
    EXPECT_EQ(plate.id, 6);
    EXPECT_EQ(plate.descr, "");
    EXPECT_EQ(plate.type, 1);
    EXPECT_EQ(plate.weight, 1);
    EXPECT_EQ(plate.body, (std::array<std::int32_t, 6>{0, 0, 2, 2, 2, 0}));
    EXPECT_EQ(plate.fromBashingWeapons, 10);
    EXPECT_EQ(plate.fromSlashingWeapons, 9);
    EXPECT_EQ(plate.fromThrustingWeapons, 8);
    EXPECT_EQ(plate.fromMagic, 7);
    EXPECT_EQ(plate.fromFire, 6);
    EXPECT_EQ(plate.cost, 3);
    EXPECT_EQ(plate.pic, 27);
}

TEST(EquipmentLoaders, LoaderFrameLinesAndEmptyOrMissingFiles) {
    BalanceFolder folder;
    folder.write("armour.xml", file_xml("armours", {}));
    qvtest::LogCapture log;
    load_armour();
    // A root with no records still gets a table, just an empty one.
    EXPECT_NE(armour_table, nullptr);  // a root without records is a set, empty table
    EXPECT_EQ(armour_count, 0);

    // A missing file leaves the table as it was: here the empty one.
    ArmourData* const before = armour_table;
    ::unlink("assets/balance/armour.xml");
    load_armour();
    EXPECT_EQ(armour_table, before);

    std::vector<std::string> messages;
    for (const std::string& line : log.lines()) {
        if (line.find("[xmlloaders::LoadArmour] ") != std::string::npos)
            messages.push_back(line.substr(line.find("[xmlloaders::LoadArmour] ") + 25));
        else if (line.find("failed to read file") != std::string::npos)
            messages.push_back("(RunParser's Error line)");
    }
    // The "" entry is a logged line with nothing after the prefix. The second load stops at
    // "root... not ok!" after RunParser reports the missing file.
    const std::vector<std::string> expected = {
        "< LoadArmour...", "LoadRootNode... done!", "root... ok!", "", "get tags... ok!",
        "Cycle through tags...",
        "< LoadArmour...", "(RunParser's Error line)", "LoadRootNode... done!", "root... not ok!"};
    EXPECT_EQ(messages, expected) << log.text();
}

TEST(EquipmentLoaders, RecordLookupsAreBoundedAndReleaseEmptiesTheTables) {
    BalanceFolder folder;
    folder.copyOurs("weapons.xml");
    // Before any load the lookup returns null instead of reading a table.
    EXPECT_EQ(weapon_record(0), nullptr);
    load_weapons();
    // Valid ids run from 0 to 32 for the 33 shipped weapons; 33 and -1 both give null.
    EXPECT_EQ(weapon_record(32), &weapons_table[32]);
    EXPECT_EQ(weapon_record(33), nullptr);
    EXPECT_EQ(weapon_record(-1), nullptr);
    // Shields were never loaded in this test, so the shield lookup also returns null.
    EXPECT_EQ(shield_record(0), nullptr);
    // Releasing the weapons clears both the pointer and the count.
    release_weapons_table();
    EXPECT_EQ(weapons_table, nullptr);
    EXPECT_EQ(weapons_count, 0);
}

}  // namespace
