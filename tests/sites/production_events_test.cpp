// The production events the spells fire at once: the choice of what the owner can pay, and the
// dead raised from a battlefield or a graveyard.
#include <gtest/gtest.h>

#include "army/map_army_fixture.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "world/player.h"

namespace qvtest {
namespace {

class ProductionEventsTest : public MapArmyTest {
protected:
    void SetUp() override {
        MapArmyTest::SetUp();
        for (int type : {kZombyType, kGhostType}) {
            tables.unitTemplate(type).race = kUndeadRace;
            tables.unitTemplate(type).offw = 0;
        }
        tables.race(kUndeadRace).moves = 4;
        tables.race(kUndeadRace).ep = 10;
        tables.race(kUndeadRace).maxep = 10;
        tables.race(kUndeadRace).minhp = 7;
        tables.race(kUndeadRace).maxhp = 9;
    }
    static constexpr int kUndeadRace = 7;
};

TEST_F(ProductionEventsTest, OnlyWhatTheOwnerCanPayIsMadeAndPaid) {
    tables.unitTemplate(9).cost = 40;
    tables.unitTemplate(10).cost = 10;
    for (int type : {9, 10})
        tables.unitTemplate(type).race = 0;
    Player& men = *Player::list.at(kMen);
    men.setGold(50.0f);
    UnitProduceBaseEvent event(&men, {zul::Point(3, 3), zul::Point(4, 3)}, 0, true);
    event.addUnitsOfType(9, 1);
    event.addUnitsOfType(10, 1);
    event.addUnitsOfType(9, 1);
    ASSERT_TRUE(event.isProducible());
    event.execute(true);
    EXPECT_FLOAT_EQ(men.getGold(), 0.0f);
    EXPECT_TRUE(event.unitTemplates[0].placed);
    EXPECT_TRUE(event.unitTemplates[1].placed);
    EXPECT_FALSE(event.unitTemplates[2].placed);
    EXPECT_EQ(men.countUnitsOfType(9), 1);
    EXPECT_EQ(men.countUnitsOfType(10), 1);
    EXPECT_TRUE(event.isDone());

    UnitProduceBaseEvent together(&men, {zul::Point(5, 3)}, 0, true);
    together.allTogether = true;
    men.setGold(50.0f);
    together.addUnitsOfType(9, 1);
    together.addUnitsOfType(10, 2);
    together.addUnitsOfType(9, 1);
    EXPECT_FALSE(together.isProducible());
    together.execute(true);
    EXPECT_FLOAT_EQ(men.getGold(), 50.0f);
    EXPECT_EQ(men.countUnitsOfType(9), 1);
}

TEST_F(ProductionEventsTest, TheDeadRaisedFromABattlefieldOrAGraveyard) {
    struct Case {
        const char* name;
        bool graveyard;
        int heroes;
        int warriors;
        int n;
        int ghosts;
        int zombies;
        int heroesLeft;
        int warriorsLeft;
        bool siteLeft;
    };
    const std::vector<Case> cases = {
        {"battlefield raising 6", false, 3, 10, 6, 3, 3, 0, 7, true},
        {"battlefield raised empty", false, 1, 2, 6, 1, 2, 0, 0, false},
        {"graveyard, more heroes than n", true, 5, 4, 3, 3, 0, 2, 4, true},
    };
    current_player = Player::list.at(kDark);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticMapObj* site = nullptr;
        std::unique_ptr<RaiseZombyEvent> raise;
        if (c.graveyard) {
            GraveYard* grave = GraveYard::createItemAt(5, 4, Player::list.at(kNeutral));
            grave->heroes = c.heroes;
            grave->warriors = c.warriors;
            raise = std::make_unique<RaiseZombyEvent>(grave, c.n);
            site = grave;
        } else {
            BattleField* field = BattleField::createItemAt(5, 4, Player::list.at(kNeutral));
            field->heroes = c.heroes;
            field->warriors = c.warriors;
            raise = std::make_unique<RaiseZombyEvent>(field, c.n);
            site = field;
        }
        EXPECT_EQ(raise->ownerId, kDark);
        raise->execute(true);
        const Player& dark = *Player::list.at(kDark);
        EXPECT_EQ(dark.countUnitsOfType(kGhostType), c.ghosts);
        EXPECT_EQ(dark.countUnitsOfType(kZombyType), c.zombies);
        EXPECT_EQ(site->isInUse(), c.siteLeft);
        const auto* corpses = dynamic_cast<const CorpsesObjectInterface*>(site);
        if (c.siteLeft) {
            EXPECT_EQ(corpses->heroes, c.heroesLeft);
            EXPECT_EQ(corpses->warriors, c.warriorsLeft);
        }
        for (const Unit* raised : PlayerUtil::getPlayerUnits(dark)) {
            EXPECT_EQ(raised->moves, raised->maxMoves - raised->maxMoves / 2);
            EXPECT_EQ(raised->energy, raised->maxEnergy - raised->maxEnergy / 2);
            if (c.graveyard) {
                EXPECT_EQ(raised->hitPoints, raised->maxHitPoints - 7 / 3) << "a third of minhp";
            }
        }
        StaticMapObjectRegister::instance().deinitAllObjects();
        clearArmies();
    }
}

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
