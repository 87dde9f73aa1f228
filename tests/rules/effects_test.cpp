/*
 * Tests how a unit's effect set changes over time, from pushes, ends of turn, new turns and
 * purges, and what that does to the unit's skin, skills, hit points and energy. Most tests build a
 * default Unit, act on unit.effects and compare the stored entries through entries(), or check the
 * log through LogCapture. Tests that roll dice seed zul::srand first, so their counts repeat from
 * run to run. One test swaps the global races_table and puts it back. The RottenFlesh tests place
 * units in a real army, because the decay can delete a unit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "army/army_fixture.h"
#include "army/unit.h"
#include "rules/effect_set.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/skill_enums.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

// One entry as the trace checks it.
struct Entry {
    // A trace step compares all three fields, so a wrong level or age fails as surely as a wrong
    // id.
    int effectId, level, age;
    bool operator==(const Entry& o) const {
        return effectId == o.effectId && level == o.level && age == o.age;
    }
};

// gtest finds this overload by argument lookup and prints a failing entry as, for example, "{3 L1
// age 0}" instead of raw bytes.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.effectId << " L" << e.level << " age " << e.age << "}";
}

// Copies the entries in stored order, so the trace also checks that new entries are appended at
// the back.
std::vector<Entry> entries(const qvx::EffectSet& set) {
    std::vector<Entry> result;
    for (const qvx::Effect& e : set.effects)
        result.push_back({e.effectId, e.level, e.age});
    return result;
}

// Several turns of one unit: pushes of each stacking kind and ends of turn, with the set after
// every step. Blessed refuses a second entry and lasts three ends of turn; Hungry rises a level
// and, like Healed, lasts to the end of its turn; Moved adds an entry per push and never
// expires on its own.
TEST(EffectAgeing, TraceOverSeveralTurns) {
    enum Op { kPush, kEndOfTurn };
    struct Step {
        Op op;
        int effectId;
        int level;
        bool changed;
        std::vector<Entry> after;
    };
    // Short aliases keep each row of the trace on one line.
    const int B = eBlessed, H = eHungryEffect, M = eMovedEffect, P = ePoisoned, HL = eHealedEffect;
    // A kPush row gives the expected return of push; the changed field of a kEndOfTurn row is
    // never read. In the second row Hungry goes from level 1 to 2 although level 5 was pushed, so
    // the pushed level only raises the stored one by one. After the first end of turn every
    // surviving entry has age 1, and Hungry and Healed are gone.
    const Step steps[] = {
        // turn 1
        {kPush, B, 1, true, {{B, 1, 0}}},
        {kPush, B, 3, false, {{B, 1, 0}}},
        {kPush, H, 1, true, {{B, 1, 0}, {H, 1, 0}}},
        {kPush, H, 5, true, {{B, 1, 0}, {H, 2, 0}}},
        {kPush, M, 1, true, {{B, 1, 0}, {H, 2, 0}, {M, 1, 0}}},
        {kPush, M, 2, true, {{B, 1, 0}, {H, 2, 0}, {M, 1, 0}, {M, 2, 0}}},
        {kPush, HL, 1, true, {{B, 1, 0}, {H, 2, 0}, {M, 1, 0}, {M, 2, 0}, {HL, 1, 0}}},
        {kEndOfTurn, 0, 0, true, {{B, 1, 1}, {M, 1, 1}, {M, 2, 1}}},
        // turn 2
        {kPush, P, 1, true, {{B, 1, 1}, {M, 1, 1}, {M, 2, 1}, {P, 1, 0}}},
        {kPush, H, 1, true, {{B, 1, 1}, {M, 1, 1}, {M, 2, 1}, {P, 1, 0}, {H, 1, 0}}},
        {kEndOfTurn, 0, 0, true, {{B, 1, 2}, {M, 1, 2}, {M, 2, 2}, {P, 1, 1}}},
        // turn 3: Blessed goes at its third end of turn; Poisoned stays until it is purged
        {kPush, P, 1, false, {{B, 1, 2}, {M, 1, 2}, {M, 2, 2}, {P, 1, 1}}},
        {kEndOfTurn, 0, 0, true, {{M, 1, 3}, {M, 2, 3}, {P, 1, 2}}},
        // turn 4: Blessed can be given again
        {kPush, B, 1, true, {{M, 1, 3}, {M, 2, 3}, {P, 1, 2}, {B, 1, 0}}},
        {kEndOfTurn, 0, 0, true, {{M, 1, 4}, {M, 2, 4}, {P, 1, 3}, {B, 1, 1}}},
    };
    Unit unit;
    // n numbers the steps from 1, so a failure names the step that broke.
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        if (step.op == kPush)
            EXPECT_EQ(unit.effects.push(unit, qvx::Effect(step.effectId, step.level)),
                      step.changed)
                << "step " << n;
        else
            unit.effects.onEndOfTurn(unit);
        // The set is checked after every step, pushes included, not only at the ends of turn.
        EXPECT_EQ(entries(unit.effects), step.after) << "step " << n;
    }
}

// Each template's id must be unique, and find_effect_template must return that same object and not
// a copy. Every id in the list below is absent and must throw.
TEST(EffectTemplates, ThirtyFiveKindsFoundByIdOthersRefused) {
    ASSERT_EQ(effect_templates.size(), 35u);
    std::set<int> ids;
    for (const qvx::EffectTemplate* effect : effect_templates) {
        EXPECT_TRUE(ids.insert(effect->id).second) << effect->id;
        EXPECT_EQ(&find_effect_template(effect->id), effect);
        EXPECT_FALSE(effect->name.empty());
        EXPECT_FALSE(effect->description.empty());
    }
    EXPECT_EQ(effect_templates.front()->name, "Blessed");
    EXPECT_EQ(effect_templates.back()->name, "Rotten flesh");
    for (int id : {2, 5, 6, 11, 22, 27, 28, 31, 53, -1}) {
        EXPECT_EQ(ids.count(id), 0u) << id;
        EXPECT_THROW(find_effect_template(id), qvx::InvalidEffectIdException) << id;
    }
    // The exception's what() must be the bare class name.
    try {
        find_effect_template(2);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "InvalidEffectIdException");
    }

    Unit unit;
    // push looks the id up before it stores anything, so the set stays empty after the throw.
    EXPECT_THROW(unit.effects.push(unit, qvx::Effect(2, 1)), qvx::InvalidEffectIdException);
    EXPECT_TRUE(unit.effects.effects.empty());
    // Appending id 31 directly skips push's check, so the lookup fails only when the end of turn
    // visits the entry.
    unit.effects.effects.push_back(qvx::Effect(31, 1));
    EXPECT_THROW(unit.effects.onEndOfTurn(unit), qvx::InvalidEffectIdException);
}

TEST(EffectSet, PushAndPurgeLogsAndCallbacks) {
    Unit unit;
    qvtest::LogCapture log;
    // Purging an id the set does not hold logs nothing at all.
    unit.effects.purge(unit, eMountedEffect);
    EXPECT_EQ(log.text(), "");

    // Mounted and Dismounted push each other out.
    EXPECT_TRUE(unit.effects.push(unit, qvx::Effect(eMountedEffect, 1)));
    EXPECT_TRUE(log.contains("[Info] [qvx::EffectSet::push] EffectSet::push() - Mounted"));
    EXPECT_TRUE(unit.effects.push(unit, qvx::Effect(eDismountedEffect, 1)));
    EXPECT_EQ(entries(unit.effects), (std::vector<Entry>{{eDismountedEffect, 1, 0}}));
    // Pushing Dismounted removes Mounted through the template's purge handler, which writes the
    // Purge line.
    EXPECT_TRUE(log.contains("[Info] [qvx::EffectTemplate::onPurge] Purge: Mounted"));
    EXPECT_TRUE(unit.effects.push(unit, qvx::Effect(eMountedEffect, 1)));
    EXPECT_EQ(entries(unit.effects), (std::vector<Entry>{{eMountedEffect, 1, 0}}));

    // Purge takes every entry of the id.
    unit.effects.push(unit, qvx::Effect(eMovedEffect, 1));
    unit.effects.push(unit, qvx::Effect(eMovedEffect, 1));
    unit.effects.purge(unit, eMovedEffect);
    EXPECT_FALSE(unit.effects.has(eMovedEffect));

    // Stone skin hardens the skin while it lasts: five ends of turn.
    unit.skin = 3;
    unit.effects.push(unit, qvx::Effect(eStoneSkinEffect, 1));
    EXPECT_EQ(unit.skin, 5);
    for (int turn = 1; turn <= 4; ++turn)
        unit.effects.onEndOfTurn(unit);
    EXPECT_EQ(unit.skin, 5);
    unit.effects.onEndOfTurn(unit);
    EXPECT_EQ(unit.skin, 3);
    EXPECT_FALSE(unit.effects.has(eStoneSkinEffect));

    // Dark haste and venom blades lend a skill while they last.
    unit.effects.push(unit, qvx::Effect(eDarkHasteEffect, 1));
    unit.effects.push(unit, qvx::Effect(eVenomBladesEffect, 1));
    EXPECT_TRUE(unit.skills.has(eDarkHastePathSkill));
    EXPECT_TRUE(unit.skills.has(eAssasinationSkill));
    unit.effects.onEndOfTurn(unit);
    EXPECT_FALSE(unit.skills.has(eDarkHastePathSkill));
    EXPECT_TRUE(unit.skills.has(eAssasinationSkill));
    unit.effects.purge(unit, eVenomBladesEffect);
    EXPECT_FALSE(unit.skills.has(eAssasinationSkill));
}

TEST(EffectSet, BerserkRageEndsInWeaknessOnlyWhenItCostTooMuch) {
    struct Row {
        int hitPoints, lostDuringRage, hitPointsAfter;
        bool weakened;
    };
    // Each unit's hit points rise by 12 during the rage. Row one: 10 + 12 − 4 = 18, and the purge
    // takes the 12 back, leaving 6 with no weakness. Row two: 22 − 10 − 12 would be 0, so the unit
    // is left at 1 and weakened. Row three: 22 − 15 − 12 is below 1 too, giving the same result.
    const Row rows[] = {
        {10, 4, 6, false},
        {10, 10, 1, true},
        {10, 15, 1, true},
    };
    for (const Row& row : rows) {
        Unit unit;
        unit.hitPoints = row.hitPoints;
        // The maximum of 12 equals the rise that the push is checked for below.
        unit.maxHitPoints = 12;
        // With maxEnergy 20, the push leaves energy at 40 and the purge leaves it at -40.
        unit.maxEnergy = 20;
        // The push drops the shield from 4 to 0.
        unit.shield = 4;
        qvtest::LogCapture log;
        ASSERT_TRUE(unit.effects.push(unit, qvx::Effect(eBerserkRageEffect, 1)));
        EXPECT_TRUE(log.contains("berserkRage_Push"));
        EXPECT_EQ(unit.hitPoints, row.hitPoints + 12);
        EXPECT_EQ(unit.energy, 40);
        EXPECT_EQ(unit.shield, 0);
        unit.hitPoints -= row.lostDuringRage;
        unit.effects.purge(unit, eBerserkRageEffect);
        EXPECT_TRUE(log.contains("berserkRage_Purge"));
        EXPECT_EQ(unit.hitPoints, row.hitPointsAfter) << row.lostDuringRage;
        EXPECT_EQ(unit.energy, -40);
        EXPECT_EQ(unit.effects.has(eDeathWeakness), row.weakened) << row.lostDuringRage;
    }
}

TEST(EffectSet, PushTestsRefuseSomeUnits) {
    struct Row {
        const char* what;
        int effectId;
        int lifeType;
        bool summoned;
        std::vector<int> skills;
        bool accepted;
    };
    // Garrison accepts only a unit with soldier training and refuses one that also has the
    // mercenary or noble birth skill. Mushroom is refused for lifeType 2, for summoned units and
    // for berserkers. Red flower is refused for lifeType 3 and for summoned units.
    const Row rows[] = {
        {"garrison of a trained soldier", eInGarrisonEffect, 0, false, {eSoldierTrainingSkill}, true},
        {"garrison of an untrained unit", eInGarrisonEffect, 0, false, {}, false},
        {"garrison of a mercenary", eInGarrisonEffect, 0, false,
         {eSoldierTrainingSkill, eMercenarySkill}, false},
        {"garrison of a noble", eInGarrisonEffect, 0, false,
         {eSoldierTrainingSkill, eNobleBirthSkill}, false},
        {"mushroom for an undead", eMushroomPoisonEffect, 2, false, {}, false},
        {"mushroom for a summoned unit", eMushroomPoisonEffect, 0, true, {}, false},
        {"mushroom for a berserker", eMushroomPoisonEffect, 0, false, {eBerserkSkill}, false},
        {"mushroom for a dead unit", eMushroomPoisonEffect, 1, false, {}, true},
        {"red flower for a high undead", eRedFlowerEffect, 3, false, {}, false},
        {"red flower for a summoned unit", eRedFlowerEffect, 0, true, {}, false},
        {"red flower for a living unit", eRedFlowerEffect, 0, false, {}, true},
    };
    for (const Row& row : rows) {
        Unit unit;
        unit.lifeType = row.lifeType;
        unit.summoned = row.summoned;
        unit.hitPoints = unit.maxHitPoints = 50;
        for (int skill : row.skills)
            unit.skills.add(nullptr, skill, 1, false, "");
        // In every row push's return matches whether the entry was stored.
        EXPECT_EQ(unit.effects.push(unit, qvx::Effect(row.effectId, 1)), row.accepted) << row.what;
        EXPECT_EQ(unit.effects.has(row.effectId), row.accepted) << row.what;
    }
}

TEST(EffectSet, MushroomRollsAndRisesWithEachMeal) {
    // Over many meals each of the three rolls comes up about half the time.
    int poisoned = 0, stoneSkin = 0, berserk = 0;
    // A fixed seed makes the three counts repeatable. The bounds 140 and 260 out of 400 sit around
    // the 200 expected for half.
    zul::srand(7);
    for (int meal = 0; meal < 400; ++meal) {
        Unit unit;
        unit.hitPoints = unit.maxHitPoints = 15;
        ASSERT_TRUE(unit.effects.push(unit, qvx::Effect(eMushroomPoisonEffect, 1)));
        if (unit.effects.has(ePoisoned)) {
            ++poisoned;
            // A unit at 15 hit points is left at 5 when the poison comes.
            EXPECT_EQ(unit.hitPoints, 5);
        }
        // A bool counts as 0 or 1 here.
        stoneSkin += unit.effects.has(eStoneSkinEffect);
        berserk += unit.skills.has(eBerserkSkill);
    }
    for (int count : {poisoned, stoneSkin, berserk}) {
        EXPECT_GT(count, 140);
        EXPECT_LT(count, 260);
    }

    // A blessed unit is never poisoned; its hit points never drop below 1.
    for (int meal = 0; meal < 50; ++meal) {
        Unit unit;
        unit.hitPoints = unit.maxHitPoints = 4;
        unit.effects.push(unit, qvx::Effect(eBlessed, 1));
        unit.effects.push(unit, qvx::Effect(eMushroomPoisonEffect, 1));
        EXPECT_FALSE(unit.effects.has(ePoisoned));
        EXPECT_EQ(unit.hitPoints, 4);
    }
    // Even at only 4 hit points, a meal never leaves the unit below 1.
    for (int meal = 0; meal < 50; ++meal) {
        Unit unit;
        unit.hitPoints = unit.maxHitPoints = 4;
        unit.effects.push(unit, qvx::Effect(eMushroomPoisonEffect, 1));
        EXPECT_GE(unit.hitPoints, 1);
        // A second meal raises the level while no berserk skill came of the first.
        if (!unit.skills.has(eBerserkSkill)) {
            EXPECT_TRUE(unit.effects.push(unit, qvx::Effect(eMushroomPoisonEffect, 1)));
            EXPECT_EQ(unit.effects.getLevel(eMushroomPoisonEffect), 2);
        }
        // The berserk skill goes with the effect.
        unit.effects.purge(unit, eMushroomPoisonEffect);
        EXPECT_FALSE(unit.skills.has(eBerserkSkill));
    }
}

// A beast that eats the red flower is always rid of poison and disease and then heals 5 hit
// points; another unit loses each about half the time and heals nothing. Beasts never eat
// the poison mushroom.
TEST(EffectSet, RedFlowerCuresBeastsForSure) {
    // races[1] is the only beast. Every check that follows is an EXPECT, which does not return
    // early, so the old table and count are put back at the end.
    RaceData races[2];
    races[1].beast = true;
    RaceData* const oldTable = races_table;
    const int oldCount = races_count;
    races_table = races;
    races_count = 2;
    // Each sick unit starts at 40 of 50 hit points with Poisoned and Diseased, so a heal of 5
    // shows up as 45. relinkRecords runs after race is set, before any push.
    const auto sick_unit = [](int race) {
        auto unit = std::make_unique<Unit>();
        unit->race = race;
        unit->relinkRecords();
        unit->hitPoints = 40;
        unit->maxHitPoints = 50;
        unit->effects.push(*unit, qvx::Effect(ePoisoned, 1));
        unit->effects.push(*unit, qvx::Effect(eDiseased, 1));
        return unit;
    };

    zul::srand(11);
    for (int meal = 0; meal < 20; ++meal) {
        const std::unique_ptr<Unit> beast = sick_unit(1);
        // A beast refuses the mushroom, and push returns false.
        EXPECT_FALSE(beast->effects.push(*beast, qvx::Effect(eMushroomPoisonEffect, 1)));
        EXPECT_TRUE(beast->effects.push(*beast, qvx::Effect(eRedFlowerEffect, 1)));
        EXPECT_FALSE(beast->effects.has(ePoisoned));
        EXPECT_FALSE(beast->effects.has(eDiseased));
        EXPECT_EQ(beast->hitPoints, 45);
    }
    int poisonGone = 0, diseaseGone = 0;
    for (int meal = 0; meal < 400; ++meal) {
        const std::unique_ptr<Unit> man = sick_unit(0);
        EXPECT_TRUE(man->effects.push(*man, qvx::Effect(eRedFlowerEffect, 1)));
        poisonGone += !man->effects.has(ePoisoned);
        diseaseGone += !man->effects.has(eDiseased);
        // A unit that is not a beast heals nothing; its hit points stay at 40.
        EXPECT_EQ(man->hitPoints, 40);
    }
    for (int count : {poisonGone, diseaseGone}) {
        EXPECT_GT(count, 140);
        EXPECT_LT(count, 260);
    }
    races_table = oldTable;
    races_count = oldCount;
}

TEST(EffectSet, CollectByPersistenceFindsWhatABattleEnds) {
    Unit unit;
    unit.hitPoints = unit.maxHitPoints = 10;
    // Moved is pushed twice, so the set holds five entries.
    for (int id : std::vector<int>{eBerserkRageEffect, eBlessed, eTerrifiedEffect, eMovedEffect, eMovedEffect})
        unit.effects.push(unit, qvx::Effect(id, 1));
    std::vector<const qvx::EffectTemplate*> passing;
    unit.effects.collectByPersistence(0, passing);
    // At persistence 0 the matches come in push order: Berserk Rage, then Terrified.
    ASSERT_EQ(passing.size(), 2u);
    EXPECT_EQ(passing[0]->name, "Berserk Rage");
    EXPECT_EQ(passing[1]->name, "Terrified");
    std::vector<const qvx::EffectTemplate*> lasting;
    unit.effects.collectByPersistence(1, lasting);
    // Three is the count of the entries left over after the two above, both Moved entries
    // included.
    EXPECT_EQ(lasting.size(), 3u);
}

// Rotten flesh on units of a real army, which the decay may delete.
class RottenFlesh : public qvtest::ArmyTest {
protected:
    // The level is reached by pushing the effect level times. The maximum of 100 makes each
    // fraction in the decay rows a round number.
    Unit* rotting(int level, int age, int hitPoints) {
        Unit* unit = Unit::newItem(nullptr);
        unit->age = age;
        unit->maxHitPoints = 100;
        unit->hitPoints = hitPoints;
        for (int i = 0; i < level; ++i)
            unit->effects.push(*unit, qvx::Effect(eRottenFleshEffect, 1));
        return unit;
    }
};

TEST_F(RottenFlesh, DecaysByLevelUnlessProtected) {
    struct Row {
        const char* what;
        int level, age;
        bool undeadWillInArmy, darkDomain;
        int hitPointsAfter;
    };
    // Starting from 90 of 100: level 1 takes 20, level 2 takes 25, and levels 4 and 6 both take
    // 50. Age 1 takes nothing. An undead will on a comrade protects the whole army, and dark
    // domain restores the unit to full.
    const Row rows[] = {
        {"level 1 takes a fifth", 1, 2, false, false, 70},
        {"level 2 takes a quarter", 2, 2, false, false, 65},
        {"level 4 takes a half", 4, 2, false, false, 40},
        {"level 6 takes no more than level 4", 6, 2, false, false, 40},
        {"a young unit does not decay", 1, 1, false, false, 90},
        {"an undead will protects the army", 1, 5, true, false, 90},
        {"the dark domain restores", 3, 5, false, true, 100},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty world, so units and armies from earlier rows cannot
        // interfere.
        clearWorld();
        Unit* unit = rotting(row.level, row.age, 90);
        Unit* comrade = Unit::newItem(nullptr);
        if (row.undeadWillInArmy)
            comrade->skills.add(nullptr, eUndeadWillSkill, 1, false, "");
        if (row.darkDomain)
            unit->effects.push(*unit, qvx::Effect(eDarkDomainEffect, 1));
        Army* army = Army::createItemAt(1, 1, nullptr);
        ASSERT_TRUE(army->addUnits({unit, comrade}));
        unit->effects.onNewTurn(*unit);
        EXPECT_EQ(unit->hitPoints, row.hitPointsAfter) << row.what;
        // In no row does the decay delete the unit.
        EXPECT_TRUE(unit->isInUse()) << row.what;
    }
}

// Decay of a fifth of 100 takes all 20 hit points, so the unit dies, is deleted and leaves the
// army. The rest of its turn stops, so Cursed never logs its influence.
TEST_F(RottenFlesh, ADeadUnitIsDeletedAndItsTurnStops) {
    Unit* unit = rotting(1, 3, 20);
    unit->effects.push(*unit, qvx::Effect(eCursed, 1));
    Unit* comrade = Unit::newItem(nullptr);
    Army* army = Army::createItemAt(1, 1, nullptr);
    ASSERT_TRUE(army->addUnits({unit, comrade}));

    qvtest::LogCapture log;
    unit->effects.onNewTurn(*unit);
    EXPECT_FALSE(unit->isInUse());
    EXPECT_EQ(army->getUnits(), std::vector<Unit*>{comrade});
    EXPECT_TRUE(log.contains("EffectSet::influence() - Rotten flesh"));
    EXPECT_FALSE(log.contains("EffectSet::influence() - Cursed"));
}

// Without an army the decay logs an error naming the unit's id and takes no hit points. The turn
// then goes on, and Cursed still logs its influence.
TEST_F(RottenFlesh, AUnitWithoutArmyIsReported) {
    Unit* unit = rotting(1, 3, 20);
    unit->effects.push(*unit, qvx::Effect(eCursed, 1));
    qvtest::LogCapture log;
    unit->effects.onNewTurn(*unit);
    EXPECT_TRUE(log.contains("[Error] [rottenFleshEffect_NewTurn] rottenFleshEffect_NewTurn() "
                             "failed new army not found for unit id [" +
                             std::to_string(unit->id) + "]!"));
    EXPECT_EQ(unit->hitPoints, 20);
    EXPECT_TRUE(log.contains("EffectSet::influence() - Cursed"));
}

}  // namespace
