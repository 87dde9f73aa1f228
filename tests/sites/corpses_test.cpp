// The bodies a battlefield or a graveyard gives up (the raised dead are in other_events_test).
#include <gtest/gtest.h>

#include "sites/basic_sites.h"

namespace qvtest {
namespace {

TEST(CorpsesObjectInterface, TakesHeroesFirst) {
    struct Case {
        int heroes, warriors, n, taken, heroesLeft, warriorsLeft;
    };
    for (const Case& c : {Case{2, 5, 4, 4, 0, 3}, Case{0, 1, 3, 1, 0, 0}, Case{3, 3, 0, 0, 3, 3}}) {
        CorpsesObjectInterface bodies;
        bodies.heroes = c.heroes;
        bodies.warriors = c.warriors;
        EXPECT_EQ(bodies.takeBodies(c.n), c.taken);
        EXPECT_EQ(bodies.heroes, c.heroesLeft);
        EXPECT_EQ(bodies.warriors, c.warriorsLeft);
    }
}

}  // namespace
}  // namespace qvtest
