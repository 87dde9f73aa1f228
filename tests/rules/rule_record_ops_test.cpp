// What a race and a unit template hand a pool unit, applied in the order unit creation uses:
// the template's values, the race's values, the race's skills and effects, then the
// template's skills and effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill_world.h"
#include "rules/unit_template.h"
#include "support/rule_tables_fixture.h"

namespace {

using qvx::EffectStateData;
using qvx::SkillStateData;

SkillStateData skill_entry(int id, int level) { return SkillStateData(level, 0, id, 0, false, ""); }

class RuleRecordOps : public qvtest::SkillWorld {
protected:
    void SetUp() override {
        SkillWorld::SetUp();
        define(3, "Herb Lore");
        define(5, "Forest Eye");
        define(7, "Forager");
        define(24, "Flight");

        RaceData& race = tables.race(6);
        race.magic = 10;
        race.fire = 20;
        race.poison = 30;
        race.disease = 40;
        race.crHit = 5;
        race.stun = 6;
        race.morale = 70;
        race.slavery = 80;
        race.weapon = 16;
        race.skin = 2;
        race.size = 2;
        race.food = 6;
        race.ration = 2;
        race.summoned = true;
        race.isRacist = true;
        race.lifeType = 0;
        race.minhp = 14;  // values a race does not hand over by these operations
        race.moves = 6;
        race.regeneration = 2;
        race.beast = true;
        // Level 0 in a race's list adds the skill at level 0.
        race.skillSets = {skill_entry(3, 2), skill_entry(5, 0), skill_entry(24, 1)};
        race.effectSets = {EffectStateData(1, eBlessed, true), EffectStateData(1, eDismountedEffect, true)};

        UnitTemplate& t = tables.unitTemplate(13);
        t.race = 6;
        t.hero = 1;
        t.offw = 16;
        t.offw2 = 0;
        t.defw = 3;
        t.mount = 1;
        t.attexp = 11;
        t.wdefexp = 12;
        t.sdefexp = 13;
        t.upkeep = 4;
        t.age = 7;
        t.kills = 2;
        t.food = 5;
        t.cost = 99;  // helmet, mail, boots and cost are the unit creation's business
        t.helmet = 2;
        // Level 0 in a template's list removes the skill; a lower level leaves a held one.
        t.skillSets = {skill_entry(5, 0), skill_entry(7, 3), skill_entry(3, 1)};
        t.effectSets = {EffectStateData(1, eMountedEffect, true),
                        EffectStateData(1, eBlessed, false),
                        EffectStateData(2, eServesForIdeaEffect, true)};
    }

    // The unit's skills as (id, level) pairs in set order, and its effects as (id, level).
    static std::vector<std::pair<int, int>> skillsOf(const Unit& unit) {
        std::vector<std::pair<int, int>> out;
        for (const qvx::SkillState& state : unit.skills.states)
            out.emplace_back(state.skillId, state.level);
        return out;
    }
    static std::vector<std::pair<int, int>> effectsOf(const Unit& unit) {
        std::vector<std::pair<int, int>> out;
        for (const qvx::Effect& effect : unit.effects.effects)
            out.emplace_back(effect.effectId, effect.level);
        return out;
    }

    qvtest::RuleTables tables;
};

TEST_F(RuleRecordOps, RaceAndTemplateMakeAUnitInCreationOrder) {
    Unit* unit = newUnit();
    unit->age = 50;
    unit->hitPoints = 9;
    unit->food = 1;
    unit->skills.add(unit, 24, 1, false, "");
    unit->effects.push(*unit, qvx::Effect(eCursed, 1));
    journal().clear();
    const UnitTemplate& t = tables.unitTemplate(13);
    const RaceData& race = tables.race(6);

    t.applyTo(*unit, false);
    EXPECT_EQ((std::vector<int>{unit->type, unit->race, unit->hero, unit->weapon,
                                unit->secondWeapon, unit->shield, unit->mount, unit->attackExp,
                                unit->weaponDefenceExp, unit->shieldDefenceExp, unit->upkeep,
                                unit->age, unit->kills, unit->food, unit->hitPoints, unit->helmet}),
              (std::vector<int>{13, 6, 1, 16, 0, 3, 1, 11, 12, 13, 4, 7, 2, 5, 9, 0}));
    // The old skills and effects are emptied without their unlearn or purge.
    EXPECT_TRUE(unit->skills.states.empty());
    EXPECT_TRUE(unit->effects.effects.empty());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(unit->getTemplate(), &t);
    EXPECT_EQ(unit->getRace(), &race);

    race.applyTo(*unit);
    EXPECT_EQ(std::vector<int>(unit->resistances.begin(), unit->resistances.end()),
              (std::vector<int>{10, 20, 30, 40, 5, 6, 70, 80, 16}));
    EXPECT_EQ((std::vector<int>{unit->skin, unit->size, unit->maxFood, unit->ration,
                                unit->summoned, unit->racist, unit->lifeType, unit->food,
                                unit->maxMoves}),
              (std::vector<int>{2, 2, 6, 2, 1, 1, 0, 5, 10}));

    race.applySkillSet(*unit);
    EXPECT_EQ(skillsOf(*unit), (std::vector<std::pair<int, int>>{{24, 1}, {5, 0}, {3, 2}}));
    race.applyEffectSet(*unit);
    EXPECT_EQ(effectsOf(*unit),
              (std::vector<std::pair<int, int>>{{eBlessed, 1}, {eDismountedEffect, 1}}));

    t.applySkillSet(*unit);
    // Sorted by name: Flight, Forager, Herb Lore; Forest Eye is gone; Herb Lore stays at 2.
    EXPECT_EQ(skillsOf(*unit), (std::vector<std::pair<int, int>>{{24, 1}, {7, 3}, {3, 2}}));
    t.applyEffectSet(*unit);
    // Mounted takes Dismounted away as it comes; Blessed is taken away by its entry.
    EXPECT_EQ(effectsOf(*unit),
              (std::vector<std::pair<int, int>>{{eMountedEffect, 1}, {eServesForIdeaEffect, 2}}));
    const int id = unit->id;
    const auto line = [id](const char* what, int skill) {
        return std::string(what) + " " + std::to_string(skill) + " unit " + std::to_string(id);
    };
    EXPECT_EQ(journal(), (std::vector<std::string>{line("learn", 3), line("learn", 5),
                                                   line("learn", 24), line("unlearn", 5),
                                                   line("learn", 7)}));
}

TEST_F(RuleRecordOps, RefreshingKeepsWhatTheUnitHasGathered) {
    Unit* unit = newUnit();
    unit->age = 50;
    unit->kills = 4;
    unit->food = 1;
    unit->skills.add(unit, 24, 1, false, "");
    unit->effects.push(*unit, qvx::Effect(eCursed, 1));

    tables.unitTemplate(13).applyTo(*unit, true);
    EXPECT_EQ((std::vector<int>{unit->type, unit->weapon, unit->upkeep, unit->age, unit->kills,
                                unit->food}),
              (std::vector<int>{13, 16, 4, 50, 4, 1}));
    EXPECT_EQ(skillsOf(*unit), (std::vector<std::pair<int, int>>{{24, 1}}));
    EXPECT_EQ(effectsOf(*unit), (std::vector<std::pair<int, int>>{{eCursed, 1}}));
}

TEST_F(RuleRecordOps, ABeastRaceRefusesMushrooms) {
    Unit* unit = newUnit();
    tables.unitTemplate(13).applyTo(*unit, false);
    const qvx::EffectTemplate& mushroom = find_effect_template(eMushroomPoisonEffect);
    EXPECT_FALSE(mushroom.pushTest(*unit));
    tables.race(6).beast = false;
    EXPECT_TRUE(mushroom.pushTest(*unit));
    // Without a race record a unit is no beast.
    unit->race = 40;
    unit->relinkRecords();
    EXPECT_TRUE(mushroom.pushTest(*unit));
}

}  // namespace
