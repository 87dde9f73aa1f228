// Armies of fixture units for the tests of unit lists, stack order, food, functors and
// destruction: rule tables installed, the five players of a new game, empty pools.
#ifndef QV_TESTS_ARMY_LISTS_FIXTURE_H
#define QV_TESTS_ARMY_LISTS_FIXTURE_H

#include <initializer_list>
#include <vector>

#include <memory>

#include "abilities/skill_logic.h"
#include "abilities/spell_caster.h"
#include "army/army_fixture.h"
#include "army/unit_lists.h"
#include "campaign/action_hook.h"
#include "rules/skill.h"
#include "support/rule_tables_fixture.h"
#include "world/achievements.h"
#include "world/player.h"
#include "zul/random.h"

namespace qvtest {

// A skill logic that records its uses and unlearnings.
class RecordingLogic : public qvx::SkillLogic {
public:
    SkillUseInfo use(const SkillUseContext& context, qvx::SkillState&) override {
        uses.push_back(context);
        return SkillUseInfo(0, false, 0);
    }
    void unlearn(Unit* unit) override { unlearnt.push_back(unit); }

    std::vector<SkillUseContext> uses;
    std::vector<Unit*> unlearnt;
};

class ArmyListsTest : public ArmyTest {
protected:
    // Player ids of a new game by side.
    static constexpr int kNeutral = 0;
    static constexpr int kMen = 1;
    static constexpr int kDwarves = 2;
    static constexpr int kDark = 3;

    void SetUp() override {
        ArmyTest::SetUp();
        Player::initList();
        zul::srand(7);
        savedSkills_.swap(unit_skills);
    }
    void TearDown() override {
        ArmyTest::TearDown();
        unitValues.clear();  // start-up data, which some tests set
        unit_skills.swap(savedSkills_);
    }

    // A map skill record of the id without costs, run by the recording logic.
    qvx::Skill& defineSkill(int id) {
        auto skill = std::make_shared<qvx::Skill>();
        skill->id = id;
        skill->type = eGlobalSkill;
        skill->name = "Skill " + std::to_string(id);
        skill->impl = &logic;
        unit_skills.push_back(skill);
        return *skill;
    }

    // A natural, fed unit of the type and race for the owner, linked to its records.
    Unit* unit(int type = 15, int race = 3, int owner = kMen) {
        Unit* u = Unit::newItem(nullptr);
        u->type = type;
        u->race = race;
        u->owner = owner;
        u->maxHitPoints = 10;
        u->hitPoints = 10;
        u->maxMoves = 4;
        u->moves = 4;
        u->maxEnergy = 20;
        u->energy = 20;
        u->relinkRecords();
        return u;
    }
    std::vector<Unit*> units(int n, int type = 15, int race = 3, int owner = kMen) {
        std::vector<Unit*> result;
        for (int i = 0; i < n; ++i)
            result.push_back(unit(type, race, owner));
        return result;
    }
    // An army of the owner at (x, 0) holding the units, all selected.
    static Army* army(const std::vector<Unit*>& members, int owner = kMen, int x = 1) {
        Army* a = Army::createItemAt(x, 0, Player::list.at(owner));
        a->addUnits(members);
        return a;
    }
    // Selected flags set exactly for the slots listed.
    static void select(Army& a, std::initializer_list<int> slotsToSelect) {
        a.selected.fill(0);
        for (const int slot : slotsToSelect)
            a.selected[slot] = 1;
    }
    static std::vector<int> flags(const Army& a) { return std::vector<int>(a.selected.begin(), a.selected.end()); }

    RuleTables tables;
    RecordingLogic logic;

private:
    qvx::SkillTable savedSkills_;
};

}  // namespace qvtest

#endif
