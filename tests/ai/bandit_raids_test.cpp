// A bandit lair's raids on the neutral player's turn: its bandits out on the map attack the
// weak enemies near it (on forest, anywhere when the neutrals are lively), spare friends of
// bandits, and walk home afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/disposition.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "world/game_play_settings.h"

namespace qvtest {
namespace {

constexpr int kForestCode = 60;

class BanditRaidsTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        control(kNeutral, Player::kComputer);
        makeCurrent(kNeutral);  // the raids run in the neutral player's turn
        qvx::GamePlaySettings::instance.reset();
        qvx::GamePlaySettings::instance.neutralsStrength = 0;  // no band raised when made
        lair = BanditLair::createItemAt(5, 6, player(kNeutral));
        qvx::GamePlaySettings::instance.neutralsStrength = 1;
    }
    void TearDown() override {
        qvx::GamePlaySettings::instance.reset();
        AiTest::TearDown();
    }
    // Strong bandits of the lair out on the map at (7, 6).
    Army* bandits() {
        std::vector<Unit*> band;
        for (int i = 0; i < 4; ++i) {
            Unit* u = scored(kNeutral, 60);
            u->birthplace = lair->getPosition();
            band.push_back(u);
        }
        return armyAt(7, 6, band, kNeutral);
    }
    // A weak army of men at (9, 6), on forest when asked.
    Army* travellers(bool forest, bool friendOfBandits = false) {
        if (forest)
            cell(9, 6).terrain_code = kForestCode;
        Unit* u = scored(kMen, 10);
        if (friendOfBandits)
            u->skills.add(u, eBanditFriendSkill, 1, true, "");
        return armyAt(9, 6, {u}, kMen);
    }
    static int distanceHome(const Army* army) {
        return std::max(std::abs(army->x - 5), std::abs(army->y - 6));
    }

    BanditLair* lair = nullptr;
};

TEST_F(BanditRaidsTest, TheBandAttacksWeakEnemiesOnForestOrAnywhereWhenLively) {
    struct Row {
        const char* name;
        int activity;
        bool forest;
        bool friendOfBandits;
        bool attacked;
    };
    const Row rows[] = {
        {"on forest", 1, true, false, true},
        {"on plains: spared", 1, false, false, false},
        {"on plains, lively neutrals", 2, false, false, true},
        {"a friend of bandits is spared", 2, true, true, false},
        {"neutrals at rest: nothing", 0, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        clearArmies();
        cell(9, 6).terrain_code = PlainsMap::kPlainsCode;
        clearTrace();
        qvx::GamePlaySettings::instance.neutralsActivity = r.activity;
        Army* band = bandits();
        Army* target = travellers(r.forest, r.friendOfBandits);
        lair->performActiveBehavior();
        EXPECT_EQ(!traced("AI targetScore: ").empty(), r.attacked) << traceText();
        EXPECT_EQ(!target->isInUse() || target->getUnitCount() == 0, r.attacked);
        if (r.activity == 0) {
            EXPECT_EQ(band->getPosition(), zul::Point(7, 6)) << "nobody moves";
        }
    }
}

TEST_F(BanditRaidsTest, TheBandInsideStaysHome) {
    std::vector<Unit*> inside;
    for (int i = 0; i < 4; ++i) {
        inside.push_back(scored(kNeutral, 60));
        inside.back()->birthplace = lair->getPosition();
    }
    Army* band = armyAt(0, 13, inside, kNeutral);
    lair->setArmy(band);
    // Alone, and with travellers on the plains near it (no target): the band stays inside.
    for (const bool travellersNear : {false, true}) {
        SCOPED_TRACE(travellersNear);
        if (travellersNear)
            travellers(false);
        lair->performActiveBehavior();
        EXPECT_EQ(lair->getArmy(), band);
        EXPECT_EQ(band->getMapPos() == nullptr || band->getPosition() == zul::Point(0, 13), true);
        EXPECT_TRUE(traced("AI moveArmy()").empty());
    }
}

TEST_F(BanditRaidsTest, TheBandWalksHomeAndAWeakBandStays) {
    // No enemy: the band walks back to the lair.
    Army* band = bandits();
    lair->performActiveBehavior();
    EXPECT_LE(distanceHome(band), 1);

    // Too weak against the enemy (less than twice its strength): no attack.
    clearArmies();
    std::vector<Unit*> few = {scored(kNeutral, 10)};
    few.front()->birthplace = lair->getPosition();
    armyAt(7, 6, few, kNeutral);
    Army* target = travellers(true);
    lair->performActiveBehavior();
    EXPECT_TRUE(traced("AI targetScore: ").empty());
    EXPECT_TRUE(target->isInUse());

    // The lair's own count: its bandits born there, not others of its owner.
    EXPECT_EQ(lair->makeDisposition(6)->getUnitCount(ai::kOwnUnits), 1);
    armyAt(6, 7, {scored(kNeutral, 10)}, kNeutral);
    EXPECT_EQ(lair->makeDisposition(6)->getUnitCount(ai::kOwnUnits), 1);
    EXPECT_EQ(lair->makeDisposition(6)->getUnitCount(ai::kAlliedUnits), 0) << "no bandit flag";
}

}  // namespace
}  // namespace qvtest
