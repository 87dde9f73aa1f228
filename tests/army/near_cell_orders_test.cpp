// Orders on a cell near an army, without a screen: the attack test of a cell, rebuilding,
// boarding and landing, the targets of arrows and siege shots, one arrow, volleys and hurling,
// and what a whole fire order posts and files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "abilities/skill_logic.h"
#include "army/battle/battle_report_manager.h"
#include "army/command_fixture.h"
#include "army/near_cell_orders.h"
#include "army/transport_army.h"
#include "rules/skill.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "support/fake_army_services.h"
#include "world/action_report.h"
#include "zul/random.h"

namespace qvtest {
namespace {

// The builder skill's logic: each use adds its hit points to the site.
class BuildingLogic : public qvx::SkillLogic {
public:
    // Whatever the context, use always returns the same SkillUseInfo, so a test steers the outcome
    // only through site and perUse, which it sets before each perform.
    SkillUseInfo use(const SkillUseContext&, qvx::SkillState&) override {
        if (site != nullptr)
            site->hitPoints += perUse;
        return SkillUseInfo(0, false, 0);
    }
    // The site that each use raises; while it is null, use changes nothing.
    StaticMapObj* site = nullptr;
    int perUse = 0;
};

// Battle reports are cleared both before and after each test, so reportCount counts only the
// reports the test itself filed.
class NearCellOrders : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        battle::BattleReportManager::instance().clear();
        // Runs after the base SetUp has built the map, so every cell starts seen and a target
        // drops out only where a test lowers a cell's visibility to 0.
        seeEverything();
    }
    void TearDown() override {
        battle::BattleReportManager::instance().clear();
        CommandTest::TearDown();
    }
    // renewMap replaces every cell with a fresh MapPos, which resets its visibility, so tests that
    // renew the map call this again.
    static void seeEverything() {
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x)
                cell(x, y).visibility = 9;
    }
    // Walks every index of the order's cells and keeps only the offers describeCell accepts; the
    // optional indices get the positions of the accepted cells, which is the number perform takes.
    // In the embark test the cells are the small ship's and the longship's, only the second is
    // offered, so indices is {1}.
    static std::vector<NearCellOffer> offers(const NearCellOrder& order, std::vector<int>* indices = nullptr) {
        std::vector<NearCellOffer> found;
        for (int i = 0; i < static_cast<int>(order.getCells().size()); ++i) {
            NearCellOffer offer;
            if (order.describeCell(i, offer)) {
                found.push_back(offer);
                if (indices != nullptr)
                    indices->push_back(i);
            }
        }
        return found;
    }
    // Two siege engines of the men at (2, 2) with these points, selected.
    Army* siegeEngines(int moves, int energy) {
        // maxMoves and maxEnergy are set equal to the current points, so the engines start fully
        // rested.
        std::vector<Unit*> engines = units(2);
        for (Unit* u : engines) {
            u->moves = u->maxMoves = moves;
            u->energy = u->maxEnergy = energy;
        }
        Army* army = armyAt(2, 2, engines);
        // The kind is set after the army is made; hurl_choices offers fire bombs only to this
        // kind, as the hurl choices test shows.
        army->kind = Army::kSiegeEngine;
        return army;
    }
    // The fixture's weapons, the bow with base damage 4, accuracy 60 and penetration 40, and a
    // war bow that hits whatever it aims at.
    static constexpr int kWarBow = 4;
    // The war bow starts as a copy of the tuned bow and then gets damage 20, accuracy 200 and
    // penetration 100.
    static std::vector<WeaponData> bows() {
        std::vector<WeaponData> records = weapons();
        records[kBow].based = 4;
        records[kBow].accuracy = 60;
        records[kBow].penetrk = 40;
        records.push_back(records[kBow]);
        records[kWarBow].based = 20;
        records[kWarBow].accuracy = 200;
        records[kWarBow].penetrk = 100;
        return records;
    }
    // Built as each test's fixture is constructed, so every test sees the tuned bows, with one
    // default shield and one default armour record.
    EquipmentTables bowTables{bows(), {ShieldData()}, {ArmourData()}};

    static std::size_t reportCount() { return battle::BattleReportManager::instance().getReports().size(); }
};

// Each case renews the map, places what stands on (5, 3) and then builds the acting army, so the
// target exists before the attacker.
TEST_F(NearCellOrders, TheCellTestNeedsNoPointerOnTheMap) {
    struct Case {
        const char* name;
        std::function<void()> place;  // what stands on (5, 3)
        std::function<Army*()> selected;
        bool attack;
    };
    // The usual attacker: one own unit on the cell left of the target, reused by most cases.
    auto own = [this] { return armyAt(4, 3, {unit()}); };
    const Case cases[] = {
        {"an enemy army in sight", [this] { armyAt(5, 3, {unit(15, 3, kDwarves)}, kDwarves); }, own,
         true},
        {"an enemy army unseen",
         [this] {
             armyAt(5, 3, {unit(15, 3, kDwarves)}, kDwarves);
             // Visibility is lowered after placing, so the enemy is there but on a cell the men
             // cannot see.
             cell(5, 3).visibility = 0;
         },
         own, false},
        {"an own army", [this] { armyAt(5, 3, {unit()}); }, own, false},
        {"an empty cell", [] {}, own, false},
        {"an enemy's capturable site", [] { Mine::createItemAt(5, 3, Player::list.at(kDwarves)); },
         own, true},
        {"an own site", [] { Mine::createItemAt(5, 3, Player::list.at(kMen)); }, own, false},
        {"the selected army is another player's",
         [this] { armyAt(5, 3, {unit(15, 3, kDwarves)}, kDwarves); },
         [this] { return armyAt(4, 3, {unit(15, 3, kDark)}, kDark); }, false},
        {"the selected army may not act",
         [this] { armyAt(5, 3, {unit(15, 3, kDwarves)}, kDwarves); },
         [this] {
             Army* a = armyAt(4, 3, {unit()});
             // An own army that may not take commands must not attack even a visible enemy.
             a->commandable = false;
             return a;
         },
         false},
        {"the selected army stands there", [] {},
         [this] { return armyAt(5, 3, {unit()}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's armies and sites; seeEverything follows because renewMap
        // resets visibility.
        renewMap();
        seeEverything();
        c.place();
        Army* selected = c.selected();
        EXPECT_EQ(can_attack_cell(selected, zul::Point(5, 3)), c.attack);
    }
    // A position off the map and a null army both answer false rather than touching a cell.
    EXPECT_FALSE(can_attack_cell(armyAt(0, 0, {unit()}), zul::Point(-1, 0))) << "off the map";
    EXPECT_FALSE(can_attack_cell(nullptr, zul::Point(5, 3)));
}

TEST_F(NearCellOrders, RebuildOffersTheDamagedSitesAndPostsWhatIsLeftOrCompletesTheSite) {
    BuildingLogic building;
    // Hooks the local BuildingLogic into the builder skill, so each perform adds perUse hit points
    // to whichever site building.site names.
    defineSkill(eBuilderSkill).impl = &building;
    Unit* builder = unit();
    builder->skills.add(builder, eBuilderSkill, 1, false, "");
    Army* army = armyAt(4, 4, {builder});
    Mine* damaged = Mine::createItemAt(5, 4, Player::list.at(kMen));
    damaged->hitPoints = 10;
    Mine* whole = Mine::createItemAt(3, 3, Player::list.at(kMen));
    // At its maximum hit points a mine is no repair candidate.
    whole->hitPoints = whole->getMaxHitPoints();
    Mine* razed = Mine::createItemAt(4, 5, Player::list.at(kMen));
    // A razed mine at 0 hit points is still a candidate, to be rebuilt.
    razed->state = eRazed;
    razed->hitPoints = 0;

    RebuildOrder order(*army);
    // sites and getCells share their order, so index 0 is the damaged mine at (5, 4) and index 1
    // the razed one at (4, 5).
    EXPECT_EQ(order.sites(), (std::vector<StaticMapObj*>{damaged, razed})) << "the whole mine is no candidate";
    EXPECT_EQ(order.getCells(), (std::vector<zul::Point>{zul::Point(5, 4), zul::Point(4, 5)}));
    const std::vector<NearCellOffer> shown = offers(order);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Build");
    EXPECT_EQ(shown[0].tooltip, "Rebuild/Repair " + damaged->getTypeName());
    NearCellOffer none;
    // Index 2 is one past the two candidates, so it yields no offer.
    EXPECT_FALSE(order.describeCell(2, none));

    building.site = damaged;
    building.perUse = 7;
    order.perform(0);
    EXPECT_EQ(posted(), std::vector<std::string>{"3 build hour(s) left."});

    // Clears the first message so posted() shows only what the second repair says.
    messanger->clear();
    building.site = razed;
    // One use restores the razed mine's full hit points, which completes it and sets its state
    // back to eInOrder.
    building.perUse = razed->getMaxHitPoints();
    order.perform(1);
    EXPECT_EQ(posted(), std::vector<std::string>{"Construction complete!"});
    EXPECT_EQ(razed->state, eInOrder);
    // An index with no candidate must leave everything untouched.
    order.perform(7);  // no candidate: nothing
}

TEST_F(NearCellOrders, EmbarkOffersTheOwnTransportsWithRoomAndBoardsOne) {
    FakeArmyOrders orders;
    // The fake order service is put in place for this test's scope and lets steps go through, so
    // boarding can move the crew.
    orders.allowSteps = true;
    qvx::ScopedArmyOrderService scoped(orders);
    cell(5, 4).terrain_code = kDeepWaterCode;
    cell(3, 4).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(5, 4, {unit()});
    make_longship_transport(ship);
    Army* small = armyAt(3, 4, {unit()});
    // The small ship holds a single unit, too little for the crew of three.
    make_longship_transport(small)->capacity = 1;
    Army* foreign = armyAt(4, 5, {unit(15, 3, kDwarves)}, kDwarves);
    make_longship_transport(foreign);
    Army* crew = armyAt(4, 4, units(3));

    EmbarkOrder order(*crew, true);
    // The small ship at x 3 comes before the longship at x 5; the dwarves' ship beside the crew is
    // left out.
    EXPECT_EQ(order.transports(), (std::vector<Army*>{small, ship})) << "column by column; not the dwarves' ship";
    std::vector<int> indices;
    const std::vector<NearCellOffer> shown = offers(order, &indices);
    ASSERT_EQ(shown.size(), 1u) << "three units do not fit into one slot";
    EXPECT_EQ(indices, std::vector<int>{1});
    EXPECT_EQ(shown[0].caption, "<<");
    EXPECT_EQ(shown[0].tooltip, "Embark to transport");
    // Index 1 is the longship; boarding marks the crew aboard and makes it the ship's cargo army.
    order.perform(1);
    EXPECT_TRUE(crew->aboard);
    EXPECT_EQ(ship->getTransport()->getCargoArmy(), crew);
}

TEST_F(NearCellOrders, LandingOffersTheFreeCellsAndMarksABattle) {
    Army* plain = armyAt(4, 4, {unit()});
    EmbarkOrder nothing(*plain, false);
    // Landing is asked of an army that is no transport, so it has no cells at all.
    EXPECT_TRUE(nothing.getCells().empty()) << "an army that is no transport lands nothing";

    renewMap();
    seeEverything();
    cell(4, 4).terrain_code = kDeepWaterCode;
    Army* ship = armyAt(4, 4, {unit()});
    make_longship_transport(ship);
    // An enemy on the land beside the ship makes that one cell a landing into battle.
    armyAt(5, 4, {unit(15, 3, kDwarves)}, kDwarves);
    EmbarkOrder order(*ship, false);
    const std::vector<zul::Point> cells = order.getCells();
    ASSERT_FALSE(cells.empty());
    int battles = 0;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        NearCellOffer offer;
        ASSERT_TRUE(order.describeCell(i, offer));
        EXPECT_EQ(offer.caption, ">>");
        // Only the enemy's cell is an attack offer; every other free cell is a plain deployment,
        // so exactly one battle is counted.
        const bool enemy = cells[i] == zul::Point(5, 4);
        EXPECT_EQ(offer.attack, enemy);
        EXPECT_EQ(offer.tooltip, enemy ? "Deploy into battle!" : "Deploy army here");
        battles += offer.attack ? 1 : 0;
    }
    EXPECT_EQ(battles, 1);
}

TEST_F(NearCellOrders, ArrowsAimAtVisibleOrdinaryEnemyArmiesSiegeShotsAlsoAtCartsAndSites) {
    Army* archers = armyAt(4, 4, {archer()});
    Army* enemy = armyAt(5, 4, {unit(15, 3, kDwarves)}, kDwarves);
    Army* cart = armyAt(4, 5, {unit(15, 3, kDwarves)}, kDwarves);
    cart->kind = Army::kCart;
    Army* hidden = armyAt(3, 3, {unit(15, 3, kDwarves)}, kDwarves);
    cell(3, 3).visibility = 0;
    armyAt(3, 5, {unit()});  // own
    Army* far = armyAt(7, 4, {unit(15, 3, kDwarves)}, kDwarves);
    Mine* mine = Mine::createItemAt(4, 2, Player::list.at(kDwarves));

    // An arrow order sees only the adjacent, visible, ordinary enemy: the cart, the hidden army,
    // the own army, the far army three cells off and the mine are all left out.
    IndirectFireOrder arrows(*archers, 1, true);
    EXPECT_EQ(arrows.targets(), std::vector<MapObj*>{enemy});
    EXPECT_EQ(arrows.fireText(), "Fire arrows!");
    const std::vector<NearCellOffer> shown = offers(arrows);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, ">>");
    EXPECT_TRUE(shown[0].attack);

    // A siege order also takes carts and sites, but still skips the unseen cell and the far army.
    IndirectFireOrder siege(*archers, 2, false);
    const std::vector<MapObj*>& targets = siege.targets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), cart), targets.end()) << "a cart is a siege target";
    EXPECT_NE(std::find(targets.begin(), targets.end(), mine), targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(), enemy), targets.end());
    EXPECT_EQ(std::find(targets.begin(), targets.end(), hidden), targets.end());
    EXPECT_EQ(std::find(targets.begin(), targets.end(), far), targets.end());
}

TEST_F(NearCellOrders, OneArrow) {
    struct Case {
        const char* name;
        int moves;
        int energy;
        bool tireless;
        int arrows;
        std::vector<std::int32_t> draws;  // d6, hit, shield, armour
        bool hit;
        int damage;
    };
    // Bow: base damage 4, accuracy 60 (hit chance 30); the victim has no shield (passed by
    // half) and armour 2 on part 1 of its boots (penetration 40 / 2 = 20 percent), none elsewhere.
    const Case cases[] = {
        {"a roll of 6 doubles (the helmet's part: no armour)", 2, 2, false, 1, {5, 29, 49, 99}, true, 8},
        {"a roll of 1 halves (the boots: armour passed by 20 percent)", 4, 4, false, 1, {0, 0, 0, 19}, true, 2},
        {"a roll of 3 keeps", 4, 4, false, 1, {2, 0, 0, 99}, true, 4},
        {"a miss", 4, 4, false, 1, {2, 30, 0, 0}, false, 0},
        {"stopped by the shield's half", 4, 4, false, 1, {2, 0, 50, 0}, true, 0},
        {"stopped by the armour", 4, 4, false, 1, {0, 0, 0, 20}, true, 0},
        {"one move point does not shoot", 1, 4, false, 1, {2, 0, 0, 0}, false, 0},
        {"no energy does not shoot", 4, 0, false, 1, {2, 0, 0, 0}, false, 0},
        {"no energy but tireless shoots", 4, 0, true, 1, {2, 0, 0, 0}, true, 4},
        {"no arrow does not shoot", 4, 4, false, 0, {2, 0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* shooter = archer();
        shooter->moves = c.moves;
        shooter->energy = c.energy;
        shooter->arrows = c.arrows;
        if (c.tireless)
            shooter->maxEnergy = 65535;
        Unit* victim = unit(15, 3, kDwarves);
        victim->armour[1] = 2;
        victim->hitPoints = 10;
        // The script feeds the draws in order: the d6, the hit draw against chance 30, the shield
        // draw and the armour draw. For the halving case, d6 0 is a roll of 1, so 4 becomes 2; hit
        // 0 is below 30, shield 0 passes, and armour 19 is below 20, so 2 lands. The same case
        // with armour 20 is stopped, and a hit draw of 30 misses.
        zul::RandomScript script(c.draws);
        const ArrowShot shot = fire_arrow_shot(shooter, victim, 0);
        EXPECT_EQ(shot.hit, c.hit);
        EXPECT_EQ(shot.damage, c.damage);
        EXPECT_EQ(victim->hitPoints, 10 - c.damage);
        // A shot needs at least 2 move points, 2 energy unless the unit is tireless, and an arrow;
        // firing costs 2 move points and one arrow.
        const bool shot_fired = c.moves >= 2 && (c.energy >= 2 || c.tireless) && c.arrows > 0;
        EXPECT_EQ(shooter->moves, shot_fired ? c.moves - 2 : c.moves);
        EXPECT_EQ(shooter->arrows, shot_fired ? c.arrows - 1 : c.arrows);
    }
    // A dagger is no indirect weapon, so nothing is fired and the archer keeps its 4 move points.
    Unit* shooter = archer();
    shooter->weapon = kDagger;
    zul::RandomScript script({2, 0, 0, 0});
    EXPECT_FALSE(fire_arrow_shot(shooter, unit(), 0).hit) << "a weapon that does not fire indirectly";
    EXPECT_EQ(shooter->moves, 4);
}

TEST_F(NearCellOrders, VolleysStopOnceTheLastVictimHasFallen) {
    std::vector<Unit*> shooters = {archer(), archer()};
    for (Unit* s : shooters) {
        s->weapon = kWarBow;
        // With 20 move points and 20 energy each, the shooters never run short within the five
        // volleys asked for.
        s->moves = s->energy = 20;
    }
    Army* target = armyAt(5, 4, {unit(15, 3, kDwarves), unit(15, 3, kDwarves)}, kDwarves);
    std::vector<Unit*> victims = target->getUnits();
    victims[0]->hitPoints = 5;
    victims[1]->hitPoints = 15;
    // Volley 1: both at victim 0 (the second arrow finds it at 0); volley 2: both at victim 1.
    // Each arrow: victim, d6 (3), hit, shield, armour.
    zul::RandomScript script({0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0});
    std::int32_t killed = 0, damage = 0;
    // Five volleys are asked for, but firing stops after two: 10 arrows fall to 8 and 20 move
    // points to 16, at 2 points per arrow.
    fire_volleys(5, shooters, victims, 0, killed, damage);
    EXPECT_EQ(killed, 2);
    // Damage counts only the hit points taken: victim 0 had 5, the second arrow finds it at 0, and
    // victim 1 had 15.
    EXPECT_EQ(damage, 20) << "5 + 0, then 15 + 0";
    EXPECT_FALSE(target->isInUse());
    EXPECT_EQ(shooters[0]->arrows, 8) << "two volleys of five";
    EXPECT_EQ(shooters[1]->moves, 16);
}

TEST_F(NearCellOrders, HurlingStopsWhenTheTargetHasFallenAndLeavesTheRestOfThePoints) {
    Army* engines = siegeEngines(9, 9);
    Army* target = armyAt(4, 2, {unit(15, 3, kDwarves)}, kDwarves);
    target->getUnit(0)->hitPoints = 1;
    std::int32_t killed = 0, damage = 0;
    std::vector<std::string> messages;
    zul::RandomScript hits({0, 0});  // the unit is hit, for 0 + 12
    // One load is thrown: the first engine pays 3 of its 9 points, and the damage counted is the
    // single hit point the target had.
    EXPECT_EQ(hurl_loads(*engines, target, killed, damage, messages), 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(damage, 1);
    EXPECT_FALSE(target->isInUse());
    EXPECT_EQ(engines->getUnit(0)->moves, 6) << "one shot paid";
    EXPECT_EQ(engines->getUnit(1)->moves, 9) << "no load thrown at a fallen army";
}

TEST_F(NearCellOrders, HurlChoicesAndTheLoadsCounted) {
    Army* engines = siegeEngines(9, 9);
    // With no battlefield and no siege master near, boulders are the only choice.
    EXPECT_EQ(hurl_choices(*engines).entries, std::vector<std::string>{"Hurl boulders!"});
    IndirectFireOrder order(*engines, 2, false);
    EXPECT_EQ(order.fireText(), "Hurl boulders/corpses/bombs! (x6)\n(Warning: won't be able to move after that!)");

    // A battlefield with a warrior and a siege master nearby add dead body parts and fire bombs,
    // with the kinds 0, 1 and 3.
    BattleField* field = BattleField::createItemAt(3, 3, Player::list.at(kNeutral));
    field->warriors = 1;
    Unit* master = unit();
    defineSkill(eSiegeMasterSkill);
    master->skills.add(master, eSiegeMasterSkill, 1, false, "");
    armyAt(1, 2, {master});
    const HurlChoices choices = hurl_choices(*engines);
    EXPECT_EQ(choices.entries,
              (std::vector<std::string>{"Hurl boulders!", "Hurl dead body parts!", "Hurl fire bombs!"}));
    EXPECT_EQ(choices.kinds, (std::vector<int>{0, 1, 3}));
    engines->kind = Army::kOrdinary;
    EXPECT_EQ(hurl_choices(*engines).entries.size(), 2u) << "fire bombs only from a siege weapon";
}

TEST_F(NearCellOrders, AFireOrderPostsAndFilesWhatItDidAndNothingWithoutAChoice) {
    Army* engines = siegeEngines(3, 3);
    Army* target = armyAt(4, 2, units(2, 15, 3, kDwarves), kDwarves);
    IndirectFireOrder order(*engines, 2, false);
    const std::vector<MapObj*>& targets = order.targets();
    // The target's place in the order's list is the index perform takes; the assert checks that
    // the dwarves' army was found among the targets.
    const int index = static_cast<int>(std::find(targets.begin(), targets.end(), target) - targets.begin());
    ASSERT_LT(index, static_cast<int>(targets.size()));

    // No choice, or one past the entries (boulders only here).
    for (const int pick : {-1, 1}) {
        screen.listPicks = {pick};
        order.perform(index);
        EXPECT_TRUE(posted().empty()) << pick;
        EXPECT_EQ(reportCount(), 0u) << pick;
        EXPECT_TRUE(screen.sprites.empty()) << pick;
        EXPECT_EQ(engines->getUnit(0)->moves, 3) << "nothing hurled at pick " << pick;
    }

    screen.listPicks = {0};
    // The first engine's one shot: the first unit hit for 2 + 12, the second missed; the
    // fire's cell.
    zul::RandomScript draws({0, 2, 99, 0, 0});
    order.perform(index);
    // Each perform opens a list, so the third list belongs to this successful order.
    ASSERT_EQ(screen.lists.size(), 3u);
    EXPECT_EQ(screen.lists[2].title, "Fire!");
    EXPECT_EQ(screen.lists[2].entries, std::vector<std::string>{"Hurl boulders!"});
    // The posted totals match the report filed at the target's cell.
    EXPECT_EQ(posted(), std::vector<std::string>{"Fire!\nDelivered 10 damage to units. 1 units killed.\n "});
    ASSERT_EQ(reportCount(), 1u);
    const auto* report =
        dynamic_cast<const CatapultFireReport*>(battle::BattleReportManager::instance().getReports()[0]);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->getUnitsKilled(), 1);
    EXPECT_EQ(report->getDamageDelivered(), 10);
    EXPECT_EQ(report->getPosition(), zul::Point(4, 2));
    ASSERT_EQ(screen.sprites.size(), 1u);
    // The fire sprite is drawn on the target's cell.
    EXPECT_EQ(screen.sprites[0].file, "assets/sprites/magic/fire_burn_magic.bmp");
    EXPECT_EQ(screen.sprites[0].cell, zul::Point(4, 2));
}

TEST_F(NearCellOrders, ArcheryWithoutAChoiceFiresNothingAndAVolleyShowsTheArrows) {
    Army* archers = armyAt(4, 4, {archer()});
    armyAt(5, 4, {unit(15, 3, kDwarves)}, kDwarves);
    IndirectFireOrder order(*archers, 1, true);
    ASSERT_EQ(order.targets().size(), 1u);
    // No choice, or one past the three volley counts.
    for (const int pick : {-1, 3}) {
        screen.listPicks = {pick};
        order.perform(0);
        EXPECT_TRUE(posted().empty()) << pick;
        EXPECT_EQ(reportCount(), 0u) << pick;
        EXPECT_EQ(archers->getUnit(0)->arrows, 10) << pick;
    }

    screen.listPicks = {0};
    // The draws are the victim, a d6 and a hit draw of 99, above the bow's chance of 30, so the
    // one arrow misses and deals 0 damage.
    zul::RandomScript miss({0, 2, 99});
    order.perform(0);
    EXPECT_EQ(archers->getUnit(0)->arrows, 9) << "one volley";
    EXPECT_EQ(posted(), std::vector<std::string>{"Fire!\nDelivered 0 damage to units. 0 units killed.\n "});
    ASSERT_EQ(reportCount(), 1u);
    // Archery files an IndirectFireReport, not the catapult report that hurling files.
    EXPECT_NE(dynamic_cast<const IndirectFireReport*>(battle::BattleReportManager::instance().getReports()[0]),
              nullptr);
    ASSERT_EQ(screen.sprites.size(), 1u);
    EXPECT_EQ(screen.sprites[0].file, "assets/sprites/arrows.tga");
    EXPECT_EQ(screen.sprites[0].grid, zul::Point(3, 2));
    EXPECT_EQ(screen.sprites[0].framesPerSecond, 15);
}

}  // namespace
}  // namespace qvtest
