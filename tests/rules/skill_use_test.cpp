/*
 * Tests qvx::Skill::isUsableBy and Skill::use on one unit. As the table shows, use first refuses a
 * skill the unit does not hold or that is cooling down, then one the unit cannot pay for, each
 * with code 2 and a message and without running the logic. Otherwise it runs the scripted logic
 * and copies the logic's code into the SkillUseInfo. Moves, energy and the cooldown are charged
 * for codes 0, 1 and 7, but not for 2 or for a unit not in use, and deeds are added only for 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "army/unit.h"
#include "rules/skill.h"
#include "rules/skill_world.h"
#include "world/reputation.h"
#include "zul/log_capture.h"

namespace {

class SkillUse : public qvtest::SkillWorld {};

// One use of a skill (2 moves, 5 energy, cooldown 3, good and mean) by a unit with 10 of 10
// moves and 20 of 20 energy, changed as each row says.
TEST_F(SkillUse, ChecksCostsCooldownAndDeeds) {
    struct Row {
        const char* what;
        int type, mpCost, epCost;
        bool held;
        int cooldown, moves, energy, lifeType;
        bool inUse;
        int logicCode;
        // expected
        int code;
        const char* message;
        bool logicRan;
        int movesAfter, energyAfter, cooldownAfter;
        bool deeds;
    };
    const char* const used = "Skill is already used!";
    const char* const poor = "Not enough moves or energy to use a skill.";
    // With ALL as the move cost the unit must still have all 10 moves and then spends them down to
    // 0, so 9 after moving is not enough. With ALL as the energy cost all 20 energy goes.
    const int G = eGlobalSkill, B = eBattleSkill, ALL = 65535;
    // A global skill needs energy of at least its cost, so 4 against 5 fails. A battle skill skips
    // that check and runs energy down to -1, and lifeType 2 neither checks nor pays energy.
    const Row rows[] = {
        // what                    type mp ep held cd mv en life use code  result
        {"paid, cooled down, deeds", G, 2, 5, true, 0, 10, 20, 0, true, 0,
         0, "", true, 8, 15, 3, true},
        {"not held", G, 2, 5, false, 0, 10, 20, 0, true, 0,
         2, used, false, 10, 20, 0, false},
        {"cooldown running", G, 2, 5, true, 1, 10, 20, 0, true, 0,
         2, used, false, 10, 20, 1, false},
        {"all moves, after moving", G, ALL, 5, true, 0, 9, 20, 0, true, 0,
         2, poor, false, 9, 20, 0, false},
        {"all moves, fresh", G, ALL, 5, true, 0, 10, 20, 0, true, 0,
         0, "", true, 0, 15, 3, true},
        {"all energy", G, 2, ALL, true, 0, 10, 20, 0, true, 0,
         0, "", true, 8, 0, 3, true},
        {"global skill, too tired", G, 2, 5, true, 0, 10, 4, 0, true, 0,
         2, poor, false, 10, 4, 0, false},
        {"battle skill ignores tiredness", B, 2, 5, true, 0, 10, 4, 0, true, 0,
         0, "", true, 8, -1, 3, true},
        {"undead never pays energy", G, 2, 5, true, 0, 10, 4, 2, true, 0,
         0, "", true, 8, 4, 3, true},
        {"logic tried without success", G, 2, 5, true, 0, 10, 20, 0, true, 1,
         1, "", true, 8, 15, 3, false},
        {"odd code counts as a try", G, 2, 5, true, 0, 10, 20, 0, true, 7,
         7, "", true, 8, 15, 3, false},
        {"logic refused", G, 2, 5, true, 0, 10, 20, 0, true, 2,
         2, "", true, 10, 20, 0, false},
        {"unit not in use", G, 2, 5, true, 0, 10, 20, 0, false, 0,
         0, "", true, 10, 20, 0, false},
    };

    for (const Row& r : rows) {
        // Each row rebuilds the world, player 0's deeds and the Scout record, so rows cannot feed
        // into each other.
        clearWorld();
        Player::list.at(0)->getReputation().setDeeds(0, 0, 0, 0);
        qvx::UnloadUnitSkills(&unit_skills);
        qvx::Skill& skill = define(eScoutSkill, "Scout");
        skill.type = r.type;
        skill.mpCost = r.mpCost;
        skill.epCost = r.epCost;
        skill.cooldown = 3;
        skill.alignment = eGoodAlignmentSkill;
        skill.behaviour = eMeanBehaviourSkill;
        Unit* unit = newUnit();
        unit->moves = r.moves;
        unit->energy = r.energy;
        unit->lifeType = r.lifeType;
        if (r.held) {
            unit->skills.add(nullptr, eScoutSkill, 1, false, "");
            // lookup returns the stored state, so this sets the held skill's running cooldown.
            unit->skills.lookup(eScoutSkill).cooldown = r.cooldown;
        }
        qvtest::ScriptedLogic::codes()[unit->id] = r.logicCode;
        if (!r.inUse)
            unit->in_use = 0;
        journal().clear();

        // The messages are compared as pointers, which works because the rows use the very `used`
        // and `poor` pointers above. isUsableBy is false exactly in the rows that stop on those
        // checks.
        EXPECT_EQ(skill.isUsableBy(*unit),
                  r.message != used && r.message != poor) << r.what;
        SkillUseContext context;
        context.unit = unit;
        SkillUseInfo info(9, true, 1);
        // The info object is filled in place and returned by reference.
        const SkillUseInfo& result = skill.use(info, context);
        EXPECT_EQ(&result, &info);
        EXPECT_EQ(info.code, r.code) << r.what;
        EXPECT_EQ(info.message, r.message) << r.what;
        // skillId names the skill only when its logic ran and is 0 otherwise.
        EXPECT_EQ(info.skillId, r.logicRan ? eScoutSkill : 0) << r.what;
        EXPECT_EQ(!journal().empty(), r.logicRan) << r.what;
        EXPECT_EQ(unit->moves, r.movesAfter) << r.what;
        EXPECT_EQ(unit->energy, r.energyAfter) << r.what;
        EXPECT_EQ(unit->skills.getCooldown(eScoutSkill), r.cooldownAfter) << r.what;
        const Reputation& deeds = Player::list.at(0)->getReputation();
        EXPECT_EQ(deeds.getGoodDeeds(), r.deeds ? 1 : 0) << r.what;
        EXPECT_EQ(deeds.getMeanDeeds(), r.deeds ? 1 : 0) << r.what;
        EXPECT_EQ(deeds.getEvilDeeds(), 0) << r.what;
        EXPECT_EQ(deeds.getNobleDeeds(), 0) << r.what;
    }
}

TEST_F(SkillUse, DeedsFollowAlignmentAndBehaviour) {
    struct Row {
        int alignment, behaviour;
        int good, evil, noble, mean;
    };
    const Row rows[] = {
        {eNeutralAlignmentSkill, eOdinaryBehaviourSkill, 0, 0, 0, 0},
        {eEvilAlignmentSkill, eNobleBehaviourSkill, 0, 1, 1, 0},
        {eGoodAlignmentSkill, eOdinaryBehaviourSkill, 1, 0, 0, 0},
        {eNeutralAlignmentSkill, eMeanBehaviourSkill, 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        qvx::UnloadUnitSkills(&unit_skills);
        qvx::Skill& skill = define(eScoutSkill, "Scout");
        skill.alignment = r.alignment;
        skill.behaviour = r.behaviour;
        Reputation& deeds = Player::list.at(2)->getReputation();
        deeds.setDeeds(0, 0, 0, 0);
        Unit* unit = newUnit(2);
        unit->skills.add(nullptr, eScoutSkill, 1, false, "");
        SkillUseContext context;
        context.unit = unit;
        SkillUseInfo info(2, false, 100);
        // The use must succeed with code 0. Then a good, evil, noble or mean alignment or
        // behaviour each adds one matching deed, while neutral and ordinary add none.
        ASSERT_EQ(skill.use(info, context).code, 0);
        EXPECT_EQ(deeds.getGoodDeeds(), r.good);
        EXPECT_EQ(deeds.getEvilDeeds(), r.evil);
        EXPECT_EQ(deeds.getNobleDeeds(), r.noble);
        EXPECT_EQ(deeds.getMeanDeeds(), r.mean);
    }
}

TEST_F(SkillUse, LogLines) {
    define(eScoutSkill, "Scout");
    Unit* unit = newUnit();
    unit->skills.add(nullptr, eScoutSkill, 1, false, "");
    SkillUseContext context;
    context.unit = unit;
    SkillUseInfo info(2, false, 100);
    qvtest::LogCapture log;
    find_skill(eScoutSkill)->use(info, context);
    const std::string id = std::to_string(unit->id);
    EXPECT_TRUE(log.contains("[Info] [qvx::Skill::use] Unit[" + id + "] - "));
    EXPECT_TRUE(log.contains("[Info] [qvx::Skill::use] Running skill logic..."));
    // With no logic message the summary line says "No message".
    EXPECT_TRUE(log.contains("[Info] [qvx::Skill::use] SkillUseInfo [Scout]: No message"));

    log.clear();
    // With no moves and a cost of 1, the use stops at the payment check, logs "Not enough" and
    // never reaches the logic.
    unit->moves = 0;
    find_skill(eScoutSkill)->mpCost = 1;
    find_skill(eScoutSkill)->use(info, context);
    EXPECT_TRUE(log.contains("[Info] [qvx::Skill::use] Not enough"));
    EXPECT_FALSE(log.contains("Running skill logic..."));
}

}  // namespace
