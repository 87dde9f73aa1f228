/*
 * These tests cover the skill set and effect set loaders. A reference element whose children name
 * sets is looked up among the children of a parsed sets root, and the loader appends each named
 * set's entries to a list. Inclusions are expanded first, then the set's own entries, then the
 * removals, and a removal can strike any entry already in the list. A set that includes itself
 * along the current path is refused with an error, and loading goes on. Unknown ids and removals
 * without an id throw instead. The last tests run parse_skillsets_file and parse_effectsets_file
 * on the files of the folder and on our own files.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "app/common/xml_util.h"
#include "rules/balance_folder.h"
#include "rules/set_files.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using zul::xml::XmlElementPtr;

// Skill sets worked out by hand below. Humans gives militia and healing; Knights includes
// Humans and adds cavalry; Paladins writes its own skill before its inclusion, which still
// comes first, and takes healing out again.
const char* const sets_fixture =
    "<sets>"
    "<Humans><skill><id>eRaiseMilitiaSkill</id></skill>"
    "<skill><id>eHealingSkill</id><level>2</level></skill></Humans>"
    "<Knights><skillset>Humans</skillset>"
    "<skill><id>eCavalryGeneralSkill</id><innate>1</innate></skill></Knights>"
    "<Paladins><skill><id>ePaladinSkill</id></skill><skillset>KNIGHTS</skillset>"
    "<noskill><id>eHealingSkill</id></noskill><skill><id>eLayHandsSkill</id></skill></Paladins>"
    "<Twice><skillset>Humans</skillset><skillset>Knights</skillset></Twice>"
    "<Loop><skillset>LoopBack</skillset><skill><id>eBardSkill</id></skill></Loop>"
    "<LoopBack><skillset>Loop</skillset><skill><id>eScoutSkill</id></skill></LoopBack>"
    "<Mirror><skillset>Mirror</skillset><skill><id>eThievingSkill</id></skill></Mirror>"
    "<DropHealing><noskill><id>eHealingSkill</id></noskill></DropHealing>"
    "<Humans><skill><id>eGiantSkill</id></skill></Humans>"
    "</sets>";

// Nonfatal check: bad text records a failure and returns the null root, so the test goes on.
XmlElementPtr parse_set_xml(const std::string& text) {
    XmlElementPtr root = parse_xml_text(text);
    EXPECT_TRUE(root) << text;
    return root;
}

// A "skillsets" reference naming the given sets, one "skillset" child each.
XmlElementPtr references(const std::vector<std::string>& names, const char* list = "skillsets",
                         const char* item = "skillset") {
    // For example, {"A", "B"} gives
    // "<skillsets><skillset>A</skillset><skillset>B</skillset></skillsets>". Names are inserted as
    // they are, so surrounding whitespace reaches the loader.
    std::string text = std::string("<") + list + ">";
    for (const std::string& name : names)
        text += std::string("<") + item + ">" + name + "</" + item + ">";
    return parse_set_xml(text + "</" + list + ">");
}

// The skill ids in list order, with level and other fields dropped.
std::vector<int> ids(const qvx::SkillStateList& list) {
    std::vector<int> result;
    for (const qvx::SkillStateData& entry : list)
        result.push_back(entry.skillId);
    return result;
}

std::vector<int> ids(const qvx::EffectStateList& list) {
    std::vector<int> result;
    for (const qvx::EffectStateData& entry : list)
        result.push_back(entry.effectId);
    return result;
}

TEST(SkillSetLoaders, NestedSetsExpandAsWorkedOutByHand) {
    struct Row {
        std::vector<std::string> names;
        std::vector<int> expected;
    };
    // "knights" finding Knights, like KNIGHTS inside Paladins, shows that set names match
    // regardless of case. No row ever gets eGiantSkill from the second <Humans>, so the first
    // definition of a name is the one used.
    const Row rows[] = {
        {{"Humans"}, {eRaiseMilitiaSkill, eHealingSkill}},
        {{"Knights"}, {eRaiseMilitiaSkill, eHealingSkill, eCavalryGeneralSkill}},
        {{"knights"}, {eRaiseMilitiaSkill, eHealingSkill, eCavalryGeneralSkill}},
        // Inclusions, then own skills in document order, then the removals.
        {{"Paladins"}, {eRaiseMilitiaSkill, eCavalryGeneralSkill, ePaladinSkill, eLayHandsSkill}},
        // Reached twice by two routes: legal, and nothing is merged.
        {{"Twice"},
         {eRaiseMilitiaSkill, eHealingSkill, eRaiseMilitiaSkill, eHealingSkill,
          eCavalryGeneralSkill}},
        // Two sets in one reference: the first set's entries, then the second's.
        {{"Humans", "Knights"},
         {eRaiseMilitiaSkill, eHealingSkill, eRaiseMilitiaSkill, eHealingSkill,
          eCavalryGeneralSkill}},
        // A removal reaches every entry of the list built so far, earlier sets included.
        {{"Twice", "DropHealing"}, {eRaiseMilitiaSkill, eRaiseMilitiaSkill, eCavalryGeneralSkill}},
        // The name is the whole text; undefined names add nothing.
        {{" Humans"}, {}},
        {{"Humans\n"}, {}},
        {{"Nobody", "Humans"}, {eRaiseMilitiaSkill, eHealingSkill}},
        {{}, {}},
    };
    // One parsed root serves every row. The loader only reads it.
    const XmlElementPtr root = parse_set_xml(sets_fixture);
    for (const Row& row : rows) {
        qvtest::LogCapture log;
        qvx::SkillStateList list;
        // A fresh, empty list for each row, so the expected ids come from this call alone.
        xmlloaders::load_skillsets(references(row.names), root, list);
        EXPECT_EQ(ids(list), row.expected) << ::testing::PrintToString(row.names);
        EXPECT_TRUE(log.contains("[Info] [xmlloaders::load_skillsets] load_skillsets()"));
        for (const std::string& name : row.names)
            EXPECT_TRUE(log.contains("[Info] [xmlloaders::load_skillset] load_skillset() - " +
                                     name));
        // An undefined name such as "Nobody" is logged like any other name but is not an error.
        EXPECT_FALSE(log.contains("[Error]")) << log.text();
    }

    // The entries keep what the file says of them.
    qvx::SkillStateList list;
    // Knights expands to militia, healing at level 2, and innate cavalry.
    xmlloaders::load_skillsets(references({"Knights"}), root, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].level, 2);
    EXPECT_TRUE(list[2].innate);
    EXPECT_FALSE(list[0].innate);
}

// Inner self-reference: Loop includes LoopBack, which includes Loop again; that inner Loop is
// refused, then LoopBack adds scout and Loop adds bard. The refusal does not stop the sets that
// follow in the same reference.
TEST(SkillSetLoaders, SelfInclusionIsRefusedAndLoadingGoesOn) {
    const XmlElementPtr root = parse_set_xml(sets_fixture);
    struct Row {
        std::vector<std::string> names;
        std::vector<int> expected;
        const char* refused;
    };
    // Refusal applies along one expansion path. Mirror named twice is expanded twice, and each
    // time its own entry is still added.
    const Row rows[] = {
        // Loop -> LoopBack -> Loop: the inner Loop is refused, LoopBack and Loop add theirs.
        {{"Loop", "Humans"}, {eScoutSkill, eBardSkill, eRaiseMilitiaSkill, eHealingSkill}, "Loop"},
        {{"LoopBack"}, {eBardSkill, eScoutSkill}, "LoopBack"},
        {{"Mirror", "Mirror"}, {eThievingSkill, eThievingSkill}, "Mirror"},
    };
    for (const Row& row : rows) {
        qvtest::LogCapture log;
        qvx::SkillStateList list;
        xmlloaders::load_skillsets(references(row.names), root, list);
        EXPECT_EQ(ids(list), row.expected) << row.refused;
        EXPECT_TRUE(log.contains(std::string("[Error] [xmlloaders::load_skillset] set '") +
                                 row.refused + "' includes itself"))
            << log.text();
    }
}

// Applies one set element straight to a list that already holds entries.
TEST(SkillSetLoaders, RemovalsTakeOnlyTheirIdAlsoFromEarlierEntries) {
    const XmlElementPtr root = parse_set_xml(sets_fixture);
    // Two healing entries at levels 1 and 3 around a scout entry: the removal must take both,
    // whatever their level.
    qvx::SkillStateList list = {
        qvx::SkillStateData(1, 0, eHealingSkill, eSkillEnabled, false, ""),
        qvx::SkillStateData(1, 0, eScoutSkill, eSkillEnabled, false, ""),
        qvx::SkillStateData(3, 0, eHealingSkill, eSkillEnabled, false, ""),
    };
    xmlloaders::load_skillset(parse_set_xml("<skillset>DropHealing</skillset>"), root, list);
    EXPECT_EQ(ids(list), std::vector<int>{eScoutSkill});
    // A removal of a skill the list does not hold changes nothing.
    xmlloaders::load_skillset(parse_set_xml("<skillset>DropHealing</skillset>"), root, list);
    EXPECT_EQ(ids(list), std::vector<int>{eScoutSkill});
}

// Null inputs are handled without a crash.
TEST(SkillSetLoaders, NothingToReadAddsNothing) {
    const XmlElementPtr root = parse_set_xml(sets_fixture);
    qvx::SkillStateList list;
    {
        qvtest::LogCapture log;
        // A null reference or a null set element adds nothing and logs nothing at all.
        xmlloaders::load_skillsets(XmlElementPtr(), root, list);
        xmlloaders::load_skillset(XmlElementPtr(), root, list);
        EXPECT_EQ(log.text(), "");
    }
    qvtest::LogCapture log;
    // With a null root, the name is still logged, but no definition can be found.
    xmlloaders::load_skillsets(references({"Humans"}), XmlElementPtr(), list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(log.contains("load_skillset() - Humans"));
    // A definition whose start tag carries attributes has another tag name.
    xmlloaders::load_skillsets(references({"Humans"}),
                               parse_set_xml("<sets><Humans x='1'><skill><id>eBardSkill</id></skill>"
                                     "</Humans></sets>"),
                               list);
    EXPECT_TRUE(list.empty());
}

// Unlike self-inclusion, a bad entry throws out of load_skillsets instead of being logged and
// skipped.
TEST(SkillSetLoaders, ABadEntryFailsTheLoad) {
    const XmlElementPtr root =
        parse_set_xml("<sets><Bad><skill><id>eNoSuchSkill</id></skill></Bad>"
              "<NoId><noskill><level>1</level></noskill></NoId></sets>");
    qvx::SkillStateList list;
    // An id that names no skill is a bad value.
    EXPECT_THROW(xmlloaders::load_skillsets(references({"Bad"}), root, list),
                 qvx::BadXmlValueException);
    // A noskill without an id is a missing tag.
    EXPECT_THROW(xmlloaders::load_skillsets(references({"NoId"}), root, list),
                 qvx::XmlTagNoFoundException);
}

// Effect sets follow the skill set rules: a case-blind inclusion of "sick", a removal that strikes
// the included ePoisoned, and a refused self-inclusion.
TEST(EffectSetLoaders, NestedSetsRemovalsAndSelfInclusion) {
    const XmlElementPtr root = parse_set_xml(
        "<sets>"
        "<Sick><effect><id>ePoisoned</id></effect><effect><id>eDiseased</id><level>2</level>"
        "</effect></Sick>"
        "<Cured><effectset>sick</effectset><noeffect><id>ePoisoned</id></noeffect>"
        "<effect><id>eCursed</id><level>0</level></effect></Cured>"
        "<Again><effectset>Again</effectset><effect><id>eBlessed</id></effect></Again>"
        "</sets>");
    qvtest::LogCapture log;
    qvx::EffectStateList list;
    xmlloaders::load_effectsets(references({"Cured", "Again"}, "effectsets", "effectset"), root,
                                list);
    // Cured gives diseased and cursed, and Again adds only blessed, because its self-inclusion is
    // refused.
    EXPECT_EQ(ids(list), (std::vector<int>{eDiseased, eCursed, eBlessed}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].level, 2);
    // An effect written with level 0 stays in the list but is not applied.
    EXPECT_FALSE(list[1].isApplied());
    EXPECT_TRUE(log.contains("[Info] [xmlloaders::load_effectsets] load_effectsets()"));
    EXPECT_TRUE(log.contains("[Info] [xmlloaders::load_effectset] load_effectset() - Cured"));
    EXPECT_TRUE(log.contains("[Error] [xmlloaders::load_effectset] set 'Again' includes itself"));

    // load_effectset takes a single effectset element, without a list wrapper.
    qvx::EffectStateList single;
    xmlloaders::load_effectset(parse_set_xml("<effectset>Sick</effectset>"), root, single);
    EXPECT_EQ(ids(single), (std::vector<int>{ePoisoned, eDiseased}));
}

// A set parser read again after its file has gone holds no tree: the races and templates
// loaded next see no sets, not the sets of the earlier reading.
TEST(SetFiles, ParsingAFileThatIsGoneLeavesNoEarlierTree) {
    // Each file holds one small set, so both parsers succeed on their first reading.
    qvtest::BalanceFolder folder;
    folder.write("skillsets.xml",
                 "<sets><Humans><skill><id>eHealingSkill</id></skill></Humans></sets>");
    folder.write("effectsets.xml",
                 "<sets><Sick><effect><id>ePoisoned</id></effect></Sick></sets>");
    zul::xml::SimpleXmlParser skills_parser;
    zul::xml::SimpleXmlParser effects_parser;
    ASSERT_TRUE(parse_skillsets_file(skills_parser));
    ASSERT_TRUE(parse_effectsets_file(effects_parser));

    // Removes the folder's copies, so the second parse has no file to read.
    std::remove("assets/balance/skillsets.xml");
    std::remove("assets/balance/effectsets.xml");
    qvtest::LogCapture log;
    EXPECT_FALSE(parse_skillsets_file(skills_parser));
    EXPECT_FALSE(parse_effectsets_file(effects_parser));
    // The failed parse leaves no root, so the earlier tree cannot leak into later loaders.
    EXPECT_FALSE(skills_parser.getRoot());
    EXPECT_FALSE(effects_parser.getRoot());
    EXPECT_TRUE(log.contains("RunParser() failed to read file: assets/balance/skillsets.xml"));
}

// Every set of our own files expands without an error, and only the "empty" sets are empty.
TEST(OurSetFiles, EverySetExpands) {
    // Reads our own set files as the game finds them.
    zul::xml::SimpleXmlParser skills_parser;
    zul::xml::SimpleXmlParser effects_parser;
    const XmlElementPtr skills_root = parse_skillsets_file(skills_parser);
    const XmlElementPtr effects_root = parse_effectsets_file(effects_parser);
    ASSERT_TRUE(skills_root);
    ASSERT_TRUE(effects_root);

    qvtest::LogCapture log;
    int skill_sets = 0;
    // Every child of the root is a set definition, and each is expanded alone through a one-name
    // reference.
    for (const XmlElementPtr& definition : skills_root->children) {
        const std::string name = definition->getTagName();
        qvx::SkillStateList list;
        EXPECT_NO_THROW(xmlloaders::load_skillsets(references({name}), skills_root, list)) << name;
        EXPECT_EQ(list.empty(), name == "empty") << name;
        // Every entry of our skill sets carries a level above 0.
        for (const qvx::SkillStateData& entry : list)
            EXPECT_GT(entry.level, 0) << name;
        ++skill_sets;
    }
    int effect_sets = 0;
    for (const XmlElementPtr& definition : effects_root->children) {
        const std::string name = definition->getTagName();
        qvx::EffectStateList list;
        EXPECT_NO_THROW(xmlloaders::load_effectsets(
            references({name}, "effectsets", "effectset"), effects_root, list))
            << name;
        EXPECT_EQ(list.empty(), name == "empty") << name;
        ++effect_sets;
    }
    // Lower bounds only, so sets can be added to our files without editing this test.
    EXPECT_GT(skill_sets, 10);
    EXPECT_GT(effect_sets, 5);
    EXPECT_FALSE(log.contains("[Error]")) << log.text();
}

}  // namespace
