// The production events of settlements and fortified sites: castles' batches, machines and
// garrisons, the Dark Castle's guards, militias, orc huts, watch towers, temples, portals,
// mines and mills. Each case builds its site, runs the event as the production pass would and
// checks what it made and what the site kept.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/hut.h"
#include "sites/production_fixture.h"
#include "sites/settlement_events.h"
#include "sites/village.h"
#include "support/equipment_tables_fixture.h"
#include "world/game_play_settings.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// Fixture on ProductionTest: template 32 becomes a city-built swordsman, templates 57 to 59
// bandit-built, and the helpers build castles and huts and run an event in a production pass.
class SettlementEventsTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        // Type 32 is what each castle batch below is expected to make with the castle's sword.
        UnitTemplate& swordsman = tables.unitTemplate(32);
        swordsman.builderId = CITY_BLD;
        swordsman.offw = kSword;
        // These three templates are checked later to still carry no armour after the mine guards
        // are drawn.
        for (int bandit : {57, 58, 59})
            tables.unitTemplate(bandit).builderId = BANDIT_BLD;
    }

    // A men's castle of the owner at (2, 2) making swordsmen, in its third turn.
    static City* castle(int owner, int population) {
        City* city = City::createItemAt(2, 2, &player(owner));
        city->population = population;
        city->weaponId = kSword;
        // At turnCount 2 a batch is past the turns in which ArmyStrength multiplies it, as the
        // ArmyStrength case shows.
        city->turnCount = 2;
        return city;
    }
    static Hut* hut(int owner, int population, int mode = 1) {
        Hut* h = Hut::createItemAt(5, 3, &player(owner));
        h->setup(1, population, 0);
        // Mode 1 unless given; the wolf cases use 3 and 4.
        h->productionMode = mode;
        return h;
    }
    // Runs the event as its site's post lands it: in the production pass of its owner's turn.
    static void runInPass(StaticMapObj* site, UnitProduceBaseEvent* event) {
        // The event's owner is made current while process_production_events runs, and the player
        // current before is restored after it.
        const Player* owner = PlayerUtil::getPlayerById(event->ownerId);
        Player* saved = current_player;
        current_player = const_cast<Player*>(owner);
        site->postEvent(event);
        process_production_events();
        current_player = saved;
    }
};

TEST_F(SettlementEventsTest, WhatSettlementsAndGarrisonsRaise) {
    runCases({
        {"amount 0: an event without records is deleted in the same pass",
         [] {
             // A castle with weaponId 0 makes an event with no records.
             City* city = castle(kMen, 30);
             city->weaponId = 0;
             // Made with new and posted, because a pass that finds no records deletes the event;
             // the test keeps only its id.
             auto* event = new CityProduceEvent(city);
             const std::uint32_t id = event->getId();
             EXPECT_EQ(event->getTemplateCount(), 0);
             runInPass(city, event);
             // After the pass the manager no longer finds the id, and no unit was made.
             EXPECT_EQ(unitProduceManager.findEvent(id), nullptr);
             EXPECT_EQ(unitsInUse(), 0);
         }},
        {"a castle's batch with its equipment, price and upkeep",
         [] {
             City* city = castle(kMen, 30);
             city->shieldId = kHumanBuckler;
             city->helmetId = kHumanHelmet;
             city->bootsId = kHumanBoots;
             CityProduceEvent event(city);
             // At population 30 the batch has four records, each of type 32 with the castle's
             // shield, helmet and boots and an upkeep of 1.
             ASSERT_EQ(event.getTemplateCount(), 4);
             for (const UnitFactoryTemplateData& record : event.unitTemplates) {
                 EXPECT_EQ(record.type, 32);
                 EXPECT_EQ(record.defw, kHumanBuckler);
                 EXPECT_EQ(record.helmet, kHumanHelmet);
                 EXPECT_EQ(record.boots, kHumanBoots);
                 EXPECT_EQ(record.upkeep, 1);
             }
         }},
        {"\"ArmyStrength\" 3 triples a player's batch only while its turn count is at most 1",
         [] {
             // ArmyStrength 3 at population 10 gives 2 records at turnCount 2 and 6 at turnCount
             // 1; the same castle made neutral, with NeutralsStrength 2, gives 16. The settings
             // are global and are changed inside the case.
             qvx::GamePlaySettings::instance.armyStrength = 3;
             City* city = castle(kMen, 10);
             EXPECT_EQ(CityProduceEvent(city).getTemplateCount(), 2);
             city->turnCount = 1;
             EXPECT_EQ(CityProduceEvent(city).getTemplateCount(), 6);
             qvx::GamePlaySettings::instance.neutralsStrength = 2;
             city->owner = kNeutral;
             EXPECT_EQ(CityProduceEvent(city).getTemplateCount(), 4 * 4) << "twice NeutralsStrength";
         }},
        {"a castle of 40 with a garrison of 8 forms none",
         [this] {
             // At population 40 a garrison of 8 gives an event that is done at once with no
             // records, while a garrison of 5 gets three more.
             City* city = castle(kMen, 40);
             city->setArmy(armyAt(3, 3, units(8, kHouseGuard, 0, kMen)));
             GarrisonFormEvent garrison(city);
             EXPECT_TRUE(garrison.isDone());
             EXPECT_EQ(garrison.getTemplateCount(), 0);
         }},
        {"a castle of 40 with a garrison of 5: three house guards in it, its people down",
         [this] {
             City* city = castle(kMen, 40);
             Army* guards = armyAt(3, 3, units(5, kHouseGuard, 0, kMen));
             guards->commandable = false;  // as the garrison events make it
             city->setArmy(guards);
             GarrisonFormEvent garrison(city);
             // The event is expected to be uncommandable, like the garrison army set up above.
             EXPECT_FALSE(garrison.canCommand);
             garrison.execute(false);
             EXPECT_EQ(liveUnits(city->getArmy()), 8);
             // The three new guards come out of the people, 40 down to 37, and every member of the
             // garrison, old or new, has a ration of 0.
             EXPECT_EQ(city->population, 37);
             for (const Unit* unit : city->getArmy()->getUnits())
                 EXPECT_EQ(unit->ration, 0);
         }},
        {"a wealthy castle's garrison are squires",
         [] {
             City* city = castle(kMen, 10);
             // With wealth 3 the first of the two garrison records is of type kKneht.
             city->wealth = 3.0f;
             GarrisonFormEvent garrison(city);
             ASSERT_EQ(garrison.getTemplateCount(), 2);
             EXPECT_EQ(garrison.unitTemplates[0].type, kKneht);
         }},
        {"a tower with no army gets 2",
         [] {
             // A tower with no army gets two light pikemen, in an army on its cell.
             Tower* tower = Tower::createItemAt(5, 3, &player(kMen));
             TowerGarrisonEvent(tower).execute(false);
             EXPECT_EQ(typesOf(Army::getItemAt(5, 3)), (std::vector<int>{kPikemanLight, kPikemanLight}));
         }},
        {"a tower with 9 gets one, joining the army standing at it",
         [this] {
             // A dwarven tower with 9 standing on it gets a single dwarven pikeman; with 10, as in
             // the next case, it gets none.
             Tower* tower = Tower::createItemAt(5, 3, &player(kDwarves));
             Army* standing = armyAt(5, 3, units(9, kPeasant, 0, kDwarves), kDwarves);
             TowerGarrisonEvent event(tower);
             ASSERT_EQ(event.getTemplateCount(), 1);
             EXPECT_EQ(event.unitTemplates[0].type, kPikeDwarfLight);
             // forceExecute runs the event at once, and the new unit joins the standing army,
             // which then has 10.
             event.forceExecute();
             EXPECT_EQ(liveUnits(standing), 10);
         }},
        {"a tower with 10 gets none",
         [this] {
             Tower* tower = Tower::createItemAt(5, 3, &player(kMen));
             armyAt(5, 3, units(10, kPeasant, 0, kMen));
             TowerGarrisonEvent event(tower);
             EXPECT_TRUE(event.isDone());
             EXPECT_EQ(event.getTemplateCount(), 0);
         }},
        {"a village of 16 gets four peasants in its militia",
         [] {
             Village* village = Village::createItemAt(5, 3, &player(kMen));
             // 16 people give four peasants in an uncommandable militia; 15, in the next case,
             // give no records and the village keeps no army.
             village->population = 16;
             MilitiaFormEvent militia(village);
             militia.execute(false);
             EXPECT_EQ(typesOf(village->getArmy()), (std::vector<int>{kPeasant, kPeasant, kPeasant, kPeasant}));
             EXPECT_FALSE(village->getArmy()->commandable);
             EXPECT_EQ(village->population, 16) << "nobody leaves in the first turn";
         }},
        {"a village of 15 forms none",
         [] {
             Village* village = Village::createItemAt(5, 3, &player(kMen));
             village->population = 15;
             MilitiaFormEvent militia(village);
             EXPECT_EQ(militia.getTemplateCount(), 0);
             militia.execute(false);
             EXPECT_TRUE(militia.isDone());
             EXPECT_EQ(village->getArmy(), nullptr);
         }},
        {"a neutral hut of 30 forms five militia",
         [] {
             // A neutral hut of 30 gives five militia, all of one type, pikemen or archers.
             Hut* h = hut(kNeutral, 30);
             OrcMilitiaFormEvent militia(h);
             militia.forceExecute();
             const std::vector<int> types = typesOf(h->getArmy());
             ASSERT_EQ(types.size(), 5u);
             EXPECT_TRUE(types.front() == kOrcPikeman || types.front() == kOrcArcher);
             EXPECT_EQ(std::set<int>(types.begin(), types.end()).size(), 1u) << "one type";
         }},
        {"a player's hut of 5 at \"ArmyStrength\" 2 makes 6 orcs and keeps 0 people",
         [] {
             // At ArmyStrength 2 a hut of 5 has 6 records, regular or pike orcs, and its people
             // drop to 0.
             qvx::GamePlaySettings::instance.armyStrength = 2;
             Hut* h = hut(kDark, 5);
             HutProduceEvent produce(h);
             ASSERT_EQ(produce.getTemplateCount(), 6);
             produce.forceExecute();
             EXPECT_EQ(countUnits(kOrcUnit) + countUnits(kOrcPikeman), 6);
             EXPECT_EQ(h->population, 0);
         }},
        {"wolf riders take their wolves",
         [] {
             // Mode 3 with 5 wolves and 25 people: four riders, leaving 1 wolf and 21 people, so
             // each rider uses one wolf and one person.
             Hut* h = hut(kDark, 25, 3);
             h->wolves = 5;
             h->turnCount = 2;
             HutProduceEvent(h).forceExecute();
             EXPECT_EQ(countUnits(kWolfRider), 4);
             EXPECT_EQ(h->wolves, 1);
             EXPECT_EQ(h->population, 21);
         }},
        {"a wolf pack: 14 to 16 wolves and their leader in a new army, one wolf less",
         [] {
             // Mode 4 calls a pack: 14 to 16 wolves and one leader, and the hut loses one of its 2
             // wolves.
             Hut* h = hut(kDark, 25, 4);
             h->wolves = 2;
             WolfpackCallEvent pack(h);
             pack.forceExecute();
             EXPECT_GE(countUnits(kWolf), 14);
             EXPECT_LE(countUnits(kWolf), 16);
             EXPECT_EQ(countUnits(kWolfLeader), 1);
             EXPECT_EQ(h->wolves, 1);
         }},
        {"the Dark Castle's guards come once while their army stands at its centre",
         [] {
             // The Dark Castle code is set on the centre cell before the city is made there.
             cell(2, 2).overlay_code = City::kDarkCastleCode;
             City* city = City::createItemAt(2, 2, &player(kDark));
             DarkCastleGuardsFormEvent(city).forceExecute();
             EXPECT_EQ(typesOf(city->getArmyAtPosition()),
                       (std::vector<int>{kTrollUnit, kUrukPikeman, kUrukPikeman, kUrukPikeman}));
             // With the four guards already at the centre, a second event has no records, and
             // executing it makes no unit.
             DarkCastleGuardsFormEvent again(city);
             EXPECT_EQ(again.getTemplateCount(), 0);
             again.forceExecute();
             EXPECT_EQ(unitsInUse(), 4);
         }},
        {"a temple of level 0 never forms guards; of level 3 three, free",
         [] {
             // Level 0 is done at once; at level 3 with 0 gold three house guards are still made,
             // so they cost nothing.
             Temple* temple = Temple::createItemAt(5, 3, &player(kMen));
             EXPECT_TRUE(TempleGuardsEvent(temple).isDone());
             temple->setLevel(3);
             player(kMen).setGold(0);
             TempleGuardsEvent(temple).execute(false);
             EXPECT_EQ(typesOf(temple->getArmy()), (std::vector<int>{kHouseGuard, kHouseGuard, kHouseGuard}));
         }},
        {"a portal sends one dark mage a run, without upkeep",
         [] {
             Portal* portal = Portal::createItemAt(5, 3, &player(kDark));
             portal->setLevel(5);
             PortalGuardsFormEvent first(portal);
             // A level 5 portal gives one record with upkeep 0; the 1000 gold is given before it
             // executes.
             ASSERT_EQ(first.getTemplateCount(), 1);
             EXPECT_EQ(first.unitTemplates[0].upkeep, 0);
             player(kDark).setGold(1000);
             first.forceExecute();
             EXPECT_EQ(liveUnits(portal->getArmy()), 1);
         }},
        {"a mill's three peasants, free",
         [] {
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             // The mill gets three units, and a second event then has no records while they stand.
             LocalGuardsEvent(mill).execute(false);
             EXPECT_EQ(liveUnits(mill->getArmy()), 3);
             EXPECT_EQ(LocalGuardsEvent(mill).getTemplateCount(), 0);
         }},
        {"a mine's guards leave the template table unchanged",
         [this] {
             Mine* first = Mine::createItemAt(2, 2, &player(kNeutral));
             Mine* second = Mine::createItemAt(8, 5, &player(kNeutral));
             // Two neutral mines of 30 workers get ten free guards each; armour is drawn per
             // guard, so the two sets show more than one helmet, mail and boots mix, while
             // templates 57 to 59 keep none of their own.
             first->workers = second->workers = 30;
             MineGuardsEvent a(first);
             MineGuardsEvent b(second);
             ASSERT_EQ(a.getTemplateCount(), 10);
             std::set<std::tuple<int, int, int>> kits;
             for (const MineGuardsEvent* event : {&a, &b})
                 for (const UnitFactoryTemplateData& record : event->unitTemplates) {
                     EXPECT_EQ(record.cost, 0);
                     kits.insert(std::make_tuple(record.helmet, record.mail, record.boots));
                 }
             EXPECT_GT(kits.size(), 1u) << "each guard's armour is drawn for him alone";
             for (int bandit : {57, 58, 59})
                 EXPECT_EQ(tables.unitTemplate(bandit).helmet + tables.unitTemplate(bandit).mail +
                               tables.unitTemplate(bandit).boots,
                           0);
             a.forceExecute();
             EXPECT_EQ(liveUnits(first->getArmy()), 10);
             // Like the garrison, the mine's guards carry a ration of 0.
             for (const Unit* unit : first->getArmy()->getUnits())
                 EXPECT_EQ(unit->ration, 0);
         }},
        {"an event whose castle gave way to another kind acts on no site",
         [] {
             Village* village = Village::createItemAt(5, 3, &player(kMen));
             village->population = 20;
             auto* militia = new MilitiaFormEvent(village);
             // The village is deleted and a mill put on its cell: the event finds no site, and
             // forcing it gives the mill no army.
             Village::delItem(village->id);
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             EXPECT_EQ(militia->getSite(), nullptr);
             militia->forceExecute();
             EXPECT_EQ(mill->getArmy(), nullptr) << "the mill's army is not the militia's";
             // The event was never posted, so the test deletes it.
             delete militia;
         }},
    });
}

TEST_F(SettlementEventsTest, CastleBatchPostAction) {
    // Type 33 becomes a copy of 32 under its own type id.
    tables.unitTemplate(33) = tables.unitTemplate(32);
    tables.unitTemplate(33).type = 33;
    City* city = castle(kMen, 30);
    // The castle holds 5 food, each unit of race 0 carries 4, an infantry general stands at (3,
    // 3), and a training ground is linked.
    city->food = 5;
    std::vector<Unit*> generals = units(1, kPeasant, 0, kMen);
    generals.front()->addSkill(eInfantryGeneralSkill, 1, true, "");
    armyAt(3, 3, generals);
    TrainingGround* ground = TrainingGround::createItemAt(8, 6, &player(kMen));
    city->trainingGroundId = ground->id;
    tables.race(0).food = 4;  // what a unit carries

    CityProduceEvent batch(city);
    // With this setup, population 30 gives six records.
    ASSERT_EQ(batch.getTemplateCount(), 6);
    batch.execute(false);
    std::vector<Unit*> made;
    batch.getProducedUnits(made);
    ASSERT_EQ(made.size(), 6u);
    int fed = 0;
    int berserks = 0;
    for (const Unit* unit : made) {
        fed += unit->food;
        berserks += unit->skills.has(eBerserkSkill) ? 1 : 0;
        // Every unit made gets attackExp 75, as the assertion message says, from the general and
        // no shield.
        EXPECT_EQ(unit->attackExp, 75) << "trained by the infantry general, no shield";
    }
    // The castle's 5 food goes to the units while it lasts: 5 in all, and the castle is left with
    // 0.
    EXPECT_EQ(fed, 5) << "the castle's store, to the first units while it lasts";
    EXPECT_EQ(city->food, 0);
    EXPECT_GT(berserks, 0) << "each by a coin toss";

    // Archers never turn berserk.
    tables.unitTemplate(32).offw = kBow;
    city->weaponId = kBow;
    // Sized to hold the index kBow; only the bow is marked as shooting.
    std::vector<WeaponData> bows(31);
    bows[kBow].shoot = 1;
    EquipmentTables equipment(bows, {}, {});
    CityProduceEvent archers(city);
    archers.execute(false);
    std::vector<Unit*> shooters;
    archers.getProducedUnits(shooters);
    ASSERT_FALSE(shooters.empty());
    for (const Unit* unit : shooters)
        EXPECT_FALSE(unit->skills.has(eBerserkSkill));

    // A machine: one unit, a new army of the cart's kind at 12 move points.
    player(kMen).setGold(1000);  // a catapult costs 100 more
    // The cart is set to a catapult, and 1000 gold covers its extra 100.
    city->cart = eCatapult;
    CityProduceMachineEvent machine(city, eCatapult);
    ASSERT_EQ(machine.getTemplateCount(), 1);
    // newArmy is set: the single unit is put in an army of its own, of the siege-engine kind, with
    // 12 moves.
    EXPECT_TRUE(machine.newArmy);
    machine.execute(false);
    std::vector<Unit*> engine;
    machine.getProducedUnits(engine);
    ASSERT_EQ(engine.size(), 1u);
    ASSERT_NE(engine.front()->army, nullptr);
    EXPECT_EQ(engine.front()->army->kind, Army::kSiegeEngine);
    EXPECT_EQ(engine.front()->moves, 12);
}

}  // namespace
}  // namespace qvtest
