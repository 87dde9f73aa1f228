// The dead raised from a battlefield or a graveyard, as the raise-dead spell fires them at once,
// and the bodies such a site gives up.
#include <gtest/gtest.h>

#include "army/map_army_fixture.h"
#include "army/unit_kinds.h"
#include "sites/basic_sites.h"
#include "sites/production_events.h"
#include "world/player.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Both raised kinds are made undead and weaponless, and the undead race gets fixed moves, energy
// and hit-point bounds, so the cases can predict what a freshly raised unit carries.
class ProductionEventsTest : public MapArmyTest {
protected:
    void SetUp() override {
        MapArmyTest::SetUp();
        for (int type : {kZomby, kGhost}) {
            tables.unitTemplate(type).race = kUndeadRace;
            tables.unitTemplate(type).offw = 0;
        }
        tables.race(kUndeadRace).moves = 4;
        tables.race(kUndeadRace).ep = 10;
        tables.race(kUndeadRace).maxep = 10;
        // The graveyard check below subtracts a third of this minimum, and integer division makes
        // that 7 / 3 = 2.
        tables.race(kUndeadRace).minhp = 7;
        tables.race(kUndeadRace).maxhp = 9;
    }
    static constexpr int kUndeadRace = 7;
};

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
    // First row: 3 heroes become 3 ghosts and 3 of 10 warriors become zombies, so 6 are raised and
    // 7 warriors stay. Second row: only 3 bodies exist for n 6, so all rise and the battlefield is
    // no longer in use. Third row: the graveyard has 5 heroes for n 3, so 3 ghosts rise and 2
    // heroes and all 4 warriors stay.
    const std::vector<Case> cases = {
        {"battlefield raising 6", false, 3, 10, 6, 3, 3, 0, 7, true},
        {"battlefield raised empty", false, 1, 2, 6, 1, 2, 0, 0, false},
        {"graveyard, more heroes than n", true, 5, 4, 3, 3, 0, 2, 4, true},
    };
    // The event takes its owner from the current player, which is what the check on ownerId relies
    // on.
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
        EXPECT_EQ(dark.countUnitsOfType(kGhost), c.ghosts);
        EXPECT_EQ(dark.countUnitsOfType(kZomby), c.zombies);
        EXPECT_EQ(site->isInUse(), c.siteLeft);
        // Counts are read through the corpses interface only while the site is still in use; an
        // emptied site is not inspected.
        const auto* corpses = dynamic_cast<const CorpsesObjectInterface*>(site);
        if (c.siteLeft) {
            EXPECT_EQ(corpses->heroes, c.heroesLeft);
            EXPECT_EQ(corpses->warriors, c.warriorsLeft);
        }
        for (const Unit* raised : PlayerUtil::getPlayerUnits(dark)) {
            // Raised units keep the larger half of their maximum: a maximum of 4 gives 4 - 2 = 2,
            // and 5 gives 5 - 2 = 3.
            EXPECT_EQ(raised->moves, raised->maxMoves - raised->maxMoves / 2);
            EXPECT_EQ(raised->energy, raised->maxEnergy - raised->maxEnergy / 2);
            if (c.graveyard) {
                EXPECT_EQ(raised->hitPoints, raised->maxHitPoints - 7 / 3) << "a third of minhp";
            }
        }
        // Clearing every site and army lets the next row create its site on the same cell and
        // count the dark player's units from zero.
        StaticMapObjectRegister::instance().deinitAllObjects();
        clearArmies();
    }
}

// Heroes go before warriors. For 2 heroes, 5 warriors and n 4, both heroes and 2 warriors are
// taken, leaving 0 and 3. When fewer bodies exist than asked, as with 1 warrior and n 3, only what
// exists is returned. An n of 0 takes nothing.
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
