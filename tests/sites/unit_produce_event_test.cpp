// The run of a production event: which records a run makes (gold, mana, room, all together),
// what it charges, the scenario ids, the units the deployer could not place, the frame of a
// run (the owner's turn, the post action) and the countdown.
#include <gtest/gtest.h>

#include <vector>

#include "army/unit_kinds.h"
#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_fixture.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

class UnitProduceEventTest : public ProductionTest {
protected:
    // An event of the owner for the cell (5, 3) with one record per cost.
    static UnitProduceBaseEvent* eventOf(int owner, const std::vector<int>& costs, int race = 0) {
        auto* event = new UnitProduceBaseEvent(&player(owner), {zul::Point(5, 3)}, 0, true);
        for (int cost : costs)
            event->addUnits(templateOf(kPeasant, cost, race), 1);
        return event;
    }
};

TEST_F(UnitProduceEventTest, ARunMakesWhatTheOwnerCanHaveAndChargesWhatWasPlaced) {
    struct Case {
        const char* name;
        int owner;
        float gold;
        float mana;
        std::vector<int> costs;
        int race;
        bool allTogether;
        bool free;
        int garrison;          // units already in the site's army; -1: no site
        int placedBefore;      // records placed by an earlier run
        std::vector<bool> placed;
        float goldLeft;
        float manaLeft;
    };
    const Case cases[] = {
        {"40, 10, 40 with 50 gold: the first two", kMen, 50, 0, {40, 10, 40}, 0, false, false, -1, 0,
         {true, true, false}, 0, 0},
        {"a dear record is skipped, a cheaper later one made", kMen, 30, 0, {40, 10, 20}, 0, false, false,
         -1, 0, {false, true, true}, 0, 0},
        {"all together: nothing made, nothing charged", kMen, 50, 0, {40, 10, 40}, 0, true, false, -1, 0,
         {false, false, false}, 50, 0},
        {"all together and affordable: all of them", kMen, 90, 0, {40, 10, 40}, 0, true, false, -1, 0,
         {true, true, true}, 0, 0},
        {"the neutral owner ignores gold", kNeutral, 0, 0, {40, 10, 40}, 0, false, false, -1, 0,
         {true, true, true}, 0, 0},
        {"a free event ignores gold", kMen, 5, 0, {40, 10, 40}, 0, false, true, -1, 0, {true, true, true},
         5, 0},
        {"a mana race pays in mana", kMen, 100, 25, {20, 20}, kManaRace, false, false, -1, 0,
         {true, false}, 100, 5},
        {"a garrison of 18 bounds the run to records 0 and 1", kMen, 0, 0, {0, 0, 0, 0}, 0, false, false,
         18, 0, {true, true, false, false}, 0, 0},
        {"record 0 placed before still counts in the bound", kMen, 0, 0, {0, 0, 0, 0}, 0, false, false, 18,
         1, {true, true, false, false}, 0, 0},
        {"a full garrison takes nobody", kMen, 0, 0, {0, 0}, 0, false, false, 20, 0, {false, false}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        player(c.owner).setGold(c.gold);
        player(c.owner).setMana(c.mana);
        Mill* mill = nullptr;
        UnitProduceBaseEvent* event = nullptr;
        if (c.garrison >= 0) {
            mill = Mill::createItemAt(5, 3, &player(c.owner));
            if (c.garrison > 0)
                mill->setArmy(armyAt(5, 3, units(c.garrison, kPeasant, 0, c.owner), c.owner));
            event = new UnitProduceBaseEvent(mill, 0, true);
            event->joinSiteArmy = true;
            for (int cost : c.costs)
                event->addUnits(templateOf(kPeasant, cost), 1);
        } else {
            event = eventOf(c.owner, c.costs, c.race);
        }
        event->allTogether = c.allTogether;
        event->free = c.free;
        for (int i = 0; i < c.placedBefore; ++i)
            event->unitTemplates[i].placed = true;
        const int before = unitsInUse();

        event->forceExecute();

        EXPECT_EQ(placedFlags(*event), c.placed);
        EXPECT_FLOAT_EQ(player(c.owner).getGold(), c.goldLeft);
        EXPECT_FLOAT_EQ(player(c.owner).getMana(), c.manaLeft);
        int made = -c.placedBefore;
        for (bool placed : c.placed)
            made += placed ? 1 : 0;
        EXPECT_EQ(unitsInUse() - before, made) << "no unit is left over unplaced";
        if (mill != nullptr) {
            EXPECT_EQ(liveUnits(mill->getArmy()), std::max(c.garrison, 0) + made);
            delete event;
            Mill::delItem(mill->id);
        } else {
            delete event;
        }
    }
}

TEST_F(UnitProduceEventTest, ScenarioIdsCountOnFromTheBase) {
    UnitProduceBaseEvent* event = eventOf(kMen, {0, 0, 0});
    event->unitIdBase = 100;
    event->forceExecute();
    const Army* army = Army::getItemAt(5, 3);
    ASSERT_NE(army, nullptr);
    std::vector<int> ids;
    for (const Unit* unit : army->getUnits())
        ids.push_back(unit->getUnitId());
    EXPECT_EQ(ids, (std::vector<int>{100, 101, 102}));
    delete event;
}

TEST_F(UnitProduceEventTest, AUnitThatCouldNotBePlacedIsGoneAndItsRecordIsMadeLater) {
    // A foreign army holds the only cell. A scenario unit that never stood on the map posts no
    // kill hook when it goes.
    Army* foreign = armyAt(5, 3, units(1, kPeasant, 0, kDwarves), kDwarves);
    const int fixtureUnits = unitsInUse();
    player(kMen).setGold(30);
    UnitProduceBaseEvent* event = eventOf(kMen, {10, 10});
    event->unitIdBase = 7;
    const std::size_t hooks = qvx::game_hook_tracker().getPostedQueue().size();

    event->forceExecute();
    EXPECT_EQ(placedFlags(*event), (std::vector<bool>{false, false}));
    EXPECT_EQ(unitsInUse(), fixtureUnits);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 30) << "nothing placed, nothing paid";
    EXPECT_TRUE(event->isDone()) << "the base post action ends the event";
    EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), hooks);

    del_army(foreign->id, true);
    event->setState(zul::Event::eRunning);
    event->forceExecute();
    EXPECT_EQ(placedFlags(*event), (std::vector<bool>{true, true}));
    EXPECT_EQ(liveUnits(Army::getItemAt(5, 3)), 2);
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 10);
    delete event;
}

TEST_F(UnitProduceEventTest, BirthplaceIsTheSitesCentreElseTheArmysCell) {
    City* city = City::createItemAt(2, 2, &player(kMen));
    UnitProduceBaseEvent atCastle(city, 0, true);
    atCastle.addUnits(templateOf(kPeasant, 0), 1);
    atCastle.forceExecute();
    const Army* inside = Army::getItemAt(3, 3);
    ASSERT_NE(inside, nullptr) << "the castle's first deployment cell is its centre";
    EXPECT_EQ(inside->getUnits().front()->birthplace, zul::Point(3, 3));

    UnitProduceBaseEvent onCells(&player(kMen), {zul::Point(8, 5)}, 0, true);
    onCells.addUnits(templateOf(kPeasant, 0), 1);
    onCells.forceExecute();
    ASSERT_NE(Army::getItemAt(8, 5), nullptr);
    EXPECT_EQ(Army::getItemAt(8, 5)->getUnits().front()->birthplace, zul::Point(8, 5));
}

TEST_F(UnitProduceEventTest, ExecuteRunsOnlyInTheOwnersTurnUnlessForced) {
    UnitProduceBaseEvent* event = eventOf(kDwarves, {0});
    event->execute(false);
    EXPECT_FALSE(event->isDone());
    EXPECT_EQ(unitsInUse(), 0);
    event->forceExecute();
    EXPECT_TRUE(event->isDone());
    EXPECT_EQ(unitsInUse(), 1);
    EXPECT_TRUE(event->lastActionProducedUnitVec.empty()) << "forgotten after the run";
    EXPECT_EQ(event->deployedArmy, nullptr);
    event->forceExecute();
    EXPECT_EQ(unitsInUse(), 1) << "a done event does not run again";
    delete event;
}

TEST_F(UnitProduceEventTest, CountDownWaitsTurnsThenRuns) {
    struct Case {
        const char* name;
        int countdown;
        int state;
        std::vector<int> states;  // after each countDown
    };
    const Case cases[] = {
        {"countdown 2", 2, zul::Event::eNew, {zul::Event::eNew, zul::Event::eRunning, zul::Event::eRunning}},
        {"countdown 1", 1, zul::Event::eNew, {zul::Event::eRunning, zul::Event::eRunning}},
        {"countdown 0 never starts", 0, zul::Event::eNew, {zul::Event::eNew, zul::Event::eNew}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitProduceBaseEvent event;
        event.countdown = c.countdown;
        event.setState(c.state);
        for (int expected : c.states) {
            event.countDown();
            EXPECT_EQ(event.getState(), expected);
        }
        EXPECT_EQ(event.countdown, 0);
    }
}

TEST_F(UnitProduceEventTest, RecordOperations) {
    UnitProduceBaseEvent event;
    UnitTemplate t = templateOf(kPeasant, 12);
    t.upkeep = 2;
    t.helmet = 1;
    t.mail = 4;
    t.boots = 8;
    event.addUnits(t, 3);
    event.addUnits(t, 0);
    event.addUnitsOfType(kHouseGuard, -1);
    EXPECT_EQ(event.getTemplateCount(), 3);
    EXPECT_EQ(event.getTotalCost(), 36);
    EXPECT_EQ(event.getTotalUpkeep(), 6);
    std::vector<UnitTemplate> shown;
    event.copyTemplatesTo(shown);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].cost, 12);
    event.removeArmour();
    event.makeFree();
    for (const UnitFactoryTemplateData& record : event.unitTemplates) {
        EXPECT_EQ(record.cost, 0);
        EXPECT_EQ(record.upkeep, 0);
        EXPECT_EQ(record.helmet + record.mail + record.boots, 0);
    }
    player(kMen).setGold(0);
    UnitProduceBaseEvent* dear = eventOf(kMen, {10, 10});
    EXPECT_FALSE(dear->isProducible());
    player(kMen).setGold(10);
    EXPECT_TRUE(dear->isProducible());
    dear->allTogether = true;
    EXPECT_FALSE(dear->isProducible());
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 10) << "asking changes nothing";
    EXPECT_EQ(unitsInUse(), 0);
    delete dear;
}

TEST_F(UnitProduceEventTest, AmbushHidesTheNewArmyOnAnEmptyCell) {
    UnitProduceBaseEvent* event = eventOf(kMen, {0, 0});
    event->ambush = true;
    event->forceExecute();
    Ambush* hideout = Ambush::getItemAt(5, 3);
    ASSERT_NE(hideout, nullptr);
    EXPECT_EQ(hideout->owner, kMen);
    delete event;

    // Into a site's army: the site is no longer guarded, and no ambush is made.
    Mill* mill = Mill::createItemAt(8, 3, &player(kMen));
    ASSERT_TRUE(mill->guarded);
    UnitProduceBaseEvent intoMill(mill, 0, true);
    intoMill.joinSiteArmy = true;
    intoMill.ambush = true;
    intoMill.addUnits(templateOf(kPeasant, 0), 1);
    intoMill.forceExecute();
    EXPECT_FALSE(mill->guarded);
    EXPECT_EQ(liveUnits(mill->getArmy()), 1);
    EXPECT_EQ(Ambush::getItemAt(8, 3), nullptr);
}

TEST_F(UnitProduceEventTest, ASiteReplacedMeanwhileIsNotTheEventsSite) {
    Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
    UnitProduceBaseEvent event(mill, 0, true);
    EXPECT_EQ(event.getSite(), mill);
    EXPECT_EQ(event.siteOfKind<Mill>(), mill);
    EXPECT_EQ(event.siteOfKind<Mine>(), nullptr);
    Mill::delItem(mill->id);
    EXPECT_EQ(event.getSite(), nullptr);
    UnitProduceBaseEvent none;
    EXPECT_EQ(none.getSite(), nullptr);
}

}  // namespace
}  // namespace qvtest
