// Test fixture for skill rules: empty unit and army pools, five players with their reputations,
// and a skill table of the test's own records whose logic is scripted and records its calls.
#ifndef QV_TESTS_RULES_SKILL_WORLD_H
#define QV_TESTS_RULES_SKILL_WORLD_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "abilities/skill_logic.h"
#include "army/army_fixture.h"
#include "rules/skill.h"
#include "rules/skill_state.h"
#include "support/fake_services.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {

// A skill logic that answers the code set for the using unit (0 by default) and records its
// uses, learns and unlearns in one shared journal: "use 3 unit 1", "learn 3 unit 1".
class ScriptedLogic final : public qvx::SkillLogic {
public:
    explicit ScriptedLogic(int skillId) : skillId_(skillId) {}

    SkillUseInfo use(const SkillUseContext& context, qvx::SkillState&) override {
        const int unitId = context.unit ? context.unit->id : -1;
        journal().push_back("use " + std::to_string(skillId_) + " unit " +
                            std::to_string(unitId));
        contexts().push_back(context);
        const auto code = codes().find(unitId);
        return SkillUseInfo(code == codes().end() ? 0 : code->second, false, 100);
    }
    void learn(Unit* unit) override {
        journal().push_back("learn " + std::to_string(skillId_) + " unit " +
                            std::to_string(unit->id));
    }
    void unlearn(Unit* unit) override {
        journal().push_back("unlearn " + std::to_string(skillId_) + " unit " +
                            std::to_string(unit->id));
    }

    static std::vector<std::string>& journal() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::vector<SkillUseContext>& contexts() {
        static std::vector<SkillUseContext> all;
        return all;
    }
    // The code each unit's uses answer, by unit id.
    static std::map<int, int>& codes() {
        static std::map<int, int> byUnit;
        return byUnit;
    }

private:
    int skillId_;
};

class SkillWorld : public ArmyTest {
protected:
    void SetUp() override {
        ArmyTest::SetUp();
        zul::get_log().enabled = false;
        Player::initList();
        zul::get_log().enabled = true;
        current_player = Player::list.at(0);
        ScriptedLogic::journal().clear();
        ScriptedLogic::contexts().clear();
        ScriptedLogic::codes().clear();
        qvx::UnloadUnitSkills(&unit_skills);
    }
    void TearDown() override {
        qvx::UnloadUnitSkills(&unit_skills);
        logics_.clear();
        ArmyTest::TearDown();
    }

    // A record of the test's table: a passive global new-turn skill, free and without
    // cooldown, with its own scripted logic; change what the test needs.
    qvx::Skill& define(int id, const std::string& name) {
        auto skill = std::make_shared<qvx::Skill>();
        skill->id = id;
        skill->name = name;
        skill->type = eGlobalSkill;
        skill->useType = ePassiveSkill;
        skill->globalUse = eOnNewGlobalTurn;
        skill->stackable = eStackableSkill;
        skill->priority = defPriority;
        logics_.push_back(std::make_unique<ScriptedLogic>(id));
        skill->impl = logics_.back().get();
        unit_skills.push_back(skill);
        return *skill;
    }
    Unit* newUnit(int owner = 0) {
        Unit* unit = Unit::newItem(Player::list.at(owner));
        unit->moves = unit->maxMoves = 10;
        unit->energy = unit->maxEnergy = 20;
        return unit;
    }
    std::vector<std::string>& journal() { return ScriptedLogic::journal(); }

    FakePictures pictures;
    FakeDisplay display;
    qvx::ScopedPictureService picture_scope{pictures};
    qvx::ScopedDisplayService display_scope{display};

private:
    std::vector<std::unique_ptr<ScriptedLogic>> logics_;
};

}  // namespace qvtest

#endif
