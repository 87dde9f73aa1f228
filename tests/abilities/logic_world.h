// Skill logics on the small map with the play screen's doors faked: list picks, join answers
// and the scout reports are scripted or recorded by the fake's journal. Every cell starts
// hidden from the current player (visibility 0); seen() shows one.
#ifndef QV_TESTS_ABILITIES_LOGIC_WORLD_H
#define QV_TESTS_ABILITIES_LOGIC_WORLD_H

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/skill_logic_data.h"
#include "abilities/skill_logic_fixture.h"
#include "support/fake_turn_services.h"

namespace qvtest {

class LogicWorld : public SkillLogicTest {
protected:
    void TearDown() override {
        pending_skill_choice.clear();
        SkillLogicTest::TearDown();
    }

    // A unit of the owner holding the skill at the level, alone in an army at (x, y).
    Unit* holder(int skillId, int level, int x, int y, int owner = kMen) {
        Unit* u = soldier(owner);
        learn(u, skillId, level);
        armyAt(x, y, {u}, owner);
        return u;
    }
    // The current player sees what stands on the cell.
    void seen(int x, int y) { cell(x, y).visibility = 10; }
    bool posted(const std::string& text) const {
        const std::vector<std::string> texts = messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    int postedCount(const std::string& text) const {
        const std::vector<std::string> texts = messages();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }

    FakeTurnServices services;
    FakePlayScreen& screen = services.screen;
};

}  // namespace qvtest

#endif
