// The production events of leaders, the dark side, abilities, spells, wild places and
// scenarios: each case builds its site or owner, runs the event as its creator does and checks
// what it made, charged and changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/unit_kinds.h"
#include "rules/race_data.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/leader_events.h"
#include "sites/production_events.h"
#include "sites/production_fixture.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

using OtherEventsTest = ProductionTest;

TEST_F(OtherEventsTest, EventsOfAbilitiesSpellsAndTheDarkSide) {
    runCases({
        {"a raise on a graveyard that a battlefield replaced finds no site",
         [this] {
             GraveYard* yard = GraveYard::createItemAt(5, 3, &player(kNeutral));
             yard->warriors = 4;
             RaiseZombyEvent raise(yard, 2);
             GraveYard::delItem(yard->id);
             BattleField* field = BattleField::createItemAt(5, 3, &player(kNeutral));
             field->warriors = 4;
             EXPECT_EQ(raise.getSite(), nullptr);
             raise.forceExecute();
             EXPECT_EQ(field->warriors, 4) << "the newcomer's bodies stay";
         }},
        {"the third blood demon costs three times the template's",
         [this] {
             tables.unitTemplate(kBloodGuard).cost = 70;
             player(kDark).setSide(Player::kDark);
             cell(2, 2).overlay_code = City::kDarkCastleCode;
             City::createItemAt(2, 2, &player(kDark));
             armyAt(9, 6, units(2, kBloodGuard, 0, kDark), kDark);
             BloodDemonSummonEvent summon(&player(kDark));
             ASSERT_EQ(summon.getTemplateCount(), 1);
             EXPECT_EQ(summon.unitTemplates[0].cost, 210);
             EXPECT_EQ(summon.unitTemplates[0].upkeep, 21);
             player(kDark).setGold(209);
             EXPECT_FALSE(summon.isProducible());
             player(kDark).setGold(210);
             summon.forceExecute();
             EXPECT_EQ(countUnits(kBloodGuard), 3);
             EXPECT_FLOAT_EQ(player(kDark).getGold(), 0);
         }},
        {"a dark-side event without a dark capital is done at once",
         [this] {
             City::createItemAt(2, 2, &player(kMen));
             BloodDemonSummonEvent summon(&player(kMen));
             EXPECT_TRUE(summon.isDone());
             EXPECT_EQ(summon.getTemplateCount(), 0);
         }},
        {"liegemen: two house guards on the cells given",
         [this] {
             LiegemenSummonEvent summon(&player(kMen), {zul::Point(4, 4)});
             summon.forceExecute();
             EXPECT_EQ(typesOf(Army::getItemAt(4, 4)), (std::vector<int>{kHouseGuard, kHouseGuard}));
         }},
        {"rebels: free, without armour, ultra patriots on the free cells around the point",
         [this] {
             tables.unitTemplate(kPeasant).cost = 50;
             tables.unitTemplate(kPeasant).mail = 4;
             RebelsJoinEvent rebels(kPeasant, 3, &player(kMen), zul::Point(6, 4));
             EXPECT_EQ(rebels.getTotalCost(), 0);
             rebels.execute(false);
             EXPECT_EQ(countUnits(kPeasant), 3);
             for (const Unit* unit : Unit::list)
                 if (unit->isInUse()) {
                     EXPECT_EQ(unit->mail, 0);
                     EXPECT_EQ(unit->skills.getLevel(eUltraPatriotSkill), 1);
                 }
         }},
        {"n of one type, or of a drawn count; none for a count below 1",
         [this] {
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             EXPECT_EQ(UnitTypeProduceEvent(kWolf, 0, mill, 0, true).getTemplateCount(), 0);
             for (int i = 0; i < 20; ++i) {
                 const int n = UnitTypeProduceEvent(kWolf, 2, 4, mill, 0, true).getTemplateCount();
                 EXPECT_GE(n, 2);
                 EXPECT_LE(n, 4);
             }
         }},
    });
}

}  // namespace
}  // namespace qvtest
