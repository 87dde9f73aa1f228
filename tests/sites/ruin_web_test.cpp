// Ruins (who may enter, the creatures' offers, the search, emptying and repopulation) and spider
// webs (hiding spiders, decay, renewal, the raze question for others).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/battle/indirect_fire.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "world/map_pos.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace qvtest {
namespace {

using namespace unit_kinds;

class RuinTest : public SettlementTest {
protected:
    // A ruin of the neutral player at (6, 4) guarded by the units (none: an empty ruin in order).
    Site* ruin(const std::vector<Unit*>& creatures) {
        Site* r = Site::createItemAt(6, 4, &player(kNeutral));
        if (!creatures.empty()) {
            Army* inside = Army::createItemAt(6, 4, &player(kNeutral));
            inside->addUnits(creatures);
            r->setArmy(inside);
        }
        return r;
    }
    // A hero of the owner in an army of his own beside the ruin.
    Unit* heroOf(int owner, int race = 0) {
        Unit* h = unit(15, race, owner);
        h->hero = true;
        Army* a = Army::createItemAt(5, 4, &player(owner));
        a->addUnits({h});
        return h;
    }
};

TEST_F(RuinTest, AnEmptiedRuinIsPopulatedAgainWithAChanceGrowingByFiveUpToFifty) {
    Site* r = ruin({});
    EXPECT_EQ(r->state, eInOrder);
    EXPECT_EQ(cell(6, 4).overlay_code, Site::kPopulatedTileCode);
    r->treasureGold = 40;
    // The first pass finds no creatures: abandoned, its treasure lost.
    r->evolve();
    EXPECT_EQ(r->state, eAbandoned);
    EXPECT_EQ(r->treasureGold, 0);
    EXPECT_EQ(cell(6, 4).overlay_code, Site::kAbandonedTileCode);
    EXPECT_EQ(r->kindValue, 0);
    // Each later pass rolls against 0, 5, 10 ... 50 percent (rolls of 99 always miss).
    std::vector<int> chances;
    for (int pass = 0; pass < 12; ++pass) {
        chances.push_back(r->repopulation.getChance());
        zul::RandomScript miss({99});
        r->evolve();
    }
    EXPECT_EQ(chances, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 50, 50}));
    // A hit populates it: in order again, code 19, the chance back at 0. (Its creatures are
    // made only when the ruin's owner is at play.)
    zul::RandomScript hit({0});
    r->evolve();
    EXPECT_EQ(r->state, eInOrder);
    EXPECT_EQ(cell(6, 4).overlay_code, Site::kPopulatedTileCode);
    EXPECT_EQ(r->repopulation.getChance(), 0);
    EXPECT_EQ(r->kindValue, 10);
}

TEST_F(RuinTest, AHeroSearchingAStandingRuinFindsWhatHisSideMayTake) {
    struct Case {
        const char* name;
        int owner;
        int treasure, reward, mana;
        float gold, manaFound;
        int goodDeeds;
        const char* start;
    };
    const std::vector<Case> cases = {
        {"treasure for a men's hero", kMen, 25, 30, 15, 25.0f, 0.0f, 2,
         "You have searched through the ruin and found a lot of treasures pillaged by the creatures worth of 25 gold!"},
        {"treasure for a dark hero", kDark, 25, 30, 15, 25.0f, 0.0f, 0, "You have searched through the ruin and found"},
        {"no treasure: the reward for a men's hero", kMen, 0, 30, 15, 30.0f, 0.0f, 2,
         "You have searched through the ruin, but haven't found anything of value. However local population has "
         "declared a reward of 30 gold for killing the creatures!"},
        {"no treasure: mana for a dark hero", kDark, 0, 30, 15, 0.0f, 15.0f, 0,
         "You have searched through the ruin and discovered a source of energy which has powered the creatures "
         "worth of 15 mana points!"},
        {"nothing for a dwarven hero without treasure or reward", kDwarves, 0, 0, 15, 0.0f, 0.0f, 2,
         "You have searched through the ruin, but haven't found anything of value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        player(c.owner).setMana(0.0f);
        Site* r = ruin({});
        r->treasureGold = c.treasure;
        r->rewardGold = c.reward;
        r->energyMana = c.mana;
        Unit* hero = heroOf(c.owner);
        r->onCapture({hero});
        EXPECT_FLOAT_EQ(player(c.owner).getGold(), c.gold);
        EXPECT_FLOAT_EQ(player(c.owner).getMana(), c.manaFound);
        EXPECT_EQ(player(c.owner).getReputation().getGoodDeeds(), c.goodDeeds);
        ASSERT_FALSE(services.screen.messages.empty());
        EXPECT_EQ(services.screen.messages.back().title, "ruin");
        EXPECT_EQ(services.screen.messages.back().text.rfind(c.start, 0), 0u);
        EXPECT_EQ(r->state, eAbandoned);
        ASSERT_EQ(qvx::game_hook_tracker().getPostedQueue().size(), 1u);
        EXPECT_EQ(qvx::game_hook_tracker().getPostedQueue()[0].first, qvx::eActionHook_ExploreSite);
        qvx::game_hook_tracker().reset();
    }
    // An abandoned ruin, or two units: no search.
    freshWorld();
    Site* r = ruin({});
    r->treasureGold = 25;
    Unit* hero = heroOf(kMen);
    r->onCapture({hero, unit(15, 0, kMen)});
    EXPECT_FLOAT_EQ(player(kMen).getGold(), 0.0f);
    EXPECT_EQ(r->treasureGold, 25);
    qvx::game_hook_tracker().reset();
}

TEST_F(RuinTest, OnlyAHeroEntersAndTheCreaturesMayJoinHim) {
    // Two units or a plain soldier: refused with the warning.
    Site* r = ruin(units(2, 15, 3, kNeutral));
    Unit* hero = heroOf(kMen);
    EXPECT_FALSE(r->askBeforeEnter({hero, unit(15, 0, kMen)}));
    EXPECT_FALSE(r->askBeforeEnter({unit(15, 0, kMen)}));
    EXPECT_EQ(display.user_messages, (std::vector<int>{8, 8}));
    // A hero before ordinary creatures is asked whether to attack.
    services.screen.attackAnswer = true;
    EXPECT_TRUE(r->askBeforeEnter({hero}));
    EXPECT_TRUE(screen().contains("attack inner army: small"));

    // A pegasus: nothing for a men's hero who is no pegasus master.
    freshWorld();
    r = ruin({unit(kPegasus, 0, kNeutral)});
    EXPECT_TRUE(r->askBeforeEnter({heroOf(kMen)}));
    EXPECT_TRUE(screen().contains("ok: There is nothing here..."));
    EXPECT_EQ(r->state, eAbandoned);
    EXPECT_FALSE(r->hasMonsters());

    // A pegasus master of a good player is offered the pegasus; taken, the ruin is emptied.
    freshWorld();
    Unit* pegasus = unit(kPegasus, 0, kNeutral);
    r = ruin({pegasus});
    hero = heroOf(kMen);
    hero->addSkill(ePegasusMasterSkill, 1, true, "");
    services.screen.joinAnswer = true;
    EXPECT_TRUE(r->askBeforeEnter({hero}));
    EXPECT_TRUE(screen().contains("join: Pegasus! Pegasus"));
    EXPECT_EQ(pegasus->owner, kMen);
    ASSERT_NE(pegasus->getArmy(), nullptr);
    EXPECT_EQ(pegasus->getArmy()->owner, kMen);
    EXPECT_EQ(r->state, eAbandoned);

    // A necromancer: offered to a men's hero (an evil deed of 20 when taken), never to a
    // dwarven one.
    freshWorld();
    r = ruin({unit(kNecromancer, 8, kNeutral), unit(kLich, 8, kNeutral)});
    services.screen.joinAnswer = true;
    hero = heroOf(kMen);
    EXPECT_TRUE(r->askBeforeEnter({hero}));
    EXPECT_TRUE(screen().contains("join: Necromancer! Evil Necromancer"));
    EXPECT_EQ(player(kMen).getReputation().getEvilDeeds(), 20);
    EXPECT_EQ(hero->getArmy()->getUnits().size(), 3u);
    EXPECT_EQ(r->state, eAbandoned);
    freshWorld();
    r = ruin({unit(kNecromancer, 8, kNeutral)});
    services.screen.attackAnswer = false;
    EXPECT_FALSE(r->askBeforeEnter({heroOf(kDwarves)}));
    EXPECT_FALSE(screen().contains("join: Necromancer! Evil Necromancer"));
    EXPECT_TRUE(screen().contains("attack inner army: small"));
}

TEST_F(RuinTest, ShotsAtARuinHitNothingAndItsDeployCellsSurroundIt) {
    Site* r = ruin({});
    BombardmentRecord record;
    record.damage = 5;
    record.hitChance = 40;
    record.bonus = 2;
    r->applyDefenceLevel(record);
    EXPECT_EQ(record.damage, 5);
    EXPECT_EQ(record.hitChance, 0);
    EXPECT_EQ(record.bonus, 0);
    const std::vector<zul::Point> cells = r->getDeployCells();
    EXPECT_EQ(cells.size(), 8u);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), zul::Point(6, 4)), 0);
}

class SpiderWebTest : public SettlementTest {
protected:
    SpiderWeb* web() { return SpiderWeb::createItemAt(4, 4, &player(kMen)); }
    static bool invisible(const Unit* u) { return u->effects.getLevel(eInvisibilityEffect) > 0; }
};

TEST_F(SpiderWebTest, SpidersHideInTheWebAndShowThemselvesWhenTheyLeave) {
    SpiderWeb* w = web();
    std::vector<Unit*> members = units(2, 15, kArachnid, kMen);
    Unit* other = unit(15, 0, kMen);
    members.push_back(other);
    LogCapture log;
    w->onEnter(members);
    EXPECT_TRUE(log.contains("num units: 3"));
    EXPECT_TRUE(log.contains("num spiders: 2"));
    EXPECT_TRUE(invisible(members[0]));
    EXPECT_TRUE(invisible(members[1]));
    EXPECT_FALSE(invisible(other));
    members[0]->effects.push(*members[0], qvx::Effect(eInvisibilityEffect, 3));
    w->onExit(members);
    EXPECT_FALSE(invisible(members[0]));
    EXPECT_FALSE(invisible(members[1]));
}

TEST_F(SpiderWebTest, AnEmptyWebDecaysBySixPercentATurnOfAgeAndTheBroodMotherRenewsIt) {
    struct Case {
        const char* name;
        int age;       // before the pass
        int roll;      // the raw draw of the pass
        bool razed;
    };
    const std::vector<Case> cases = {
        {"age 1 never decays", 0, 0, false},
        {"age 2: roll 11 of chance 12", 1, 11, true},
        {"age 2: roll 12 of chance 12", 1, 12, false},
        {"age 17: certain", 16, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        SpiderWeb* w = web();
        w->turnCount = c.age;
        zul::RandomScript script({c.roll});
        w->evolve();
        EXPECT_EQ(!w->isInUse(), c.razed);
        EXPECT_EQ(cell(4, 4).overlay_code == 0, c.razed);
    }
    // An army on the web keeps it; the brood mother makes it young.
    freshWorld();
    SpiderWeb* w = web();
    w->turnCount = 10;
    Army* brood = Army::createItemAt(4, 4, &player(kMen));
    brood->addUnits({unit(kShelob, kArachnid, kMen)});
    w->evolve();
    EXPECT_TRUE(w->isInUse());
    EXPECT_EQ(w->turnCount, 0);
}

TEST_F(SpiderWebTest, OnlySpidersEnterOthersAreAskedToRazeItWhenTheyHaveASapper) {
    SpiderWeb* w = web();
    EXPECT_TRUE(w->askBeforeEnter(units(1, 15, kArachnid, kMen)));
    // Without a sapper the army is stopped and told why: a yes could not touch the web.
    Army* a = Army::createItemAt(3, 4, &player(kMen));
    a->addUnits(units(2, 15, 0, kMen));
    services.screen.yesNoAnswer = true;
    EXPECT_FALSE(w->askBeforeEnter(a->getUnits()));
    EXPECT_FALSE(screen().contains("large yes/no: Raze spider web?"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Only sappers can raze the spider web."});
    EXPECT_EQ(w->hitPoints, 10);
    // A sapper of level 1 is asked and takes one of the web's ten hit points.
    a->getUnits().front()->skills.add(a->getUnits().front(), eDemolisherSkill, 1, false, "");
    EXPECT_FALSE(w->askBeforeEnter(a->getUnits()));
    EXPECT_TRUE(screen().contains("large yes/no: Raze spider web?"));
    EXPECT_EQ(w->hitPoints, 9);
    EXPECT_EQ(messages().back(), "9 of 10 hitpoits(s) left.");
    int builder = 0, demolisher = 0;
    w->getHitPointsPerLevel(builder, demolisher);
    EXPECT_EQ(builder, 2);
    EXPECT_EQ(demolisher, 1);
    EXPECT_EQ(w->getMaxHitPoints(), 10);
}

}  // namespace
}  // namespace qvtest
