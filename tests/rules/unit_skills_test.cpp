/*
 * Checks the unit skill loader against the shipped skills file and against small files written
 * into a temporary work folder: how records are read, which bad values throw which exception, and
 * what stays in the table after a failure. It also covers the lookups built from the loaded table
 * (find_skill, all_skills_by_name, skill_ids_of_category), a skill's one-line kind description,
 * and the registry of skill logics. Each fixture test empties the global unit_skills in TearDown,
 * so no test inherits another's records. A SkillsFolder must stay alive while LoadUnitSkills runs,
 * because the loader finds its file by relative path.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "abilities/dummy_logic.h"
#include "abilities/skill_logic_registry.h"
#include "rules/skill.h"
#include "rules/skill_state.h"
#include "world/exceptions.h"
#include "rules/work_folder.h"
#include "zul/log_capture.h"

namespace fs = std::filesystem;

namespace {

// The path is relative, so it resolves against the current folder: the repository's file normally,
// or the test's own text while a SkillsFolder has switched to a temporary folder.
const char* const skills_file = "assets/balance/skills/unit_skills.xml";

// Reading in binary mode keeps line endings as they are, so the edited text written back differs
// from the original only where the test changes it.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A work folder whose skills file holds the given text (or that has none).
class SkillsFolder {
public:
    // Enters an empty temporary folder, so the loader finds no skills file at all.
    SkillsFolder() = default;
    // WorkFolder::write creates the parent folders, so the text lands at the same relative path
    // the loader opens.
    explicit SkillsFolder(const std::string& content) { folder_.write(skills_file, content); }

private:
    // Its lifetime is the span during which the current folder is the temporary one.
    qvtest::WorkFolder folder_;
};

// One complete record; fields can be replaced or dropped by tag.
std::string record(const std::string& id, const std::string& name,
                   const std::string& replace_tag = "", const std::string& replacement = "") {
    // The fields come in a fixed order. When replace_tag names a field, that field's whole element
    // is swapped for replacement, and an empty replacement drops the field, as the missing-name
    // row does.
    const std::pair<std::string, std::string> fields[] = {
        {"id", id}, {"type", "eGlobalSkill"}, {"useType", "eUserActivatedSkill"},
        {"globalUse", "eOnGlobalUserClick"}, {"category", "eDetectionSkillCategory"},
        {"battleUse", "eNotApplicableBattleUse"}, {"stackable", "eNonStackableSkill"},
        {"name", name}, {"verb", "scouts"}, {"description", "Looks around."},
        {"impl", "ScoutLogic"}, {"cooldown", "2"}, {"epCost", "65535"}, {"mpCost", "3"},
        {"priority", "restCatDefPriority"}, {"alignment", "eGoodAlignmentSkill"},
        {"behaviour", "eMeanBehaviourSkill"}, {"visible", "1"}};
    std::string text = "<skill>";
    for (const auto& field : fields) {
        // The default empty replace_tag matches no field, so the record comes out complete.
        if (field.first == replace_tag)
            text += replacement;
        else
            text += "<" + field.first + ">" + field.second + "</" + field.first + ">";
    }
    return text + "</skill>";
}

// Wraps the records in the root element the loader expects.
std::string file_of(const std::string& records) { return "<skills>" + records + "</skills>"; }

class UnitSkills : public ::testing::Test {
protected:
    // Empties the global table, so records never carry over into the next test.
    void TearDown() override { qvx::UnloadUnitSkills(&unit_skills); }
};

TEST_F(UnitSkills, OurFileLoadsEverySkillOnce) {
    qvtest::LogCapture log;
    qvx::LoadUnitSkills(&unit_skills);
    // Together with the id-set checks below, 102 records with 102 distinct ids from 1 to 102 means
    // each id in that range appears exactly once.
    ASSERT_EQ(unit_skills.size(), 102u);
    EXPECT_TRUE(log.contains("[qvx::LoadUnitSkills] < LoadUnitSkills..."));
    EXPECT_TRUE(log.contains("[qvx::LoadUnitSkills] root ok, loading tags:"));
    EXPECT_TRUE(log.contains("[qvx::LoadUnitSkills] eBattleCry"));

    std::set<int> ids;
    std::set<std::string> names;
    for (const auto& skill : unit_skills) {
        SCOPED_TRACE(skill->name);
        ids.insert(skill->id);
        names.insert(skill->name);
        EXPECT_NE(skill->impl, nullptr);
        EXPECT_FALSE(skill->name.empty());
        EXPECT_FALSE(skill->description.empty());
        // Strings are read untrimmed, so a stray space in the file would survive loading. An empty
        // verb is allowed and is skipped here.
        for (const std::string* text : {&skill->name, &skill->description, &skill->verb}) {
            if (!text->empty()) {
                EXPECT_NE(text->front(), ' ');
                EXPECT_NE(text->back(), ' ');
            }
        }
        // Only the slayer skills are of the slayer category.
        EXPECT_EQ(skill->category == eSlayerSkillCategory,
                  skill->id >= eDwarfSlayerSkill && skill->id <= eHumanSlayerSkill);
    }
    EXPECT_EQ(ids.size(), 102u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 102);
    EXPECT_EQ(names.size(), 102u) << "skill sets sort by name: names must differ";
    // find_skill must resolve every id that all_skill_ids reports, not only the ids the file
    // happens to hold.
    for (int id : all_skill_ids())
        ASSERT_NE(find_skill(id), nullptr) << id;
}

TEST_F(UnitSkills, OneWordInTheWrongCaseStopsTheLoad) {
    std::string text = read_file(skills_file);
    // The type word of the fourth record.
    std::size_t at = 0;
    // Each search starts one past the previous match. After four passes, at sits just inside the
    // fourth <skill> tag, and the <type> search that follows lands in that record.
    for (int i = 0; i < 4; ++i)
        at = text.find("<skill>", at) + 1;
    at = text.find("<type>", at) + std::string("<type>").size();
    const std::size_t end = text.find("</type>", at);
    std::string word = text.substr(at, end - at);
    // Makes sure the word is a known type, so that lowercasing it is the only invalid change in
    // the file.
    ASSERT_TRUE(word == "eGlobalSkill" || word == "eBattleSkill") << word;
    std::transform(word.begin(), word.end(), word.begin(), ::tolower);
    text.replace(at, end - at, word);

    // The edited text goes into the temporary folder, and the repository's file is left untouched.
    SkillsFolder folder(text);
    try {
        qvx::LoadUnitSkills(&unit_skills);
        FAIL() << "no exception";
    } catch (const qvx::BadXmlValueException& e) {
        EXPECT_STREQ(e.what(), "Bad Xml value in: <type>");
    }
    // The records before it stay, and so does the failed one.
    ASSERT_EQ(unit_skills.size(), 4u);
    EXPECT_EQ(unit_skills[2]->id, 3);
    EXPECT_EQ(unit_skills[3]->id, 4);
}

// First a full load, then a load with no skills file. The message names the relative path, and the
// 102 records remain, so the missing file is reported before the table is touched.
TEST_F(UnitSkills, AMissingFileLeavesTheTableAlone) {
    qvx::LoadUnitSkills(&unit_skills);
    SkillsFolder folder;
    try {
        qvx::LoadUnitSkills(&unit_skills);
        FAIL() << "no exception";
    } catch (const qvx::QuorvaneExceptionBase& e) {
        EXPECT_STREQ(e.what(), "'assets/balance/skills/unit_skills.xml' not found!");
    }
    EXPECT_EQ(unit_skills.size(), 102u);
}

TEST_F(UnitSkills, ReadingARecord) {
    // Tags in any case and order, other children ignored, "verb" optional, the same id twice.
    const std::string shuffled =
        "<SKILL><Visible>0</Visible><BEHAVIOUR>eNobleBehaviourSkill</BEHAVIOUR>"
        "<alignment>eEvilAlignmentSkill</alignment><priority>foodCatDefPriority</priority>"
        "<mpcost>0</mpcost><epcost>4</epcost><cooldown>1</cooldown><impl>DummyLogic</impl>"
        "<note>ignored</note><description>Second.</description><name>Beta</name>"
        "<stackable>eStackableSkill</stackable><battleUse>eOnBeingHurt</battleUse>"
        "<category>eUndefinedSkillCategory</category><globalUse>eNotApplicableGlobalUse</globalUse>"
        "<usetype>ePassiveSkill</usetype><type>eBattleSkill</type><ID>eScoutSkill</ID></SKILL>";
    // The first record is the complete default. The <other> element between records is skipped,
    // and the shuffled record repeats eScoutSkill, yet both records are stored.
    SkillsFolder folder(file_of(record("eScoutSkill", "Alpha") + "<other>x</other>" + shuffled));
    qvx::LoadUnitSkills(&unit_skills);
    ASSERT_EQ(unit_skills.size(), 2u);

    const qvx::Skill& first = *unit_skills[0];
    EXPECT_EQ(first.id, eScoutSkill);
    EXPECT_EQ(first.type, eGlobalSkill);
    EXPECT_EQ(first.useType, eUserActivatedSkill);
    EXPECT_EQ(first.globalUse, eOnGlobalUserClick);
    EXPECT_EQ(first.category, eDetectionSkillCategory);
    EXPECT_EQ(first.battleUse, eNotApplicableBattleUse);
    EXPECT_EQ(first.stackable, eNonStackableSkill);
    EXPECT_EQ(first.name, "Alpha");
    EXPECT_EQ(first.verb, "scouts");
    EXPECT_EQ(first.description, "Looks around.");
    // impl holds the same pointer that the registry maps the name to.
    EXPECT_EQ(first.impl, skill_logic_registry.at("ScoutLogic"));
    EXPECT_EQ(first.cooldown, 2);
    EXPECT_EQ(first.epCost, 65535);
    EXPECT_EQ(first.mpCost, 3);
    EXPECT_EQ(first.priority, restCatDefPriority);
    EXPECT_EQ(first.alignment, eGoodAlignmentSkill);
    EXPECT_EQ(first.behaviour, eMeanBehaviourSkill);
    EXPECT_TRUE(first.visible);

    const qvx::Skill& second = *unit_skills[1];
    EXPECT_EQ(second.name, "Beta");
    // A record without <verb> gets an empty verb instead of an error.
    EXPECT_EQ(second.verb, "");
    EXPECT_EQ(second.battleUse, eOnBeingHurt);
    EXPECT_EQ(second.priority, foodCatDefPriority);
    EXPECT_FALSE(second.visible);

    // With the id stored twice, find_skill answers the first record. An absent id and 0 both give
    // null.
    EXPECT_EQ(find_skill(eScoutSkill), &first);
    EXPECT_EQ(find_skill(eBardSkill), nullptr);
    EXPECT_EQ(find_skill(0), nullptr);
}

TEST_F(UnitSkills, BadRecordsAndWhatTheyThrow) {
    struct Row {
        std::string record;
        std::string message;  // empty: a conversion error
    };
    // Every row expects a size of 2, although the table is never cleared inside the loop. So each
    // load empties the table first, then appends records as it reads them, and the record that
    // failed is kept.
    const Row rows[] = {
        {record("eScoutSkill", "A", "name", ""), "<name> not found in <skill>"},
        {record("eScoutSkill", "A", "impl", "<impl>NoSuchLogic</impl>"), "Bad Xml value in: <impl>"},
        {record("eScoutSkill", "A", "priority", "<priority>5</priority>"), "Bad Xml value in: <priority>"},
        {record("eScoutSkill", "A", "impl", "<impl>DummyLogic </impl>"), "Bad Xml value in: <impl>"},
        {record("eNoSuchSkill", "A"), "Bad Xml value in: <id>"},
        {record("eScoutSkill", "A", "visible", "<visible>true</visible>"), ""},
        {record("eScoutSkill", "A", "cooldown", "<cooldown> 2</cooldown>"), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        SkillsFolder folder(file_of(record("eBardSkill", "Fine") + row.record));
        // A malformed number or flag ("true" for visible, a leading space in cooldown) escapes as
        // boost::bad_lexical_cast rather than as the project's exception.
        if (row.message.empty()) {
            EXPECT_THROW(qvx::LoadUnitSkills(&unit_skills), boost::bad_lexical_cast);
        } else {
            try {
                qvx::LoadUnitSkills(&unit_skills);
                ADD_FAILURE() << "no exception";
            } catch (const qvx::QuorvaneExceptionBase& e) {
                EXPECT_EQ(e.what(), row.message);
            }
        }
        EXPECT_EQ(unit_skills.size(), 2u);
    }
}

// Only type, useType and stackable are set, so the expected text depends on those three fields
// alone.
TEST_F(UnitSkills, DescriptionsOfTheKindOfSkill) {
    struct Row {
        int type, useType, stackable;
        const char* text;
    };
    const Row rows[] = {
        {eGlobalSkill, eUserActivatedSkill, eNonStackableSkill, "Global, User Activated, Not Stackable"},
        {eBattleSkill, ePassiveSkill, eStackableSkill, "Battle, Passive, Stackable"},
        {eGlobalSkill, eActiveSkill, eStackableSkill, "Global, Passive, Stackable"},
    };
    for (const Row& row : rows) {
        qvx::Skill skill;
        skill.type = row.type;
        skill.useType = row.useType;
        skill.stackable = row.stackable;
        // The words for the three fields are joined with ", " in the order type, use type,
        // stackability.
        EXPECT_EQ(skill.describe(), row.text);
    }
}

TEST_F(UnitSkills, ListsByNameAndByCategory) {
    SkillsFolder folder(file_of(record("eBardSkill", "Cedar") + record("eScoutSkill", "Birch") +
                                record("eScoutSkill", "Aspen") + record("eHealingSkill", "Alder", "category",
                                "<category>eRestorationSkillCategory</category>")));
    qvx::LoadUnitSkills(&unit_skills);

    // The second record of an id is never found, so it is not listed.
    std::vector<std::string> names;
    for (const qvx::Skill* skill : all_skills_by_name())
        names.push_back(skill->name);
    // The list is sorted by name, so Alder (eHealingSkill) comes before Birch and Cedar.
    EXPECT_EQ(names, (std::vector<std::string>{"Alder", "Birch", "Cedar"}));

    // This is not file order: the bard record comes first in the file, yet the scout id is listed
    // first.
    EXPECT_EQ(skill_ids_of_category(eDetectionSkillCategory),
              (std::vector<int>{eScoutSkill, eBardSkill}));
    EXPECT_EQ(skill_ids_of_category(eRestorationSkillCategory), (std::vector<int>{eHealingSkill}));
    // A category with no records gives an empty list.
    EXPECT_TRUE(skill_ids_of_category(eSlayerSkillCategory).empty());

    // Loading again rebuilds the lists from the new records.
    unit_skills.clear();
    // The same folder is still current, so the same four records load again, and the lists are
    // built from this reload.
    qvx::LoadUnitSkills(&unit_skills);
    EXPECT_EQ(all_skills_by_name().size(), 3u);
    // Alder is the first name, and its record has the id eHealingSkill.
    EXPECT_EQ(all_skills_by_name().front(), find_skill(eHealingSkill));
}

// Expects 55 registered names. The five names listed are spot checks.
TEST(SkillLogicRegistry, EveryLogicNameIsRegisteredAndTheDummyChangesNothing) {
    EXPECT_EQ(skill_logic_registry.size(), 55u);
    for (const char* name : {"DummyLogic", "FirstAidLogic", "AssasinationLogic",
                             "HumanMilitiaContextSkillsLogic", "RebelLeaderLogic"})
        EXPECT_EQ(skill_logic_registry.count(name), 1u) << name;
    for (const auto& entry : skill_logic_registry)
        EXPECT_NE(entry.second, nullptr) << entry.first;
    // DummyLogic is registered as its singleton instance.
    EXPECT_EQ(skill_logic_registry.at("DummyLogic"), &qvx::DummyLogic::instance());

    // Level 2 and eScoutSkill are given so that the level can be checked after use.
    qvx::SkillState state(2, 0, eScoutSkill, eSkillEnabled, false, "");
    // A default-constructed context has no unit. The answer is code 0, an empty message, skill id
    // 0, flag false and value 100, and the state is left as it was.
    const SkillUseInfo info = qvx::DummyLogic::instance().use(SkillUseContext(), state);
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.message, "");
    EXPECT_EQ(info.skillId, 0);
    EXPECT_FALSE(info.flag);
    EXPECT_EQ(info.value, 100);
    EXPECT_EQ(state.level, 2);
}

}  // namespace
