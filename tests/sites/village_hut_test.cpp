// Villages (growth, yield, militia, evacuation, states, capture) and orc huts (enslavement,
// growth, food, production, emerging units).
#include <gtest/gtest.h>

#include <vector>

#include "army/info_table.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/settlement_fixture.h"
#include "world/player.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

class VillageHutTest : public SettlementTest {
protected:
    // The plural type names set here appear in hut production texts such as "2 Wolf riders".
    void SetUp() override {
        SettlementTest::SetUp();
        tables.unitTemplate(kWolfRider).typeNamePl = "Wolf riders";
        tables.unitTemplate(kOrcUnit).typeNamePl = "Orcs";
    }
    // Demolishers of the levels for the owner, in an army on the cell.
    Army* demolishers(int owner, std::vector<int> levels, int x, int y) {
        // One unit per level; unit i learns the demolisher skill at levels[i].
        std::vector<Unit*> members = band(static_cast<int>(levels.size()), owner);
        for (std::size_t i = 0; i < levels.size(); ++i)
            learn(members[i], eDemolisherSkill, levels[i]);
        return armyAt(x, y, members, owner);
    }
};

TEST_F(VillageHutTest, VillageEvolution) {
    struct Row {
        const char* name;
        int castleRace;  // -1: no castle
        int quitRent;
        int people;
        float wealth;
        int expectedPeople;
        float expectedWealth;
    };
    // From 12 people on Normal quit-rent the village grows to 15 and gains 0.03 wealth. Below 1.0
    // the gain doubles to 0.06, Double quit-rent costs a person and 0.25 wealth, and None adds
    // 0.12. A dwarven castle's village reaches 14, a village with no castle grows from 5 to 7 and
    // gains 0.02, and 28 people stay 28.
    const Row rows[] = {
        {"men's village of 12 on Normal quit-rent", 0, 1, 12, 1.5f, 15, 1.53f},
        {"below 1.0 the wealth grows twice as fast", 0, 1, 12, 0.5f, 15, 0.56f},
        {"Double quit-rent drives one away", 0, 2, 12, 1.5f, 11, 1.25f},
        {"None: 0.12", 0, 0, 12, 1.5f, 15, 1.62f},
        {"dwarven castle's village", 1, 1, 12, 1.5f, 14, 1.53f},
        {"no castle: the poor record", -1, 1, 5, 1.5f, 7, 1.52f},
        {"28 people gain nothing", 0, 1, 28, 1.5f, 28, 1.53f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        City* city = nullptr;
        // A negative castleRace means the village is created without a castle.
        if (r.castleRace >= 0) {
            city = castle(kMen, 10, 1.0f, r.castleRace);
            city->foodQuitRent = r.quitRent;
        }
        Village* v = village(kMen, r.people, r.wealth, city);
        v->evolve();
        EXPECT_EQ(v->population, r.expectedPeople);
        EXPECT_NEAR(v->wealth, r.expectedWealth, 1e-4);
        // Every row starts below 2.0 wealth, so evolving must never queue a militia event.
        EXPECT_EQ(unitProduceManager.getEventCount(), 0) << "no militia below 2.0";
    }

    // An abandoned village without evacuees resettles by the record's first gain; an evacuated
    // one waits for its people.
    freshWorld();
    City* city = castle(kMen, 10);
    Village* empty = village(kMen, 1, 1.0f, city);
    // Removing the only villager leaves 0 people, which makes the village abandoned. Evolving then
    // resettles it with 4 people and the in-order overlay.
    empty->addPopulation(-1);
    ASSERT_EQ(empty->state, eAbandoned);
    empty->evolve();
    EXPECT_EQ(empty->population, 4);
    EXPECT_EQ(empty->state, eInOrder);
    EXPECT_EQ(cell(empty->x, empty->y).overlay_code, Village::kInOrderCode);
    // After evacuating those 4, the people are held as evacuees, and evolving leaves the village
    // at 0.
    empty->evacuate();
    empty->evolve();
    EXPECT_EQ(empty->population, 0);

    // From 2.0 wealth a village of its castle's owner forms its militia; the dark side's not.
    Village* rich = village(kMen, 16, 2.0f, city, 8, 4);
    // At 2.0 wealth, a village owned by its castle's owner queues one militia event. Once the
    // owner is changed to the dark side, evolving queues no further event.
    rich->evolve();
    EXPECT_EQ(unitProduceManager.getEventCount(), 1);
    rich->owner = kDark;
    rich->evolve();
    EXPECT_EQ(unitProduceManager.getEventCount(), 1);
}

TEST_F(VillageHutTest, FoodYieldByQuitRent) {
    City* city = castle(kMen, 10);
    Village* v = village(kMen, 10, 2.0f, city);
    // With 10 people the yield is 10 at rent 1, 20 at rent 2 and 0 at rent 0.
    for (const auto& [rent, yield] : std::vector<std::pair<int, float>>{{1, 10.0f}, {2, 20.0f}, {0, 0.0f}}) {
        city->foodQuitRent = rent;
        EXPECT_FLOAT_EQ(v->getFoodYield(), yield) << "quit-rent " << rent;
    }
    // A cityId of -1 detaches the castle, and the yield falls back to the rent-1 figure of 10.
    v->cityId = -1;
    EXPECT_FLOAT_EQ(v->getFoodYield(), 10.0f) << "without a castle";
}

TEST_F(VillageHutTest, EvacuationDismissalAndLeavingMilitia) {
    City* city = castle(kMen, 10);
    Village* v = village(kMen, 8, 3.0f, city);
    v->food = 12;
    city->food = 0;
    // Evacuation moves all 8 people to the evacuees and puts aside half the wealth (3.0 becomes
    // 1.5 stored and 1.5 left). The village's 12 food goes to the castle.
    v->evacuate();
    EXPECT_EQ(v->evacuated, 8);
    EXPECT_FLOAT_EQ(v->storedWealth, 1.5f);
    EXPECT_FLOAT_EQ(v->wealth, 1.5f);
    EXPECT_EQ(v->population, 0);
    EXPECT_EQ(v->state, eAbandoned);
    EXPECT_EQ(cell(v->x, v->y).overlay_code, Village::kAbandonedCode);
    EXPECT_EQ(city->food, 12) << "the castle takes the food of an abandoned village";
    // Returning restores the 8 people and recombines the wealth: 1.5 + 1.5 = 3.0.
    v->returnVillagers();
    EXPECT_EQ(v->population, 8);
    EXPECT_FLOAT_EQ(v->wealth, 3.0f);
    EXPECT_EQ(v->state, eInOrder);
    EXPECT_EQ(cell(v->x, v->y).overlay_code, Village::kInOrderCode);

    // Evacuated, then a villager dismissed there brings it back to life; a second evacuation
    // puts aside half of what is left, no more.
    v->evacuate();
    Army* visitors = armyAt(v->x, v->y, band(1, kMen, 0), kMen);
    // Dismissing a unit inside the evacuated village adds it as a villager, taking the population
    // from 0 to 1.
    Army::deleteSelectedUnits(visitors);
    ASSERT_EQ(v->population, 1);
    // Stored wealth is 1.5 from the earlier evacuation. Half of the remaining 1.5 is added, giving
    // 2.25 stored and 0.75 left. The evacuees become 8 + 1 = 9.
    v->evacuate();
    EXPECT_EQ(v->evacuated, 9);
    EXPECT_FLOAT_EQ(v->storedWealth, 2.25f);
    EXPECT_FLOAT_EQ(v->wealth, 0.75f);
    v->returnVillagers();
    EXPECT_EQ(v->population, 9);
    EXPECT_FLOAT_EQ(v->wealth, 3.0f);

    // A militia of 4 leaving a village of 3 leaves nobody, never fewer.
    Village* small = village(kMen, 3, 2.0f, city, 8, 4);
    // Four leaving units would take the population to -1. It is held at 0.
    small->onUnitsLeave(band(4, kMen, 0));
    EXPECT_EQ(small->population, 0);
}

TEST_F(VillageHutTest, AVillageOfACastleOfNoPeopleStopsOnlyItself) {
    City* city = castle(kNeutral, 10);
    Village* broken = village(kNeutral, 12, 1.0f, city);
    Village* sound = village(kNeutral, 12, 1.0f, nullptr, 8, 4);
    // Sets a race value the castle cannot handle, so evolving its village raises
    // InvalidObjectStateError.
    city->race = 2;  // a damaged saved game
    LogCapture log(zul::eLogError);
    // evolveTurn logs the failing village and the error type, then carries on. The broken village
    // stays at 12, the sound one grows to 13, and the castle's turn count still advances.
    StaticMapObjectRegister::instance().evolveTurn();
    EXPECT_TRUE(log.contains("[Error] [StaticMapObjectRegister::evolveTurn] village [] at 8,2 did not evolve: "
                             "InvalidObjectStateError"))
        << log.text();
    EXPECT_EQ(broken->population, 12);
    EXPECT_EQ(sound->population, 13) << "the other sites evolve";
    EXPECT_EQ(city->turnCount, 1);
}

TEST_F(VillageHutTest, StatesCaptureAndPanel) {
    City* city = castle(kMen, 10);
    Village* v = village(kMen, 12, 2.0f, city);
    // hasArmy is true here with no militia assigned, because the village has both people and
    // wealth.
    EXPECT_TRUE(v->hasArmy()) << "people and wealth";
    InfoTable panel;
    v->getInfo(panel);
    // Row 6 of the info panel reports whether the village has a militia, with a different style
    // for each answer.
    EXPECT_EQ(panel.getRows()[6].label, "No militia");
    EXPECT_EQ(panel.getRows()[6].style, 3);
    v->setArmy(armyAt(9, 6, band(4, kMen, 0), kMen));
    InfoTable withMilitia;
    v->getInfo(withMilitia);
    EXPECT_EQ(withMilitia.getRows()[6].label, "Militia");
    EXPECT_EQ(withMilitia.getRows()[6].style, 1);

    // Razing drops the militia, people and wealth and makes the village unclaimable. Rebuilding
    // brings it back only as abandoned, not in order.
    v->raze();
    EXPECT_EQ(v->getArmy(), nullptr);
    EXPECT_EQ(v->population, 0);
    EXPECT_FLOAT_EQ(v->wealth, 0.0f);
    EXPECT_FALSE(v->isClaimable());
    EXPECT_EQ(cell(v->x, v->y).overlay_code, Village::kRazedCode);
    v->rebuild();
    EXPECT_EQ(v->state, eAbandoned);
    EXPECT_EQ(cell(v->x, v->y).overlay_code, Village::kAbandonedCode);

    LogCapture log(zul::eLogWarning);
    // An unexpected tile code still creates an in-order village, but a warning is logged with the
    // position and the code.
    Village* odd = Village::create_from_tile(80, 10, 6, &player(kMen));
    EXPECT_EQ(odd->state, eInOrder);
    EXPECT_TRUE(log.contains("Village::create_from_tile(at=(10, 6)) -> created on tile {80}"));

    // A dark computer razes the village it takes at once, unasked; a human player keeps it.
    player(kDark).setControl(Player::kComputer);
    // Both captures happen with two demolishers, at levels 3 and 2. The dark computer owner razes
    // at once without showing anything, while the human player takes the village intact.
    runCases({
        {"a dark computer",
         [&] {
             Village* target = village(kMen, 12, 2.0f);
             Army* raiders = demolishers(kDark, {3, 2}, target->x, target->y);
             EXPECT_TRUE(target->onCapture(raiders->getUnits()));
             EXPECT_EQ(target->state, eRazed);
             EXPECT_TRUE(screen().lines.empty()) << "nobody was asked";
         }},
        {"a human player",
         [&] {
             Village* target = village(kDwarves, 12, 2.0f);
             Army* raiders = demolishers(kMen, {3, 2}, target->x, target->y);
             EXPECT_TRUE(target->onCapture(raiders->getUnits()));
             EXPECT_EQ(target->state, eInOrder);
             EXPECT_EQ(target->owner, kMen);
         }},
    });
}

TEST_F(VillageHutTest, RestingInAPeopledPlaceHeals) {
    Village* v = village(kMen, 12, 2.0f);
    Unit* wounded = band(1, kMen, 0).front();
    wounded->hitPoints = 5;
    armyAt(v->x, v->y, {wounded}, kMen);
    // A unit resting in a peopled village heals 1 hit point, from 5 to 6. Once all 12 people are
    // gone, no healing happens.
    player(kMen).healArmiesAtRest();
    EXPECT_EQ(wounded->hitPoints, 6);
    v->addPopulation(-12);
    player(kMen).healArmiesAtRest();
    EXPECT_EQ(wounded->hitPoints, 6) << "an empty village gives no rest";
}

TEST_F(VillageHutTest, HutEnslavementGrowthAndFood) {
    struct Row {
        const char* name;
        int owner;
        int evilDeeds;
        bool enslaved;
    };
    // Dark and neutral owners never enslave. Dwarves enslave even with 100 evil deeds, while men
    // enslave only with a good name, so 51 evil deeds stops them.
    const Row rows[] = {
        {"the dark side", kDark, 0, false},
        {"the neutral player", kNeutral, 0, false},
        {"dwarves", kDwarves, 100, true},
        {"men of a good name", kMen, 0, true},
        {"men of an evil name", kMen, 51, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        player(r.owner).getReputation().setDeeds(0, r.evilDeeds, 0, 0);
        // A hut of kind 1 with 20 orcs and no wolves.
        Hut* h = hut(r.owner, 1, 20, 0);
        EXPECT_EQ(h->isEnslaved(), r.enslaved);
        h->evolve();
        // Free orcs eat one food each, so 20 people give 20. Enslaved orcs get half, which is 10.
        EXPECT_EQ(h->food, r.enslaved ? 10 : 20) << "a meal a head, half of it enslaved";
        h->growResources();
        EXPECT_EQ(h->population > 20, !r.enslaved) << "only willing orcs grow";
        EXPECT_EQ(h->wolves > 0, !r.enslaved);
    }
    freshWorld();
    // Food is capped at kFoodLimit, and growing from 39 reaches kPopulationLimit. A second growth
    // does not exceed it. This kind-2 hut never gains wolves.
    Hut* full = hut(kDark, 2, 39, 0);
    full->food = 95;
    full->evolve();
    EXPECT_EQ(full->food, Hut::kFoodLimit);
    full->growResources();
    EXPECT_EQ(full->population, Hut::kPopulationLimit);
    EXPECT_EQ(full->wolves, 0) << "uruks keep no wolves";
    full->growResources();
    EXPECT_EQ(full->population, Hut::kPopulationLimit);
}

TEST_F(VillageHutTest, HutProductionNumbers) {
    struct Row {
        const char* name;
        int kind, mode, people, wolves;
        int type, batch;
        const char* text;
    };
    // Kind 1 in mode 3 makes wolf riders when it has at least 2 wolves (batch 2); with 1 wolf it
    // makes 3 orcs. One orc alone makes nothing. Kind 2 in mode 2 with 20 makes 2 uruks and has no
    // mode 4, which gives type 0 and batch 0.
    const Row rows[] = {
        {"15 in mode 3 with 2 wolves: wolf riders", 1, 3, 15, 2, kWolfRider, 2, "2 Wolf riders"},
        {"15 in mode 3 with 1 wolf: orcs", 1, 3, 15, 1, kOrcUnit, 3, "3 Orcs"},
        {"one orc stays at home", 1, 1, 1, 0, kOrcUnit, 0, "None"},
        {"uruks from 20: two", 2, 2, 20, 0, kUrukSh, 2, nullptr},
        {"no mode 4 for uruks", 2, 4, 20, 0, 0, 0, "None"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        Hut* h = hut(kDark, r.kind, r.people, r.wolves);
        h->productionMode = r.mode;
        EXPECT_EQ(h->getProductionUnitType(), r.type);
        EXPECT_EQ(h->getBatchSize(), r.batch);
        // Rows with a null text check only the type and the batch size.
        if (r.text != nullptr) {
            std::string text;
            h->getProductionText(text, true);
            EXPECT_EQ(text, r.text);
        }
    }
}

TEST_F(VillageHutTest, HutTurns) {
    runCases({
        {"a computer's batch every turn, modes 1 and 2 in turn",
         [&] {
             player(kDark).setControl(Player::kComputer);
             Hut* h = hut(kDark, 1, 5, 0);
             // Under computer control each startProduction call toggles the mode between 1 and 2
             // and queues a batch event, giving 2 events over two calls.
             h->startProduction();
             EXPECT_EQ(h->productionMode, 2);
             h->startProduction();
             EXPECT_EQ(h->productionMode, 1);
             EXPECT_EQ(unitProduceManager.getEventCount(), 2);
         }},
        {"from 6 people the militia too",
         [&] {
             player(kDark).setControl(Player::kComputer);
             // At 6 people a single call queues two events: the batch and the militia.
             hut(kDark, 1, 6, 0)->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 2);
         }},
        {"a human's wolf pack by its chance",
         [&] {
             player(kDark).setControl(Player::kHuman);
             Hut* h = hut(kDark, 1, 5, 3);
             h->productionMode = 4;
             // The scripted roll of 80 misses the 75 chance, so nothing is queued and the chance
             // rises to 100. The next call therefore produces the wolf pack.
             zul::RandomScript roll({80});  // 80 is no hit against 75
             h->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 0);
             EXPECT_EQ(h->wolfpackSequence.getChance(), 100);
             h->startProduction();
             EXPECT_EQ(unitProduceManager.getEventCount(), 1);
         }},
        {"razed, enslaved or neutral: no trolls",
         [&] {
             Hut* h = hut(kNeutral, 2, 20, 0);
             // Schedules a troll every turn. Neutral ownership blocks it, and so does the dwarven
             // owner, who enslaves this hut.
             h->trollSequence = qvx::PerTurnsSequence(1, false);
             h->startEmergeEvents();
             h->owner = kDwarves;
             h->startEmergeEvents();
             EXPECT_EQ(unitProduceManager.getEventCount(), 0);
             h->owner = kDark;
             h->commanderSequence = qvx::PerTurnsSequence(1, false);
             h->startEmergeEvents();
             EXPECT_EQ(unitProduceManager.getEventCount(), 2) << "a troll and an orc commander";
             // After razing, no further emerge events are queued; the two from the dark owner's
             // call remain.
             h->raze();
             h->startEmergeEvents();
             EXPECT_EQ(unitProduceManager.getEventCount(), 2);
         }},
        {"razed and rebuilt by another player",
         [&] {
             Hut* h = hut(kDark, 2, 20, 4);
             h->raze();
             EXPECT_EQ(cell(h->x, h->y).overlay_code, 147);
             // Razing empties the people, wolves and food and makes the hut unclaimable.
             // Rebuilding with a men's band hands the hut to that band's owner.
             EXPECT_EQ(h->population + h->wolves + h->food, 0);
             EXPECT_FALSE(h->isClaimable());
             h->rebuild(band(1, kMen));
             EXPECT_EQ(h->owner, kMen);
             EXPECT_EQ(h->state, eInOrder);
             EXPECT_EQ(cell(h->x, h->y).overlay_code, 113);
         }},
    });
}

}  // namespace
}  // namespace qvtest
