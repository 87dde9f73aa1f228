// The register's turn passes: upkeep, production, growth and emerge events of the current
// player's sites, the castle-held hooks, and the evolution pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/action_hook.h"
#include "sites/city.h"
#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "sites/static_map_object_register.h"
#include "world/game_play_settings.h"
#include "world/map_world.h"
#include "zul/log_capture.h"

namespace qvtest {

namespace {

// A file-level pointer lets every Outpost write to the running test's steps without holding a
// fixture. It is set in SetUp and cleared in TearDown.
std::vector<std::string>* journal = nullptr;

// A site with gold and mana upkeep that writes each turn step it is given into the journal.
class Outpost : public PooledSite<Outpost>, public HasMoneyMaintenance, public HasManaMaintenance {
public:
    std::string getTypeName() const override { return "outpost"; }
    bool isWalkThrough() const override { return false; }
    // Each upkeep question is noted before its amount is returned, so the journal shows the order
    // in which the register asks.
    int getMoneyMaintenance() override {
        note("gold upkeep");
        return gold;
    }
    int getManaMaintenance() override {
        note("mana upkeep");
        return mana;
    }
    // A refusal is noted right after the question that caused it; the register deducts nothing for
    // a refused upkeep.
    void onMaintenanceUnpaid() override { note("unpaid"); }
    void startProduction() override {
        note("produce");
        // The new outpost goes on the next cell with the same owner. The later test shows it gets
        // no turn steps until the following pass.
        if (buildsOne)  // a site built during the pass
            Outpost::createItemAt(x + 1, y, PlayerUtil::getPlayerById(owner))->tag = "new";
    }
    void growResources() override { note("grow"); }
    void startEmergeEvents() override { note("emerge"); }
    // The base evolution runs before the note, so only the journal entry is added to it.
    void evolve() override {
        StaticMapObj::evolve();
        note("evolve");
    }
    void note(const std::string& step) { journal->push_back(tag + " " + step); }

    int gold = 0;
    int mana = 0;
    bool buildsOne = false;
    std::string tag = "site";
};

class RegisterTurnTest : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        journal = &steps;
    }
    void TearDown() override {
        // Removing every outpost keeps this test's sites out of later tests that walk the
        // register.
        Outpost::deinitList();  // the test's own site kind
        journal = nullptr;
        MapWorld::TearDown();
    }
    Outpost* outpost(int owner, int gold, int mana) {
        Outpost* site = Outpost::createItemAt(20, 20, &player(owner));
        site->gold = gold;
        site->mana = mana;
        return site;
    }
    void nextTurn() {
        // Logging is muted only for the pass itself and switched back on, so tests using
        // LogCapture still see output.
        zul::get_log().enabled = false;
        StaticMapObjectRegister::instance().nextTurn();
        zul::get_log().enabled = true;
    }

    std::vector<std::string> steps;
};

using Steps = std::vector<std::string>;

}  // namespace

TEST_F(RegisterTurnTest, UpkeepIsPaidInFullOrNotAtAllManaFirst) {
    const Steps asked = {"site mana upkeep", "site gold upkeep"};
    const Steps turn = {"site produce", "site grow", "site emerge"};
    struct Case {
        const char* name;
        float gold, mana;
        int goldUpkeep, manaUpkeep;
        float goldLeft, manaLeft;
    };
    // Mana is asked first and each upkeep is taken whole or not at all. Gold 49 against an upkeep
    // of 50 stays 49. Mana 4 against 5 stays 4 while the gold is still paid.
    const Case cases[] = {
        {"gold 50 pays an upkeep of 50", 50, 0, 50, 0, 0, 0},
        {"gold 49 does not pay it", 49, 0, 50, 0, 49, 0},
        {"mana paid, gold refused", 10, 5, 30, 5, 10, 0},
        {"mana refused, gold paid", 30, 4, 30, 5, 0, 4},
        {"both paid", 20, 6, 20, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outpost* site = outpost(kCurrent, c.goldUpkeep, c.manaUpkeep);
        player(kCurrent).setGold(c.gold);
        player(kCurrent).setMana(c.mana);
        steps.clear();
        nextTurn();
        EXPECT_FLOAT_EQ(player(kCurrent).getGold(), c.goldLeft);
        EXPECT_FLOAT_EQ(player(kCurrent).getMana(), c.manaLeft);
        Steps expected = {asked[0]};  // each refusal right after its question
        if (c.manaUpkeep > c.mana)
            expected.push_back("site unpaid");
        expected.push_back(asked[1]);
        if (c.goldUpkeep > c.gold)
            expected.push_back("site unpaid");
        expected.insert(expected.end(), turn.begin(), turn.end());
        EXPECT_EQ(steps, expected);
        // Each row deletes its outpost so that the next pass journals only one site.
        Outpost::delItem(site->id);
    }
}

TEST_F(RegisterTurnTest, OnlyTheCurrentPlayersSitesNotCapturedThisTurnTakeTheirTurn) {
    Outpost* own = outpost(kCurrent, 0, 0);
    own->tag = "own";
    Outpost* foreign = Outpost::createItemAt(30, 30, &player(kEnemy));
    foreign->tag = "foreign";
    Outpost* taken = Outpost::createItemAt(40, 30, &player(kEnemy));
    taken->tag = "taken";
    // The captured site skips this pass and the next one, and it takes turns again only after an
    // evolution. Sites of other owners never take turns.
    taken->tryCapture(&player(kCurrent));
    const Steps ownTurn = {"own mana upkeep", "own gold upkeep", "own produce", "own grow", "own emerge"};
    nextTurn();
    EXPECT_EQ(steps, ownTurn);

    steps.clear();
    nextTurn();  // still marked until the next evolution
    EXPECT_EQ(steps, ownTurn);

    steps.clear();
    zul::get_log().enabled = false;
    StaticMapObjectRegister::instance().evolveTurn();
    zul::get_log().enabled = true;
    // Evolution visits every site of every owner, in the order they were created.
    EXPECT_EQ(steps, (Steps{"own evolve", "foreign evolve", "taken evolve"}));
    steps.clear();
    nextTurn();
    Steps both = ownTurn;
    for (const char* step : {"taken mana upkeep", "taken gold upkeep", "taken produce", "taken grow", "taken emerge"})
        both.push_back(step);
    EXPECT_EQ(steps, both);
}

TEST_F(RegisterTurnTest, EventSwitchesAndTheProductionFlag) {
    struct Case {
        const char* name;
        bool produce, emerge, productionEnabled;
        Steps steps;
    };
    // Upkeep is always asked. Switching produce off drops both the produce and the grow steps. The
    // production flag drops only produce, and emerge has its own switch.
    const Case cases[] = {{"all on", true, true, true, {"site produce", "site grow", "site emerge"}},
                          {"produce off", false, true, true, {"site emerge"}},
                          {"emerge off", true, false, true, {"site produce", "site grow"}},
                          {"production disabled", true, true, false, {"site grow", "site emerge"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::GamePlaySettings::instance.events.produce = c.produce;
        qvx::GamePlaySettings::instance.events.emerge = c.emerge;
        Outpost* site = outpost(kCurrent, 5, 0);
        site->productionEnabled = c.productionEnabled;
        player(kCurrent).setGold(5);
        steps.clear();
        nextTurn();
        Steps expected = {"site mana upkeep", "site gold upkeep"};  // whatever the switches
        expected.insert(expected.end(), c.steps.begin(), c.steps.end());
        EXPECT_EQ(steps, expected);
        // The 5 gold upkeep is paid in every row, whatever the switches.
        EXPECT_FLOAT_EQ(player(kCurrent).getGold(), 0);
        Outpost::delItem(site->id);
    }
}

TEST_F(RegisterTurnTest, ASiteBuiltDuringAPassWaitsForTheNext) {
    Outpost* site = outpost(kCurrent, 0, 0);
    site->buildsOne = true;
    nextTurn();
    EXPECT_EQ(steps, (Steps{"site mana upkeep", "site gold upkeep", "site produce", "site grow", "site emerge"}));
    site->buildsOne = false;
    steps.clear();
    nextTurn();
    EXPECT_EQ(steps, (Steps{"site mana upkeep", "site gold upkeep", "site produce", "site grow", "site emerge",
                            "new mana upkeep", "new gold upkeep", "new produce", "new grow", "new emerge"}));
}

// Every castle still in use posts a HoldCastle hook, whatever its owner. The held flag is set only
// for castles of the current player, and a deleted castle posts nothing.
TEST_F(RegisterTurnTest, EveryCastleInUsePostsItsHookFlaggedForTheCurrentPlayer) {
    City::createItemAt(10, 20, &player(kCurrent));
    City::createItemAt(30, 40, &player(kEnemy));
    City* gone = City::createItemAt(50, 50, &player(kCurrent));
    City::delItem(gone->id);
    LogCapture log;
    StaticMapObjectRegister::instance().nextTurn();
    EXPECT_TRUE(log.contains("[StaticMapObjectRegister::nextTurn] StaticMapObjectRegister::nextTurn()"));
    EXPECT_TRUE(log.contains("eActionHook_HoldCastle x = 10,y = 20 1"));
    EXPECT_TRUE(log.contains("eActionHook_HoldCastle x = 30,y = 40 0"));
    EXPECT_FALSE(log.contains("x = 50,y = 50"));

    const auto& queue = qvx::game_hook_tracker().getPostedQueue();
    ASSERT_EQ(queue.size(), 2u);
    struct Expected {
        int x, y;
        bool held;
    };
    const Expected expected[] = {{10, 20, true}, {30, 40, false}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        EXPECT_EQ(queue[i].first, qvx::eActionHook_HoldCastle);
        auto* record = dynamic_cast<qvx::ActionHookParams_HoldCastle*>(queue[i].second.get());
        ASSERT_NE(record, nullptr);
        // Each record carries type 3 and the castle's coordinates, in the order the castles were
        // created.
        EXPECT_EQ(record->type, 3);
        EXPECT_EQ(record->x, expected[i].x);
        EXPECT_EQ(record->y, expected[i].y);
        EXPECT_EQ(record->held, expected[i].held);
    }

    qvx::game_hook_tracker().clearPostedQueue();
    // With the enemy current, the queue keeps the same castle order but the held flags swap.
    makeCurrent(kEnemy);
    nextTurn();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_FALSE(static_cast<qvx::ActionHookParams_HoldCastle*>(queue[0].second.get())->held);
    EXPECT_TRUE(static_cast<qvx::ActionHookParams_HoldCastle*>(queue[1].second.get())->held);
}

TEST_F(RegisterTurnTest, EvolutionWithoutSitesOnlyLogs) {
    LogCapture log;
    // With no sites in the register, the evolution pass only writes its log line.
    StaticMapObjectRegister::instance().evolveTurn();
    EXPECT_TRUE(log.contains("EVOLVE all static objects at turn"));
}

}  // namespace qvtest
