// Functors over units: arrows from a supply, pooled and shared food, the food cart, counting
// units by kind, armies of units, generals and training.
#include <gtest/gtest.h>

#include "army/lists_fixture.h"
#include "world/message_log.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

using FunctorTest = ArmyListsTest;

// Each row uses a fresh unit and a fresh supply. The unit takes what it lacks up to its maximum,
// limited by the supply, and a unit at or above its maximum takes nothing rather than giving
// arrows back.
TEST_F(FunctorTest, ArrowsFromASupplyFillUnitsUntilTheSupplyIsEmpty) {
    // supply, arrows, maximum -> given, supply left
    const int cases[][5] = {
        {5, 3, 15, 5, 0},    // missing 12, the supply holds 5
        {20, 3, 15, 12, 8},  // filled up
        {0, 3, 15, 0, 0},    // empty supply
        {4, 15, 15, 0, 4},   // full unit
        {4, 16, 15, 0, 4},   // above its maximum
    };
    for (const auto& c : cases) {
        // The functor holds the supply's address and lowers it as it gives, so this local shows
        // what is left.
        int supply = c[0];
        Unit* u = unit();
        u->arrows = c[1];
        u->maxArrows = c[2];
        unitfun::GiveArrowsFromSource give(&supply);
        give(u);
        // total counts the arrows this functor has handed out.
        EXPECT_EQ(give.total, c[3]) << "supply " << c[0] << " arrows " << c[1];
        EXPECT_EQ(u->arrows, c[1] + c[3]);
        EXPECT_EQ(supply, c[4]);
    }
}

TEST_F(FunctorTest, FoodIsPooledFromEatersAndSharedBackWithTheRemainder) {
    std::vector<Unit*> m = units(4);
    const int food[] = {7, 2, 4, 9};
    for (int i = 0; i < 4; ++i) {
        m[i]->food = food[i];
        m[i]->ration = 1;
        m[i]->maxFood = 10;
    }
    m[3]->ration = 0;  // needs no food: keeps its own
    FoodCollector collector;
    for (Unit* u : m)
        collector(u);
    EXPECT_TRUE(collector.hasUnits());
    // The three eaters hand over all their food, 7 + 2 + 4 = 13 from 3 units, while the unit with
    // ration 0 keeps its 9 and is not recorded in taken.
    EXPECT_EQ(collector.total, 13);
    EXPECT_EQ(collector.count, 3);
    EXPECT_EQ(m[0]->food, 0);
    EXPECT_EQ(m[3]->food, 9);
    EXPECT_EQ(collector.taken.count(m[3]->id), 0u);

    m[1]->maxFood = 3;  // cannot hold a share of 4
    // The pool is split evenly: 13 / 3 gives a share of 4 with 1 left over.
    unitfun::DistributeFood share(collector);
    EXPECT_EQ(share.share, 4);
    EXPECT_EQ(share.remainder, 1);
    for (Unit* u : m)
        share(u);
    EXPECT_EQ(m[0]->food, 4);
    EXPECT_EQ(m[1]->food, 3);
    EXPECT_EQ(m[2]->food, 4);
    EXPECT_EQ(m[3]->food, 9);
    // The unit that can hold only 3 leaves 1 of its share, which joins the earlier remainder of 1
    // to make 2.
    EXPECT_EQ(share.remainder, 2);

    // An empty collector gives a share and remainder of 0 rather than dividing by its zero count.
    EXPECT_FALSE(FoodCollector().hasUnits());
    const unitfun::DistributeFood nothing{FoodCollector()};
    EXPECT_EQ(nothing.share, 0);
    EXPECT_EQ(nothing.remainder, 0);
}

TEST_F(FunctorTest, SharingProtestsComeOnlyFromNonHeroesLeftWithLess) {
    // Many givers of 10 food each get back 1: about 30 percent protest; heroes never do.
    std::vector<Unit*> m = units(40);
    for (Unit* u : m) {
        u->food = 10;
        u->ration = 1;
        // With maxFood 1, each unit gets back at most 1 of the 10 it gave, so every non-hero is
        // left with less.
        u->maxFood = 1;
    }
    m[0]->hero = true;
    FoodCollector collector;
    for (Unit* u : m)
        collector(u);
    unitfun::DistributeFood share(collector);
    for (Unit* u : m)
        share(u);
    int protests = 0;
    for (Unit* u : m)
        protests += u->effects.has(40) ? 1 : 0;
    EXPECT_FALSE(m[0]->effects.has(40));
    EXPECT_GT(protests, 3);
    EXPECT_LT(protests, 25);

    // A unit the collector never saw is logged and not rolled for.
    Unit* stranger = unit();
    stranger->ration = 1;
    stranger->maxFood = 20;
    LogCapture log;
    // The stranger was never in the collector's taken list, so the functor logs an error and rolls
    // nothing.
    share(stranger);
    EXPECT_TRUE(log.contains("ERROR: DistributeFood::operator () failed to find unit!"));
    EXPECT_FALSE(stranger->effects.has(40));
}

TEST_F(FunctorTest, TheFoodCartFeedsTheSelectedUnits) {
    std::vector<Unit*> m = units(2);
    for (Unit* u : m)
        u->maxFood = 4;
    Army* a = army(m);
    // Only the second unit is selected, so the first gets no food from the cart.
    select(*a, {1});
    Army* cart = army({unit()}, kMen, 2);
    LogCapture log;
    // A cart with no food logs that it is empty and feeds no one.
    food_cart_take_food(a, cart);
    EXPECT_TRUE(log.contains("The cart is empty"));

    cart->food = 10;
    // The selected unit takes its full 4, leaving 6 in the cart.
    food_cart_take_food(a, cart);
    EXPECT_EQ(m[0]->food, 0);
    EXPECT_EQ(m[1]->food, 4);
    EXPECT_EQ(cart->food, 6);
    EXPECT_TRUE(log.contains("4 food taken!"));
}

TEST_F(FunctorTest, KindCounterTakesTheFirstKindThatApplies) {
    tables.race(16).beast = true;
    UnitKindCounter counter;
    Unit* flyingHero = unit();
    flyingHero->hero = true;
    flyingHero->skills.add(flyingHero, 24, 1, false, "");
    Unit* flyer = unit();
    flyer->skills.add(flyer, 24, 1, false, "");
    Unit* beast = unit(61, 16);
    Unit* rider = unit();
    rider->mount = 1;
    Unit* heavy = unit();
    heavy->skills.add(heavy, 59, 2, false, "");
    Unit* plain = unit();
    // Six units are counted and the expected counts add up to 6, so each unit lands in exactly one
    // of the nine counters, even where several kinds apply to it.
    for (Unit* u : {flyingHero, flyer, beast, rider, heavy, plain})
        counter(u);
    const int expected[9] = {1, 1, 0, 1, 0, 1, 0, 1, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(counter.counters[i], expected[i]) << "kind " << i;
}

TEST_F(FunctorTest, ArmiesOfUnitsHoldingUnitsAndGenerals) {
    std::vector<Unit*> first = units(2);
    std::vector<Unit*> second = units(1);
    Army* a = army(first);
    Army* b = army(second, kMen, 3);
    std::vector<Army*> armies;
    // The last unit belongs to no army, and the first army's two units yield it only once, so two
    // distinct armies come back.
    armies_of_units({first[0], second[0], first[1], unit()}, armies);
    ASSERT_EQ(armies.size(), 2u);
    EXPECT_NE(armies[0], armies[1]);

    EXPECT_TRUE(ArmyHasUnit(first[1]->id)(a));
    EXPECT_FALSE(ArmyHasUnit(first[1]->id)(b));
    EXPECT_FALSE(ArmyHasUnit(-1)(b)) << "no unit is not held by the army's empty slots";
    Army::delItem(a->id);
    EXPECT_FALSE(ArmyHasUnit(first[1]->id)(a));

    bool infantry = false;
    bool cavalry = false;
    // Flags are only ever set: without skill 16 neither turns true, and once the unit has that
    // skill cavalry does.
    Army::flagUnitSkills(b, infantry, cavalry);
    EXPECT_FALSE(infantry);
    second[0]->skills.add(second[0], 16, 1, false, "");
    Army::flagUnitSkills(b, infantry, cavalry);
    EXPECT_FALSE(infantry);
    EXPECT_TRUE(cavalry);
    Army::flagUnitSkills(nullptr, infantry, cavalry);  // nothing, and flags are never cleared
    EXPECT_TRUE(cavalry);

    int attack = 0;
    int shield = 0;
    // The split overwrites both outputs: 75 to attack and none to shield without the flag, 50 and
    // 50 with it.
    training_experience_split(false, attack, shield);
    EXPECT_EQ(attack, 75);
    EXPECT_EQ(shield, 0);
    training_experience_split(true, attack, shield);
    EXPECT_EQ(attack, 50);
    EXPECT_EQ(shield, 50);
}

}  // namespace

}  // namespace qvtest
