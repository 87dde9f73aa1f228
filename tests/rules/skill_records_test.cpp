/*
 * Tests reading skill and effect data: the name-to-number tables, the XML readers for enum and
 * bool children, SkillStateData and EffectStateData readFrom, SkillState::onNewTurn and the
 * set-file loaders. The enum reader finds child tags in any case, while values must match exactly,
 * with no trimming or case folding. The read_ forms throw when a child is missing or bad, and the
 * try_ forms answer false for a missing child.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <set>
#include <string>

#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "rules/set_files.h"
#include "rules/skill_state.h"
#include "rules/work_folder.h"
#include "app/common/xml_util.h"
#include "rules/xml_enum_readers.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

using zul::xml::XmlElementPtr;

XmlElementPtr parse_skill_xml(const std::string& text) { return parse_xml_text(text); }

TEST(SkillNames, EveryIdHasExactlyOneName) {
    // 102 distinct values whose least is 1 and greatest is 102 can only be the numbers 1 to 102.
    // So every id has one name, and no two names share an id.
    ASSERT_EQ(skill_id_names.size(), 102u);
    std::set<int> ids;
    for (const auto& entry : skill_id_names)
        ids.insert(entry.second);
    EXPECT_EQ(ids.size(), 102u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 102);
    EXPECT_EQ(skill_id_names.at("eSpellShieldSkill"), eSpellShieldSkill);
    EXPECT_EQ(skill_id_names.at("eAssasinationSkill"), 73);
    EXPECT_EQ(skill_id_names.at("eBattleCry"), 102);
    EXPECT_EQ(skill_priority_names.size(), 3u);
    EXPECT_EQ(skill_priority_names.at("defPriority"), 5);
    EXPECT_EQ(skill_battle_use_names.at("eNotApplicableBattleUse"), 9);
    EXPECT_EQ(effect_kind_names.size(), 16u);
    EXPECT_EQ(effect_kind_names.at("eInvisibilityEffect"), 52);
}

TEST(EnumReaders, NamesMustMatchExactlyWhileTagsMatchInAnyCase) {
    // The tags are written in mixed case, useType's value is in lower case and stackable's value
    // has a leading space, so each reader call below meets one of these.
    const XmlElementPtr skill = parse_skill_xml(
        "<skill><TYPE>eGlobalSkill</TYPE><useType>epassiveskill</useType>"
        "<stackable> eStackableSkill</stackable></skill>");
    int value = -7;
    EXPECT_TRUE(read_child_enum(skill, "type", skill_type_names, &value));
    EXPECT_EQ(value, eGlobalSkill);

    value = -7;
    try {
        // Name lookup is exact, so "epassiveskill" is rejected, and the message names the child
        // tag as asked for.
        read_child_enum(skill, "useType", skill_use_type_names, &value);
        FAIL() << "no exception";
    } catch (const qvx::BadXmlValueException& e) {
        EXPECT_STREQ(e.what(), "Bad Xml value in: <useType>");
    }
    // The leading space is not trimmed, so this value is rejected as well.
    EXPECT_THROW(read_child_enum(skill, "stackable", skill_stacking_names, &value),
                 qvx::BadXmlValueException);
    try {
        read_child_enum(skill, "category", skill_category_names, &value);
        FAIL() << "no exception";
    } catch (const qvx::XmlTagNoFoundException& e) {
        // A missing child raises a different exception, whose message names both the child and the
        // parent tag.
        EXPECT_STREQ(e.what(), "<category> not found in <skill>");
    }
    // None of the throwing calls wrote to the output.
    EXPECT_EQ(value, -7);

    // The try form answers false for both and leaves the value.
    EXPECT_FALSE(try_read_child_enum(skill, "useType", skill_use_type_names, &value));
    EXPECT_FALSE(try_read_child_enum(skill, "category", skill_category_names, &value));
    EXPECT_EQ(value, -7);
    // "Type" finds <TYPE> just as "type" did.
    EXPECT_TRUE(try_read_child_enum(skill, "Type", skill_type_names, &value));
    EXPECT_EQ(value, eGlobalSkill);
}

TEST(BoolReaders, OnlyOneAndZeroAreTruthValues) {
    const XmlElementPtr e =
        parse_skill_xml("<skill><visible>1</visible><innate>0</innate><a>true</a><b> 1</b><c></c></skill>");
    bool flag = false;
    EXPECT_TRUE(read_child_bool(e, "visible", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(try_read_child_bool(e, "innate", flag));
    EXPECT_FALSE(flag);
    for (const char* tag : {"a", "b", "c"}) {
        flag = true;
        EXPECT_THROW(read_child_bool(e, tag, flag), boost::bad_lexical_cast) << tag;
        // Unlike the enum try form, the bool try form still throws on a bad value; it answers
        // false only for a missing child.
        EXPECT_THROW(try_read_child_bool(e, tag, flag), boost::bad_lexical_cast) << tag;
        EXPECT_TRUE(flag) << tag;
    }
    EXPECT_THROW(read_child_bool(e, "missing", flag), qvx::XmlTagNoFoundException);
    EXPECT_FALSE(try_read_child_bool(e, "missing", flag));
    EXPECT_TRUE(flag);
}

TEST(SkillStateData, DefaultsAndReadingAnEntry) {
    const qvx::SkillStateData fresh;
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.cooldown, 0);
    EXPECT_EQ(fresh.skillId, 0);
    EXPECT_EQ(fresh.status, eSkillEnabled);
    EXPECT_FALSE(fresh.innate);
    EXPECT_EQ(fresh.text, "");

    qvtest::LogCapture log;
    qvx::SkillStateData full;
    // Children may come in any order and the id is read by enum name; the Info line names that
    // skill.
    full.readFrom(parse_skill_xml("<skill><innate>1</innate><status>eSkillDisabledForBattle</status>"
                        "<level>3</level><cooldown>2</cooldown><id>eScoutSkill</id></skill>"));
    EXPECT_EQ(full.skillId, eScoutSkill);
    EXPECT_EQ(full.level, 3);
    EXPECT_EQ(full.cooldown, 2);
    EXPECT_EQ(full.status, eSkillDisabledForBattle);
    EXPECT_TRUE(full.innate);
    EXPECT_TRUE(log.contains("[Info] [qvx::SkillStateData::readFrom] SkillStateData::readFrom() - eScoutSkill"));

    // Missing optional children keep the defaults; a status that names nothing is ignored.
    qvx::SkillStateData bare;
    // The root tag's own name is not checked. A status that names nothing keeps the default,
    // unlike an id that names nothing, which throws.
    bare.readFrom(parse_skill_xml("<noskill><id>eBardSkill</id><status>eSkillBroken</status></noskill>"));
    EXPECT_EQ(bare.skillId, eBardSkill);
    EXPECT_EQ(bare.level, 1);
    EXPECT_EQ(bare.status, eSkillEnabled);
    EXPECT_FALSE(bare.innate);
}

TEST(SkillStateData, BadEntriesFailTheRead) {
    qvx::SkillStateData entry;
    // The id is required even when other children are present.
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<skill><level>2</level></skill>")),
                 qvx::XmlTagNoFoundException);
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<skill><id>escoutskill</id></skill>")),
                 qvx::BadXmlValueException);
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<skill><id>eScoutSkill</id><level>two</level></skill>")),
                 boost::bad_lexical_cast);
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<skill><id>eScoutSkill</id><innate>yes</innate></skill>")),
                 boost::bad_lexical_cast);
}

TEST(SkillState, NewTurnCountsDownAndReenables) {
    struct Row {
        int cooldown, status, cooldownAfter, statusAfter;
    };
    // Each row gives cooldown and status before and after one onNewTurn. The cooldown drops by one
    // and stops at 0. The two per-occasion disabled statuses turn back to eSkillEnabled, while
    // eSkillDisabled stays, and a disabled skill's cooldown still counts down.
    const Row rows[] = {
        {2, eSkillEnabled, 1, eSkillEnabled},
        {0, eSkillEnabled, 0, eSkillEnabled},
        {1, eSkillDisabled, 0, eSkillDisabled},
        {0, eSkillDisabledForBattle, 0, eSkillEnabled},
        {3, eSkillDisabledForGlobalTurn, 2, eSkillEnabled},
    };
    for (const Row& row : rows) {
        qvx::SkillState state(1, row.cooldown, eScoutSkill, row.status, false, "tf");
        state.onNewTurn();
        EXPECT_EQ(state.cooldown, row.cooldownAfter);
        EXPECT_EQ(state.status, row.statusAfter);
        EXPECT_EQ(state.text, "tf");
    }
}

TEST(EffectStateData, LevelDecidesWhetherTheEntryIsApplied) {
    const qvx::EffectStateData fresh;
    EXPECT_EQ(fresh.level, 1);
    // A fresh entry has level 1, so it counts as applied before anything is read.
    EXPECT_EQ(fresh.effectId, 53);
    EXPECT_TRUE(fresh.isApplied());

    struct Row {
        const char* xml;
        int level;
        bool applied;
    };
    // Levels 1 and 2 count as applied, while 0 and -1 do not. A missing level keeps the default 1,
    // and the root tag's name is not checked.
    const Row rows[] = {
        {"<effect><id>eBlessed</id></effect>", 1, true},
        {"<effect><id>eBlessed</id><level>2</level></effect>", 2, true},
        {"<noeffect><id>eBlessed</id><level>0</level></noeffect>", 0, false},
        {"<effect><id>eBlessed</id><level>-1</level></effect>", -1, false},
    };
    for (const Row& row : rows) {
        qvtest::LogCapture log;
        qvx::EffectStateData entry;
        entry.readFrom(parse_skill_xml(row.xml));
        EXPECT_EQ(entry.effectId, eBlessed) << row.xml;
        EXPECT_EQ(entry.level, row.level) << row.xml;
        EXPECT_EQ(entry.isApplied(), row.applied) << row.xml;
        EXPECT_TRUE(log.contains("EffectStateData::readFrom() - eBlessed"));
    }

    qvx::EffectStateData entry;
    // The level alone is not enough; the id is required.
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<effect><level>1</level></effect>")),
                 qvx::XmlTagNoFoundException);
    // Only the sixteen named effects can be read; names keep their case.
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<effect><id>eHungry</id></effect>")),
                 qvx::BadXmlValueException);
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<effect><id>eblessed</id></effect>")),
                 qvx::BadXmlValueException);
    // The level must be a whole number, so 1.5 fails to convert.
    EXPECT_THROW(entry.readFrom(parse_skill_xml("<effect><id>ePoisoned</id><level>1.5</level></effect>")),
                 boost::bad_lexical_cast);
}

TEST(SetFiles, EachFileGivesItsRootOrNothing) {
    qvtest::WorkFolder folder;
    // Only the skill-set file is written, so the effect-set file is missing when its loader runs.
    qvtest::WorkFolder::write("assets/balance/skillsets.xml", "<sets><Knights></Knights></sets>");
    zul::xml::SimpleXmlParser skills;
    zul::xml::SimpleXmlParser effects;
    qvtest::LogCapture log;
    // Each loader takes its own parser object and returns the file's root element, here <sets>.
    const XmlElementPtr root = parse_skillsets_file(skills);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getTagName(), "sets");
    // A missing file gives no root and the parser's Error line; nothing is thrown.
    EXPECT_FALSE(parse_effectsets_file(effects));
    EXPECT_TRUE(log.contains("[Error] [qvx::RunParser] RunParser() failed to read file: "
                             "assets/balance/effectsets.xml"));
}

}  // namespace
