// The production events of leaders, the dark side, abilities, spells, wild places and
// scenarios: each case builds its site or owner, runs the event as its creator does and checks
// what it made, charged and changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/army_services.h"
#include "army/unit_kinds.h"
#include "rules/race_data.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/leader_events.h"
#include "zul/random.h"
#include "world/object_pools.h"
#include "sites/production_events.h"
#include "sites/hut.h"
#include "rules/army_template.h"
#include "sites/production_fixture.h"
#include "support/equipment_tables_fixture.h"
#include "world/achievements.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

using OtherEventsTest = ProductionTest;

// One table of the leaders', the dark side's and the other events' cases.
TEST_F(OtherEventsTest, HeroesLeadersTheDarkSideAndOtherEvents) {
    // Each entry pairs a case name with a lambda. A lambda captures this only when it edits the
    // fixture's tables or calls helpers that need them.
    runCases({
        {"a battlefield of 3 heroes and 10 warriors raising 6: 3 ghosts, 3 zombies, 7 warriors, it stays",
         [] {
             // The field belongs to the neutral player, yet the event's owner is kMen, the current
             // player.
             BattleField* field = BattleField::createItemAt(5, 3, &player(kNeutral));
             field->heroes = 3;
             field->warriors = 10;
             // A raise of 6 first spends the 3 heroes as ghosts, then takes 3 of the 10 warriors
             // as zombies. That leaves 0 heroes and 7 warriors, and bodies remain, so the field
             // stays in use.
             RaiseZombyEvent raise(field, 6);
             EXPECT_EQ(raise.ownerId, kMen) << "the current player raises them";
             raise.forceExecute();
             EXPECT_EQ(player(kMen).countUnitsOfType(kGhost), 3);
             EXPECT_EQ(player(kMen).countUnitsOfType(kZomby), 3);
             EXPECT_EQ(field->heroes, 0);
             EXPECT_EQ(field->warriors, 7);
             EXPECT_TRUE(field->isInUse());
         }},
        {"raising every body removes the battlefield; the raised are half spent",
         [this] {
             // Race 7 gets nonzero movement and energy and both raised types are moved to it, so
             // the halving checked below is visible. For example moves 4 becomes 4 - 4/2 = 2 and
             // energy 10 becomes 5.
             tables.race(7).moves = 4;
             tables.race(7).ep = tables.race(7).maxep = 10;
             for (int type : {kZomby, kGhost})
                 tables.unitTemplate(type).race = 7;
             BattleField* field = BattleField::createItemAt(5, 3, &player(kNeutral));
             field->heroes = 1;
             field->warriors = 2;
             // A raise of 6 over only 3 bodies takes them all: 1 ghost and 2 zombies. With nothing
             // left the battlefield is removed.
             RaiseZombyEvent(field, 6).forceExecute();
             EXPECT_EQ(player(kMen).countUnitsOfType(kGhost), 1);
             EXPECT_EQ(player(kMen).countUnitsOfType(kZomby), 2);
             EXPECT_FALSE(field->isInUse());
             for (const Unit* raised : PlayerUtil::getPlayerUnits(player(kMen))) {
                 // The form max - max/2 keeps the odd half, so a maximum of 5 leaves 3.
                 EXPECT_EQ(raised->moves, raised->maxMoves - raised->maxMoves / 2);
                 EXPECT_EQ(raised->energy, raised->maxEnergy - raised->maxEnergy / 2);
             }
         }},
        {"a graveyard with more heroes than the raise: ghosts only, a third of minhp lost",
         [this] {
             // With minhp 7 each ghost is raised 7/3 = 2 hit points below its maximum.
             tables.race(7).minhp = 7;
             tables.race(7).maxhp = 9;
             tables.unitTemplate(kGhost).race = 7;
             GraveYard* grave = GraveYard::createItemAt(5, 3, &player(kNeutral));
             grave->heroes = 5;
             grave->warriors = 4;
             // The raise of 3 is smaller than the 5 heroes, so it makes only ghosts, leaves 2
             // heroes and does not touch the warriors.
             RaiseZombyEvent(grave, 3).forceExecute();
             EXPECT_EQ(player(kMen).countUnitsOfType(kGhost), 3);
             EXPECT_EQ(player(kMen).countUnitsOfType(kZomby), 0);
             EXPECT_EQ(grave->heroes, 2);
             EXPECT_EQ(grave->warriors, 4);
             for (const Unit* raised : PlayerUtil::getPlayerUnits(player(kMen)))
                 EXPECT_EQ(raised->hitPoints, raised->maxHitPoints - 7 / 3);
         }},
        {"a raise on a graveyard that a battlefield replaced finds no site",
         [] {
             GraveYard* yard = GraveYard::createItemAt(5, 3, &player(kNeutral));
             yard->warriors = 4;
             // The event is built while the yard exists; the yard is then deleted and a
             // battlefield is put on the same cell. The event must not adopt the newcomer, so
             // getSite is null and its 4 bodies survive execution.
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
             // Two blood guards already exist, so the one offered is the third and costs 3 × 70 =
             // 210. Its upkeep of 21 is a tenth of that in this case. Gold 209 is one short; 210
             // suffices and leaves nothing.
             tables.unitTemplate(kBloodGuard).cost = 70;
             player(kDark).setSide(Player::kDark);
             // The castle overlay code on the capital's cell is what gives the dark player a dark
             // capital here; the next case leaves it out.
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
         [] {
             // Without that overlay the event is done on construction and offers no templates.
             City::createItemAt(2, 2, &player(kMen));
             BloodDemonSummonEvent summon(&player(kMen));
             EXPECT_TRUE(summon.isDone());
             EXPECT_EQ(summon.getTemplateCount(), 0);
         }},
        {"liegemen: two house guards on the cells given",
         [] {
             // Two house guards come from one event, both placed in the army at the single cell
             // given.
             LiegemenSummonEvent summon(&player(kMen), {zul::Point(4, 4)});
             summon.forceExecute();
             EXPECT_EQ(typesOf(Army::getItemAt(4, 4)), (std::vector<int>{kHouseGuard, kHouseGuard}));
         }},
        {"rebels: free, without armour, ultra patriots on the free cells around the point",
         [this] {
             // The template's cost of 50 and mail of 4 are set so the case can show that rebels
             // ignore both.
             tables.unitTemplate(kPeasant).cost = 50;
             tables.unitTemplate(kPeasant).mail = 4;
             RebelsJoinEvent rebels(kPeasant, 3, &player(kMen), zul::Point(6, 4));
             EXPECT_EQ(rebels.getTotalCost(), 0);
             // A plain execute suffices because the total cost is 0, so no gold check can hold it
             // back.
             rebels.execute(false);
             EXPECT_EQ(countUnits(kPeasant), 3);
             for (const Unit* unit : Unit::list)
                 if (unit->isInUse()) {
                     EXPECT_EQ(unit->mail, 0);
                     EXPECT_EQ(unit->skills.getLevel(eUltraPatriotSkill), 1);
                 }
         }},
        {"n of one type, or of a drawn count; none for a count below 1",
         [] {
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             // A count of 0 yields no templates. The drawn form is sampled 20 times and must stay
             // within 2 to 4 inclusive.
             EXPECT_EQ(UnitTypeProduceEvent(kWolf, 0, mill, 0, true).getTemplateCount(), 0);
             for (int i = 0; i < 20; ++i) {
                 const int n = UnitTypeProduceEvent(kWolf, 2, 4, mill, 0, true).getTemplateCount();
                 EXPECT_GE(n, 2);
                 EXPECT_LE(n, 4);
             }
         }},
        {"a missile-armed mercenary gets only an age and an attack experience of 150 to 219",
         [this] {
             // Only the bow shoots in this 31-entry weapon table, which makes template 5
             // missile-armed. The EquipmentTables object lives for the whole case so the event can
             // see it.
             std::vector<WeaponData> weapons(31);
             weapons[kBow].shoot = 1;
             EquipmentTables equipment(weapons, {}, {});
             UnitTemplate& archer = tables.unitTemplate(5);
             archer.builderId = MERC_BLD;
             archer.offw = kBow;
             // The experience of 33 is set on the template so the offer can be seen to zero it.
             archer.wdefexp = archer.sdefexp = archer.kills = 33;
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             for (int run = 0; run < 10; ++run) {
                 MercinariesEmergeEvent offer(mill);
                 EXPECT_TRUE(offer.allTogether);
                 // Each offer holds 5 or 6 mercenaries, each aged 7 to 13 with attack experience
                 // 150 to 219. Each costs 25 to 35 with upkeep cost/7 in integer division, so 34
                 // gives 4.
                 ASSERT_GE(offer.getTemplateCount(), 5);
                 ASSERT_LE(offer.getTemplateCount(), 6);
                 for (const UnitFactoryTemplateData& record : offer.unitTemplates) {
                     EXPECT_GE(record.age, 7);
                     EXPECT_LE(record.age, 13);
                     EXPECT_GE(record.attexp, 150);
                     EXPECT_LE(record.attexp, 219);
                     EXPECT_EQ(record.wdefexp + record.sdefexp + record.kills, 0);
                     EXPECT_GE(record.cost, 25);
                     EXPECT_LE(record.cost, 35);
                     EXPECT_EQ(record.upkeep, record.cost / 7);
                 }
             }
         }},
        {"mercenaries who come are veterans without a homeland; the offer ends them",
         [this] {
             // Only template 5 is marked as a mercenary, so every unit made is of that type. Gold
             // 1000 covers any offer.
             tables.unitTemplate(5).builderId = MERC_BLD;
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             player(kMen).setGold(1000);
             MercinariesEmergeEvent offer(mill);
             offer.execute(false);
             // The offer is executed and has made its units, yet it is still not done.
             EXPECT_FALSE(offer.isDone());
             for (const Unit* unit : Unit::list)
                 if (unit->isInUse()) {
                     EXPECT_EQ(unit->battles, 2);
                     EXPECT_EQ(unit->birthplace, zul::g_invalid_point);
                 }
             // One unit is made per template in the offer.
             EXPECT_EQ(countUnits(5), offer.getTemplateCount());
         }},
        {"a hero with an ally of the owner's race; the free hero costs nothing",
         [this] {
             // Template 25 is a hero of the men's race and costs 150. Template 27 is a hero of
             // race 1, which the men's offer must not pick. Template 73 is the ally.
             tables.unitTemplate(25).builderId = HERO_BLD;
             tables.unitTemplate(25).cost = 150;
             tables.unitTemplate(27).builderId = HERO_BLD;
             tables.unitTemplate(27).race = 1;
             tables.unitTemplate(73).builderId = ALLY_BLD;
             Mill* mill = Mill::createItemAt(5, 3, &player(kMen));
             HeroEmergeEvent hero(mill, 1);
             // A second argument of 1 brings the ally after the hero; with 0 the offer holds the
             // hero alone.
             ASSERT_EQ(hero.getTemplateCount(), 2);
             EXPECT_EQ(hero.unitTemplates[0].type, 25);
             EXPECT_EQ(hero.unitTemplates[1].type, 73);
             EXPECT_EQ(HeroEmergeEvent(mill, 0).getTemplateCount(), 1);
             FreeHeroEmergeEvent free(mill, 1);
             // The free variant totals 0 although the hero's template costs 150.
             EXPECT_EQ(free.getTotalCost(), 0);
         }},
        {"a neutral castle's leader brings no hero, only its people's escort by chance",
         [this] {
             // Heroes of the castle's people exist, but the leader is drawn among the owner's
             // (the neutral side's) heroes, and there are none.
             tables.unitTemplate(27).builderId = HERO_BLD;
             // A hero of the castle's race 1 exists, and template 25 also exists, yet the neutral
             // owner's draw still finds none.
             tables.unitTemplate(27).race = 1;
             tables.unitTemplate(25).builderId = HERO_BLD;
             City* hold = City::createItemAt(2, 2, &player(kNeutral));
             hold->race = 1;
             // A champion of the castle's people near it blocks the escort; turning him into a
             // peasant below lets the escort appear.
             armyAt(3, 3, units(1, kChampion, 1, kNeutral), kNeutral);
             for (int i = 0; i < 20; ++i)
                 EXPECT_EQ(NeutralLeaderEmergeEvent(hold).getTemplateCount(), 0)
                     << "a champion stands at the castle already";
             Army::getItemAt(3, 3)->getUnit(0)->type = kPeasant;
             int escorts = 0;
             for (int i = 0; i < 60; ++i) {
                 NeutralLeaderEmergeEvent leader(hold);
                 ASSERT_LE(leader.getTemplateCount(), 1);
                 if (leader.getTemplateCount() == 1) {
                     EXPECT_EQ(leader.unitTemplates[0].type, kChampion);
                     EXPECT_EQ(leader.unitTemplates[0].offw, kAxe);
                     EXPECT_EQ(leader.unitTemplates[0].cost, 0);
                     ++escorts;
                 }
             }
             // The bounds around one chance in five are loose on purpose: about 12 of 60 are
             // expected, and anything from 1 to 29 passes.
             EXPECT_GT(escorts, 0) << "one time in five";
             EXPECT_LT(escorts, 30) << "one time in five";
             // For a castle of race 0 the escort is drawn until a knight errant shows up, within
             // 60 tries.
             City* town = City::createItemAt(8, 2, &player(kNeutral));
             town->race = 0;
             bool knight = false;
             for (int i = 0; i < 60 && !knight; ++i) {
                 NeutralLeaderEmergeEvent leader(town);
                 ASSERT_LE(leader.getTemplateCount(), 1);
                 knight = leader.getTemplateCount() == 1 && leader.unitTemplates[0].type == kKnightErrant;
             }
             EXPECT_TRUE(knight) << "a men's castle's escort is a knight errant";
         }},
        {"a knight with two house guards, all together",
         [this] {
             // With the knight at 60 gold and the treasury at 59, the three-unit offer (a knight
             // and two house guards) cannot be afforded. With false as the second argument, the
             // first template is a knight errant instead.
             City* city = City::createItemAt(2, 2, &player(kMen));
             tables.unitTemplate(kKnight).cost = 60;
             player(kMen).setGold(59);
             KnightEmergeEvent knight(city, true);
             EXPECT_EQ(knight.getTemplateCount(), 3);
             EXPECT_FALSE(knight.isProducible());
             EXPECT_EQ(KnightEmergeEvent(city, false).unitTemplates[0].type, kKnightErrant);
         }},
        {"a dwarven elder takes a castle without an army; with one he does not come",
         [] {
             City* hold = City::createItemAt(2, 2, &player(kDwarves));
             DwarvenElderEvent elder(hold);
             elder.execute(false);
             // The event runs again with the dwarves as current player. The castle ends with
             // exactly one uncommandable elder, so only one of the two calls placed him.
             current_player = &player(kDwarves);
             elder.execute(false);
             current_player = &player(kMen);
             EXPECT_TRUE(elder.isDone());
             EXPECT_EQ(typesOf(hold->getArmy()), (std::vector<int>{kDwarvenElder}));
             EXPECT_FALSE(hold->getArmy()->commandable);
             // A new event on a castle that already has an army is done on construction.
             EXPECT_TRUE(DwarvenElderEvent(hold).isDone());
         }},
        {"the Grim Steward: the Dark Lord is on the map; resurrected he costs 500",
         [] {
             player(kDark).setSide(Player::kDark);
             cell(2, 2).overlay_code = City::kDarkCastleCode;
             City::createItemAt(2, 2, &player(kDark));
             DarkLordEmergeEvent lord(&player(kDark));
             lord.forceExecute();
             EXPECT_TRUE(lord.isDone());
             // The achievement counter is global, so it is cleared at the end of the case so that
             // later cases start without it.
             EXPECT_EQ(*get_achievement("Dark_Lord"), 1);
             EXPECT_EQ(countUnits(kDarkHero), 1);
             DarkLordRessurectEvent again(&player(kDark));
             // The resurrection costs 500. With the lord alive nothing is made, and the offer
             // stays open.
             EXPECT_EQ(again.getTotalCost(), 500);
             again.forceExecute();
             EXPECT_FALSE(again.isDone()) << "nothing made, the offer keeps it";
             achievements.clear();
         }},
        {"the Dark Knight becomes the portal's; his resurrection waits and revives him",
         [this] {
             Portal* portal = Portal::createItemAt(5, 3, &player(kDark));
             player(kDark).setGold(1000);
             // The knight is made free, and gold 1000 is given as well, so the emergence cannot
             // wait on money.
             tables.unitTemplate(kDarkKnight).cost = 0;
             DarkKnightEmergeEvent emerge(portal);
             emerge.forceExecute();
             ASSERT_TRUE(emerge.isDone());
             ASSERT_GE(portal->darkKnightId, 0);
             Unit* knight = Unit::list[portal->darkKnightId];
             // A non-reusable knight keeps his id after death, which is what allows the
             // resurrection to revive the same unit; the final check asks for a fresh unit and
             // must not get that id.
             EXPECT_FALSE(knight->reusable);
             EXPECT_TRUE(portal->canResurrect);

             // He is killed through zero hit points and real_del_unit, so the revival must restore
             // both his use and his health.
             knight->hitPoints = 0;
             real_del_unit(knight->id);
             ASSERT_FALSE(knight->isInUse());
             // The flag is cleared so the revival can be seen to set it again.
             portal->canResurrect = false;
             // The event starts new and must be running after its two count-downs before it is
             // executed.
             DarkKnightRessurectEvent rise(portal, 2);
             EXPECT_TRUE(rise.isNew());
             rise.countDown();
             rise.countDown();
             ASSERT_TRUE(rise.isRunning());
             rise.forceExecute();
             EXPECT_TRUE(rise.isDone());
             EXPECT_TRUE(knight->isInUse());
             EXPECT_EQ(knight->hitPoints, knight->maxHitPoints);
             EXPECT_NE(knight->army, nullptr);
             EXPECT_TRUE(portal->canResurrect);
             EXPECT_EQ(Unit::newItem(&player(kDark))->id == knight->id, false) << "never reused";
         }},
        {"a knight emerging at a portal that is gone: done without him",
         [] {
             Portal* portal = Portal::createItemAt(5, 3, &player(kDark));
             DarkKnightEmergeEvent emerge(portal);
             // The portal is deleted before execution, so the event finishes without placing any
             // unit.
             Portal::delItem(portal->id);
             emerge.forceExecute();
             EXPECT_TRUE(emerge.isDone());
             EXPECT_EQ(unitsInUse(), 0);
         }},
        {"a lair whose army has 18 raising 5 gets 2",
         [this] {
             // The 18 bandits plus a raise of 5 would exceed 20, so the raise offers only 2 and
             // the lair's army ends at exactly 20.
             tables.unitTemplate(58).builderId = BANDIT_BLD;
             BanditLair* lair = BanditLair::createItemAt(5, 3, &player(kNeutral));
             lair->setArmy(armyAt(5, 3, units(18, 58, 0, kNeutral), kNeutral));
             BanditRaiseEvent raise(lair, 5);
             EXPECT_EQ(raise.getTemplateCount(), 2);
             raise.forceExecute();
             EXPECT_EQ(liveUnits(lair->getArmy()), 20);
         }},
        {"\"Rewards\" 0 leaves a ruin no gold but its mana; 2 doubles the reward",
         [] {
             Site* ruin = Site::createItemAt(5, 3, &player(kNeutral));
             for (int rewards : {0, 2}) {
                 // Reward setting 0 leaves the ruin no gold; ghost groups of up to 4 still give 70
                 // mana each. Setting 2 doubles the gold: a spider group gives 2 × 90 per spider
                 // and a necromancer gives 2 × 515. Each draw resets the three amounts first.
                 qvx::GamePlaySettings::instance.rewards = rewards;
                 for (int i = 0; i < 30; ++i) {
                     ruin->treasureGold = ruin->rewardGold = ruin->energyMana = 0;
                     SitePopulateEvent populate(ruin);
                     ASSERT_GE(populate.getTemplateCount(), 1);
                     const int first = populate.unitTemplates[0].type;
                     if (rewards == 0) {
                         EXPECT_EQ(ruin->treasureGold + ruin->rewardGold, 0);
                         if (first == kGhost && populate.getTemplateCount() <= 4) {
                             EXPECT_EQ(ruin->energyMana, 70 * populate.getTemplateCount()) << "ghosts";
                         }
                     } else if (first == kShelobSibling) {
                         EXPECT_EQ(ruin->rewardGold, 2 * 90 * populate.getTemplateCount());
                     } else if (first == kNecromancer) {
                         EXPECT_EQ(ruin->rewardGold, 2 * 515);
                     }
                     EXPECT_NE(first, kPegasus) << "no men's castle of men near";
                 }
             }
         }},
        {"zombies of a ruin are blessed; a pegasus only near a men's castle of men",
         [] {
             Site* ruin = Site::createItemAt(5, 3, &player(kNeutral));
             // A men's city one cell away is the nearest castle, which is what lets a pegasus
             // appear among 60 draws. Changing the city's race to 1 afterwards leaves it the
             // nearest.
             City* city = City::createItemAt(6, 4, &player(kMen));
             EXPECT_EQ(find_nearest_city(*ruin), city);
             bool pegasus = false;
             for (int i = 0; i < 60; ++i) {
                 SitePopulateEvent populate(ruin);
                 for (const UnitFactoryTemplateData& record : populate.unitTemplates) {
                     pegasus = pegasus || record.type == kPegasus;
                     if (record.type == kZomby) {
                         ASSERT_FALSE(record.effectSets.empty());
                         EXPECT_EQ(record.effectSets.back().effectId, eBlessed);
                         EXPECT_EQ(record.effectSets.back().level, 50);
                     }
                 }
             }
             EXPECT_TRUE(pegasus);
             city->race = 1;
             EXPECT_EQ(find_nearest_city(*ruin), city) << "still the nearest, a dwarven one";
         }},
        {"the nearest castle is within 15 cells; the first of equally near ones",
         [] {
             Site* ruin = Site::createItemAt(5, 3, &player(kNeutral));
             EXPECT_EQ(find_nearest_city(*ruin), nullptr);
             // From (5, 3) both centres lie 4 cells across and 2 down or up, so the two castles
             // are equally near and the first created wins. With no castle at all the result is
             // null.
             City* first = City::createItemAt(0, 0, &player(kMen));    // centre (1, 1)
             City::createItemAt(8, 4, &player(kMen));                 // centre (9, 5), as near
             EXPECT_EQ(find_nearest_city(*ruin), first);
         }},
        {"an army template with \"canCommand\" false: a new uncommandable army, ids from its id",
         [] {
             // Id 40 numbers the units 40 and 41 in order. The home becomes each unit's
             // birthplace, crtfood becomes the army's food and taskForceId becomes each unit's
             // task force.
             qvx::ArmyTemplate t;
             t.player = kMen;
             t.position = zul::Point(5, 3);
             t.id = 40;
             t.canCommand = false;
             t.taskForceId = "north";
             t.home = zul::Point(9, 6);
             t.kind = Army::kCart;
             t.crtfood = 30;
             for (const char* name : {"Ada", ""}) {
                 qvx::ArmyTemplateUnit entry;
                 entry.unitTemplate = templateOf(kPeasant, 50);
                 entry.name = name;
                 t.units.push_back(entry);
             }
             produce_army_templates(t);
             const Army* made = nullptr;
             // The made army is the only one in use that is not commandable, which is how this
             // loop finds it.
             for (const Army* army : Army::list)
                 if (army->isInUse() && !army->commandable)
                     made = army;
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(made->getPosition(), zul::Point(5, 3));
             const std::vector<Unit*> units = made->getUnits();
             ASSERT_EQ(units.size(), 2u);
             EXPECT_EQ(units[0]->getUnitId(), 40);
             EXPECT_EQ(units[1]->getUnitId(), 41);
             EXPECT_EQ(units[0]->name, "Ada");
             EXPECT_EQ(units[1]->name, "");
             EXPECT_EQ(units[0]->birthplace, zul::Point(9, 6));
             EXPECT_EQ(units[1]->getTaskforceName(), "north");
             EXPECT_EQ(made->kind, Army::kCart);
             EXPECT_EQ(made->food, 30);
             EXPECT_FLOAT_EQ(player(kMen).getGold(), 0) << "free";
         }},
        {"a template without a home leaves the birthplace where the unit was born",
         [] {
             // Without a home the birthplace is the position the army was made at. Without an id
             // the unit id stays 0, and canCommand left at its default gives a commandable army.
             qvx::ArmyTemplate t;
             t.player = kDwarves;
             t.position = zul::Point(7, 2);
             t.units.resize(1);
             t.units[0].unitTemplate = templateOf(kPeasant, 0);
             produce_army_templates(t);
             const Army* made = Army::getItemAt(7, 2);
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(made->getUnits().front()->birthplace, zul::Point(7, 2));
             EXPECT_TRUE(made->commandable);
             EXPECT_EQ(made->getUnits().front()->getUnitId(), 0) << "no scenario id";
         }},
        {"an inner army template takes the site's place and its owner",
         [this] {
             // The mill's own army of two peasants is replaced by the template's three house
             // guards, and transferObj hands the mill to kMen.
             Mill* mill = Mill::createItemAt(5, 3, &player(kNeutral));
             Army* old = armyAt(5, 3, units(2, kPeasant, 0, kNeutral), kNeutral);
             mill->setArmy(old);
             qvx::ArmyTemplate t;
             t.player = kMen;
             t.position = zul::Point(5, 3);
             t.innerArmy = true;
             t.transferObj = true;
             t.units.resize(3);
             for (qvx::ArmyTemplateUnit& entry : t.units)
                 entry.unitTemplate = templateOf(kHouseGuard, 0);
             produce_army_templates(t);
             EXPECT_EQ(mill->owner, kMen);
             ASSERT_NE(mill->getArmy(), nullptr);
             EXPECT_EQ(typesOf(mill->getArmy()), (std::vector<int>{kHouseGuard, kHouseGuard, kHouseGuard}));
         }},
        {"a port's raise of 3 where one drawn race has no slave template gives 2",
         [this] {
             tables.unitTemplate(kHumanSlave).builderId = SLAVE_BLD;
             tables.unitTemplate(kDwarvenSlave).builderId = SLAVE_BLD;
             tables.unitTemplate(kDwarvenSlave).race = kDwarf;
             SeaPort* port = SeaPort::createItemAt(5, 3, &player(kMen));
             // The raw draws of each slave: the shuffle's two, then the template's (none for a
             // race without slaves). Slave 1 draws orcs (none), 2 dwarves, 3 men.
             zul::RandomScript script({0, 1, 0, 1, 0, 2, 0, 0});
             RaiseSlavesEvent slaves(3, port);
             // All eight scripted draws must be used, which proves the orc slave drew no template
             // and was dropped, leaving 2 of the 3.
             EXPECT_EQ(script.remaining(), 0u);
             ASSERT_EQ(slaves.getTemplateCount(), 2);
             EXPECT_EQ(slaves.unitTemplates[0].type, kDwarvenSlave);
             EXPECT_EQ(slaves.unitTemplates[1].type, kHumanSlave);
         }},
        {"slaves of a settlement leave its people, are fed and may run away",
         [this] {
             // Template 75 is the orcs' slave, and the race's food of 3 is set so the made slaves
             // have a food value.
             tables.unitTemplate(75).builderId = SLAVE_BLD;
             tables.unitTemplate(75).race = kOrc;
             tables.race(kOrc).food = 3;
             Hut* hut = Hut::createItemAt(5, 3, &player(kMen));
             hut->setup(1, 10, 0);
             RaiseSlavesEvent slaves(4, hut);
             ASSERT_EQ(slaves.getTemplateCount(), 4);
             slaves.forceExecute();
             EXPECT_FALSE(slaves.isDone()) << "its creator deletes it";
             // Four slaves leave the hut with 6 people, so it held 10 before.
             EXPECT_EQ(hut->population, 6);
             EXPECT_EQ(countUnits(75), 4);
             for (const Unit* unit : Unit::list)
                 if (unit->isInUse()) {
                     EXPECT_TRUE(unit->skills.has(eSlaveSkill));
                     EXPECT_TRUE(unit->skills.has(eRunawaySkill));
                 }
         }},
        {"a longship event charges nothing and makes the crew's army a longship",
         [this] {
             // The pikemen get a price of 12 while the treasury is 0, so the event is producible
             // only because it charges nothing.
             tables.unitTemplate(kPikemanLight).cost = 12;
             for (int y = 0; y < map_height; ++y)
                 for (int x = 6; x < map_width; ++x)
                     cell(x, y).terrain_code = 30;  // shallow water east of the port
             SeaPort* port = SeaPort::createItemAt(5, 3, &player(kMen));
             player(kMen).setGold(0);
             LongshipProduceEvent ship(port);
             EXPECT_TRUE(ship.isProducible());
             ship.forceExecute();
             EXPECT_TRUE(ship.isDone());
             EXPECT_FLOAT_EQ(player(kMen).getGold(), 0);
             const Army* longship = nullptr;
             for (const Army* army : Army::list)
                 if (army->isInUse())
                     longship = army;
             ASSERT_NE(longship, nullptr);
             EXPECT_EQ(longship->kind, Army::kLongship);
             // The crew's army stands at x 6 or beyond, on the water laid east of the port.
             EXPECT_GE(longship->x, 6) << "on the water";
         }},
        {"a longship without water beside the port is not made and the event waits",
         [] {
             // On an all-land map the event stays pending and makes no unit.
             SeaPort* port = SeaPort::createItemAt(5, 3, &player(kMen));
             LongshipProduceEvent ship(port);
             ship.forceExecute();
             EXPECT_FALSE(ship.isDone());
             EXPECT_EQ(unitsInUse(), 0);
         }},
        {"halflings join the current player and leave their home; a good one pays their upkeep",
         [this] {
             // The home of 5 sends 3 halflings at 10 gold each, for 30 in total, and keeps 2.
             tables.unitTemplate(kHalflingSlinger).cost = 10;
             tables.unitTemplate(kHalflingSlinger).upkeep = 1;
             HalflingHome* home = HalflingHome::createItemAt(5, 3, &player(kNeutral));
             home->population = 5;
             HalflingJoinEvent join(home);
             EXPECT_EQ(join.ownerId, kMen);
             ASSERT_EQ(join.getTemplateCount(), 3);
             EXPECT_EQ(join.getTotalCost(), 30);
             player(kMen).setGold(30);
             join.execute(false);
             EXPECT_EQ(home->population, 2);
             EXPECT_EQ(countUnits(kHalflingSlinger), 3);
             // With deeds of 60, the next offer from the home costs 2, which matches two halflings
             // at upkeep 1 each.
             player(kMen).getReputation().setDeeds(60, 0, 0, 0);
             EXPECT_EQ(HalflingJoinEvent(home).getTotalCost(), 2);
         }},
        {"a food cart bought from halfling merchants: 120 food, the price paid",
         [this] {
             // The buyer pays 200 of its 250 gold. The cart is found as the only army in use other
             // than the buyer, and it carries 120 food.
             Army* buyer = armyAt(5, 3, units(1, kPeasant, 0, kMen));
             player(kMen).setGold(250);
             HalflingMerchantSellEvent cart(buyer, 200);
             cart.forceExecute();
             EXPECT_FLOAT_EQ(player(kMen).getGold(), 50);
             const Army* made = nullptr;
             for (const Army* army : Army::list)
                 if (army->isInUse() && army != buyer)
                     made = army;
             ASSERT_NE(made, nullptr);
             EXPECT_EQ(made->kind, Army::kCart);
             EXPECT_EQ(made->food, 120);
         }},
    });
}

}  // namespace
}  // namespace qvtest
