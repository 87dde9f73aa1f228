// The bandit lair: its band's offers to the players whose turns begin, hiring with the stash and
// the treaty, breaking the treaty, the stash growing, prisoners taken and freed, and capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "army/unit_kinds.h"
#include "campaign/campaign.h"
#include "rules/effect_state.h"
#include "rules/skill_enums.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/settlement_fixture.h"
#include "support/fake_services.h"
#include "world/object_pools.h"

namespace qvtest {
namespace {

// SetUp gives this kind BANDIT_BLD as builder and cost 10, so a band of 20 is priced at 20 × 10 =
// 200 gold.
constexpr int kBandit = unit_kinds::kBanditPikeman;
constexpr int kBanditCost = 10;

class BanditLairTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        UnitTemplate& bandit = tables.unitTemplate(kBandit);
        bandit.builderId = BANDIT_BLD;
        bandit.cost = kBanditCost;
        tables.race(0).intel = 3;
    }

    // The neutral lair at (5, 3) with a band of n bandits born there (upkeep 2 each), its
    // offers certain, the rumour given.
    BanditLair* lairWith(int n) {
        // n = 0 leaves the lair with no army, since the band it raised is destroyed and none is
        // set.
        BanditLair* lair = BanditLair::createItemAt(5, 3, &player(kNeutral));
        lair->destroyArmy();  // the band it raised when made
        lair->rumourShown = true;
        // Chance 100 makes the join offer certain on every eligible turn.
        lair->joinChance.setChance(100);
        if (n > 0)
            lair->setArmy(armyAt(0, 7, bandits(n, kNeutral, lair->getPosition()), kNeutral));
        return lair;
    }
    // An upkeep of 2 per bandit gives the offered upkeep: 20 × 2 = 40 for most players, 80 for a
    // dark player, who pays twice.
    std::vector<Unit*> bandits(int n, int owner, const zul::Point& birthplace) {
        std::vector<Unit*> members = band(n, owner, 0, kBandit);
        for (Unit* u : members) {
            u->birthplace = birthplace;
            u->upkeep = 2;
        }
        return members;
    }
    // Counts units in use by owner and birthplace. After a hire or a broken treaty, this shows
    // which bands a player still holds.
    static int unitsBornAt(const zul::Point& cell, int owner) {
        int n = 0;
        for (const Unit* u : Unit::list)
            n += u != nullptr && u->isInUse() && u->owner == owner && u->birthplace == cell ? 1 : 0;
        return n;
    }
    // asked needs an exact journal line, while mentions accepts a substring of any line.
    bool asked(const std::string& line) { return services.journal.contains(line); }
    bool said(const std::string& text) {
        const std::vector<std::string> list = messages();
        return std::find(list.begin(), list.end(), text) != list.end();
    }
    // Some journal line holds the text.
    bool mentions(const std::string& text) {
        for (const std::string& line : services.journal.lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Installed for the whole test, so the lair's message numbers collect in
    // display.user_messages.
    FakeDisplay display;
    qvx::ScopedDisplayService displayInstalled{display};
};

TEST_F(BanditLairTest, TheFullBandOffersItselfToThePlayerWhoseTurnBegins) {
    struct Row {
        const char* name;
        int units;
        int visitor;
        float gold;
        const char* offer;  // the question's journal line, or null for none
    };
    const Row rows[] = {
        {"19 bandits: no offer", 19, kDark, 1000.0f, nullptr},
        {"20 bandits to a dark player: twice the upkeep", 20, kDark, 1000.0f, "bandits join: 200 gold + 80 upkeep"},
        {"the price equal to the gold is enough", 20, kDark, 200.0f, "bandits join: 200 gold + 80 upkeep"},
        {"one gold short: no offer", 20, kDark, 199.0f, nullptr},
        {"dwarves never get offers", 20, kDwarves, 1000.0f, nullptr},
        {"men without a castle of theirs near the lair: none", 20, kMen, 1000.0f, nullptr},
    };
    // freshWorld resets the world on each row, so gold, armies and treaties do not leak between
    // rows.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        BanditLair* lair = lairWith(r.units);
        player(r.visitor).setGold(r.gold);
        lair->interactOnNewTurn(&player(r.visitor));
        if (r.offer == nullptr)
            EXPECT_FALSE(mentions("bandits join:"));
        else
            EXPECT_TRUE(asked(r.offer));
        // The fake screen is not told to accept, so no treaty forms on any row.
        EXPECT_EQ(lair->treatyPlayerId, -1) << "declined";
    }

    // Men with their castle near it are offered the band (the plain upkeep).
    freshWorld();
    // A men's castle near the lair makes men eligible, and they pay the plain upkeep of 20 × 2 =
    // 40.
    castle(kMen, 10, 1.0f, 0, 2, 2);
    BanditLair* lair = lairWith(20);
    player(kMen).setGold(500.0f);
    lair->interactOnNewTurn(&player(kMen));
    EXPECT_TRUE(asked("bandits join: 200 gold + 40 upkeep"));
    EXPECT_EQ(services.screen.banditLair, lair) << "the offer shows the lair's own band";
}

// A yes answer hires the band. The 5 gold taken from the stash is shared among the 20 bandits as 5
// / 20 = 0.25 savings each.
TEST_F(BanditLairTest, HiringMovesMostOfTheStashAndMakesTheTreaty) {
    BanditLair* lair = lairWith(20);
    lair->gold = 7;
    player(kDark).setGold(500.0f);
    services.screen.banditsJoinAnswer = true;
    lair->interactOnNewTurn(&player(kDark));

    EXPECT_EQ(lair->getArmy(), nullptr);
    EXPECT_EQ(lair->gold, 2) << "7 / 3 + 7 / 2 = 5 moved";
    EXPECT_EQ(lair->treatyPlayerId, kDark);
    EXPECT_TRUE(lair->hasPeaceTreatyWith(&player(kDark)));
    EXPECT_FALSE(lair->hasPeaceTreatyWith(&player(kMen)));
    // After a hire, joinChance restarts at 20, grows by 25 and is capped at 90.
    EXPECT_EQ(lair->joinChance.getInitialChance(), 20);
    EXPECT_EQ(lair->joinChance.getIncrement(), 25);
    EXPECT_EQ(lair->joinChance.getChance(), 20);
    EXPECT_EQ(lair->joinChance.getMaxChance(), 90);
    // The stash limit is redrawn to roughly 500, anywhere from 490 to 510.
    EXPECT_GE(lair->goldLimit, 490);
    EXPECT_LE(lair->goldLimit, 510);
    // 500 gold minus the 200 price leaves 300.
    EXPECT_FLOAT_EQ(player(kDark).getGold(), 300.0f);
    EXPECT_EQ(display.user_messages, std::vector<int>{26});
    EXPECT_TRUE(asked("dialog: Bandits"));
    int hired = 0;
    for (const Unit* u : Unit::list)
        if (u != nullptr && u->isInUse() && u->owner == kDark) {
            ++hired;
            EXPECT_FLOAT_EQ(u->savings, 5.0f / 20.0f);
            EXPECT_EQ(u->upkeep, 4) << "a dark player pays twice";
            ASSERT_NE(u->army, nullptr);
            // Each hired unit stands within one cell of the lair at (5, 3).
            EXPECT_LE(std::abs(u->army->x - 5), 1);
            EXPECT_LE(std::abs(u->army->y - 3), 1);
        }
    EXPECT_EQ(hired, 20);

    // A second band the partner cannot pay for breaks the treaty.
    lair->setArmy(armyAt(0, 6, bandits(20, kNeutral, lair->getPosition()), kNeutral));
    // Forces another offer. With 0 gold the partner cannot pay 200, and that breaks the treaty.
    lair->joinChance.setChance(100);
    player(kDark).setGold(0.0f);
    lair->interactOnNewTurn(&player(kDark));
    EXPECT_EQ(lair->treatyPlayerId, -1);
}

// Every cell of the 3 × 3 block around (5, 3) is deep water, so hireBandits returns false and
// leaves the band, its owner, the gold and the treaty as they were.
TEST_F(BanditLairTest, AHireWithNowhereToStandChangesNothing) {
    BanditLair* lair = lairWith(20);
    for (int y = 2; y <= 4; ++y)
        for (int x = 4; x <= 6; ++x)
            cell(x, y).terrain_code = kDeepWaterCode;
    player(kDark).setGold(500.0f);
    EXPECT_FALSE(lair->hireBandits(&player(kDark)));
    ASSERT_NE(lair->getArmy(), nullptr);
    EXPECT_EQ(lair->getArmy()->getUnitCount(), 20);
    for (const Unit* u : lair->getArmy()->getUnits())
        EXPECT_EQ(u->owner, kNeutral);
    EXPECT_FLOAT_EQ(player(kDark).getGold(), 500.0f);
    EXPECT_EQ(lair->treatyPlayerId, -1);
}

TEST_F(BanditLairTest, BreakingTheTreatySendsThisLairsBanditsAway) {
    BanditLair* lair = lairWith(20);
    player(kMen).setGold(500.0f);
    ASSERT_TRUE(lair->hireBandits(&player(kMen)));
    // Hiring counts 10 evil deeds for the player.
    EXPECT_EQ(player(kMen).getReputation().getEvilDeeds(), 10);
    // Bandits of another lair in the men's service stay.
    armyAt(10, 6, bandits(3, kMen, zul::Point(11, 7)), kMen);

    // Hired bandits born here refuse to attack their home, treaty or not.
    std::vector<Unit*> ours;
    for (Unit* u : Unit::list)
        if (u != nullptr && u->isInUse() && u->owner == kMen && u->birthplace == lair->getPosition())
            ours.push_back(u);
    ASSERT_EQ(ours.size(), 20u);
    // Units born at the lair are refused entry, treaty or not, and a message is shown.
    EXPECT_FALSE(lair->askBeforeEnter(ours));
    EXPECT_EQ(display.user_messages.back(), 25);

    // Others of the partner are asked; "no" keeps the treaty, "yes" breaks it.
    std::vector<Unit*> knights = band(2, kMen);
    armyAt(9, 1, knights, kMen);
    // yesNoAnswer stands in for the player's choice to enter despite the treaty.
    services.screen.yesNoAnswer = false;
    EXPECT_FALSE(lair->askBeforeEnter(knights));
    EXPECT_EQ(lair->treatyPlayerId, kMen);
    services.screen.yesNoAnswer = true;
    EXPECT_TRUE(lair->askBeforeEnter(knights));
    EXPECT_EQ(lair->treatyPlayerId, -1);
    // Only units born at this lair leave: the 20 go, and the 3 born at (11, 7) stay.
    EXPECT_EQ(unitsBornAt(lair->getPosition(), kMen), 0);
    EXPECT_EQ(unitsBornAt(zul::Point(11, 7), kMen), 3);
    EXPECT_TRUE(said("20 bandits have left you!"));
    EXPECT_TRUE(said("You have broken a peace treaty..."));
    // Breaking the treaty counts 20 mean deeds.
    EXPECT_EQ(player(kMen).getReputation().getMeanDeeds(), 20);
}

// A unit with eBanditFriendSkill next to the lair opens the Bandits dialog on entering. With 100
// gold, below the 200 price, no offer follows.
TEST_F(BanditLairTest, AFriendOfBanditsHiresOnTheDoorstep) {
    BanditLair* lair = lairWith(20);
    std::vector<Unit*> friends = band(1, kDwarves);
    learn(friends.front(), eBanditFriendSkill, 1);
    armyAt(6, 3, friends, kDwarves);
    player(kDwarves).setGold(100.0f);
    lair->askBeforeEnter(friends);
    EXPECT_TRUE(asked("dialog: Bandits")) << "You don't have enough money to hire bandits!";
    EXPECT_FALSE(mentions("bandits join:"));

    services.journal.lines.clear();
    player(kDwarves).setGold(200.0f);
    services.screen.banditsJoinAnswer = true;
    // Dwarves, who never get turn-start offers, are offered the band through the friend, at the
    // plain upkeep of 40.
    EXPECT_FALSE(lair->askBeforeEnter(friends)) << "the army stays where it is";
    EXPECT_TRUE(asked("bandits join: 200 gold + 40 upkeep"));
    EXPECT_EQ(services.screen.banditLair, lair);
    EXPECT_EQ(lair->treatyPlayerId, kDwarves);
    EXPECT_EQ(unitsBornAt(lair->getPosition(), kDwarves), 20);
}

// Evolving adds 35 gold to the band's empty stash, then stops at goldLimit: 340 + 35 would be 375,
// so the stash is held at 350.
TEST_F(BanditLairTest, TheStashGrowsToItsLimitAndPrisonersAreTaken) {
    BanditLair* lair = lairWith(20);
    lair->goldLimit = 350;
    // The prisoner chance is zeroed so that these evolve calls take no prisoner.
    lair->prisonerChance.setChance(0);
    lair->prisonerChance.setInitialChance(0);
    lair->evolve();
    EXPECT_EQ(lair->gold, 35);
    lair->gold = 340;
    lair->evolve();
    EXPECT_EQ(lair->gold, 350);

    // A men's castle within 20 cells loses a man to the lair.
    freshWorld();
    castle(kMen, 10, 1.0f, 0, 2, 2);
    lair = lairWith(0);
    // Set so that the next evolve takes a prisoner from the nearby men's castle.
    lair->prisonerChance = qvx::ByChanceSequence(100, 0, 100);
    lair->evolve();
    Unit* prisoner = lair->getPrisoner();
    ASSERT_NE(prisoner, nullptr);
    EXPECT_EQ(prisoner->type, 69);
    EXPECT_EQ(prisoner->owner, kMen);
    EXPECT_GT(prisoner->effects.getLevel(eImprisonedEffect), 0);
    // The prisoner carries the imprisoned effect and belongs to no army.
    EXPECT_EQ(prisoner->army, nullptr);
}

// The captor receives the stash times the rewards setting: 50 × 1 = 50, 50 × 2 = 100, and 0 with
// rewards 0. The Found message appears only when some gold is found.
TEST_F(BanditLairTest, CaptureRewardsAndThePrisoner) {
    struct Row {
        const char* name;
        int rewards;
        int found;  // gold the captor gets
    };
    const Row rows[] = {{"Rewards 1", 1, 50}, {"Rewards 2: twice the stash", 2, 100}, {"Rewards 0", 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        freshWorld();
        qvx::GamePlaySettings::instance.rewards = r.rewards;
        BanditLair* lair = lairWith(0);
        lair->gold = 50;
        const int destroyed = destroyed_bandit_lairs;
        EXPECT_TRUE(lair->onCapture(band(2, kMen)));
        EXPECT_FALSE(lair->isInUse());
        EXPECT_EQ(destroyed_bandit_lairs, destroyed + 1);
        EXPECT_FLOAT_EQ(player(kMen).getGold(), static_cast<float>(r.found));
        EXPECT_EQ(asked("ok: Found " + std::to_string(r.found) + " gold!"), r.found > 0);
        EXPECT_EQ(player(kMen).getReputation().getGoodDeeds(), 5) << "a young lair";
    }
    // Restores the settings, so later tests see their defaults.
    qvx::GamePlaySettings::instance.reset();

    // The prisoner comes out, weakened; a unit without the imprisonment is nobody's prisoner.
    freshWorld();
    BanditLair* lair = lairWith(0);
    lair->turnCount = 4;
    Unit* prisoner = band(1, kMen).front();
    prisoner->addEffect(eImprisonedEffect, 1);
    prisoner->armour[2] = 5;
    lair->prisonerId = prisoner->id;
    // Release removes the effect, places the unit in an army, sets moves to 5 and food to 0, and
    // lowers armour slot 2 from 5 to at most 1. It adds 5 good deeds, 10 in all together with the
    // capture's 5.
    lair->onCapture(band(2, kMen));
    ASSERT_NE(prisoner->army, nullptr);
    EXPECT_EQ(prisoner->effects.getLevel(eImprisonedEffect), 0);
    EXPECT_EQ(prisoner->moves, 5);
    EXPECT_EQ(prisoner->food, 0);
    EXPECT_LE(prisoner->armour[2], 1);
    EXPECT_TRUE(asked("ok: You have released a prisoner!"));
    EXPECT_EQ(player(kMen).getReputation().getGoodDeeds(), 10);

    struct Stranger {
        const char* name;
        int id;
    };
    Unit* free = band(1, kDwarves).front();
    // A prisonerId naming a free unit, an id past the unit pool or a negative id gives no
    // prisoner, and capture releases nobody.
    for (const Stranger s : {Stranger{"a unit without the effect", free->id}, Stranger{"past the pool", 1 << 20},
                             Stranger{"negative", -5}}) {
        SCOPED_TRACE(s.name);
        services.journal.lines.clear();
        lair = lairWith(0);
        lair->prisonerId = s.id;
        EXPECT_EQ(lair->getPrisoner(), nullptr);
        lair->onCapture(band(2, kMen));
        EXPECT_FALSE(mentions("prisoner!"));
        EXPECT_EQ(free->army, nullptr);
    }

    // Beasts alone do not take it.
    tables.race(9).beast = true;
    // With race 9 marked as beasts, two size-1 beasts alone cannot capture the lair, and it stays
    // in use.
    std::vector<Unit*> wolves = band(2, kMen, 9);
    for (Unit* u : wolves)
        u->size = 1;
    lair = lairWith(0);
    EXPECT_FALSE(lair->onCapture(wolves));
    EXPECT_TRUE(lair->isInUse());
}

TEST_F(BanditLairTest, ACampaignHoldingTheLairKeepsItsBandFromHire) {
    BanditLair* lair = lairWith(20);
    qvx::campaign::Campaign& campaign = qvx::game_campaign();
    campaign.phases[kNeutral] = 0;
    const qvx::campaign::ObjectivePtr hold = campaign.readObjectiveFromText(
        "<Objective><Name>Hold</Name><SuccessMessage>S</SuccessMessage><Player>0</Player>"
        "<Hook>eActionHook_HoldCastle</Hook><HookParams><pos><x>5</x><y>3</y></pos></HookParams></Objective>");
    ASSERT_TRUE(hold);
    campaign.addObjective(hold);
    EXPECT_TRUE(lair->isHeldByCampaign());

    // A friend of bandits with the gold is not offered the band.
    std::vector<Unit*> friends = band(1, kDwarves);
    learn(friends.front(), eBanditFriendSkill, 1);
    armyAt(6, 3, friends, kDwarves);
    player(kDwarves).setGold(500.0f);
    services.screen.banditsJoinAnswer = true;
    // While the campaign holds the lair, no offer is made, even to a friend with the gold and a
    // yes answer ready.
    lair->askBeforeEnter(friends);
    EXPECT_FALSE(mentions("bandits join:"));
    EXPECT_EQ(lair->treatyPlayerId, -1);

    // Another cell, or the objective of another player: not held.
    hold->hookParams = "<HookParams><pos><x>6</x><y>3</y></pos></HookParams>";
    EXPECT_FALSE(lair->isHeldByCampaign());
    hold->hookParams = "<HookParams><pos><x>5</x><y>3</y></pos></HookParams>";
    hold->player = kMen;
    EXPECT_FALSE(lair->isHeldByCampaign());
    // Clears the campaign's global state, so later tests start without these objectives or phases.
    campaign.objectives.clear();
    campaign.phases.clear();
}

// Neutrals strength 0, 1 and 2 raise 0, 3 and 9 bandits on a new lair.
TEST_F(BanditLairTest, NewLairsRaiseBanditsByNeutralsStrength) {
    struct Row {
        int strength;
        int raised;
    };
    for (const Row r : {Row{0, 0}, Row{1, 3}, Row{2, 9}}) {
        SCOPED_TRACE(r.strength);
        freshWorld();
        qvx::GamePlaySettings::instance.neutralsStrength = r.strength;
        BanditLair* lair = BanditLair::createItemAt(5, 3, &player(kNeutral));
        const Army* band = lair->getArmy();
        // A lair with no army counts as 0 raised.
        EXPECT_EQ(band == nullptr ? 0 : band->getUnitCount(), r.raised);
    }
    qvx::GamePlaySettings::instance.reset();
}

}  // namespace
}  // namespace qvtest
