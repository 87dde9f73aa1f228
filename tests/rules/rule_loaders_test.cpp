// The loaders of weapon skills, races and unit templates, and the template lookups.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <string>
#include <vector>

#include "app/common/services.h"
#include "rules/alignment.h"
#include "rules/balance_folder.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/set_files.h"
#include "rules/unit_template.h"
#include "rules/weapon_skill_data.h"
#include "support/fake_services.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using qvtest::BalanceFolder;
using qvtest::Fields;
using qvtest::file_xml;
using qvtest::record_xml;
using qvtest::with;
using qvtest::without;

// Numbers the twelve tags consecutively from first, so each loaded value shows which tag it came
// from. With first 200, secattsk is 200, secattsk_inc 201, crhitsk_inc 209, level_1 210 and
// addshld 211.
Fields skill_fields(const std::string& weapon, int first) {
    Fields fields = {{"weapon", weapon}};
    for (const char* tag : {"secattsk", "secattsk_inc", "secdefsk", "secdefsk_inc", "ddamsk",
                            "ddamsk_inc", "stunsk", "stunsk_inc", "crhitsk", "crhitsk_inc",
                            "level_1", "addshld"})
        fields.emplace_back(tag, std::to_string(first++));
    return fields;
}

// A complete race record with distinct values. The resistance children are written from slavery 8
// down to magic 1, and the expf children in reverse, so the loader is shown to read them by name,
// not by position.
Fields race_fields(const std::string& name) {
    return {{"name", name},
            {"namePl", name + "s"},
            {"minhp", "20"},
            {"maxhp", "26"},
            {"regeneration", "1"},
            {"moves", "4"},
            {"ep", "5"},
            {"maxep", "9"},
            {"food", "4"},
            {"ration", "1"},
            {"intel", "3"},
            {"size", "BIG"},
            {"skin", "2"},
            {"trainingb", "5"},
            {"armourb", "4"},
            {"superb", "8"},
            {"fastb", "3"},
            {"canFindFood", "true"},
            {"canRepair", "false"},
            {"canWearArmour", "true"},
            {"lifeType", "high undead"},
            {"summoned", "true"},
            {"beast", "true"},
            {"sacrificeCost", "12"},
            {"isManaCost", "true"},
            {"isRacist", "false"},
            {"resistance",
             "<slavery>8</slavery><morale>7</morale><stun>6</stun><crHit>5</crHit>"
             "<disease>4</disease><poison>3</poison><fire>2</fire><magic>1</magic>"},
            {"weapon", "22"},
            {"expf", "<skill>12</skill><bonus>11</bonus><base>100</base>"}};
}

// Two named skill sets: flyer gives the flight skill with no level written, and scout gives the
// scout skill at level 2.
const std::string kSkillSets =
    "<skillsets><flyer><skill><id>eFlightSkill</id></skill></flyer>"
    "<scout><skill><id>eScoutSkill</id><level>2</level></skill></scout></skillsets>";
// A single effect set, mounted, used by the race and template tests.
const std::string kEffectSets =
    "<effectsets><mounted><effect><id>eMountedEffect</id></effect></mounted></effectsets>";

// Loads races_table from the records, with the two set files above.
void load_races(const BalanceFolder& folder, const std::vector<std::string>& records) {
    // A fresh BalanceFolder has no set files, so both are written again on every call.
    folder.write("race_stats.xml", file_xml("races", records));
    folder.write("skillsets.xml", kSkillSets);
    folder.write("effectsets.xml", kEffectSets);
    // The parsers are declared in this scope and passed to the parse calls, so they last until
    // LoadRaces returns.
    zul::xml::SimpleXmlParser skills, effects;
    xmlloaders::LoadRaces(&races_table, &races_count, parse_skillsets_file(skills),
                          parse_effectsets_file(effects));
}

// Works like load_races, but for unit templates and unit_templates_table.
void load_templates(const BalanceFolder& folder, const std::vector<std::string>& records) {
    folder.write("unit_templates.xml", file_xml("unitTemplates", records));
    folder.write("skillsets.xml", kSkillSets);
    folder.write("effectsets.xml", kEffectSets);
    zul::xml::SimpleXmlParser skills, effects;
    xmlloaders::LoadUnitTemplates(&unit_templates_table, &unit_templates_count,
                                  parse_skillsets_file(skills), parse_effectsets_file(effects));
}

// Holds only type, race and offw, the three fields whose absence or bad value stops the template
// load in the incomplete-template test.
std::string minimal_template(const std::string& type) {
    return record_xml("UnitTemplate",
                      {{"type", type}, {"race", "DWARF_RACE"}, {"offw", "AXE"}});
}

// Of the four elements, the <other> one is skipped and the upper-case SKILL is counted, so three
// records load. Record 2 is the AXE record.
TEST(WeaponSkillLoader, RecordNIsTheNthElementAndNumbersAreLenient) {
    BalanceFolder folder;
    Fields third = with(skill_fields("AXE", 200), "secattsk", " 7 points");
    third = with(third, "addshld", "x");
    folder.write("skills.xml", file_xml("skills", {record_xml("skill", skill_fields("SWORD", 0)),
                                                   "<other><weapon>BOW</weapon></other>\n",
                                                   record_xml("SKILL", skill_fields("PIKE", 100)),
                                                   record_xml("skill", third)}));
    qvtest::LogCapture log;
    xmlloaders::LoadSkills(&weapon_skills_table, &weapon_skills_count);

    ASSERT_EQ(weapon_skills_count, 3);
    const WeaponSkillData& record = weapon_skills_table[2];
    // The weapon number is the record's index (2), not a conversion of the text "AXE".
    EXPECT_EQ(record.weapon, 2);  // its place, not its "weapon" text
    // " 7 points" reads as 7, so a leading blank and trailing words are tolerated. Further down,
    // "x" for addshld reads as 0.
    EXPECT_EQ(record.secattsk, 7);
    EXPECT_EQ(record.secattsk_inc, 201);
    EXPECT_EQ(record.crhitsk_inc, 209);
    EXPECT_EQ(record.level_1, 210);
    EXPECT_EQ(record.addshld, 0);
    // Record 1 is the PIKE record numbered from 100, and secdefsk is its third tag.
    EXPECT_EQ(weapon_skills_table[1].secdefsk, 102);
    EXPECT_NE(log.text().find("[xmlloaders::LoadSkills] Loading tag... AXE"), std::string::npos);

    // A record lacking addshld makes the loader throw, and the message names the missing tag and
    // its parent.
    folder.write("skills.xml",
                 file_xml("skills", {record_xml("skill", without(skill_fields("AXE", 0),
                                                                 "addshld"))}));
    try {
        xmlloaders::LoadSkills(&weapon_skills_table, &weapon_skills_count);
        ADD_FAILURE() << "a record without addshld loaded";
    } catch (const qvx::XmlTagNoFoundException& e) {
        EXPECT_STREQ(e.what(), "<addshld> not found in <skill>");
    }
}

// The expected numbers follow the conversions: "BIG" gives size 2 and "high undead" gives lifeType
// 3. Set names are looked up in kSkillSets and kEffectSets, in the order the record lists them.
TEST(RaceLoader, ReadsEveryFieldOfARace) {
    BalanceFolder folder;
    Fields sets = race_fields("Griffon");
    sets.emplace_back("skillsets", "<skillset>flyer</skillset><skillset>scout</skillset>");
    sets.emplace_back("effectsets", "<effectset>mounted</effectset>");
    qvtest::LogCapture log;
    load_races(folder, {record_xml("race", sets)});
    ASSERT_EQ(races_count, 1);
    const RaceData& race = races_table[0];

    EXPECT_STREQ(race.name, "Griffon");
    EXPECT_STREQ(race.namePl, "Griffons");
    EXPECT_EQ((std::vector<int>{race.minhp, race.maxhp, race.regeneration, race.moves, race.ep,
                                race.maxep, race.food, race.ration, race.intel, race.size,
                                race.skin, race.trainingb, race.armourb, race.superb, race.fastb,
                                race.sacrificeCost, race.weapon, race.lifeType}),
              (std::vector<int>{20, 26, 1, 4, 5, 9, 4, 1, 3, 2, 2, 5, 4, 8, 3, 12, 22, 3}));
    EXPECT_EQ((std::vector<bool>{race.canFindFood, race.canRepair, race.canWearArmour,
                                 race.summoned, race.beast, race.isManaCost, race.isRacist}),
              (std::vector<bool>{true, false, true, true, true, true, false}));
    // The resistance children in any order.
    EXPECT_EQ((std::vector<int>{race.magic, race.fire, race.poison, race.disease, race.crHit,
                                race.stun, race.morale, race.slavery}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ((std::vector<int>{race.base, race.bonus, race.skill}),
              (std::vector<int>{100, 11, 12}));
    ASSERT_EQ(race.skillSets.size(), 2u);
    EXPECT_EQ(race.skillSets[0].skillId, eFlightSkill);
    EXPECT_EQ(race.skillSets[1].skillId, eScoutSkill);
    EXPECT_EQ(race.skillSets[1].level, 2);
    ASSERT_EQ(race.effectSets.size(), 1u);
    EXPECT_EQ(race.effectSets[0].effectId, eMountedEffect);
    EXPECT_NE(log.text().find("[xmlloaders::LoadRaces] Loading tag... Griffon"),
              std::string::npos);
    // The whole record loads without any line marked as an error.
    EXPECT_EQ(log.text().find("ERROR:"), std::string::npos) << log.text();
}

// Record 0 has no set tags, which shows that the sets are optional. Record 1 carries a
// 40-character name, a word as its weapon, "15 or so" as minhp, the capitalised "True", and a set
// name that is not defined.
TEST(RaceLoader, NamesAreCutSetsAreOptionalAndNumbersLenient) {
    BalanceFolder folder;
    const std::string longName(40, 'n');
    Fields odd = with(race_fields(longName), "weapon", "SWORD");
    odd = with(odd, "minhp", "15 or so");
    odd = with(odd, "canRepair", "True");
    odd.emplace_back("skillsets", "<skillset>giants</skillset>");
    qvtest::LogCapture log;
    load_races(folder, {record_xml("race", race_fields("Plain")), record_xml("race", odd)});
    ASSERT_EQ(races_count, 2);

    EXPECT_TRUE(races_table[0].skillSets.empty());
    EXPECT_TRUE(races_table[0].effectSets.empty());
    const RaceData& race = races_table[1];
    // The name is cut to its first 31 characters.
    EXPECT_EQ(std::string(race.name), longName.substr(0, 31));
    EXPECT_EQ(race.weapon, 0);  // a word where a number belongs reads as weapon 0
    EXPECT_EQ(race.minhp, 15);
    // "True" is not a word StringToBool accepts, so it logs an error and stores false.
    EXPECT_FALSE(race.canRepair);
    EXPECT_NE(log.text().find("ERROR: bool StringToBool(const std::string& val_) - unknown value!"),
              std::string::npos);
    EXPECT_TRUE(race.skillSets.empty());  // an undefined set adds nothing
    // The reference is noted for the load-time check.
    ASSERT_FALSE(set_references().empty());
    // The undefined set "giants" is recorded under record index 1, the second race.
    EXPECT_EQ(set_references().back().name, "giants");
    EXPECT_EQ(set_references().back().record, 1);

    // Each of these tags is required: dropping any one of them throws XmlTagNoFoundException.
    for (const char* tag : {"expf", "namePl", "resistance", "beast"}) {
        BalanceFolder again;
        EXPECT_THROW(load_races(again, {record_xml("race", without(race_fields("Bad"), tag))}),
                     qvx::XmlTagNoFoundException)
            << tag;
    }
}

// KNIGHT maps to type 0, DWARF_RACE to race 1 and AXE to weapon 1. Every other number defaults to
// 0, the alignment to the neutral singleton, and the strings and sets to empty.
TEST(UnitTemplateLoader, AMinimalTemplateTakesTheDefaults) {
    BalanceFolder folder;
    Fields despic = {{"type", "TROLL"}, {"race", "TROLL_RACE"}, {"offw", "CLUB"},
                     {"despicV2", "troll"}};
    load_templates(folder, {minimal_template("KNIGHT"), record_xml("UnitTemplate", despic)});
    ASSERT_EQ(unit_templates_count, 2);
    const UnitTemplate& plain = unit_templates_table[0];
    EXPECT_EQ(plain.type, 0);
    EXPECT_EQ(plain.race, 1);
    EXPECT_EQ(plain.offw, 1);
    EXPECT_EQ((std::vector<int>{plain.builderId, plain.hero, plain.offw2, plain.defw, plain.mount,
                                plain.age, plain.attexp, plain.wdefexp, plain.sdefexp,
                                plain.kills, plain.helmet, plain.mail, plain.boots, plain.cost,
                                plain.upkeep, plain.food}),
              std::vector<int>(16, 0));
    EXPECT_EQ(plain.alignment, &qvx::NeutralAlignment::instance());
    EXPECT_TRUE(plain.battlepicV1.empty());
    EXPECT_TRUE(plain.despicV2.empty());
    EXPECT_TRUE(plain.skillSets.empty());
    // The troll gives only despicV2, and the loader copies it into battlepicV1 as well.
    EXPECT_EQ(unit_templates_table[1].battlepicV1, "troll");  // the portrait stands in
}

// The expected numbers follow the conversions: WOLFRIDER gives 21, the lower-case orc_race gives
// 3, "CITY_BLD|ALLY_BLD" gives 65 and "Yes" gives hero 1.
TEST(UnitTemplateLoader, ReadsEveryField) {
    BalanceFolder folder;
    const Fields fields = {
        {"type", "WOLFRIDER"},        {"race", "orc_race"},
        {"builderId", "CITY_BLD|ALLY_BLD"}, {"hero", "Yes"},
        {"offw", "YATAGHAN"},         {"offw2", "BOW"},
        {"defw", "orcbuckler"},       {"mount", "rn"},
        {"helmet", "OrcHelmet2"},     {"mail", "OrcArmour"},
        {"boots", "OrcBoots"},        {"alignment", "pureEvil"},
        {"food", "2"},                {"age", "20"},
        {"attexp", "35"},             {"wdefexp", "21"},
        {"sdefexp", "22"},            {"kills", "3"},
        {"cost", "34"},               {"upkeep", "4"},
        {"typeName", "Wolf rider"},   {"typeNamePl", "Wolf riders"},
        {"battlepicV1", "orc_wolf_rider"}, {"despicV2", "orc_portrait"},
        {"skillsets", "<skillset>flyer</skillset><skillset>unknown</skillset>"},
        {"effectsets", "<effectset>mounted</effectset>"}};
    qvtest::LogCapture log;
    load_templates(folder, {record_xml("UnitTemplate", fields)});
    ASSERT_EQ(unit_templates_count, 1);
    const UnitTemplate& t = unit_templates_table[0];
    EXPECT_EQ((std::vector<int>{t.type, t.race, t.builderId, t.hero, t.offw, t.offw2, t.defw,
                                t.mount, t.helmet, t.mail, t.boots, t.food, t.age, t.attexp,
                                t.wdefexp, t.sdefexp, t.kills, t.cost, t.upkeep}),
              (std::vector<int>{21, 3, 65, 1, 5, 3, 7, 2, 21, 3, 7, 2, 20, 35, 21, 22, 3, 34, 4}));
    EXPECT_EQ(t.alignment, &qvx::PureEvilAlignment::instance());
    EXPECT_EQ(t.typeName, "Wolf rider");
    EXPECT_EQ(t.typeNamePl, "Wolf riders");
    EXPECT_EQ(t.battlepicV1, "orc_wolf_rider");
    EXPECT_EQ(t.despicV2, "orc_portrait");
    // The undefined set "unknown" is dropped, leaving only flyer, and no error line is logged for
    // it.
    ASSERT_EQ(t.skillSets.size(), 1u);
    EXPECT_EQ(t.skillSets[0].skillId, eFlightSkill);
    ASSERT_EQ(t.effectSets.size(), 1u);
    EXPECT_EQ(log.text().find("ERROR:"), std::string::npos) << log.text();
}

// Unlike the skill and race loaders, this loader converts numbers with boost::lexical_cast.
TEST(UnitTemplateLoader, FieldFormsOutsideTheConvertersLogOrThrow) {
    BalanceFolder folder;
    // "1" is no yes/no word and "0" no weapon word: both log and store 0.
    Fields odd = {{"type", "KNIGHT"}, {"race", "HUMAN_RACE"}, {"offw", "SWORD"},
                  {"hero", "1"},      {"offw2", "0"}};
    qvtest::LogCapture log;
    load_templates(folder, {record_xml("UnitTemplate", odd)});
    EXPECT_EQ(unit_templates_table[0].hero, 0);
    EXPECT_EQ(unit_templates_table[0].offw2, 0);
    EXPECT_NE(log.text().find("ERROR: int StringToYESNO(const std::string& val_) - unknown value!"),
              std::string::npos);
    EXPECT_NE(log.text().find("ERROR: int StringToWeapon(const std::string& val_) - unknown value!"),
              std::string::npos);

    // Numbers are read strictly: a blank or a suffix is no number.
    for (const char* cost : {"12x", " 12", ""}) {
        BalanceFolder again;
        EXPECT_THROW(load_templates(again, {record_xml("UnitTemplate",
                                                       with(odd, "cost", cost))}),
                     boost::bad_lexical_cast)
            << "'" << cost << "'";
    }
}

// Each middle record lacks a required field or has a bad one. An unknown type word or a missing
// type leaves type -1, and an explicit offw of -1 fails like a missing one. The error line quotes
// the type and typeName, and the exception always carries the fixed message "Error initializing
// unit...".
TEST(UnitTemplateLoader, AnIncompleteTemplateStopsTheLoadAfterAnErrorLine) {
    struct Case {
        const char* what;
        Fields fields;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no type", {{"race", "HUMAN_RACE"}, {"offw", "SWORD"}, {"typeName", "Nobody"}},
         "[Error] [UnitTemplate::validate] Unit template contains uninitialized values (type: -1, "
         "name: Nobody"},
        {"an unknown type", {{"type", "king"}, {"race", "HUMAN_RACE"}, {"offw", "SWORD"}},
         "Unit template contains uninitialized values (type: -1, name: "},
        {"no race", {{"type", "TROLL"}, {"offw", "CLUB"}, {"typeName", "Troll"}},
         "Unit template contains uninitialized values (type: 1, name: Troll"},
        {"no offw", {{"type", "TROLL"}, {"race", "TROLL_RACE"}},
         "Unit template contains uninitialized values (type: 1, name: "},
        {"offw -1", {{"type", "TROLL"}, {"race", "TROLL_RACE"}, {"offw", "-1"}},
         "Unit template contains uninitialized values (type: 1, name: "},
    };
    for (const Case& c : cases) {
        BalanceFolder folder;
        qvtest::LogCapture log;
        try {
            load_templates(folder, {minimal_template("KNIGHT"), record_xml("UnitTemplate", c.fields),
                                    minimal_template("MERCRN")});
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const qvx::QuorvaneExceptionBase& e) {
            EXPECT_STREQ(e.what(), "Error initializing unit...") << c.what;
        }
        EXPECT_NE(log.text().find(c.line), std::string::npos) << c.what << "\n" << log.text();
        // The records before it stay loaded; the one after it is not read.
        ASSERT_EQ(unit_templates_count, 3) << c.what;
        EXPECT_EQ(unit_templates_table[0].type, 0) << c.what;
        // The unread third entry keeps the default type -1.
        EXPECT_EQ(unit_templates_table[2].type, -1) << c.what;
    }
}

// Runs the full start-up with our data files, removing only the first <offw> element from our
// templates.
TEST(UnitTemplateLoader, StartUpStopsAtATemplateWithoutOffw) {
    BalanceFolder folder;
    for (const char* name : {"skillsets.xml", "effectsets.xml", "weapons.xml", "shields.xml",
                             "armour.xml", "skills.xml", "race_stats.xml",
                             "skills/unit_skills.xml"})
        folder.copyOurs(name);
    std::string ours =
        qvtest::TempDir::read(std::string(QV_SOURCE_DIR) + "/assets/balance/unit_templates.xml");
    const std::string offw = "<offw>HPIKE</offw>";  // the first: template 11, the squire
    ours.erase(ours.find(offw), offw.size());
    folder.write("unit_templates.xml", ours);
    // The fake display records each splash message, so the test can show how far start-up got.
    qvtest::FakeDisplay display;
    qvx::ScopedDisplayService installed(display);
    qvtest::LogCapture log;

    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception.
    EXPECT_THROW(
        {
            try {
                load_rules_data();
            } catch (const qvx::QuorvaneExceptionBase& e) {
                EXPECT_STREQ(e.what(), "Error initializing unit...");
                throw;
            }
        },
        qvx::QuorvaneExceptionBase);
    EXPECT_NE(log.text().find("[Error] [UnitTemplate::validate] Unit template contains "
                              "uninitialized values (type: 11, name: Squire"),
              std::string::npos)
        << log.text();
    // Start-up ended there: the unit skills were not loaded.
    EXPECT_EQ(display.splash.back(), "Loading unit templates...");
    // Template 10, before the broken one, is loaded, while 12, after it, keeps the default type
    // -1.
    EXPECT_EQ(unit_templates_table[10].type, 10);
    EXPECT_EQ(unit_templates_table[12].type, -1);
}

// With only two templates loaded, get_unit_template returns a default record for a negative id and
// for any id from 2 on, including 78 and beyond.
TEST(UnitTemplateLookup, IdsZeroTo78AndDefaultsBeyond) {
    BalanceFolder folder;
    std::vector<std::string> records;
    for (const char* type : {"KNIGHT", "TROLL"})
        records.push_back(minimal_template(type));
    load_templates(folder, records);

    EXPECT_TRUE(get_unit_template(1).isValid());
    EXPECT_EQ(get_unit_template(1).type, 1);
    for (int id : {-1, 2, 78, 79, 1000}) {
        const UnitTemplate none = get_unit_template(id);
        EXPECT_FALSE(none.isValid()) << id;
        EXPECT_EQ(none.race, -1) << id;
        EXPECT_EQ(none.alignment, &qvx::NeutralAlignment::instance()) << id;
        EXPECT_TRUE(none.skillSets.empty()) << id;
    }
    // Type 0 is a real type, so a template with type 0 counts as valid. The default record fails
    // isValid, and the -1 type in the loader tests shows that -1 marks a missing type.
    UnitTemplate zero;
    zero.type = 0;
    EXPECT_TRUE(zero.isValid());
}

// With our full data, id 78 is the last that resolves and 79 gives a default record.
TEST(UnitTemplateLookup, OurTemplate78IsTheLastAndACopy) {
    BalanceFolder folder;
    folder.copyOurs("unit_templates.xml");
    folder.copyOurs("skillsets.xml");
    folder.copyOurs("effectsets.xml");
    zul::xml::SimpleXmlParser skills, effects;
    xmlloaders::LoadUnitTemplates(&unit_templates_table, &unit_templates_count,
                                  parse_skillsets_file(skills), parse_effectsets_file(effects));
    UnitTemplate last = get_unit_template(78);
    EXPECT_EQ(last.type, 78);
    // get_unit_template returns a copy, so changing it leaves the table entry unchanged.
    last.typeName = "changed";
    EXPECT_NE(unit_templates_table[78].typeName, "changed");
    EXPECT_FALSE(get_unit_template(79).isValid());
}

// The picture name is "units_v1/" plus battlepicV1 plus a suffix. The recorded requests show the
// first flag choosing front over rear and the second adding "_dismounted".
TEST(UnitTemplatePicture, BattlePictureNamesOfUnitsV1) {
    qvtest::FakePictures pictures;
    qvx::ScopedPictureService installed(pictures);
    pictures.available["units_v1/knight_front_dismounted"] = {40, 40};
    UnitTemplate knight;
    knight.battlepicV1 = "knight";

    // Only the front dismounted picture exists, so every other combination returns nullptr, while
    // each call still records its request in order.
    EXPECT_EQ(knight.getBattlePicture(false, false), nullptr);
    EXPECT_NE(knight.getBattlePicture(true, true), nullptr);
    EXPECT_EQ(knight.getBattlePicture(false, true), nullptr);
    EXPECT_EQ(knight.getBattlePicture(true, false), nullptr);
    EXPECT_EQ(pictures.resources,
              (std::vector<std::string>{"units_v1/knight_rear", "units_v1/knight_front_dismounted",
                                        "units_v1/knight_rear_dismounted",
                                        "units_v1/knight_front"}));
}

}  // namespace
