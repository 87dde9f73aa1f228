// The shared functions of the site mix-ins (bounded food and people, wealth growth and its
// row) and the two turn sequences.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "army/info_table.h"
#include "sites/basic_sites.h"
#include "sites/site_mixins.h"
#include "world/map_world.h"
#include "world/sequence.h"
#include "zul/random.h"

namespace qvtest {

namespace {

// The fixture adds nothing to MapWorld; the population case uses it so that Mine::createItemAt has
// a map to place its site on.
class MixinsTest : public MapWorld {};

// A minimal HasWealth whose wealth is a public float. addWealth floors the result at 0 and returns
// the change actually applied, so wealth 0.2 given -0.5 ends at 0 and returns -0.2. This floor is
// what the "loss, never below 0" case of GrowWealth relies on.
class Purse : public HasWealth {
public:
    float addWealth(float amount) override {
        const float old = wealth;
        wealth = std::max(wealth + amount, 0.0f);
        return wealth - old;
    }
    float getWealth() override { return wealth; }
    float wealth = 0.0f;
};

// A seed after which the first `count` rolls of 0..99 are all at least `least`.
std::uint32_t seed_of_misses(int count, int least) {
    // Each candidate seed reseeds the generator and counts how many leading rolls reach `least`;
    // the first seed whose first `count` rolls all do is returned. The search itself consumes
    // rolls, so callers must seed again with the result, as every caller here does.
    for (std::uint32_t seed = 1;; ++seed) {
        zul::srand(seed);
        int i = 0;
        while (i < count && zul::random_range(0, 99) >= least)
            ++i;
        if (i == count)
            return seed;
    }
}

}  // namespace

// A change past either bound is cut and the return value is the change actually made. For example
// 90 + 20 against a limit of 100 ends at 100 and reports 10, and 7 - 10 ends at 0 and reports -7.
TEST(AddBounded, HoldsTheValueToItsRange) {
    struct Case {
        const char* name;
        int value, amount, limit;
        int expectedValue, expectedChange;
    };
    const Case cases[] = {{"inside", 10, 5, 100, 15, 5},
                          {"above the limit", 90, 20, 100, 100, 10},
                          {"below zero", 7, -10, 100, 0, -7},
                          {"nothing to take", 0, -3, 40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t value = c.value;
        EXPECT_EQ(add_bounded(value, c.amount, c.limit), c.expectedChange);
        EXPECT_EQ(value, c.expectedValue);
    }
}

// The state moves only when the count crosses zero: emptying gives eAbandoned and peopling from 0
// gives eInOrder. In "full stays full", 30 people already at the limit of 30 gain nothing, so the
// state stays eAbandoned even though people remain.
TEST_F(MixinsTest, PopulationEmptiedAbandonsAndPeopledAgainSetsInOrder) {
    Mine* site = Mine::createItemAt(3, 3, nullptr);
    struct Case {
        const char* name;
        int state, before, amount;
        int after, change, stateAfter;
    };
    const Case cases[] = {{"3 to 0 abandons", eInOrder, 3, -3, 0, -3, eAbandoned},
                          {"more taken than there are", eInOrder, 3, -9, 0, -3, eAbandoned},
                          {"0 to 5 sets in order", eAbandoned, 0, 5, 5, 5, eInOrder},
                          {"full stays full", eAbandoned, 30, 4, 30, 0, eAbandoned},
                          {"over the limit", eInOrder, 28, 4, 30, 2, eInOrder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site->state = c.state;
        std::int32_t people = c.before;
        EXPECT_EQ(add_population(*site, people, c.amount, 30), c.change);
        EXPECT_EQ(people, c.after);
        EXPECT_EQ(site->state, c.stateAfter);
    }
}

TEST(GrowWealth, RateByIndexDoubledWhileVeryPoor) {
    const GrowthRecord record{{5, 4, 3, 2}, {0.12f, 0.03f, -0.33f}};
    struct Case {
        const char* name;
        float wealth;
        int index;
        float expected;
    };
    const Case cases[] = {{"normal rate", 2.0f, 1, 2.03f},
                          {"doubled below 1.0", 0.5f, 0, 0.74f},
                          {"loss, never below 0", 0.2f, 2, 0.0f},
                          {"unknown index", 2.0f, 3, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Purse purse;
        purse.wealth = c.wealth;
        grow_wealth(purse, record, c.index);
        EXPECT_NEAR(purse.wealth, c.expected, 1e-5);
    }
}

TEST(WealthRow, WordAndColourByWealth) {
    struct Case {
        float wealth;
        const char* value;
        int colour;
    };
    const Case cases[] = {{0.0f, "0.0", 2},           {0.99f, "1.0 (Very poor)", 2},
                          {1.0f, "1.0 (Poor)", 2},    {2.5f, "2.5 (Average)", 0},
                          {3.0f, "3.0 (Wealthy)", 1}, {4.0f, "4.0 (Opulent)", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        InfoTable table;
        addWealthRow(table, c.wealth);
        ASSERT_EQ(table.getRows().size(), 1u);
        EXPECT_EQ(table.getRows()[0].label, "Wealth");
        EXPECT_EQ(table.getRows()[0].value, c.value);
        EXPECT_EQ(table.getRows()[0].colour, c.colour);
    }
}

// Both last-row calls on an empty table must leave it empty. Once rows exist, they touch only the
// final row.
TEST(InfoTableLastRow, ChangesOnlyAnExistingRow) {
    InfoTable table;
    table.appendToLastValue("x");
    table.setLastRowColour(2);
    EXPECT_TRUE(table.getRows().empty());
    table.addRow("a", "1", 0);
    table.addRow("b", "2", 0);
    table.appendToLastValue("!");
    table.setLastRowColour(2);
    EXPECT_EQ(table.getRows()[0].value, "1");
    EXPECT_EQ(table.getRows()[1].value, "2!");
    EXPECT_EQ(table.getRows()[1].colour, 2);
}

// The chance never exceeds 50 here and every roll is at least 50, so every call misses. Each
// chance is read before its next(): it starts at 0, grows by 10 per miss and stays capped at 50.
TEST(ByChanceSequence, GrowsByItsIncrementUpToTheMaximumWhileRollsMiss) {
    zul::srand(seed_of_misses(8, 50));
    qvx::ByChanceSequence sequence(0, 10, 50);
    std::vector<int> chances;
    for (int turn = 0; turn < 8; ++turn) {
        chances.push_back(sequence.getChance());
        EXPECT_FALSE(sequence.next()) << turn;
    }
    EXPECT_EQ(chances, (std::vector<int>{0, 10, 20, 30, 40, 50, 50, 50}));
}

// A miss with chance 0, increment 10 and bonus 15 gives 0 + 10 + 15 = 25, and the bonus is then
// cleared.
TEST(ByChanceSequence, AMissCarriesTheBonusIntoTheGrownChance) {
    zul::srand(seed_of_misses(1, 50));
    qvx::ByChanceSequence sequence(0, 10, 100);
    sequence.setBonus(15);
    EXPECT_FALSE(sequence.next());
    EXPECT_EQ(sequence.getChance(), 25);
    EXPECT_EQ(sequence.getBonus(), 0);
}

// A period of 0 or below never fires.
TEST(PerTurnsSequence, FiresOnceEveryPeriod) {
    struct Case {
        const char* name;
        int period;
        std::vector<int> fires;  // calls (from 1) that answer true among the first nine
    };
    const Case cases[] = {{"period 3", 3, {3, 6, 9}}, {"period 1", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          {"period 0", 0, {}},        {"negative period", -2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::PerTurnsSequence sequence(c.period, false);
        // The next() before reset() shows that reset restarts the count from wherever the sequence
        // stood.
        sequence.next();  // a reset starts over from any point
        sequence.reset();
        std::vector<int> fires;
        for (int call = 1; call <= 9; ++call)
            if (sequence.next())
                fires.push_back(call);
        EXPECT_EQ(fires, c.fires);
    }
}

// The fixed seed makes the 50 runs repeatable. Each window of 4 calls must yield exactly one true,
// whichever turn the draw puts it on.
TEST(PerTurnsSequence, RandomizedFiresOnOneTurnOfEveryWindow) {
    zul::srand(99);
    for (int run = 0; run < 50; ++run) {
        qvx::PerTurnsSequence sequence(4, true);
        sequence.reset();
        for (int window = 0; window < 5; ++window) {
            int fired = 0;
            for (int turn = 0; turn < 4; ++turn)
                fired += sequence.next() ? 1 : 0;
            ASSERT_EQ(fired, 1) << "run " << run << " window " << window;
        }
    }
}

}  // namespace qvtest
