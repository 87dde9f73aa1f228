// Feeding armies, skill use by many units and the stack effects.
#include <gtest/gtest.h>

#include "abilities/skill_logic.h"
#include "army/lists_fixture.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

using FoodTest = ArmyListsTest;

// Effect ids that the stack-effect tests below read back through effects.has and effects.getLevel.
constexpr int kInspired = 8;
constexpr int kAliens = 39;

TEST_F(FoodTest, FeedingStopsOnlyForTheUnitWhoseRationDoesNotFit) {
    std::vector<Unit*> m = units(4);
    for (Unit* u : m)
        u->ration = 3;
    m[0]->fedState = 0;
    m[1]->fedState = -1;
    m[3]->fedState = 0;
    m[3]->ration = 2;
    Army* a = army(m);
    // m[2] keeps its default fedState and is not among the hungry; the list keeps the army's
    // member order.
    EXPECT_EQ(a->getHungryUnits(), (UnitList{m[0], m[1], m[3]}));

    int food = 5;
    // With 5 food, m[0] takes 3 and leaves 2. m[1] needs 3 and is skipped, but feeding goes on,
    // and m[3] needs 2 and takes the rest, so all 5 are spent and returned.
    EXPECT_EQ(a->feedHungryUnits(food), 5);
    EXPECT_EQ(food, 0);
    EXPECT_EQ(m[0]->fedState, 1);
    EXPECT_EQ(m[1]->fedState, -1);  // 2 left: too little for its ration of 3
    EXPECT_EQ(m[3]->fedState, 1);   // a later, smaller ration still fits

    // Two hungry units of ration 3 and 5 food: the first only.
    m[1]->fedState = 0;
    m[3]->ration = 3;
    m[3]->fedState = 0;
    food = 5;
    // m[0] is already fed (fedState 1) and no longer hungry, so m[1] takes 3 of the 5 and the 2
    // left do not cover m[3]'s 3.
    EXPECT_EQ(a->feedHungryUnits(food), 3);
    EXPECT_EQ(m[3]->fedState, 0);

    // A ration of 0 is fed without cost.
    m[3]->ration = 0;
    food = 0;
    // Zero food still covers a ration of 0, so m[3] is fed and 0 is returned as spent.
    EXPECT_EQ(a->feedHungryUnits(food), 0);
    EXPECT_EQ(m[3]->fedState, 1);
}

TEST_F(FoodTest, TheHungryTakeFoodFirstAndEatAsSoonAsItCoversTheirRation) {
    Unit* hungry = unit();
    Unit* full = unit();
    for (Unit* u : {hungry, full}) {
        u->ration = 2;
        u->maxFood = 6;
    }
    hungry->fedState = 0;
    full->food = 1;
    int food = 2;
    // full is listed first, yet hungry gets both points. Because they meet its ration of 2 at
    // once, it eats them, ends with food 0, and full's 1 is untouched.
    EXPECT_EQ(distribute_food_to_units({full, hungry}, food), 2);
    EXPECT_EQ(food, 0);
    EXPECT_EQ(full->food, 1);
    EXPECT_EQ(hungry->fedState, 1);
    EXPECT_EQ(hungry->food, 0);  // both points eaten

    // With food left over, everyone is filled round robin up to the maximum.
    food = 20;
    // Both units are now fed, so the 20 go to topping up to maxFood 6. full needs 5 and hungry
    // needs 6, so 11 are spent and 9 returned.
    EXPECT_EQ(distribute_food_to_units({full, hungry}, food), 11);
    EXPECT_EQ(food, 9);
    EXPECT_EQ(full->food, 6);
    EXPECT_EQ(hungry->food, 6);
}

TEST_F(FoodTest, ArmyFoodGoesRoundRobinOnePointAtATime) {
    std::vector<Unit*> m = units(3);
    for (Unit* u : m)
        u->maxFood = 5;
    Army* a = army(m);
    int food = 4;
    // 4 points over 3 units, one at a time from the first: m[0] gets the 1st and 4th, the others
    // one each.
    EXPECT_EQ(a->distributeFood(food), 4);
    EXPECT_EQ(m[0]->food, 2);
    EXPECT_EQ(m[1]->food, 1);
    EXPECT_EQ(m[2]->food, 1);
}

TEST_F(FoodTest, HeroesInspireTheLivingButNotSlaves) {
    std::vector<Unit*> m = units(6);
    m[0]->hero = true;
    Unit* slave = unit();
    // The unit holding skill 78 is the one expected to stay uninspired.
    slave->skills.add(slave, 78, 1, false, "");
    m.push_back(slave);
    Army* a = army(m);
    a->updateStackEffects();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m[i]->effects.getLevel(kInspired), 1) << i;
    EXPECT_FALSE(slave->effects.has(kInspired));

    // Two heroes inspire at level 2; the renewal replaces the old level.
    m[1]->hero = true;
    a->updateStackEffects();
    EXPECT_EQ(m[3]->effects.getLevel(kInspired), 2);
    // A single entry shows the level-2 renewal did not stack on the old level-1 effect.
    EXPECT_EQ(m[3]->effects.effects.size(), 1u);

    m[0]->hero = false;
    m[1]->hero = false;
    a->updateStackEffects();
    // With no heroes left, the update removes the effect rather than leaving it in place.
    EXPECT_FALSE(m[3]->effects.has(kInspired));
}

TEST_F(FoodTest, UndeadInTheStackUnsettleTheLiving) {
    std::vector<Unit*> m = units(5);
    m[0]->lifeType = 2;      // undead
    m[1]->hero = true;       // heroes do not mind
    m[2]->skills.add(m[2], 85, 1, false, "");  // nor do warlocks
    Army* a = army(m);
    a->updateStackEffects();
    // The undead unit is not affected by its own presence.
    EXPECT_FALSE(m[0]->effects.has(kAliens));
    EXPECT_FALSE(m[1]->effects.has(kAliens));
    EXPECT_FALSE(m[2]->effects.has(kAliens));
    EXPECT_EQ(m[3]->effects.getLevel(kAliens), 1);
    EXPECT_EQ(m[4]->effects.getLevel(kAliens), 1);

    // Once the undead unit is gone the effect goes with it.
    a->removeUnit(m[0]);
    a->updateStackEffects();
    for (Unit* u : m)
        EXPECT_FALSE(u->effects.has(kAliens)) << u->id;
}

TEST_F(FoodTest, SkillsAreTaughtUpToTheLimitOfNewHolders) {
    std::vector<Unit*> m = units(4);
    m[0]->skills.add(m[0], 12, 1, false, "");
    // m[0] already holds skill 12 and is not counted. The limit of 2 then goes to m[1] and m[2] in
    // order, leaving m[3] out. In the next call a limit of 0 means no limit, and all four are new
    // holders of 13.
    EXPECT_EQ(add_skill_to_units(m, 12, 2, 1), 2);
    EXPECT_TRUE(m[1]->skills.has(12));
    EXPECT_TRUE(m[2]->skills.has(12));
    EXPECT_FALSE(m[3]->skills.has(12));
    // No limit.
    EXPECT_EQ(add_skill_to_units(m, 13, 0, 1), 4);
}

TEST_F(FoodTest, EffectsOnAWholeArmy) {
    std::vector<Unit*> m = units(3);
    m[1]->lifeType = 2;
    Army* a = army(m);
    // The lifeType 2 unit is passed over; the other two receive effect 44 at level 1.
    a->addEffectToLivingUnits(78, 44, 1);
    EXPECT_TRUE(m[0]->effects.has(44));
    EXPECT_FALSE(m[1]->effects.has(44));
    // Removal is checked on the living unit that actually had it.
    a->removeEffectFromUnits(44);
    EXPECT_FALSE(m[0]->effects.has(44));
}

TEST_F(FoodTest, SelectedHoldersUseTheSkillWithTheArmyAndThePosition) {
    defineSkill(12);
    std::vector<Unit*> m = units(4);
    for (int i : {0, 1, 3})
        m[i]->skills.add(m[i], 12, 1, false, "");
    // Of the selection, m[2] lacks the skill and m[3] is on cooldown, while m[0] holds it but is
    // not selected; only m[1] uses it.
    m[3]->skills.lookup(12).cooldown = 2;  // may not use it now
    Army* a = army(m);
    select(*a, {1, 2, 3});
    std::vector<SkillUseInfo> results;
    // The target position 7,9 reaches the skill logic unchanged, and the use is recorded with
    // occasion 4.
    a->useSkillWithSelectedUnits(12, 7, 9, results);
    ASSERT_EQ(logic.uses.size(), 1u);
    EXPECT_EQ(logic.uses[0].unit, m[1]);
    EXPECT_EQ(logic.uses[0].army, a);
    EXPECT_EQ(logic.uses[0].position, zul::Point(7, 9));
    EXPECT_EQ(logic.uses[0].occasion, 4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, 0);
}

TEST_F(FoodTest, AUnitWithoutAnArmyIsSkippedWithAnErrorLine) {
    defineSkill(12);
    Unit* loose = unit();
    Unit* member = unit();
    for (Unit* u : {loose, member})
        u->skills.add(u, 12, 1, false, "");
    Army* a = army({member});
    std::vector<SkillUseInfo> results;
    LogCapture log;
    // loose holds the skill but belongs to no army, so it is logged and skipped. The fresh third
    // unit has no skill and yields no use, leaving one result from member.
    Army::useUnitsWithSkill({loose, member, unit()}, 12, 0, 0, results);
    EXPECT_TRUE(log.contains("Can not find army in Army::useUnitsWithSkill() for unit [id " +
                             std::to_string(loose->id) + "]"));
    ASSERT_EQ(logic.uses.size(), 1u);
    EXPECT_EQ(logic.uses[0].unit, member);
    EXPECT_EQ(logic.uses[0].army, a);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace

}  // namespace qvtest
