// Skill logics on a small map: the army fixture's 12 x 8 plains with the five players of a new
// game (men current and human), our skill records (assets/balance/skills/unit_skills.xml), the
// message list read back as texts, and the generator seeded by each test.
#ifndef QV_TESTS_ABILITIES_SKILL_LOGIC_FIXTURE_H
#define QV_TESTS_ABILITIES_SKILL_LOGIC_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "abilities/skill_logic_registry.h"
#include "army/map_army_fixture.h"
#include "rules/skill.h"
#include "rules/skill_state.h"
#include "world/message_log.h"

namespace qvtest {

class SkillLogicTest : public MapArmyTest {
protected:
    // Terrain codes besides the army fixture's.
    static constexpr int kForestCode = 60;
    static constexpr int kRoadOverlay = 56;

    void SetUp() override {
        MapArmyTest::SetUp();
        qvx::LoadUnitSkills(&unit_skills);
        create_messanger();
    }
    void TearDown() override {
        destroy_messanger();
        qvx::UnloadUnitSkills(&unit_skills);
        MapArmyTest::TearDown();
    }

    // A natural unit of the owner with its own name, wounded to hp of 10 when asked.
    Unit* soldier(int owner = kMen, int hitPoints = 10) {
        Unit* u = unit(15, 3, owner);
        u->hitPoints = hitPoints;
        return u;
    }
    // The unit holds the skill at the level (added, or set when already held).
    static qvx::SkillState& learn(Unit* u, int skillId, int level) {
        u->skills.add(u, skillId, level, true, "");
        return u->skills.lookup(skillId);
    }
    // The unit in its army on the army's cell, on the occasion (4 the army's "Use skill" order,
    // 1 the start of a turn).
    static SkillUseContext contextOf(Unit* u, int occasion) {
        SkillUseContext context;
        context.unit = u;
        context.army = u->army;
        context.position = u->army != nullptr ? u->army->getPosition() : zul::Point();
        context.occasion = occasion;
        return context;
    }
    // One use of our skill record by the unit, as the army's order runs it: checks and costs.
    static SkillUseInfo use(Unit* u, int skillId) {
        SkillUseInfo result(2, false, 100);
        return find_skill(skillId)->use(result, contextOf(u, 4));
    }
    // One run of the registered logic by its name, with the unit's state of the skill.
    static SkillUseInfo run(const char* logic, Unit* u, int skillId) {
        return skill_logic_registry.at(logic)->use(contextOf(u, 1), u->skills.lookup(skillId));
    }

    // The texts of the message list (newest first).
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const qvx::MessageEntry& entry : messanger->getEntries())
            texts.push_back(entry.text);
        return texts;
    }
    static bool startsWith(const std::string& text, const std::string& prefix) {
        return text.rfind(prefix, 0) == 0;
    }
};

}  // namespace qvtest

#endif
