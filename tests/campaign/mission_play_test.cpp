// A mission at play without a screen: phases, objectives ended by hooks, forced completions and
// turn limits, their messages, markers and outcomes, the end of a mission, and the campaign in
// a saved game. Missions are small texts here; the play state's tick is campaign_tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "campaign/campaign.h"
#include "campaign/hook_fixture.h"
#include "campaign/quest.h"
#include "support/temp_dir.h"
#include "world/game_play_settings.h"
#include "world/saved_game.h"
#include "world/turn_cycle.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// Counts matches that do not overlap: after each hit the search resumes just past the piece's end,
// so "aaaa" with "aa" gives 2, not 3.
int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

using qvx::campaign::Campaign;
using qvx::campaign::ObjectivePtr;

// Five players, indexed from 0. Index 0 is the neutral computer, index 1 is the human with 500
// gold and 20 mana, and index 2 is a computer with 300 gold. The first test reads these values
// back through player(1) and player(2).
const char* const kPlayers =
    "<PlayerInitInfo><Player><type>computer</type><side>neutral</side></Player>"
    "<Player><type>human</type><money>500</money><mana>20</mana></Player>"
    "<Player><type>computer</type><money>300</money></Player>"
    "<Player><type>computer</type></Player><Player><type>computer</type></Player></PlayerInitInfo>";

// An objective element of player 1 with the extra children.
std::string objective(const std::string& name, const std::string& hook, const std::string& params,
                      const std::string& extra) {
    // Every objective built here belongs to player 1. Its success message is the name followed by
    // " done.", and the hook name gets the eActionHook_ prefix. The extra children go inside the
    // element, after HookParams.
    return "<Objective><Player>1</Player><Name>" + name + "</Name><SuccessMessage>" + name +
           " done.</SuccessMessage><Hook>eActionHook_" + hook + "</Hook><HookParams>" + params + "</HookParams>" +
           extra + "</Objective>";
}

// The first mission's objectives: the road in phase 0 (paying 250 gold), a phase-free one for
// easy and normal games, the winning ford in phase 1 with six turns.
const std::string kRoad = objective("Reach the road", "EnterSquare", "<pos><x>6</x><y>4</y></pos>",
                                    "<Id>1</Id><Phase>0</Phase><Marker>6|4|1</Marker>"
                                    "<Outcome><if>eObjOutcomeCond_Success</if><actions><resources><gold>250</gold>"
                                    "</resources></actions></Outcome>");
// Has no Phase, so it starts on the first tick together with the phase 0 road. At hard difficulty
// its Difficulty tag drops it when the mission loads.
const std::string kMuster = objective("Muster", "SelectArmy", "<pos><x>5</x><y>3</y></pos>",
                                      "<Id>2</Id><Difficulty>easyAndNormal</Difficulty>");
// The marker has no third field, and the turn limit's result is 0. Once shown, its caption reads
// "Cross the river\n[Expires in 6 turns]".
const std::string kFord = objective("Cross the river", "EnterSquare", "<pos><x>9</x><y>9</y></pos>",
                                    "<Id>3</Id><Phase>1</Phase><Winning>1</Winning><Marker>9|9</Marker>"
                                    "<TurnLimit><turns>6</turns><result>0</result></TurnLimit>");

// game_campaign() and GamePlaySettings::instance are shared by all tests. SetUp therefore clears
// the campaign and resets the difficulty to normal, because one test switches it to hard. Setting
// turn_counter to 1 is why a completion in the first turn reports finish turn 1. Player 2 is made
// an active computer player.
class MissionPlayTest : public HookTest {
protected:
    void SetUp() override {
        HookTest::SetUp();
        oneHumanPlayer();
        player(2).setActive(true);
        player(2).setControl(Player::kComputer);
        campaign.clear();
        qvx::GamePlaySettings::instance.difficulty.difficulty = qvx::GameDifficulty::eNormal;
        turn_counter = 1;
    }
    void TearDown() override {
        campaign.clear();
        HookTest::TearDown();
    }

    // Takes and starts the mission of the objectives.
    void play(const std::string& objectives, const std::string& extra = "") {
        // Writes the mission text into the temp dir; extra lands between the players and the
        // Objectives. The file is then loaded and started, and the new-turn action of player 1 is
        // marked done.
        const std::string path = dir_.write(
            "mission.xml", "<Campaign><Map>maps/m.map</Map><Name>M</Name><Uuid>{m1}</Uuid><Description>D"
                           "</Description>" + std::string(kPlayers) + extra + "<Objectives>" + objectives +
                               "</Objectives></Campaign>");
        campaign.load(path);
        campaign.start();
        set_new_turn_action_done(player(1), true);
    }
    // The objective of the id.
    qvx::campaign::Objective& find(int id) {
        for (const ObjectivePtr& o : campaign.objectives)
            if (o->id == id)
                return *o;
        throw std::runtime_error("no objective " + std::to_string(id));
    }
    void enter(int x, int y) {
        hooks.queueAction(qvx::eActionHook_EnterSquare,
                          std::make_shared<qvx::ActionHookParams_EnterSquare>(x, y, std::vector<int>{},
                                                                               std::vector<std::string>{}));
    }
    // A new turn of player 1: the hooks end_turn posts, the tracker's new turn, the flag.
    void newTurn(int turn) {
        // turn_counter is set first so that objectives counting turns read the new turn. Player 1
        // is then made current before the hooks fire, since the declined-quest test relies on this
        // call to reach player 1's turn.
        turn_counter = turn;
        makeCurrent(1);
        hooks.onNewTurn();
        qvx::actionhook::post_new_turn(turn);
        // The engine's own door (the fixture's world records only).
        qvx::WorldTurnService().postNewTurnHooks(turn);
    }
    // Looks for the objective's own address among its player's listeners for that hook type.
    bool listening(const qvx::campaign::Objective& o, int type) {
        const auto list = hooks.getListeners(type, o.player);
        return std::find(list.begin(), list.end(), &o) != list.end();
    }

    // A reference to the shared campaign, so the campaign_tick free function and these tests see
    // the same state. The journal and the fake screen record what the play state asked for.
    Campaign& campaign = qvx::game_campaign();
    TurnJournal& journal = services.journal;
    FakePlayScreen& screen = services.screen;
    TempDir dir_;
};

TEST_F(MissionPlayTest, AMissionSetsThePlayersUpAndItsFirstTickStartsPhaseZero) {
    LogCapture log;
    play(kRoad + kMuster + kFord);
    EXPECT_EQ(player(1).getGold(), 500.0f);
    EXPECT_EQ(player(1).getMana(), 20.0f);
    EXPECT_EQ(player(2).getGold(), 300.0f);
    EXPECT_TRUE(player(2).isComputer());
    ASSERT_EQ(campaign.objectives.size(), 3u);

    // The first tick closes the pseudo phase -1 and moves player 1 into phase 0. That starts the
    // road and the phase-free muster, while the phase 1 ford stays idle.
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(log.contains("Phase -1 completed for player " + player(1).getName()));
    EXPECT_EQ(campaign.phases.at(1), 0);
    EXPECT_TRUE(find(1).started);
    EXPECT_TRUE(find(2).started);
    EXPECT_FALSE(find(3).started);
    EXPECT_TRUE(listening(find(1), qvx::eActionHook_EnterSquare));
    EXPECT_TRUE(listening(find(1), qvx::eActionHook_ObjectiveForceComplete));
    EXPECT_TRUE(listening(find(1), qvx::eActionHook_NewTurn));
    EXPECT_FALSE(listening(find(3), qvx::eActionHook_EnterSquare));
    // The road's "6|4|1" marker appears in the journal as position and player.
    EXPECT_TRUE(journal.contains("marker: 6,4 for 1"));
    // Phase 0 is not over: the next tick leaves the player in it.
    qvx::campaign::campaign_tick();
    EXPECT_EQ(campaign.phases.at(1), 0);
}

TEST_F(MissionPlayTest, AtHardTheEasyAndNormalObjectiveIsDropped) {
    // Set before play, because the difficulty filter acts while the mission loads. Order is kept:
    // ids 1 then 3 remain.
    qvx::GamePlaySettings::instance.difficulty.difficulty = qvx::GameDifficulty::eHard;
    play(kRoad + kMuster + kFord);
    ASSERT_EQ(campaign.objectives.size(), 2u);
    EXPECT_EQ(campaign.objectives[0]->id, 1);
    EXPECT_EQ(campaign.objectives[1]->id, 3);
}

TEST_F(MissionPlayTest, TheRoadIsIgnoredElsewhereAndReachedThereAndPhaseOneFollows) {
    LogCapture log;
    play(kRoad + kMuster + kFord);
    qvx::campaign::campaign_tick();
    const float gold = player(1).getGold();

    // The square (5,5) differs from the road's (6,4), so the hook reaches the objective but is
    // logged as ignored and the objective stays open.
    enter(5, 5);
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(log.contains("objective ignored!"));
    EXPECT_FALSE(find(1).isFinished());
    EXPECT_FALSE(journal.contains("objective: Reach the road succeeded!"));

    // The tick after the move: the road succeeds and pays, its ObjectiveComplete waits for the
    // next tick, and phase 1 begins.
    enter(6, 4);
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(journal.contains("objective: Reach the road succeeded!"));
    EXPECT_TRUE(journal.contains("camera: 6,4"));  // the marker asks for the view
    EXPECT_TRUE(find(1).isCompleted());
    EXPECT_TRUE(find(1).hasSucceeded());
    // Finish turn 1 comes from the turn_counter set in SetUp.
    EXPECT_EQ(find(1).getFinishTurn(), 1);
    // The road's success outcome pays exactly its 250 gold on top of what the player held after
    // the first tick.
    EXPECT_EQ(player(1).getGold(), gold + 250.0f);
    // Only one hook is left posted: the road's ObjectiveComplete, deferred to the next tick.
    ASSERT_EQ(hooks.getPostedQueue().size(), 1u);
    EXPECT_EQ(hooks.getPostedQueue()[0].first, qvx::eActionHook_ObjectiveComplete);
    EXPECT_EQ(campaign.phases.at(1), 1);
    EXPECT_TRUE(find(3).started);
    // The road's marker went with it; the ford's is up.
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.markerCaptions.at(screen.shown[0]), "Cross the river\n[Expires in 6 turns]");
    qvx::campaign::campaign_tick();
    EXPECT_EQ(campaign.phases.at(1), 1);
    // An objective that has ended never listens again.
    enter(6, 4);
    qvx::campaign::campaign_tick();
    EXPECT_EQ(journal.count("objective: Reach the road succeeded!"), 1);
}

TEST_F(MissionPlayTest, AMarkerCountsDownItsTurnsAndTheLimitEndsTheObjective) {
    // An empty mission, so every objective in this test is added by hand after the start.
    play("");
    // The limit counts from the turn the objective is added. With turn 5 and 3 turns it expires at
    // turn 8, and its result 1 makes the expiry a success.
    turn_counter = 5;
    campaign.addObjective(campaign.readObjectiveFromText(objective(
        "Hold", "EnterSquare", "<pos><x>1</x><y>1</y></pos>",
        "<Marker>2|3</Marker><TurnLimit><turns>3</turns><result>1</result></TurnLimit>")));
    // Taken right after addObjective; the tests later add to the same list, so the reference
    // relies on the element not moving.
    qvx::campaign::Objective& hold = *campaign.objectives.back();
    ASSERT_EQ(screen.shown.size(), 1u);
    const int marker = screen.shown[0];
    EXPECT_EQ(screen.markerCaptions.at(marker), "Hold\n[Expires in 3 turns]");
    struct Turn {
        int turn;
        const char* caption;
        bool expired;
    };
    // Turns left are 8 minus the turn: 2 at turn 6, 1 at turn 7 (the "next turn" wording), and 0
    // at turn 8, where the objective ends and its caption is no longer checked.
    const Turn turns[] = {{6, "Hold\n[Expires in 2 turns]", false},
                          {7, "Hold\n[Expires next turn!]", false},
                          {8, "", true}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.turn);
        newTurn(t.turn);
        qvx::campaign::campaign_tick();
        EXPECT_EQ(hold.isFinished(), t.expired);
        if (!t.expired) {
            EXPECT_EQ(screen.markerCaptions.at(marker), t.caption);
        }
    }
    EXPECT_TRUE(hold.hasSucceeded());
    EXPECT_EQ(hold.getFinishTurn(), 8);
    EXPECT_TRUE(journal.contains("objective: Hold succeeded!"));
    // The marker is removed when the limit ends the objective.
    EXPECT_TRUE(screen.markerCaptions.empty());
    // Without a limit the caption is the name alone.
    campaign.addObjective(campaign.readObjectiveFromText(objective("Free", "NewTurn", "<turn>99</turn>", "<Marker>1|1</Marker>")));
    EXPECT_EQ(screen.markerCaptions.at(screen.shown.back()), "Free");
}

TEST_F(MissionPlayTest, TheAnswerChosenPicksTheActionsItsOptAdmits) {
    LogCapture log;
    play("");
    // Resources tagged opt 1 pay only answer id 1, those tagged "1 2" pay either answer, and
    // untagged ones always pay.
    const std::string question =
        "<Outcome><question><text>Which way?</text><opt><id>1</id><text>North</text></opt>"
        "<opt><id>2</id><text>South</text></opt></question><actions>"
        "<resources><opt>1</opt><gold>1</gold></resources><resources><opt>1 2</opt><gold>10</gold></resources>"
        "<resources><gold>100</gold></resources></actions></Outcome>";
    struct Case {
        const char* name;
        int index;  // what the screen answers
        float paid;
    };
    // Index 1 is id 2: 10 + 100 = 110. Index 0 is id 1: 1 + 10 + 100 = 111. Index 5 falls back to
    // the first answer, so again 111.
    const Case cases[] = {{"the second answer (id 2)", 1, 110.0f},
                          {"the first answer (id 1)", 0, 111.0f},
                          {"an index outside the list takes the first", 5, 111.0f}};
    int turn = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a fresh objective hooked to the turn about to be posted. The turn then
        // advances, so earlier objectives, already ended, do not pay again.
        campaign.addObjective(campaign.readObjectiveFromText(
            objective("Q", "NewTurn", "<turn>" + std::to_string(turn) + "</turn>", question)));
        screen.questionAnswers.push_back(c.index);
        const float gold = player(1).getGold();
        newTurn(turn++);
        qvx::campaign::campaign_tick();
        EXPECT_TRUE(journal.contains("question: Which way? (2 answers)"));
        EXPECT_EQ(player(1).getGold(), gold + c.paid);
    }
    // When answer id 2 was chosen, the log records a resource element that did not trigger.
    EXPECT_TRUE(log.contains("ObjectiveOutcome::resource(opt=2) -> trigger=0"));
    EXPECT_TRUE(log.contains("South"));
}

TEST_F(MissionPlayTest, OutcomesRunKindByKindAndABrokenElementIsSkipped) {
    LogCapture log;
    play("");
    Unit* unit = newUnit(1);
    // The unit needs a campaign id before the experience outcome can name it.
    campaign.assignUnitId(*unit);
    const int id = unit->getUnitId();
    const int hp = unit->maxHitPoints;
    // A message written first runs after the experience; a "msg" without text is skipped and the
    // next one still runs; "structures" is only logged.
    campaign.addObjective(campaign.readObjectiveFromText(objective(
        "O", "NewTurn", "<turn>2</turn>",
        "<Outcome><actions><msg><text>first</text></msg><msg></msg><msg><text>second</text></msg>"
        "<structures></structures><experience><unit><id>" +
            std::to_string(id) +
            "</id></unit><hp>3</hp><mp>2</mp></experience><resources><mana>-5</mana></resources></actions>"
            "</Outcome>")));
    const float mana = player(1).getMana();
    newTurn(2);
    qvx::campaign::campaign_tick();
    // The experience's hp 3 raises the maximum hit points by 3, and the mana entry subtracts 5.
    EXPECT_EQ(unit->maxHitPoints, hp + 3);
    EXPECT_EQ(player(1).getMana(), mana - 5.0f);
    EXPECT_TRUE(log.contains("ObjectiveOutcome::structure(opt=-1) -> trigger=1"));
    EXPECT_TRUE(log.contains("ObjectiveOutcome::message() -> skipped"));
    const std::string text = log.text();
    // Order is checked by position in the log text: experience, then "first", then "second". The
    // empty msg between them only logs a skip.
    const std::size_t experience = text.find("ObjectiveOutcome::experience(opt=-1)");
    const std::size_t first = text.find("first");
    const std::size_t second = text.find("second");
    ASSERT_NE(experience, std::string::npos);
    EXPECT_LT(experience, first);
    EXPECT_LT(first, second);
    ASSERT_NE(second, std::string::npos);
}

TEST_F(MissionPlayTest, ADeclinedQuestEndsAtItsPlayersNextTurn) {
    play("");
    // Player 2 is current, so player 1's quest cannot end until newTurn makes player 1 current.
    makeCurrent(2);
    campaign.addObjective(campaign.readObjectiveFromText(objective("Quest", "NewTurn", "<turn>50</turn>", "")));
    const int id = campaign.objectives.back()->id;
    // The tick right after this leaves the objective open. Only player 1's next turn ends it, as a
    // failure, and removes the quest.
    qvx::quest::complete_quest(1, id);
    qvx::campaign::campaign_tick();
    EXPECT_FALSE(find(id).isFinished());
    newTurn(2);
    qvx::campaign::campaign_tick();
    EXPECT_TRUE(find(id).isFinished());
    EXPECT_FALSE(find(id).hasSucceeded());
    EXPECT_FALSE(qvx::quest::has_quest(1, id));
}

TEST_F(MissionPlayTest, AWinningObjectiveEndsTheMission) {
    // Each case clears the recorded missions and the journal and resumes the hooks, because the
    // previous mission end left them stopped.
    display.play_state_current = true;
    struct Case {
        const char* name;
        const char* result;  // how the forced completion ends it
        std::vector<std::string> lines;
        std::vector<std::string> missions;
    };
    const Case cases[] = {
        {"won", "1", {"victory", "completed mission: {m1}", "score: 1", "game menu: 0"}, {"{m1}"}},
        {"lost", "0", {"defeat: 1", "score: 0", "game menu: 0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.logic.missions.clear();
        journal.lines.clear();
        hooks.resume();
        play(kFord);
        // The ford's phase is rewritten to -2 before the first tick. With it, the forced
        // completion posted next ends the mission on the following tick.
        find(3).phase = -2;
        qvx::campaign::campaign_tick();
        // The third argument is the success flag. "1" forces a win, which records the uuid and a
        // score of 1; "0" forces a defeat with score 0 and no recorded mission.
        qvx::actionhook::force_complete_objective(1, 3, std::string(c.result) == "1");
        qvx::campaign::campaign_tick();
        for (const std::string& line : c.lines)
            EXPECT_TRUE(journal.contains(line)) << line;
        EXPECT_EQ(journal.contains("victory"), std::string(c.result) == "1");
        EXPECT_EQ(services.logic.missions, c.missions);
        EXPECT_TRUE(hooks.isStopped());
    }
    // Won twice, the profile lists the mission once.
    hooks.resume();
    play(kFord);
    find(3).phase = -2;
    qvx::campaign::campaign_tick();
    qvx::actionhook::force_complete_objective(1, 3, true);
    qvx::campaign::campaign_tick();
    // Adding the same uuid again leaves the list at one entry. The journal still writes the line
    // for each call: once from the win, once from this call.
    services.logic.addCompletedMission("{m1}");
    EXPECT_EQ(services.logic.missions, (std::vector<std::string>{"{m1}"}));
    EXPECT_EQ(journal.count("completed mission: {m1}"), 2);
}

TEST_F(MissionPlayTest, AHeldCastleSucceedsAfterItsTurnsAndALostOneFails) {
    // Result 1 makes the end of the 4 turns a success. The objective starts in turn 1, so an
    // unbroken hold finishes at turn 5.
    const std::string hold = objective("Hold Highwatch", "HoldCastle", "<pos><x>2</x><y>2</y></pos>",
                                       "<Id>20</Id><Phase>0</Phase><TurnLimit><turns>4</turns><result>1</result>"
                                       "</TurnLimit>");
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost" : "held");
        play(hold);
        qvx::campaign::campaign_tick();
        // The loop stops once the objective has finished, so a lost castle stops feeding hooks
        // after turn 3.
        for (int turn = 2; turn <= 5 && !find(20).isFinished(); ++turn) {
            newTurn(turn);
            hooks.queueAction(qvx::eActionHook_HoldCastle,
                              std::make_shared<qvx::ActionHookParams_HoldCastle>(2, 2, !(lost && turn == 3)));
            qvx::campaign::campaign_tick();
            EXPECT_EQ(find(20).isFinished(), lost ? turn >= 3 : turn == 5) << turn;
        }
        EXPECT_EQ(find(20).hasSucceeded(), !lost);
    }
}

TEST_F(MissionPlayTest, ThePreconditionsAreCheckedOnceAfterEachEndOfTurn) {
    LogCapture log;
    play(objective("Turn two", "NewTurn", "<turn>2</turn>", "<Phase>0</Phase>"));
    qvx::campaign::campaign_tick();
    // The first tick has already run the check, so nothing is pending before the end of a turn.
    EXPECT_FALSE(campaign.needsPreconditionCheck());
    newTurn(2);
    EXPECT_TRUE(campaign.needsPreconditionCheck());
    qvx::campaign::campaign_tick();
    EXPECT_FALSE(campaign.needsPreconditionCheck());
    qvx::campaign::campaign_tick();
    // Two ticks after one new turn run the check only once: the tick clears the flag that newTurn
    // set.
    EXPECT_EQ(occurrences(log.text(), "Campaign::checkPreconditions()"), 1);
}

TEST_F(MissionPlayTest, ClearingTheCampaignStopsItsObjectivesListening) {
    play(kRoad + kMuster);
    qvx::campaign::campaign_tick();
    ASSERT_FALSE(hooks.getListeners(qvx::eActionHook_EnterSquare, 1).empty());
    // Clearing removes every listener of the campaign's objectives for each hook type checked. It
    // also returns player 1 to phase -1, the state before the first tick.
    campaign.clear();
    EXPECT_TRUE(hooks.getListeners(qvx::eActionHook_EnterSquare, 1).empty());
    EXPECT_TRUE(hooks.getListeners(qvx::eActionHook_NewTurn, 1).empty());
    EXPECT_EQ(campaign.phases.at(1), -1);
    // The markers went with the objectives.
    EXPECT_TRUE(screen.shown.empty());
}

}  // namespace
}  // namespace qvtest
