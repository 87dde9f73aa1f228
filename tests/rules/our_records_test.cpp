// Code across the game names particular templates and races by id (assets/balance/ids.txt
// lists them). These tests hold our balance data to what that code expects of those records,
// so that an edit of the data that moves or changes one is caught here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/balance_folder.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/rules_enums.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "army/unit.h"
#include "rules/effect_set.h"
#include "rules/effect_state.h"

namespace {

class OurRecords : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& name : qvtest::our_rules_files())
            folder_.copyOurs(name);
        load_rules_data();
    }

    static bool holds(const UnitTemplate& record, int skillId) {
        return std::any_of(record.skillSets.begin(), record.skillSets.end(),
                           [&](const qvx::SkillStateData& entry) {
                               return entry.skillId == skillId && entry.level > 0;
                           });
    }

private:
    qvtest::BalanceFolder folder_;
};

TEST_F(OurRecords, TemplatesNamedByTheCodeAreOfTheirRace) {
    struct Row {
        int id;
        int race;
        const char* what;
    };
    const Row rows[] = {
        {0, 0, "emerging knight"},         {69, 0, "emerging knight errant"},
        {10, 0, "rebels of men"},          {53, 1, "rebels of dwarves"},
        {16, 3, "rebels of orcs"},         {65, 19, "rebels of halflings"},
        {12, 1, "dwarven champion"},       {13, 6, "wolf"},
        {55, 6, "wolf leader"},            {29, 12, "Grim Steward"},
        {30, 11, "griffon"},               {77, 11, "royal griffon"},
        {40, 14, "dark knight"},           {41, 14, "dark mage"},
        {71, 14, "necromancer"},           {72, 21, "lich"},
        {43, 15, "spider queen"},          {44, 15, "spider"},
        {61, 16, "dog"},                   {62, 17, "pegasus"},
        {63, 18, "hawk"},                  {66, 20, "crow"},
        {67, 0, "slaves of men"},          {68, 1, "slaves of dwarves"},
        {56, 0, "wall crossbow"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(unit_templates_table[row.id].race, row.race) << row.id << " " << row.what;
}

TEST_F(OurRecords, BuildersHeroesAndMounts) {
    std::set<int> bandits, slaves, heroes;
    for (int id = 0; id < unit_templates_count; ++id) {
        const UnitTemplate& record = unit_templates_table[id];
        if (record.builderId & BANDIT_BLD)
            bandits.insert(id);
        if (record.builderId & SLAVE_BLD)
            slaves.insert(id);
        if (record.hero > 0)
            heroes.insert(id);
    }
    EXPECT_EQ(bandits, (std::set<int>{57, 58, 59}));
    EXPECT_EQ(slaves, (std::set<int>{67, 68, 75}));
    EXPECT_EQ(heroes, (std::set<int>{25, 26, 27, 28, 29, 74}));
    for (int id : {25, 26, 27, 28, 74})
        EXPECT_TRUE(unit_templates_table[id].builderId & HERO_BLD) << id;
    for (int id : {10, 56, 76})
        EXPECT_EQ(unit_templates_table[id].builderId, 0) << id;
    for (int id : {0, 36, 60, 69})
        EXPECT_GT(unit_templates_table[id].mount, 0) << id;
    EXPECT_EQ(unit_templates_table[76].offw, 0) << "the teamster carries no weapon";
}

TEST_F(OurRecords, WageAndEscortSkillsComeWithTheirTemplates) {
    for (int id : {0, 69})
        EXPECT_TRUE(holds(unit_templates_table[id], eNobleBirthSkill)) << id;
    for (int id : {2, 3, 4, 5})
        EXPECT_TRUE(holds(unit_templates_table[id], eMercenarySkill)) << id;
    for (int id : {67, 68, 75})
        EXPECT_TRUE(holds(unit_templates_table[id], eSlaveSkill)) << id;
    // No template starts as a slayer: those skills are learnt by killing.
    for (int id = 0; id < unit_templates_count; ++id)
        for (int skill = eDwarfSlayerSkill; skill <= eHumanSlayerSkill; ++skill)
            EXPECT_FALSE(holds(unit_templates_table[id], skill)) << id << " " << skill;
}

// Will of the Grave heals only from level 2: the lich and the Grim Steward hold it there, the
// other undead (whose race's set gives it at level 1) do not.
TEST_F(OurRecords, WillOfTheGraveActsOnlyForTheLichAndTheGrimSteward) {
    const struct {
        int id;
        int level;
    } rows[] = {{72, 2}, {29, 2}, {22, 1}, {23, 1}, {24, 1}};
    for (const auto& row : rows) {
        const UnitTemplate& record = unit_templates_table[row.id];
        Unit unit;
        races_table[record.race].applySkillSet(unit);
        record.applySkillSet(unit);
        EXPECT_EQ(unit.skills.getLevel(eUndeadWillSkill), row.level) << record.typeName;
    }
}

// A hireling leaves at the end of the turn in which its service is as old as its level: at
// level 1 the mercenaries hired in one turn were gone at the end of the next.
TEST_F(OurRecords, HiredMercenariesServeSeveralTurns) {
    std::set<int> hirelings;
    for (int id = 0; id < unit_templates_count; ++id) {
        const UnitTemplate& record = unit_templates_table[id];
        Unit unit;
        record.applyEffectSet(unit);
        const qvx::Effect* service = unit.effects.find(eLimitedServiceEffect);
        if (service == nullptr)
            continue;
        hirelings.insert(id);
        EXPECT_GE(service->level, 8) << record.typeName;
    }
    EXPECT_EQ(hirelings, (std::set<int>{2, 3, 4, 5, 51, 53}));
}

TEST_F(OurRecords, BeastsAndUndeadRaces) {
    std::set<int> beasts, undead;
    for (int id = 0; id < races_count; ++id) {
        if (races_table[id].beast)
            beasts.insert(id);
        if (races_table[id].lifeType == eLifeUndead || races_table[id].lifeType == eLifeHighUndead)
            undead.insert(id);
    }
    EXPECT_EQ(beasts, (std::set<int>{6, 11, 15, 16, 17, 18, 20}));
    EXPECT_EQ(undead, (std::set<int>{7, 12, 13, 21}));
    EXPECT_EQ(races_table[12].lifeType, eLifeHighUndead) << "the Grim Steward";
    for (int id : {0, 1})
        EXPECT_TRUE(races_table[id].canWearArmour && races_table[id].canFindFood &&
                    races_table[id].canRepair)
            << id;
}

}  // namespace
