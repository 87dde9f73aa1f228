// A unit's reactions to a strike: the skills of the moment, and a wounded hero's battle cry.
#include <gtest/gtest.h>

#include "army/battle_fixture.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "zul/random.h"

namespace {

using battle::Battle;
using battle::BattleUnit;

// Adds battleSkill, which defines a skill as a battle skill used on the given occasion, so tests
// can watch which uses logic records.
class BattleReactions : public qvtest::BattleTest {
protected:
    qvx::Skill& battleSkill(int id, int battleUse) {
        qvx::Skill& skill = defineSkill(id);
        skill.type = eBattleSkill;
        skill.battleUse = battleUse;
        return skill;
    }
};

// A hit runs the striker's on-hit skills before the struck unit's on-being-hit skills.
// On-being-hurt skills run on onHurt, not on a hit.
TEST_F(BattleReactions, TheStrikersSkillsActFirstThenTheStruckUnits) {
    battleSkill(eStormTrooperSkill, eOnHit);
    battleSkill(eSiegeMasterSkill, eOnBeingHit);
    battleSkill(eGiantSkill, eOnBeingHurt);
    Unit* striker = fighter(kMen);
    Unit* struck = fighter(kDwarves);
    struck->addSkill(eSiegeMasterSkill, 1, false, "");
    struck->addSkill(eGiantSkill, 1, false, "");
    Battle b;
    setUp(b, {striker}, {struck});
    BattleUnit* A = b.attackerFighters[0];
    BattleUnit* B = b.defenderFighters[0];

    struck->onHit(B, A, &b);
    ASSERT_EQ(logic.uses.size(), 1u) << "a striker without hit skills: the struck unit's still run";
    EXPECT_EQ(logic.uses[0].unit, struck);
    // The struck unit's use is recorded with occasion 0 and no army.
    EXPECT_EQ(logic.uses[0].occasion, 0);
    EXPECT_EQ(logic.uses[0].army, nullptr);

    striker->addSkill(eStormTrooperSkill, 1, false, "");
    logic.uses.clear();
    struck->onHit(B, A, &b);
    ASSERT_EQ(logic.uses.size(), 2u);
    EXPECT_EQ(logic.uses[0].unit, striker);
    EXPECT_EQ(logic.uses[1].unit, struck);

    logic.uses.clear();
    struck->onHurt(B, A, &b);
    ASSERT_EQ(logic.uses.size(), 1u);
    EXPECT_EQ(logic.uses[0].unit, struck);
}

// A draw of 9 gives the cry. Each enemy that qualifies then rolls fear: 99 terrifies and 0
// resists. Enemies at 20 and -39 pixels qualify but one at 40 does not. Enemies that are already
// terrified, undead (lifeType 2), of a summoned race or on the hero's side never roll.
TEST_F(BattleReactions, AWoundedHerosBattleCry) {
    tables.race(10).summoned = true;
    Unit* hero = fighter(kMen);
    hero->hero = true;
    struct Enemy {
        const char* name;
        int dx;  // pixels from the hero, same row
        int race;
        int lifeType;
        int owner;
        bool poorMorale;
        std::int32_t fearRoll;  // -1: no roll
        bool terrified;
    };
    const Enemy enemies[] = {
        {"near, fails its fear roll", 20, 0, 0, kDwarves, false, 99, true},
        {"near, resists", -39, 0, 0, kDwarves, false, 0, false},
        {"40 pixels away", 40, 0, 0, kDwarves, false, -1, false},
        {"morale 0 (poor)", 10, 0, 0, kDwarves, true, -1, false},
        {"undead", 10, 0, 2, kDwarves, false, -1, false},
        {"summoned race", 10, 10, 0, kDwarves, false, -1, false},
        {"the hero's own side", 10, 0, 0, kMen, false, -1, false},
    };
    std::vector<Unit*> others;
    // Draws are taken in order: 9 for the cry, then one per rolling enemy in list order, 99 and
    // then 0.
    std::vector<std::int32_t> draws = {9};  // the cry: 10%
    for (const Enemy& e : enemies) {
        Unit* u = fighter(e.owner, qvtest::weapons::kSword, 32, e.race);
        u->lifeType = e.lifeType;
        if (e.poorMorale)
            u->addEffect(eTerrifiedEffect, 1);
        others.push_back(u);
        if (e.fearRoll >= 0)
            draws.push_back(e.fearRoll);
    }
    Battle b;
    setUp(b, {hero}, others);
    b.settings.detailed = true;
    for (std::size_t i = 0; i < others.size(); ++i)
        placeAt(b.defenderFighters[i], 200 + enemies[i].dx, 100);
    {
        zul::RandomScript script(draws);
        hero->onWound(zul::Point(200, 100), b.defenderFighters[0], &b);
        // Nothing left in the script shows that no other enemy drew.
        EXPECT_EQ(script.remaining(), 0u);
    }
    for (std::size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(enemies[i].name);
        // The poor-morale enemy already had level 1, so its 1 is unchanged, not a new terror.
        const int expected = enemies[i].terrified ? 1 : (enemies[i].poorMorale ? 1 : 0);
        EXPECT_EQ(others[i]->effects.getLevel(eTerrifiedEffect), expected);
    }
    EXPECT_EQ(screen.lines,
              (std::vector<std::string>{
                  "\"AAAARRRGHHHHH!!!\" - hero's mighty battle cry shatters the battelefield!",
                  "Morale reduced!!! ", "Unit resisted!!! "}));
}

// Only heroes of races 0 and 1 cry, and only on a draw below 10, so 9 cries and 10 does not. An
// orc hero (race 3) or a unit that is not a hero stays silent even on 0.
TEST_F(BattleReactions, OnlyHeroesOfMenAndDwarvesCryOnOneWoundInTen) {
    struct Case {
        const char* name;
        bool hero;
        int race;
        std::int32_t roll;
        bool cries;
    };
    const Case cases[] = {
        {"human hero, roll 9", true, 0, 9, true},
        {"dwarf hero, roll 9", true, 1, 9, true},
        {"human hero, roll 10", true, 0, 10, false},
        {"orc hero", true, 3, 0, false},
        {"no hero", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* wounded = fighter(kMen, qvtest::weapons::kSword, 32, c.race);
        wounded->hero = c.hero;
        Battle b;
        setUp(b, {wounded}, {fighter(kDwarves)});
        b.settings.detailed = true;
        screen.lines.clear();
        zul::RandomScript script({c.roll, 99});
        wounded->onWound(zul::Point(0, 0), b.defenderFighters[0], &b);
        // The lines were cleared just before, so any line at all counts as a cry.
        EXPECT_EQ(!screen.lines.empty(), c.cries);
    }
}

// A hero resists fear on a draw below 60: 59 resists and 60 does not.
TEST_F(BattleReactions, AHeroStandsFirmSixTimesInTen) {
    Unit* hero = fighter(kMen);
    hero->hero = true;
    for (const std::int32_t roll : {59, 60}) {
        zul::RandomScript script({roll});
        EXPECT_EQ(hero->resistsFear(), roll < 60) << roll;
    }
}

}  // namespace
