// What every site does when armies approach, enter, capture and leave it or disband on it, the
// base actions against its buildings, wealth, people and food, and a siege shot's damage.
#include <gtest/gtest.h>

#include <vector>

#include "army/battle/indirect_fire.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

// SetUp flags this race index as beasts; the wolves, the troll and the unfit raisers below are
// drawn from it.
constexpr int kVisitBeastRace = 9;

// SetUp also gives race 0 an intel of 3 and race 3 an intel of 2. When the party disbands below,
// the three race-0 units join the village's people and the two race-3 units do not.
class SiteVisitsTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        tables.race(kVisitBeastRace).beast = true;
        tables.race(0).intel = 3;
        tables.race(3).intel = 2;
    }
    // Units of the owner with the demolisher skill at the levels, in an army on the cell.
    Army* demolishers(int owner, std::vector<int> levels, int x, int y, int race = 0) {
        std::vector<Unit*> members = band(static_cast<int>(levels.size()), owner, race);
        for (std::size_t i = 0; i < levels.size(); ++i)
            learn(members[i], eDemolisherSkill, levels[i]);
        return armyAt(x, y, members, owner);
    }
    // A food cart of men holding the food, standing on the site.
    Army* cartAt(const StaticMapObj& site, int food) {
        Army* cart = armyAt(site.x, site.y, band(1, kMen, 0), kMen);
        cart->kind = Army::kCart;
        cart->food = food;
        return cart;
    }
    // EXPECT_TRUE fails the test when getActions returns false, even where the expected list is
    // empty.
    std::vector<std::string> actionsOf(StaticMapObj& site, Army* army) {
        std::vector<std::string> actions;
        EXPECT_TRUE(site.getActions(actions, army));
        return actions;
    }
    // This looks for an exact match among all journal messages, so the text must match word for
    // word.
    bool said(const std::string& text) {
        const std::vector<std::string> list = messages();
        return std::find(list.begin(), list.end(), text) != list.end();
    }
};

// Six inner units bring the small question and seven the large one. Every row answers no, so goOn
// is false exactly when a question was asked.
TEST_F(SiteVisitsTest, TheQuestionBeforeEnteringAGuardedSite) {
    struct Row {
        const char* name;
        int innerUnits;
        int visitor;
        bool armyAtTheSite;
        const char* asked;  // the journal line, or null for no question
    };
    const Row rows[] = {
        {"6 inner units: the small question", 6, kDwarves, false, "attack inner army: small"},
        {"7 inner units: the large question", 7, kDwarves, false, "attack inner army: large"},
        {"the owner's army is never asked", 7, kMen, false, nullptr},
        {"an army standing at the site: no question", 7, kDwarves, true, nullptr},
        {"no inner army: no question", 0, kDwarves, false, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from a fresh world, so earlier villages, armies and journal lines do not
        // carry over.
        freshWorld();
        Village* v = village(kMen, 20, 2.0f);
        if (r.innerUnits > 0)
            v->setArmy(armyAt(0, 7, band(r.innerUnits, kMen), kMen));
        if (r.armyAtTheSite)
            armyAt(v->x, v->y, band(1, kMen), kMen);
        services.screen.attackAnswer = false;
        const bool goOn = v->askBeforeEnter(band(1, r.visitor));
        EXPECT_EQ(goOn, r.asked == nullptr) << "a no stops the move";
        EXPECT_EQ(screen().lines.size(), r.asked != nullptr ? 1u : 0u);
        if (r.asked != nullptr) {
            EXPECT_TRUE(screen().contains(r.asked));
        }
    }
    // With the answer set to yes, askBeforeEnter returns true even though the site has an inner
    // army and the question was asked.
    Village* v = village(kMen, 20, 2.0f, nullptr, 10, 2);
    v->setArmy(armyAt(0, 6, band(3, kMen), kMen));
    services.screen.attackAnswer = true;
    EXPECT_TRUE(v->askBeforeEnter(band(1, kDwarves)));
}

// The home stands at (5, 5). (5, 2) shares its column three cells away, (4, 5) shares its row, and
// (4, 4) is diagonal; only stealth 2 in a shared row or column reveals it.
TEST_F(SiteVisitsTest, ApproachRevealsOnlyStealthTwoInRowOrColumn) {
    struct Row {
        const char* name;
        int stealth;
        int armyX, armyY;
        bool revealed;
    };
    const Row rows[] = {
        {"stealth 2, same column", 2, 5, 2, true},
        {"stealth 2, same row", 2, 4, 5, true},
        {"stealth 2, diagonal", 2, 4, 4, false},
        {"stealth 3, same row: never", 3, 4, 5, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        HalflingHome* home = HalflingHome::createItemAt(5, 5, &player(kNeutral));
        home->stealth = r.stealth;
        Army* scouts = armyAt(r.armyX, r.armyY, band(1, kMen), kMen);
        home->onApproach(scouts);
        EXPECT_EQ(home->discoveredBy[kMen], r.revealed);
        // A revealed home also reads a stealth of 0 from then on, so both checks agree row by row.
        EXPECT_EQ(home->getStealth() == 0, r.revealed);
    }
}

TEST_F(SiteVisitsTest, CaptureAndTheMaraudersPillage) {
    // Beasts of normal size take nothing; the marauders among them (skill 53) who are also
    // demolishers carry off the wealth.
    Village* v = village(kDwarves, 20, 3.2f);
    // Both wolves are size 1, marauders and demolishers. They fail to capture, but the village's
    // wealth drops by 0.2, from 3.2 to 3.0, and the journal shows 10 gold. The pillage case below
    // drops it by 0.5 and shows 25 gold.
    std::vector<Unit*> wolves = band(2, kMen, kVisitBeastRace);
    for (Unit* u : wolves) {
        u->size = 1;
        learn(u, eMarauderSkill, 1);
        learn(u, eDemolisherSkill, 1);
    }
    armyAt(v->x, v->y, wolves, kMen);
    EXPECT_FALSE(v->onCapture(wolves));
    EXPECT_EQ(v->owner, kDwarves);
    EXPECT_NEAR(v->wealth, 3.0f, 1e-5);
    EXPECT_TRUE(said("10 gold pillaged!"));

    // A big beast takes it; the site's owner changes directly, its militia stays its own.
    v->setArmy(armyAt(0, 7, band(2, kDwarves), kDwarves));
    // The troll has size 2; the wolves had size 1.
    Unit* troll = band(1, kMen, kVisitBeastRace).front();
    troll->size = 2;
    EXPECT_TRUE(v->onCapture({troll}));
    EXPECT_EQ(v->owner, kMen);
    EXPECT_EQ(v->getArmy()->owner, kDwarves);

    // What cannot be captured stays, but is still pillaged.
    Mine* mine = Mine::createItemAt(10, 6, &player(kNeutral));
    mine->capturable = false;
    EXPECT_FALSE(mine->onCapture(band(2, kMen)));
    EXPECT_EQ(mine->owner, kNeutral);
}

// An empty unit list and a non-owner's units each log one warning; the owner's own units log
// nothing, so exactly two lines appear.
TEST_F(SiteVisitsTest, EnteringLeavingAndDisbanding) {
    Temple* temple = Temple::createItemAt(10, 6, &player(kMen));
    LogCapture log(zul::eLogWarning);
    temple->onEnter({});
    temple->onEnter(band(1, kDwarves));
    temple->onEnter(band(1, kMen));
    EXPECT_TRUE(log.contains("StaticMapObj::onEnter() temple [] at 10,6 -> empty unit vector!"));
    EXPECT_TRUE(log.contains("StaticMapObj::onEnter() temple [] at 10,6 -> owner mismatch!"));
    EXPECT_EQ(log.lines().size(), 2u);

    // Dismissed on a village: the villagers join its people, everybody's food its store.
    Village* v = village(kMen, 10, 2.0f);
    v->food = 0;
    std::vector<Unit*> party = band(3, kMen, 0);
    const std::vector<Unit*> orcs = band(2, kMen, 3);
    party.insert(party.end(), orcs.begin(), orcs.end());
    for (Unit* u : party)
        u->food = 4;
    Army* leaving = armyAt(v->x, v->y, party, kMen);
    EXPECT_EQ(Army::deleteSelectedUnits(leaving), 5);
    EXPECT_EQ(v->population, 13);
    EXPECT_EQ(v->food, 20);

    // The militia leaving takes its villagers along.
    Army* militia = armyAt(0, 7, band(4, kMen, 0), kMen);
    v->setArmy(militia);
    // These two units are not the militia's, so the people stay at 13. Passing the militia's own
    // four units then takes the people down to 9.
    v->onExit(band(2, kMen, 0));
    EXPECT_EQ(v->population, 13) << "others' units are not the militia";
    v->onExit(militia->getUnits());
    EXPECT_EQ(v->population, 9);
}

TEST_F(SiteVisitsTest, TheActionsOffered) {
    // The slave template is moved to race 0, the race of the raiders in the second case.
    tables.unitTemplate(kHumanSlave).race = 0;
    runCases({
        {"demolishers on a peopled village: raze, pillage, kill",
         [&] {
             // With food at 0 the list stops at the three demolisher actions; there is no "Take
             // food".
             Village* v = village(kMen, 10, 2.0f);
             v->food = 0;
             EXPECT_EQ(actionsOf(*v, demolishers(kDwarves, {1}, v->x, v->y)),
                       (std::vector<std::string>{"Raze", "Pillage", "Kill population"}));
         }},
        {"an evil thinking army: raise slaves; eaters: take food",
         [&] {
             // This village keeps its starting food and has wealth 0. One raider's ration of 1
             // makes the army eaters, which adds "Take food".
             Village* v = village(kMen, 10, 0.0f);
             std::vector<Unit*> raiders = band(2, kDark, 0);
             raiders.front()->ration = 1;
             EXPECT_EQ(actionsOf(*v, armyAt(v->x, v->y, raiders, kDark)),
                       (std::vector<std::string>{"Raise slaves", "Take food"}));
         }},
        {"the same army of a good player raises no slaves",
         [&] {
             // The good player's army is the same kind of band as the evil one above, but with
             // food at 0 it is offered nothing at all.
             Village* v = village(kMen, 10, 0.0f);
             v->food = 0;
             EXPECT_TRUE(actionsOf(*v, armyAt(v->x, v->y, band(2, kDwarves, 0), kDwarves)).empty());
         }},
        {"a food cart unloads",
         [&] {
             Village* v = village(kMen, 10, 0.0f);
             v->food = 0;
             Army* cart = cartAt(*v, 30);
             EXPECT_EQ(actionsOf(*v, cart), std::vector<std::string>{"Unload food"});
         }},
        {"builders clear the ruins of a temple, never of a village",
         [&] {
             // The temple and the village are both razed, and each army has one builder. Only the
             // temple offers "Clear ruins", and clearing it removes the static object from (10,
             // 6).
             Temple* temple = Temple::createItemAt(10, 6, &player(kMen));
             temple->raze();
             Village* v = village(kMen, 0, 0.0f);
             v->raze();
             std::vector<Unit*> builders = band(1, kMen, 0);
             learn(builders.front(), eBuilderSkill, 1);
             EXPECT_EQ(actionsOf(*temple, armyAt(10, 6, builders, kMen)),
                       (std::vector<std::string>{"Clear ruins", "Bless"}));
             std::vector<Unit*> others = band(1, kMen, 0);
             learn(others.front(), eBuilderSkill, 1);
             EXPECT_TRUE(actionsOf(*v, armyAt(v->x, v->y, others, kMen)).empty());
             temple->performAction("Clear ruins", Army::getItemAt(10, 6));
             EXPECT_EQ(get_static_obj_at(10, 6), nullptr);
         }},
    });
}

// Every raze case starts with a village of 10 hit points.
TEST_F(SiteVisitsTest, RazingAndPillaging) {
    runCases({
        {"no to the raze question changes nothing",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             Army* army = demolishers(kDwarves, {3, 2}, v->x, v->y);
             services.screen.yesNoAnswer = false;
             v->performAction("Raze", army);
             EXPECT_TRUE(screen().contains("large yes/no: Raze village?"));
             // Answering no leaves both the hit points and the eInOrder state untouched.
             EXPECT_EQ(v->hitPoints, 10);
             EXPECT_EQ(v->state, eInOrder);
         }},
        {"yes: levels 3 and 2 bring the 10 hit points down",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             Army* army = demolishers(kDwarves, {3, 2}, v->x, v->y);
             services.screen.yesNoAnswer = true;
             v->performAction("Raze", army);
             EXPECT_EQ(v->state, eRazed);
             EXPECT_TRUE(said("Razed!"));
         }},
        {"one demolisher of level 1 leaves 8",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             services.screen.yesNoAnswer = true;
             v->performAction("Raze", demolishers(kDwarves, {1}, v->x, v->y));
             // A single level 1 demolisher takes off 2 of the 10 hit points.
             EXPECT_TRUE(said("8 of 10 hitpoits(s) left."));
         }},
        {"an army without a sapper is told so and not asked",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             services.screen.yesNoAnswer = true;
             // razeWithArmy is called directly, and the check fails before any question is asked.
             v->razeWithArmy(armyAt(v->x, v->y, band(2, kDwarves, 0), kDwarves));
             EXPECT_FALSE(screen().contains("large yes/no: Raze village?"));
             EXPECT_TRUE(said("Only sappers can raze the village."));
             EXPECT_EQ(v->hitPoints, 10);
         }},
        {"sappers short of the skill's moves are too tired and not asked",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             Army* army = demolishers(kDwarves, {3, 2}, v->x, v->y);
             // With 3 moves each, the sappers are refused as too tired, again before any question.
             for (Unit* u : army->getUnits())
                 u->moves = 3;
             services.screen.yesNoAnswer = true;
             v->performAction("Raze", army);
             EXPECT_FALSE(screen().contains("large yes/no: Raze village?"));
             EXPECT_TRUE(said("Too tired..."));
             EXPECT_EQ(v->hitPoints, 10);
         }},
        {"unselected sappers do not count",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             Army* army = demolishers(kDwarves, {3}, v->x, v->y);
             army->addUnits(band(1, kDwarves, 0));
             // Only the plain dwarf is selected, so the level 3 sapper is ignored and the army
             // counts as having no sappers.
             army->selectUnits({army->getUnits().back()});
             services.screen.yesNoAnswer = true;
             v->razeWithArmy(army);
             EXPECT_TRUE(said("Only sappers can raze the village."));
             EXPECT_EQ(v->hitPoints, 10);
         }},
        {"levels 3 and 2 pillage 0.5 of 3.2",
         [&] {
             Village* v = village(kMen, 10, 3.2f);
             Army* army = demolishers(kDwarves, {3, 2}, v->x, v->y);
             services.screen.yesNoAnswer = true;
             v->performAction("Pillage", army);
             EXPECT_TRUE(screen().contains("large yes/no: Pillage village?"));
             EXPECT_NEAR(v->wealth, 2.7f, 1e-5);
             EXPECT_TRUE(said("25 gold pillaged!"));
             EXPECT_FLOAT_EQ(player(kDwarves).getGold(), 25.0f);
             EXPECT_EQ(player(kDwarves).getReputation().getEvilDeeds(), 5);
             for (const Unit* u : army->getUnits()) {
                 EXPECT_FLOAT_EQ(u->savings, 12.5f);
                 EXPECT_EQ(u->moves, 5);
             }
         }},
        {"tired demolishers take nothing",
         [&] {
             Village* v = village(kMen, 10, 3.2f);
             Army* army = demolishers(kDwarves, {3}, v->x, v->y);
             // A single unit with 4 moves is enough to refuse the whole pillage, and the wealth
             // stays at 3.2.
             army->getUnits().front()->moves = 4;
             v->pillageByUnits(army->getUnits());
             EXPECT_TRUE(said("Too tired..."));
             EXPECT_FLOAT_EQ(v->wealth, 3.2f);
         }},
        {"killing the people of a village of 2 with a level 3",
         [&] {
             // One level 3 unit kills both people. The empty village becomes eAbandoned, and a
             // graveyard in use records 2 warriors.
             Village* v = village(kMen, 2, 2.0f);
             Army* army = demolishers(kDark, {3}, v->x, v->y);
             v->performAction("Kill population", army);
             EXPECT_TRUE(said("Kill them all!!! Killed: 2"));
             EXPECT_EQ(v->population, 0);
             EXPECT_EQ(v->state, eAbandoned);
             GraveYard* graves = nullptr;
             for (GraveYard* g : GraveYard::list)
                 if (g != nullptr && g->isInUse())
                     graves = g;
             ASSERT_NE(graves, nullptr);
             EXPECT_EQ(graves->warriors, 2);
             EXPECT_EQ(player(kDark).getReputation().getEvilDeeds(), 5);
         }},
    });
}

TEST_F(SiteVisitsTest, RaisingSlaves) {
    // The slave template gets a builder id and race 0 so that raised slaves can be counted with
    // countUnits(kHumanSlave).
    UnitTemplate& slave = tables.unitTemplate(kHumanSlave);
    slave.builderId = SLAVE_BLD;
    slave.race = 0;
    // The raisers stand on a village they took (entering took it): the slaves come for its owner,
    // in his turn.
    current_player = &player(kDark);
    runCases({
        {"25 people, 20 able raisers: 20 raised",
         [&] {
             // With 20 able raisers and 25 people, 20 slaves are raised and 5 people remain; the
             // owner gains 5 evil deeds.
             Village* v = village(kDark, 25, 2.0f);
             v->performAction("Raise slaves", armyAt(v->x, v->y, band(20, kDark, 0), kDark));
             EXPECT_EQ(countUnits(kHumanSlave), 20);
             EXPECT_EQ(v->population, 5);
             EXPECT_EQ(player(kDark).getReputation().getEvilDeeds(), 5);
         }},
        {"a race that resists: those who resist are killed",
         [&] {
             // The resisting race gets slavery 50, and three raisers each draw one scripted roll.
             // Two people resist and are killed and one becomes a slave, so 25 becomes 22. Slavery
             // goes back to 0 at once so later cases are unaffected.
             tables.race(0).slavery = 50;
             Village* v = village(kDark, 25, 2.0f);
             zul::RandomScript rolls({10, 90, 10});
             v->performAction("Raise slaves", armyAt(v->x, v->y, band(3, kDark, 0), kDark));
             tables.race(0).slavery = 0;
             EXPECT_TRUE(said("Some population (2) resisted and was killed!"));
             EXPECT_EQ(countUnits(kHumanSlave), 1);
             EXPECT_EQ(v->population, 22);
         }},
        {"beasts and the undead cannot",
         [&] {
             // The message list is cleared first so that exactly one code, for raisers who cannot
             // raise slaves, is expected. Here a beast and a unit with lifeType 2 are such
             // raisers.
             display.user_messages.clear();
             Village* v = village(kDark, 25, 2.0f);
             std::vector<Unit*> unfit = band(1, kDark, kVisitBeastRace);
             std::vector<Unit*> dead = band(1, kDark, 0);
             dead.front()->lifeType = 2;
             unfit.push_back(dead.front());
             v->performAction("Raise slaves", armyAt(v->x, v->y, unfit, kDark));
             EXPECT_EQ(display.user_messages, std::vector<int>{37});
             EXPECT_EQ(v->population, 25);
         }},
        {"tired raisers cannot",
         [&] {
             display.user_messages.clear();
             Village* v = village(kDark, 25, 2.0f);
             std::vector<Unit*> tired = band(1, kDark, 0);
             // An energy of 4 is enough to refuse the action, and the one expected code differs
             // from the unfit case's.
             tired.front()->energy = 4;
             v->performAction("Raise slaves", armyAt(v->x, v->y, tired, kDark));
             EXPECT_EQ(display.user_messages, std::vector<int>{21});
         }},
    });
    current_player = &player(kMen);
}

TEST_F(SiteVisitsTest, TakingAndUnloadingFood) {
    runCases({
        {"a cart of 100 takes 20 of 50",
         [&] {
             // The cart of 100 takes 20 of the 50 and ends at 120, the capacity that the transfer
             // table below also uses.
             Village* v = village(kMen, 10, 2.0f);
             v->food = 50;
             Army* cart = cartAt(*v, 100);
             v->performAction("Take food", cart);
             EXPECT_EQ(cart->food, 120);
             EXPECT_EQ(v->food, 30);
             EXPECT_TRUE(said("Food taken: 20"));
         }},
        {"eaters take what they carry",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             v->food = 50;
             // Two eaters with maxFood 8 take 8 each: 16 in all, leaving 34 of the 50.
             std::vector<Unit*> eaters = band(2, kMen, 0);
             for (Unit* u : eaters) {
                 u->maxFood = 8;
                 u->ration = 1;
             }
             v->performAction("Take food", armyAt(v->x, v->y, eaters, kMen));
             EXPECT_EQ(v->food, 34);
             EXPECT_TRUE(said("Food taken: 16"));
         }},
        {"nothing to take",
         [&] {
             Village* v = village(kMen, 10, 2.0f);
             v->food = 0;
             v->performAction("Take food", armyAt(v->x, v->y, band(1, kMen, 0), kMen));
             EXPECT_TRUE(said("No food here, my Lord."));
         }},
        {"a cart unloads what the store takes",
         [&] {
             // The cart loses only 10 of its 30 food, which brings 90 up to kFoodLimit, so that
             // limit is 100.
             Village* v = village(kMen, 10, 2.0f);
             v->food = 90;
             Army* cart = cartAt(*v, 30);
             v->performAction("Unload food", cart);
             EXPECT_EQ(v->food, Village::kFoodLimit);
             EXPECT_EQ(cart->food, 20);
         }},
    });
    // Each row gives the source and destination before and after one transfer with the given
    // wanted amount and capacity. With 50 in the source and 100 in the destination, only 20 fits
    // under 120.
    struct Transfer {
        const char* name;
        int source, destination, wanted, capacity;
        int sourceAfter, destinationAfter;
    };
    const Transfer transfers[] = {
        {"what fits", 50, 100, 120, 120, 30, 120},
        {"all of a small source", 10, 0, 120, 120, 0, 10},
        {"a full destination takes nothing", 50, 120, 120, 120, 50, 120},
        {"nothing from an empty source", 0, 0, 120, 120, 0, 0},
    };
    for (const Transfer& t : transfers) {
        SCOPED_TRACE(t.name);
        int source = t.source;
        int destination = t.destination;
        transfer_amount(source, destination, t.wanted, t.capacity);
        EXPECT_EQ(source, t.sourceAfter);
        EXPECT_EQ(destination, t.destinationAfter);
    }
    // take_amount returns what it could take and lowers the pool by the same amount: 7 gives 5 and
    // then the remaining 2, and an empty pool gives 0.
    int available = 7;
    EXPECT_EQ(take_amount(available, 5), 5);
    EXPECT_EQ(available, 2);
    EXPECT_EQ(take_amount(available, 5), 2);
    EXPECT_EQ(take_amount(available, 5), 0);
}

TEST_F(SiteVisitsTest, ASiegeShot) {
    City* city = castle(kMen, 20, 2.0f);
    city->food = 50;
    // The castle is upgraded before the shot is applied, and applyDefenceLevel adjusts the shot's
    // damage against the city.
    city->upgradeCastle();
    BombardmentRecord shot;
    shot.siteDamage = {100, 30, 30, 100};
    city->applyDefenceLevel(shot);
    std::string report;
    {
        // Rolls: wealth 10 (< 50), people 10 (< 50) and a d3 of 2, food 99 (not < 50).
        zul::RandomScript rolls({10, 10, 1, 99});
        EXPECT_TRUE(city->pillage(nullptr, shot, report));
    }
    // Wealth falls from 2 to 1.9 and the people from 20 to 16. Food stays at 50 because its roll
    // of 99 is not below 50.
    EXPECT_EQ(report, "Diminished wealth from 2 to 1.9\nDiminished population from 20 to 16\n");
    EXPECT_EQ(city->food, 50);

    // A village's structures suffer too (level: a d3 + 1). Rolls: wealth (it has none), people
    // 99 (not < 0), food 0 and a d3 of 3, structures a d3 of 1.
    Village* v = village(kMen, 10, 0.0f);
    v->food = 25;
    shot.siteDamage = {100, 0, 0, 0};
    zul::RandomScript more({0, 99, 0, 2, 0});
    report.clear();
    EXPECT_TRUE(v->pillage(nullptr, shot, report));
    EXPECT_EQ(report, "Burned 9 sacks of food\nDelivered 4 damage to structures (6 of 10 left)\n");
}

}  // namespace
}  // namespace qvtest
