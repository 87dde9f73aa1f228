// The run of a production event: which records a run makes (gold, mana, room, all together),
// what it charges, the scenario ids, the units the deployer could not place, the frame of a
// run (the owner's turn, the post action) and the countdown.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "army/unit_kinds.h"
#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_fixture.h"
#include "support/fake_turn_services.h"
#include "world/object_pools.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

class UnitProduceEventTest : public ProductionTest {
protected:
    // An event of the owner for the cell (5, 3) with one record per cost.
    static UnitProduceBaseEvent* eventOf(int owner, const std::vector<int>& costs, int race = 0) {
        // The event has no site and places on the single cell listed. The caller owns the returned
        // object and must delete it or wrap it in a unique_ptr.
        auto* event = new UnitProduceBaseEvent(&player(owner), {zul::Point(5, 3)}, 0, true);
        for (int cost : costs)
            event->addUnits(templateOf(kPeasant, cost, race), 1);
        return event;
    }
};

// One table of a run's cases. A row may run the event a second time (after the foreign army
// that held the only cell has gone); the placed flags and the purse are checked after each run.
TEST_F(UnitProduceEventTest, ARunMakesWhatTheOwnerCanHaveAndChargesWhatWasPlaced) {
    // What one forced run must leave: one placed flag per record in slot order, and the owner's
    // gold and mana afterwards.
    struct Run {
        std::vector<bool> placed;
        float goldLeft;
        float manaLeft;
    };
    struct Case {
        const char* name;
        int owner;
        float gold;
        float mana;
        std::vector<int> costs;
        int race = 0;
        bool allTogether = false;
        bool free = false;
        int garrison = -1;      // units already in the site's army; -1: no site
        int placedBefore = 0;   // records placed by an earlier run
        // -1 leaves the event's own unitIdBase setting in place; a row sets it only when it checks
        // scenario ids.
        int unitIdBase = -1;
        bool foreignArmy = false;  // on the only cell, for the first run
        std::vector<Run> runs;
        std::vector<int> scenarioIds;  // of the units made, in slot order (empty: not checked)
    };
    // Fills only the common fields and sets mana to 0. Rows then adjust the remaining fields
    // through cases.back().
    auto row = [](const char* name, int owner, float gold, std::vector<int> costs, std::vector<Run> runs) {
        Case c;
        c.name = name;
        c.owner = owner;
        c.gold = gold;
        c.mana = 0;
        c.costs = std::move(costs);
        c.runs = std::move(runs);
        return c;
    };
    std::vector<Case> cases;
    // 50 gold pays record 0 (40, leaving 10) and record 1 (10, leaving 0); record 2 at 40 can no
    // longer be paid.
    cases.push_back(row("40, 10, 40 with 50 gold: the first two, 0 gold left", kMen, 50, {40, 10, 40},
                        {{{true, true, false}, 0, 0}}));
    // The unaffordable record 0 does not end the run: 30 pays record 1 (10, leaving 20) and record
    // 2 (20, leaving 0).
    cases.push_back(row("a dear record is skipped, a cheaper later one made", kMen, 30, {40, 10, 20},
                        {{{false, true, true}, 0, 0}}));
    // The whole price is 40 + 10 + 40 = 90. Against 50 gold nothing is made and the purse is
    // untouched.
    cases.push_back(row("all together: nothing made, nothing charged", kMen, 50, {40, 10, 40},
                        {{{false, false, false}, 50, 0}}));
    cases.back().allTogether = true;
    cases.push_back(row("all together and affordable: all of them", kMen, 90, {40, 10, 40},
                        {{{true, true, true}, 0, 0}}));
    cases.back().allTogether = true;
    cases.push_back(row("the neutral owner ignores gold", kNeutral, 0, {40, 10, 40}, {{{true, true, true}, 0, 0}}));
    cases.push_back(row("a free event ignores gold", kMen, 5, {40, 10, 40}, {{{true, true, true}, 5, 0}}));
    cases.back().free = true;
    // Mana-race records are charged in mana and gold is ignored: 25 mana pays the first 20,
    // leaving 5, which cannot pay the second 20. The 100 gold stays.
    cases.push_back(row("a mana race pays in mana", kMen, 100, {20, 20}, {{{true, false}, 100, 5}}));
    cases.back().race = kManaRace;
    cases.back().mana = 25;
    // With 18 in the mill's army, only two more units are taken: 18 + 2 = 20. The next row shows
    // that 20 takes nobody.
    cases.push_back(row("a garrison of 18 bounds the run to records 0 and 1", kMen, 0, {0, 0, 0, 0},
                        {{{true, true, false, false}, 0, 0}}));
    cases.back().garrison = 18;
    // Record 0 is flagged as placed but adds no unit here. It still counts toward the 20, so 18 +
    // 2 records stops the run after record 1, and the army ends with 19.
    cases.push_back(row("record 0 placed before still counts in the bound", kMen, 0, {0, 0, 0, 0},
                        {{{true, true, false, false}, 0, 0}}));
    cases.back().garrison = 18;
    cases.back().placedBefore = 1;
    cases.push_back(row("a full garrison takes nobody", kMen, 0, {0, 0}, {{{false, false}, 0, 0}}));
    cases.back().garrison = 20;
    cases.push_back(row("unitIdBase 100 gives ids 100 to 102", kMen, 0, {0, 0, 0}, {{{true, true, true}, 0, 0}}));
    cases.back().unitIdBase = 100;
    cases.back().scenarioIds = {100, 101, 102};
    // On the first run the dwarven army holds the cell, so nothing is placed or charged. Once it
    // is removed, the second run places both for 20 gold. The ids still start at 7, so the failed
    // run used none.
    cases.push_back(row("units the deployer cannot place are gone, unpaid, and made on a later run", kMen,
                        30, {10, 10}, {{{false, false}, 30, 0}, {{true, true}, 10, 0}}));
    cases.back().foreignArmy = true;
    cases.back().unitIdBase = 7;
    cases.back().scenarioIds = {7, 8};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        player(c.owner).setGold(c.gold);
        player(c.owner).setMana(c.mana);
        Mill* mill = nullptr;
        std::unique_ptr<UnitProduceBaseEvent> event;
        // A garrison of 0 or more puts the event on a Mill whose army receives the units; 0
        // creates the mill without an army. These records ignore c.race.
        if (c.garrison >= 0) {
            mill = Mill::createItemAt(5, 3, &player(c.owner));
            if (c.garrison > 0)
                mill->setArmy(armyAt(5, 3, units(c.garrison, kPeasant, 0, c.owner), c.owner));
            event = std::make_unique<UnitProduceBaseEvent>(mill, 0, true);
            event->joinSiteArmy = true;
            for (int cost : c.costs)
                event->addUnits(templateOf(kPeasant, cost), 1);
        } else {
            event.reset(eventOf(c.owner, c.costs, c.race));
        }
        Army* foreign = c.foreignArmy ? armyAt(5, 3, units(1, kPeasant, 0, kDwarves), kDwarves) : nullptr;
        event->allTogether = c.allTogether;
        event->free = c.free;
        event->unitIdBase = c.unitIdBase;
        // Presets the flags as if an earlier run had already placed these records.
        for (int i = 0; i < c.placedBefore; ++i)
            event->unitTemplates[i].placed = true;
        // Snapshot of the posted hook queue; every run must leave its size unchanged.
        const std::size_t hooks = qvx::game_hook_tracker().getPostedQueue().size();

        // Counts the records already flagged, so each run's check compares only the units that run
        // newly placed.
        int placedSoFar = c.placedBefore;
        for (std::size_t run = 0; run < c.runs.size(); ++run) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            const int before = unitsInUse();
            // Sets the state back to running before each run, which lets the second run of the
            // foreign-army row execute. A done event otherwise does not run again.
            event->setState(zul::Event::eRunning);
            event->forceExecute();
            const Run& expected = c.runs[run];
            EXPECT_EQ(placedFlags(*event), expected.placed);
            EXPECT_FLOAT_EQ(player(c.owner).getGold(), expected.goldLeft);
            EXPECT_FLOAT_EQ(player(c.owner).getMana(), expected.manaLeft);
            int placed = 0;
            for (bool flag : expected.placed)
                placed += flag ? 1 : 0;
            // The rise in units in use must equal the newly placed records. A unit made but not
            // deployed must be released, not left in use.
            EXPECT_EQ(unitsInUse() - before, placed - placedSoFar) << "no unit is left over unplaced";
            placedSoFar = placed;
            // A scenario unit that never stood on the map was not killed: no kill hook.
            EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), hooks);
            // The blocking army is removed only after the first run, so any later run finds the
            // cell free.
            if (foreign != nullptr) {
                del_army(foreign->id, true);
                foreign = nullptr;
            }
        }
        if (mill != nullptr) {
            // The mill's army is the starting garrison plus the units this case's runs added,
            // leaving out the records preset as placed.
            EXPECT_EQ(liveUnits(mill->getArmy()), std::max(c.garrison, 0) + placedSoFar - c.placedBefore);
        }
        if (!c.scenarioIds.empty()) {
            std::vector<int> ids;
            // The ids are read in the army's unit order, which the rows expect to follow slot
            // order.
            for (const Unit* unit : Army::getItemAt(5, 3)->getUnits())
                ids.push_back(unit->getUnitId());
            EXPECT_EQ(ids, c.scenarioIds);
        }
    }
}

TEST_F(UnitProduceEventTest, BirthplaceIsTheSitesCentreElseTheArmysCell) {
    // A city created at (2, 2) has its centre at (3, 3), which is where the event deploys.
    City* city = City::createItemAt(2, 2, &player(kMen));
    UnitProduceBaseEvent atCastle(city, 0, true);
    atCastle.addUnits(templateOf(kPeasant, 0), 1);
    atCastle.forceExecute();
    const Army* inside = Army::getItemAt(3, 3);
    ASSERT_NE(inside, nullptr) << "the castle's first deployment cell is its centre";
    EXPECT_EQ(inside->getUnits().front()->birthplace, zul::Point(3, 3));

    // An event without a site stamps the listed cell itself as the birthplace.
    UnitProduceBaseEvent onCells(&player(kMen), {zul::Point(8, 5)}, 0, true);
    onCells.addUnits(templateOf(kPeasant, 0), 1);
    onCells.forceExecute();
    ASSERT_NE(Army::getItemAt(8, 5), nullptr);
    EXPECT_EQ(Army::getItemAt(8, 5)->getUnits().front()->birthplace, zul::Point(8, 5));
}

TEST_F(UnitProduceEventTest, ExecuteRunsOnlyInTheOwnersTurnUnlessForced) {
    UnitProduceBaseEvent* event = eventOf(kDwarves, {0});
    // execute(false) makes nothing for the dwarven owner here and leaves the event not done.
    // forceExecute runs it regardless.
    event->execute(false);
    EXPECT_FALSE(event->isDone());
    EXPECT_EQ(unitsInUse(), 0);
    event->forceExecute();
    EXPECT_TRUE(event->isDone());
    EXPECT_EQ(unitsInUse(), 1);
    // The per-run list of produced units and the deployed army are cleared once the run ends.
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
    // Each countDown lowers the countdown by one. Reaching 0 moves eNew to eRunning: 2 needs two
    // calls and 1 needs one. Starting at 0 never starts the event, and the count never goes below
    // 0.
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
    // A count of 3 yields three entries of cost 12. The count-0 call and the count -1 call add
    // nothing, so the totals are 3 × 12 = 36 and 3 × 2 = 6.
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
    // removeArmour clears helmet, mail and boots; makeFree clears cost and upkeep, on every
    // record.
    event.removeArmour();
    event.makeFree();
    for (const UnitFactoryTemplateData& record : event.unitTemplates) {
        EXPECT_EQ(record.cost, 0);
        EXPECT_EQ(record.upkeep, 0);
        EXPECT_EQ(record.helmet + record.mail + record.boots, 0);
    }
    player(kMen).setGold(0);
    // Two records at 10 each. With 0 gold neither can be paid. With 10 gold one can, which is
    // enough for isProducible, unless allTogether demands the full 20.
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

// The whole price an offer shows, gold and mana apart, against what the owner holds.
TEST_F(UnitProduceEventTest, TheWholePriceIsHeldOrNot) {
    struct Case {
        const char* name;
        int owner;
        float gold;
        float mana;
        std::vector<int> goldCosts;
        std::vector<int> manaCosts;
        bool free;
        bool expected;
    };
    // "one gold short": 49 pays the 40 but not the remaining 10, and only the full 50 passes. "six
    // of a mana pack": 6 × 90 = 540 mana against 140 held. Gold and mana are each checked against
    // their own price.
    const Case cases[] = {
        {"gold exactly held", kMen, 50, 0, {40, 10}, {}, false, true},
        {"one gold short, though the first record is paid", kMen, 49, 0, {40, 10}, {}, false, false},
        {"six of a mana pack at 90 with 140 mana", kMen, 0, 140, {}, {90, 90, 90, 90, 90, 90}, false, false},
        {"mana held, gold not", kMen, 10, 500, {20}, {90}, false, false},
        {"gold does not pay for mana", kMen, 1000, 0, {}, {90}, false, false},
        {"both held", kMen, 20, 90, {20}, {90}, false, true},
        {"a free event", kMen, 0, 0, {40}, {90}, true, true},
        {"the neutral owner", kNeutral, 0, 0, {40}, {90}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.owner).setGold(c.gold);
        player(c.owner).setMana(c.mana);
        // The gold-priced records come first, followed by one mana-race record per mana cost.
        std::unique_ptr<UnitProduceBaseEvent> event(eventOf(c.owner, c.goldCosts));
        for (int cost : c.manaCosts)
            event->addUnits(templateOf(kPeasant, cost, kManaRace), 1);
        event->free = c.free;
        EXPECT_EQ(c.expected, event->canPayInFull());
    }
    // Placed records are paid already.
    player(kMen).setGold(10);
    // With record 0 (40) already placed, only the 10 remains, and 10 gold covers it.
    std::unique_ptr<UnitProduceBaseEvent> half(eventOf(kMen, {40, 10}));
    half->unitTemplates[0].placed = true;
    EXPECT_TRUE(half->canPayInFull());
}

TEST_F(UnitProduceEventTest, AmbushHidesTheNewArmyOnAnEmptyCell) {
    // The human owner is asked whether the new army lies in wait, and says yes.
    qvtest::FakeTurnServices services;
    // The human owner's yes/no question is answered from this scripted list, and the journal
    // records each question that is asked.
    services.screen.smallAnswers = {true};
    UnitProduceBaseEvent* event = eventOf(kMen, {0, 0});
    event->ambush = true;
    event->forceExecute();
    // The ambush site appears on the event's cell, belongs to the event's owner and is already
    // armed.
    Ambush* hideout = Ambush::getItemAt(5, 3);
    ASSERT_NE(hideout, nullptr);
    EXPECT_EQ(hideout->owner, kMen);
    EXPECT_TRUE(hideout->armed);
    EXPECT_TRUE(services.journal.contains("small yes/no: Ambush armies?"));
    delete event;

    // Into a site's army: the site is no longer guarded, and no ambush is made.
    Mill* mill = Mill::createItemAt(8, 3, &player(kMen));
    ASSERT_TRUE(mill->guarded);
    // With joinSiteArmy the unit goes into the mill's army instead of onto the map. The mill loses
    // its guarded flag and no ambush is created, even though ambush is set.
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
    // After its mill is deleted, the event reports no site instead of the stale pointer. An event
    // built without a site reports none either.
    Mill::delItem(mill->id);
    EXPECT_EQ(event.getSite(), nullptr);
    UnitProduceBaseEvent none;
    EXPECT_EQ(none.getSite(), nullptr);
}

}  // namespace
}  // namespace qvtest
