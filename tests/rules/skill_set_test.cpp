/*
 * Tests qvx::SkillSet, a unit's list of SkillState entries. add places a new entry by its skill
 * record's name and asks the skill logic to learn it for the given unit, while re-adding a held
 * skill only changes its level. remove and clear ask the logic to unlearn, and applyTo merges one
 * set into a unit's set. The collectors pick records out in set order. The fixture gives five ids
 * record names unlike their id names, so name order can be told apart from id order; learn and
 * unlearn spell out the journal lines the scripted logic writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "army/unit.h"
#include "rules/skill_set.h"
#include "rules/skill_world.h"

namespace {

using Journal = std::vector<std::string>;

class SkillSetTest : public qvtest::SkillWorld {
protected:
    void SetUp() override {
        SkillWorld::SetUp();
        // eGiantSkill, used below, gets no record; that is how a state without a record is set up.
        define(eMakeTrapSkill, "Mason");
        define(eCuringSkill, "Archer");
        define(eMarauderSkill, "Zealot");
        define(eFindFoodSkill, "Healer");
        define(eBardSkill, "Bard");
        unit = newUnit();
    }
    static std::vector<int> ids(const qvx::SkillSet& set) {
        std::vector<int> result;
        for (const qvx::SkillState& state : set.states)
            result.push_back(state.skillId);
        return result;
    }
    std::string learn(int id) const {
        return "learn " + std::to_string(id) + " unit " + std::to_string(unit->id);
    }
    std::string unlearn(int id) const {
        return "unlearn " + std::to_string(id) + " unit " + std::to_string(unit->id);
    }
    Unit* unit = nullptr;
};

TEST_F(SkillSetTest, NewSkillsTakeTheirPlaceByName) {
    qvx::SkillSet& set = unit->skills;
    EXPECT_TRUE(set.add(unit, eMakeTrapSkill, 1, false, ""));
    EXPECT_TRUE(set.add(unit, eMarauderSkill, 1, false, ""));
    EXPECT_TRUE(set.add(unit, eCuringSkill, 1, false, ""));
    EXPECT_TRUE(set.add(unit, eFindFoodSkill, 2, false, "tf"));
    // Added as Mason, Zealot, Archer, Healer, the entries sit as Archer, Healer, Mason, Zealot,
    // while the journal keeps the order of the add calls.
    EXPECT_EQ(ids(set), (std::vector<int>{eCuringSkill, eFindFoodSkill, eMakeTrapSkill,
                                          eMarauderSkill}));
    EXPECT_EQ(journal(), (Journal{learn(eMakeTrapSkill), learn(eMarauderSkill),
                                  learn(eCuringSkill), learn(eFindFoodSkill)}));
    const qvx::SkillState& healer = set.get(eFindFoodSkill);
    EXPECT_EQ(healer.level, 2);
    EXPECT_EQ(healer.text, "tf");
    EXPECT_EQ(healer.cooldown, 0);
    EXPECT_EQ(healer.status, eSkillEnabled);
    EXPECT_FALSE(healer.innate);

    // A skill without a record is learnt by nobody and keeps its place; nothing passes it.
    journal().clear();
    EXPECT_TRUE(set.add(unit, eGiantSkill, 1, false, ""));
    // By name, Bard would sort between Archer and Healer, yet it lands at the end, after
    // eGiantSkill.
    EXPECT_TRUE(set.add(unit, eBardSkill, 1, false, ""));
    EXPECT_EQ(ids(set), (std::vector<int>{eCuringSkill, eFindFoodSkill, eMakeTrapSkill,
                                          eMarauderSkill, eGiantSkill, eBardSkill}));
    EXPECT_EQ(journal(), Journal{learn(eBardSkill)});

    // Without a unit nobody learns.
    qvx::SkillSet loose;
    journal().clear();
    // add still answers true without a unit; only the learn call is skipped.
    EXPECT_TRUE(loose.add(nullptr, eBardSkill, 1, false, ""));
    EXPECT_TRUE(journal().empty());
}

TEST_F(SkillSetTest, AddingAHeldSkillOnlyChangesItsLevel) {
    struct Row {
        int level;
        bool force;
        int levelAfter;
    };
    // Without force the level becomes the higher of old and new: from a held 3, adding 2 or 3
    // gives 3 and adding 5 gives 5. With force the new level is set even when lower, for example 2
    // from 3.
    const Row rows[] = {{2, false, 3}, {3, false, 3}, {5, false, 5}, {2, true, 2}, {7, true, 7}};
    for (const Row& row : rows) {
        qvx::SkillSet set;
        // Level 3, cooldown 2, eSkillDisabled and the text "old" are the values the checks below
        // expect to survive.
        set.states.emplace_back(3, 2, eBardSkill, eSkillDisabled, true, "old");
        journal().clear();
        EXPECT_FALSE(set.add(unit, eBardSkill, row.level, row.force, "new"));
        ASSERT_EQ(set.states.size(), 1u);
        const qvx::SkillState& state = set.states[0];
        EXPECT_EQ(state.level, row.levelAfter) << row.level << " " << row.force;
        EXPECT_EQ(state.text, "old");
        EXPECT_EQ(state.cooldown, 2);
        EXPECT_EQ(state.status, eSkillDisabled);
        EXPECT_TRUE(journal().empty());
    }
}

TEST_F(SkillSetTest, RemoveAndClearLetTheLogicUnlearn) {
    qvx::SkillSet& set = unit->skills;
    set.add(unit, eMakeTrapSkill, 1, false, "");
    set.add(unit, eCuringSkill, 1, false, "");
    set.states.emplace_back(1, 0, eCuringSkill, eSkillEnabled, false, "");  // a stray twin
    set.add(unit, eGiantSkill, 1, false, "");
    journal().clear();

    // remove erases every state with the id but calls unlearn once.
    EXPECT_TRUE(set.remove(unit, eCuringSkill));  // both states go
    EXPECT_EQ(ids(set), (std::vector<int>{eMakeTrapSkill, eGiantSkill}));
    // remove answers true for a skill that has a record even when it is not held, and unlearn
    // still runs for it.
    EXPECT_TRUE(set.remove(unit, eBardSkill));  // not held, still unlearnt
    EXPECT_FALSE(set.remove(unit, eGiantSkill));  // no record: erased without unlearn
    // With no unit the call answers false and writes nothing to the journal.
    EXPECT_FALSE(set.remove(nullptr, eMarauderSkill));
    EXPECT_EQ(journal(), (Journal{unlearn(eCuringSkill), unlearn(eBardSkill)}));
    EXPECT_EQ(ids(set), std::vector<int>{eMakeTrapSkill});

    set.add(unit, eMarauderSkill, 1, false, "");
    set.add(unit, eCuringSkill, 1, false, "");
    set.states.emplace_back(1, 0, eGiantSkill, eSkillEnabled, false, "");
    journal().clear();
    // clear unlearns each state that has a record, in set order: Archer, Mason and Zealot give
    // eCuringSkill, eMakeTrapSkill and eMarauderSkill. The recordless eGiantSkill is dropped
    // without a line.
    set.clear(unit);
    EXPECT_TRUE(set.states.empty());
    EXPECT_EQ(journal(), (Journal{unlearn(eCuringSkill), unlearn(eMakeTrapSkill),
                                  unlearn(eMarauderSkill)}));

    set.add(unit, eCuringSkill, 1, false, "");
    journal().clear();
    // Without a unit, clear still empties the set but unlearns nothing.
    set.clear(nullptr);
    EXPECT_TRUE(set.states.empty());
    EXPECT_TRUE(journal().empty());
}

TEST_F(SkillSetTest, ApplyingASetChangesTheUnitsSkills) {
    unit->skills.add(unit, eMakeTrapSkill, 4, false, "");
    unit->skills.add(unit, eCuringSkill, 1, false, "");
    qvx::SkillSet changes;
    changes.states.emplace_back(2, 0, eMakeTrapSkill, eSkillEnabled, false, "");  // lower: kept
    changes.states.emplace_back(0, 0, eCuringSkill, eSkillEnabled, false, "");    // removes
    changes.states.emplace_back(3, 0, eBardSkill, eSkillEnabled, false, "x");     // new
    changes.states.emplace_back(0, 0, eMarauderSkill, eSkillEnabled, false, "");  // not held
    journal().clear();
    // applyTo walks the change entries in order. A level of 0 removes the skill and unlearns it
    // even when not held. Any other level acts like add without force, so eMakeTrapSkill keeps 4
    // over 2 and eBardSkill joins at 3.
    changes.applyTo(*unit);
    EXPECT_EQ(ids(unit->skills), (std::vector<int>{eBardSkill, eMakeTrapSkill}));
    EXPECT_EQ(unit->skills.getLevel(eMakeTrapSkill), 4);
    EXPECT_EQ(unit->skills.getLevel(eBardSkill), 3);
    // The change entry's text "x" is not carried over.
    EXPECT_EQ(unit->skills.get(eBardSkill).text, "");
    EXPECT_EQ(journal(), (Journal{unlearn(eCuringSkill), learn(eBardSkill),
                                  unlearn(eMarauderSkill)}));

    // A unit's own set applied to itself changes nothing.
    unit->skills.applyTo(*unit);
    EXPECT_EQ(ids(unit->skills), (std::vector<int>{eBardSkill, eMakeTrapSkill}));
}

TEST_F(SkillSetTest, LookupsNewTurnAndDefaults) {
    qvx::SkillSet set;
    set.states.emplace_back(2, 3, eBardSkill, eSkillDisabledForGlobalTurn, false, "");
    set.states.emplace_back(1, 0, eCuringSkill, eSkillDisabled, false, "");
    EXPECT_TRUE(set.has(eBardSkill));
    EXPECT_FALSE(set.has(eMarauderSkill));
    EXPECT_EQ(set.getLevel(eBardSkill), 2);
    // A missing skill reads as level 0 and cooldown 0.
    EXPECT_EQ(set.getLevel(eMarauderSkill), 0);
    EXPECT_EQ(set.getCooldown(eBardSkill), 3);
    EXPECT_EQ(set.getCooldown(eMarauderSkill), 0);
    // For a missing skill, get and lookup both hand back a default state with id 0, level 1 and
    // cooldown 0.
    for (const qvx::SkillState* none : std::vector<const qvx::SkillState*>{&set.get(eMarauderSkill), &set.lookup(eMarauderSkill)}) {
        EXPECT_EQ(none->skillId, 0);
        EXPECT_EQ(none->level, 1);
        EXPECT_EQ(none->cooldown, 0);
    }
    EXPECT_NE(&set.get(eMarauderSkill), &set.lookup(eMarauderSkill));
    // For a held skill, lookup returns the stored state itself, so writes through it change the
    // set.
    EXPECT_EQ(&set.lookup(eBardSkill), &set.states[0]);

    // Bard's cooldown goes from 3 to 2 and its per-turn disable lifts, while Curing stays
    // disabled.
    set.onNewTurn();
    EXPECT_EQ(set.states[0].cooldown, 2);
    EXPECT_EQ(set.states[0].status, eSkillEnabled);
    EXPECT_EQ(set.states[1].status, eSkillDisabled);
}

TEST_F(SkillSetTest, CollectorsFilterInSetOrder) {
    // Fields not set here keep define's values, so Zealot still counts as a global skill of
    // default priority in the rows below.
    qvx::Skill& mason = *find_skill(eMakeTrapSkill);
    mason.type = eBattleSkill;
    mason.battleUse = eOnBeingHit;
    mason.category = eBuilderSkillCategory;
    qvx::Skill& archer = *find_skill(eCuringSkill);
    archer.useType = eUserActivatedSkill;
    archer.globalUse = eOnGlobalUserClick;
    archer.priority = foodCatDefPriority;
    qvx::Skill& zealot = *find_skill(eMarauderSkill);
    zealot.globalUse = eOnGlobalMove;
    zealot.category = eBuilderSkillCategory;
    qvx::Skill& bard = *find_skill(eBardSkill);  // the plain new-turn skill
    bard.priority = restCatDefPriority;

    qvx::SkillSet set;  // out of name order on purpose: the collectors keep set order
    // eGiantSkill has no record, so no collector returns it; Healer's id is not in this set.
    for (int id : {eMarauderSkill, eMakeTrapSkill, eGiantSkill, eBardSkill, eCuringSkill})
        set.states.emplace_back(1, 0, id, eSkillEnabled, false, "");

    using Names = std::vector<std::string>;
    auto names = [](const std::vector<qvx::Skill*>& skills) {
        Names result;
        for (const qvx::Skill* skill : skills)
            result.push_back(skill->name);
        return result;
    };
    const qvx::NoSkillPriority any;
    struct Row {
        const char* what;
        std::function<void(std::vector<qvx::Skill*>&)> collect;
        Names expected;
    };
    // For example, the global type picks Zealot, Bard and Archer in set order, because Mason is a
    // battle skill.
    const Row rows[] = {
        {"global type", [&](auto& out) { set.collectByType(eGlobalSkill, out, any); },
         {"Zealot", "Bard", "Archer"}},
        {"battle type", [&](auto& out) { set.collectByType(eBattleSkill, out, any); },
         {"Mason"}},
        {"user activated",
         [&](auto& out) { set.collectByUseType(eUserActivatedSkill, out, any); }, {"Archer"}},
        {"builder category",
         [&](auto& out) { set.collectByCategory(eBuilderSkillCategory, out, any); },
         {"Zealot", "Mason"}},
        {"new-turn key",
         [&](auto& out) {
             // The key must match type, use type and global use together: Archer fails on use type
             // and Zealot on global use, which leaves Bard.
             set.collectByKey({eGlobalSkill, ePassiveSkill, eOnNewGlobalTurn}, out, any);
         },
         {"Bard"}},
        {"move key",
         [&](auto& out) {
             set.collectByKey({eGlobalSkill, ePassiveSkill, eOnGlobalMove}, out, any);
         },
         {"Zealot"}},
        {"being hit", [&](auto& out) { set.collectByBattleUse(eOnBeingHit, out, any); },
         {"Mason"}},
        {"default priority only",
         [&](auto& out) { set.collectByType(eGlobalSkill, out, qvx::SkillPriority(defPriority)); },
         {"Zealot"}},
        {"food priority only",
         [&](auto& out) {
             set.collectByType(eGlobalSkill, out, qvx::SkillPriority(foodCatDefPriority));
         },
         {"Archer"}},
        {"all sorted", [&](auto& out) { set.collectSorted(out, any); },
         {"Archer", "Bard", "Mason", "Zealot"}},
    };
    for (const Row& row : rows) {
        std::vector<qvx::Skill*> out;
        row.collect(out);
        EXPECT_EQ(names(out), row.expected) << row.what;
    }

    // The collectors append to what the list holds.
    std::vector<qvx::Skill*> out = {&bard};
    // Mason is appended after the Bard already in the list.
    set.collectByBattleUse(eOnBeingHit, out, any);
    EXPECT_EQ(names(out), (Names{"Bard", "Mason"}));
}

}  // namespace
