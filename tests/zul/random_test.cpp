/*
 * Tests the shared generator by replaying it. srand fixes the sequence, rand15 answers values from
 * 0 to kRandMax, and each range and dice helper reduces one draw by remainder. Concurrent threads
 * must consume the sequence without losing or repeating steps. A live RandomScript answers its
 * values before the generator's own, and skip_draws steps past scripted values and sequence steps
 * alike. Every test reseeds first, because the generator state is global and carries over between
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "zul/random.h"

namespace {

TEST(Random, ClassicSequenceAndReseeding) {
    zul::srand(1);
    // The first ten values for seed 1 are pinned, so any change to rand15's arithmetic fails here
    // first.
    const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (std::int32_t value : expected)
        EXPECT_EQ(zul::rand15(), value);

    // The same seed must restart the same sequence, so a seed alone decides every later draw.
    zul::srand(0xDEADBEEF);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(zul::rand15());
    zul::srand(0xDEADBEEF);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(zul::rand15(), first[i]);
    for (std::int32_t v : first)
        EXPECT_TRUE(v >= 0 && v <= zul::kRandMax);
}

// Every helper draws exactly one value and reduces it by plain remainder.
TEST(Random, DiceAndRangesReduceOneDraw) {
    struct Case {
        std::int32_t min, max;
    };
    const Case cases[] = {{0, 99}, {1, 6}, {-10, 10}, {0, 40000}, {-7, -3}};
    for (const Case& c : cases) {
        zul::srand(77);
        std::vector<std::int32_t> raw;
        for (int i = 0; i < 200; ++i)
            raw.push_back(zul::rand15());
        zul::srand(77);
        // random_range(min, max) must equal one raw draw mod (max - min + 1) plus min: for {1, 6},
        // a raw draw of 41 would give 41 % 6 + 1 = 6.
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(zul::random_range(c.min, c.max), raw[i] % (c.max - c.min + 1) + c.min);
    }
    zul::srand(5);
    // Three raw draws in call order, so each dice helper below must take exactly one draw, in the
    // same order.
    const std::int32_t a = zul::rand15(), b = zul::rand15(), d = zul::rand15();
    zul::srand(5);
    EXPECT_EQ(zul::random_d6(), a % 6 + 1);
    EXPECT_EQ(zul::random_d3(), b % 3 + 1);
    EXPECT_EQ(zul::random_d2(), d % 2 + 1);
}

TEST(Random, BoundsHold) {
    zul::srand(12345);
    std::set<std::int32_t> d6, d3, d2, coin;
    for (int i = 0; i < 2000; ++i) {
        d6.insert(zul::random_d6());
        d3.insert(zul::random_d3());
        d2.insert(zul::random_d2());
        coin.insert(zul::random_range(0, 1));
        EXPECT_EQ(zul::random_range(5, 5), 5);
    }
    EXPECT_EQ(d6, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d3, (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(d2, (std::set<std::int32_t>{1, 2}));
    EXPECT_EQ(coin, (std::set<std::int32_t>{0, 1}));

    // Reversed bounds give min; the full 32-bit range does not overflow.
    EXPECT_EQ(zul::random_range(10, 3), 10);
    // For these bounds, max - min + 1 does not fit in 32 bits; the test accepts only values from
    // lo to lo + kRandMax, lo plus one unreduced draw.
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    // Reversed bounds answer min even at the extremes.
    EXPECT_EQ(zul::random_range(hi, lo), hi);
    for (int i = 0; i < 100; ++i) {
        const std::int32_t v = zul::random_range(lo, hi);
        EXPECT_TRUE(v >= lo && v <= lo + zul::kRandMax) << v;
    }
}

// Threads drawing at once take every step of the sequence exactly once: together they get
// the same values as one thread drawing them all.
TEST(Random, ThreadsShareOneSequenceWithoutLosingSteps) {
    const int kThreads = 4, kDraws = 20000;
    zul::srand(2024);
    std::vector<std::int32_t> sequential;
    for (int i = 0; i < kThreads * kDraws; ++i)
        sequential.push_back(zul::rand15());

    zul::srand(2024);
    std::vector<std::vector<std::int32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kDraws; ++i)
                drawn[t].push_back(zul::rand15());
        });
    for (auto& th : threads)
        th.join();
    std::vector<std::int32_t> together;
    for (const auto& part : drawn)
        together.insert(together.end(), part.begin(), part.end());
    // Interleaving varies from run to run, so both lists are sorted and compared as multisets:
    // equal means no step was lost or drawn twice.
    std::sort(together.begin(), together.end());
    std::sort(sequential.begin(), sequential.end());
    EXPECT_EQ(together, sequential);
}

TEST(Random, AScriptAnswersItsValuesFirstThenTheSequenceGoesOn) {
    zul::srand(9);
    const std::int32_t first = zul::rand15();
    zul::srand(9);
    {
        // 99 goes into random_range(0, 99) as 99 % 100 + 0 = 99; 5 gives random_d6 5 % 6 + 1 = 6.
        zul::RandomScript script({99, 0, 5});
        EXPECT_EQ(zul::random_range(0, 99), 99);
        EXPECT_EQ(zul::rand15(), 0);
        EXPECT_EQ(script.remaining(), 1u);
        EXPECT_EQ(zul::random_d6(), 6);
        EXPECT_EQ(script.remaining(), 0u);
        // The scripted answers did not advance the generator, so the next real draw is still the
        // first value for seed 9.
        EXPECT_EQ(zul::rand15(), first) << "used up: the generator's own sequence";
    }
    // Outside the script's scope the generator goes on; its second value is only expected to
    // differ from 99.
    EXPECT_NE(zul::rand15(), 99);
}

// A test that renews its script (the new one made before the old one goes) keeps the new
// draws: the old script's end does not take the new one out of force.
TEST(Random, AScriptReplacedByANewerOneLeavesTheNewerInForceWhenItGoes) {
    zul::srand(9);
    const std::int32_t first = zul::rand15();
    zul::srand(9);
    auto older = std::make_unique<zul::RandomScript>(std::vector<std::int32_t>{7});
    // The new script is constructed before the unique_ptr destroys the older one, so the older
    // script's destructor runs while the newer one is in force.
    older = std::make_unique<zul::RandomScript>(std::vector<std::int32_t>{42, 43});
    EXPECT_EQ(zul::rand15(), 42);
    // The newer script is gone and no real draws were made, so the generator is still at its first
    // value.
    older.reset();
    EXPECT_EQ(zul::rand15(), first) << "the newer script gone too: the generator's own sequence";
}

TEST(Random, SkippingDrawsLandsWhereTheDrawsWouldHave) {
    for (const std::uint32_t count : {0u, 1u, 2u, 7u, 40u, 1000u}) {
        zul::srand(321);
        for (std::uint32_t i = 0; i < count; ++i)
            zul::rand15();
        const std::int32_t expected = zul::rand15();
        zul::srand(321);
        zul::skip_draws(count);
        EXPECT_EQ(zul::rand15(), expected) << count;
    }
    zul::srand(5);
    // The comma operator discards the first draw and keeps the second.
    const std::int32_t afterOne = (zul::rand15(), zul::rand15());
    zul::srand(5);
    zul::RandomScript script({11, 12});
    // skip_draws takes both scripted values first, then one real step, so the next draw is the
    // second value for seed 5.
    zul::skip_draws(3);  // both scripted values, then one of the sequence
    EXPECT_EQ(script.remaining(), 0u);
    EXPECT_EQ(zul::rand15(), afterOne);
}

}  // namespace
