// The campaign's objectives as quests use them: the objective reader's defaults and errors, the
// players' open objectives, unit ids, and the quest services over them.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include <string>
#include <vector>

#include "army/unit.h"
#include "campaign/campaign.h"
#include "campaign/hook_fixture.h"
#include "campaign/hook_params.h"
#include "campaign/quest.h"
#include "rules/skill_enums.h"
#include "world/exceptions.h"

namespace qvtest {
namespace {

using qvx::campaign::Campaign;
using qvx::campaign::IdGenerator;
using qvx::campaign::ObjectivePtr;

// Each test starts and ends with a cleared campaign, so the id counters stand at kFirst, the
// objective list is empty and the phase table is reset.
class ObjectiveTest : public HookTest {
protected:
    void SetUp() override {
        HookTest::SetUp();
        // Clearing comes after the base SetUp, so whatever that setup does cannot leave ids or
        // objectives behind for the expectations on kFirst.
        campaign.clear();
    }
    void TearDown() override {
        // Cleared before the base TearDown so objectives and ids from this test do not reach the
        // next one through the shared campaign.
        campaign.clear();
        HookTest::TearDown();
    }
    // An objective element with the required tags and the extra children.
    ObjectivePtr read(const std::string& children, bool withName = true) {
        // Wraps the extra children in the tags the reader requires: SuccessMessage, Hook, and
        // HookParams with turn 3. Name is included unless withName is false, and the children come
        // last, after HookParams.
        return campaign.readObjectiveFromText(
            "<Objective>" + std::string(withName ? "<Name>N</Name>" : "") +
            "<SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
            "<HookParams><turn>3</turn></HookParams>" +
            children + "</Objective>");
    }

    // A reference to the campaign returned by game_campaign, shared by every test here; this is
    // why SetUp and TearDown clear it.
    Campaign& campaign = qvx::game_campaign();
};

TEST_F(ObjectiveTest, AnObjectiveTakesItsTagsAndTheirDefaults) {
    const ObjectivePtr o = read("");
    ASSERT_TRUE(o);
    // Without an Id tag, the id comes from the objective counter. The first such read gets kFirst.
    EXPECT_EQ(o->id, IdGenerator::kFirst);
    // A missing Phase gives -2, which getPlayerObjectives treats as belonging to no phase.
    EXPECT_EQ(o->phase, -2);
    EXPECT_EQ(o->player, 1);  // the current player
    EXPECT_TRUE(o->showAsCompleted);
    EXPECT_EQ(o->turnLimit.turns, 0);
    // A turn limit of 0 means no limit, so even turn 1000 is not expired.
    EXPECT_FALSE(o->isExpired(1000));
    EXPECT_EQ(o->difficulty.difficulty, qvx::GameDifficulty::eAny);
    EXPECT_EQ(o->hook, qvx::eActionHook_NewTurn);
    // The hook parameters are kept as the raw element text, tags included, for the hook to parse
    // later.
    EXPECT_EQ(o->hookParams, "<HookParams><turn>3</turn></HookParams>");
    // Both titles are built from the Name: "N" becomes "N succeeded!" and "N failed!", unless
    // FailTitle overrides the second.
    EXPECT_EQ(o->successTitle, "N succeeded!");
    EXPECT_EQ(o->failTitle, "N failed!");
    // toString shows the name and the id. The id here is kFirst, so kFirst is 100000.
    EXPECT_EQ(o->toString(), "N ( id : 100000 )");
    EXPECT_TRUE(o->extraMarkers.empty());
    EXPECT_TRUE(o->outcomes.empty());

    // The counter moves only for objectives without an Id; an "ID" in capitals is an Id.
    EXPECT_EQ(read("<ID>7</ID>")->id, 7);
    // The read of ID 7 did not advance the counter, so this second counter-assigned id is kFirst +
    // 1.
    EXPECT_EQ(read("")->id, IdGenerator::kFirst + 1);

    // Sets every optional tag at once. The second Outcome's condition is written in lower case on
    // purpose.
    const ObjectivePtr full = read(
        "<Phase>2</Phase><Player>3</Player><TurnLimit><turns>3</turns><result>1</result></TurnLimit>"
        "<Difficulty>normalAndHard</Difficulty><ExtraMarkers>1|2 3|4|1</ExtraMarkers>"
        "<Marker>5|6</Marker><FailTitle>Lost</FailTitle>"
        "<Outcome><if>eObjOutcomeCond_Fail</if><target>2</target><actions><msg>m</msg></actions></Outcome>"
        "<Outcome><if>eobjoutcomecond_success</if><question><text>Q</text></question>"
        "<actions></actions></Outcome>");
    EXPECT_EQ(full->phase, 2);
    EXPECT_EQ(full->player, 3);
    EXPECT_EQ(full->turnLimit.turns, 3);
    EXPECT_TRUE(full->turnLimit.result);
    // startTurn is set by hand because reading does not set it. With 3 turns, the deadline is turn
    // 5 + 3 = 8.
    full->startTurn = 5;
    // At turn 7 the limit has not run out, but at turn 8 (start 5 + 3 turns) the objective is
    // expired.
    EXPECT_FALSE(full->isExpired(7));
    EXPECT_TRUE(full->isExpired(8));
    EXPECT_EQ(full->difficulty.difficulty, qvx::GameDifficulty::eNormalAndHard);
    // ExtraMarkers is split on spaces, and each piece keeps its pipes: "1|2 3|4|1" gives two
    // markers.
    EXPECT_EQ(full->extraMarkers, (std::vector<std::string>{"1|2", "3|4|1"}));
    EXPECT_EQ(full->marker, "5|6");
    EXPECT_EQ(full->failTitle, "Lost");
    ASSERT_EQ(full->outcomes.size(), 2u);
    EXPECT_EQ(full->outcomes[0].condition, qvx::campaign::eObjOutcomeCond_Fail);
    EXPECT_EQ(full->outcomes[0].target, 2);
    // Like hookParams, actions and question keep their enclosing tags.
    EXPECT_EQ(full->outcomes[0].actions, "<actions><msg>m</msg></actions>");
    // A condition in the wrong case keeps "either way".
    EXPECT_EQ(full->outcomes[1].condition, qvx::campaign::eObjOutcomeCond_Any);
    EXPECT_EQ(full->outcomes[1].question, "<question><text>Q</text></question>");
}

TEST_F(ObjectiveTest, AHiddenObjectiveMayGoWithoutANameUnlessItScores) {
    // The Name is left out, which the reader accepts only for a hidden objective that gives no
    // BonusScore.
    const ObjectivePtr hidden = read("<Hidden>1</Hidden>", false);
    ASSERT_TRUE(hidden);
    // A hidden objective is not shown as completed.
    EXPECT_FALSE(hidden->showAsCompleted);
    // Without a Name, "Unknown objective" takes its place in both titles.
    EXPECT_EQ(hidden->successTitle, "Unknown objective succeeded!");
    EXPECT_EQ(hidden->failTitle, "Unknown objective failed!");
    // Adding BonusScore makes the Name required again, so the nameless read throws
    // XmlTagNoFoundException.
    EXPECT_THROW(read("<Hidden>1</Hidden><BonusScore>10</BonusScore>", false),
                 qvx::XmlTagNoFoundException);
}

TEST_F(ObjectiveTest, ABrokenObjectiveIsRefusedAndTakesNoId) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // empty: a conversion error
    };
    // Missing required tags report the tag and its parent. The Hook name must match the enum
    // spelling exactly. Hidden must be a number, so "true" fails in lexical_cast. A TurnLimit
    // needs its result.
    const std::vector<Case> cases = {
        {"no SuccessMessage",
         "<Objective><Name>N</Name><Hook>eActionHook_NewTurn</Hook><HookParams></HookParams></Objective>",
         "<SuccessMessage> not found in <Objective>"},
        {"no Name", "<Objective><SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
                    "<HookParams></HookParams></Objective>",
         "<Name> not found in <Objective>"},
        {"no HookParams",
         "<Objective><Name>N</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
         "</Objective>",
         "<HookParams> not found in <Objective>"},
        {"hook in the wrong case",
         "<Objective><Name>N</Name><SuccessMessage>S</SuccessMessage><Hook>eactionhook_newturn</Hook>"
         "<HookParams></HookParams></Objective>",
         "Bad Xml value in: <Hook>"},
        {"outcome without actions",
         "<Objective><Name>N</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
         "<HookParams></HookParams><Outcome><if>eObjOutcomeCond_Fail</if></Outcome></Objective>",
         "<actions> not found in <Outcome>"},
        {"Hidden as a word",
         "<Objective><Hidden>true</Hidden><Name>N</Name><SuccessMessage>S</SuccessMessage>"
         "<Hook>eActionHook_NewTurn</Hook><HookParams></HookParams></Objective>",
         ""},
        {"a turn limit without result",
         "<Objective><Name>N</Name><SuccessMessage>S</SuccessMessage><Hook>eActionHook_NewTurn</Hook>"
         "<HookParams></HookParams><TurnLimit><turns>2</turns></TurnLimit></Objective>",
         "<result> not found in <TurnLimit>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty message selects the conversion-error branch.
        if (*c.message == '\0') {
            EXPECT_THROW(campaign.readObjectiveFromText(c.text), boost::bad_lexical_cast);
        } else {
            // Reaching ADD_FAILURE means the read returned instead of throwing.
            try {
                campaign.readObjectiveFromText(c.text);
                ADD_FAILURE() << "read";
            } catch (const qvx::QuorvaneExceptionBase& error) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        }
        // Checked after each case, so a failing read that still took an id shows up on the case
        // that caused it.
        EXPECT_EQ(campaign.objectiveIds.next, IdGenerator::kFirst);
    }
    // Text with no element at all, and empty text, give nullptr rather than an exception.
    EXPECT_EQ(campaign.readObjectiveFromText("no element"), nullptr);
    EXPECT_EQ(campaign.readObjectiveFromText(""), nullptr);
}

TEST_F(ObjectiveTest, APlayersOpenObjectivesAreThoseOfHisPhaseAndThePhaseFreeOnesNotHandled) {
    struct Entry {
        int player, phase, state;
    };
    // Ids 0 .. 5 in order.
    const std::vector<Entry> entries = {{1, -2, 0}, {1, 0, 0}, {1, -1, 0}, {1, -2, 1}, {2, -2, 0}, {1, -1, 0}};
    // Objectives are built directly, not read, so each id equals its index. State 0 is open and 1
    // is handled.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto o = std::make_shared<qvx::campaign::Objective>();
        o->id = static_cast<int>(i);
        o->player = entries[i].player;
        o->phase = entries[i].phase;
        o->state = entries[i].state;
        campaign.addObjective(o);
    }
    // A null objective is ignored, so the count stays at six.
    campaign.addObjective(nullptr);
    EXPECT_EQ(campaign.objectives.size(), entries.size());
    // Collects the ids in the order getPlayerObjectives returns them, so the expectations also
    // check the order.
    auto ids = [&](int player) {
        std::vector<ObjectivePtr> open;
        campaign.getPlayerObjectives(player, open);
        std::vector<int> result;
        for (const ObjectivePtr& o : open)
            result.push_back(o->id);
        return result;
    };
    EXPECT_EQ(ids(1), (std::vector<int>{0, 2, 5}));  // phase -1: no phase has begun
    // Once player 1's phase is 0, id 1 (phase 0) opens, ids 2 and 5 (phase -1) drop out, and id 0
    // (phase -2) stays.
    campaign.phases[1] = 0;
    EXPECT_EQ(ids(1), (std::vector<int>{0, 1}));
    // Player 2's phase was not set; id 4 has phase -2, so it is open in any phase.
    EXPECT_EQ(ids(2), (std::vector<int>{4}));
    // The phase table has six entries (indices 0 to 5), so player 9 has no entry and gets no
    // objectives.
    EXPECT_TRUE(ids(9).empty());  // no phase entry
    // has_quest(player, id) holds only for an open objective that is in that player's list right
    // now.
    EXPECT_TRUE(qvx::quest::has_quest(1, 1));
    EXPECT_FALSE(qvx::quest::has_quest(1, 3));  // handled
    EXPECT_FALSE(qvx::quest::has_quest(2, 0));  // another player's
    // No objective has id -1.
    EXPECT_FALSE(qvx::quest::has_quest(1, -1));
}

TEST_F(ObjectiveTest, TheBoardTellsAnObjectivesResultItsDeadlineAndItsProgress) {
    struct Case {
        const char* name;
        int state;        // 1: completed
        bool succeeded;
        int finishTurn;
        int startTurn;
        int limit;
        std::string progress;
        std::string text;  // after the description "D"
    };
    // The progress string is built by make_progress_text, and only its text part appears on the
    // board.
    const std::string ritual = qvx::actionhook::make_progress_text(12, "12 of 40 (30%)");
    // All cases use turn 10. Completion shows 10 - 7 = 3 turns ago. A deadline of 6 + 5 = 11 is
    // "next turn", 10 + 5 = 15 is "in 5 turns", and 1 + 5 = 6 has passed, so nothing is shown.
    const Case cases[] = {
        {"succeeded this turn", 1, true, 10, 1, 0, "", "\n\nObjective completed with success on 10 turn (this turn)."},
        {"failed three turns ago", 1, false, 7, 1, 0, "", "\n\nObjective completed with failure on 7 turn (3 turn(s) ago)."},
        {"one turn left", 0, false, -1, 6, 5, "", "\n\nObjective expires next turn!"},
        {"five turns left", 0, false, -1, 10, 5, "", "\n\nObjective expires in 5 turns."},
        {"the deadline passed", 0, false, -1, 1, 5, "", ""},
        {"no deadline", 0, false, -1, 1, 0, "", ""},
        {"a ritual's count", 0, false, -1, 1, 0, ritual, "\nProgress: 12 of 40 (30%)."},
        {"the count and the deadline", 0, false, -1, 10, 5, ritual, "\n\nObjective expires in 5 turns.\nProgress: 12 of 40 (30%)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvx::campaign::Objective o;
        o.description = "D";
        o.state = c.state;
        o.succeeded = c.succeeded;
        o.finishTurn = c.finishTurn;
        o.startTurn = c.startTurn;
        o.turnLimit.turns = c.limit;
        o.progress = c.progress;
        // A str in hookParams shows that the progress line comes from the progress field, not from
        // the hook parameters.
        o.hookParams = "<HookParams><str>not this</str></HookParams>";
        // A deadline line follows a blank line after the description, and the progress line
        // follows a single newline.
        EXPECT_EQ(qvx::campaign::describe_objective(o, 10), "D" + c.text);
    }
}

TEST_F(ObjectiveTest, APlayersCompletedObjectivesOfAnyPhase) {
    // Objectives 0 to 3 have phases 0 to 3. Id 1 is open and id 3 belongs to player 2, so only ids
    // 0 and 2 qualify, and phase makes no difference.
    for (int i = 0; i < 4; ++i) {
        auto o = std::make_shared<qvx::campaign::Objective>();
        o->id = i;
        o->player = i == 3 ? 2 : 1;
        o->phase = i;
        o->state = i == 1 ? 0 : 1;
        campaign.addObjective(o);
    }
    std::vector<ObjectivePtr> done;
    campaign.getCompletedPlayerObjectives(1, done);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0]->id, 0);
    EXPECT_EQ(done[1]->id, 2);
}

TEST_F(ObjectiveTest, UnitsGetConsecutiveIdsOnceAndKeepThem) {
    Unit* first = Unit::newItem(nullptr);
    Unit* second = Unit::newItem(nullptr);
    // The first assignment takes kFirst and the next unit takes kFirst + 1.
    EXPECT_EQ(campaign.assignUnitId(*first), IdGenerator::kFirst);
    EXPECT_EQ(campaign.assignUnitId(*second), IdGenerator::kFirst + 1);
    // A unit that already has an id keeps it, and the counter does not move, so next is kFirst +
    // 2.
    EXPECT_EQ(campaign.assignUnitId(*first), IdGenerator::kFirst);
    EXPECT_EQ(first->getUnitId(), IdGenerator::kFirst);
    EXPECT_EQ(campaign.unitIds.next, IdGenerator::kFirst + 2);
    // clear resets the unit counter and rebuilds a phase table of six entries, each -1.
    campaign.clear();
    EXPECT_EQ(campaign.unitIds.next, IdGenerator::kFirst);
    EXPECT_EQ(campaign.phases.size(), 6u);
    EXPECT_EQ(campaign.phases.at(5), -1);
}

TEST_F(ObjectiveTest, AForcedQuestEndIsPostedNowForTheCurrentPlayerAndKeptForAnother) {
    // Player 1 is the current player, so the forced end is posted at once, with result false.
    qvx::quest::complete_quest(1, 42);
    ASSERT_EQ(hooks.getPostedQueue().size(), 1u);
    const auto* forced =
        dynamic_cast<const qvx::ActionHookParams_ObjectiveForceComplete*>(hooks.getPostedQueue()[0].second.get());
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->objectiveId, 42);
    EXPECT_FALSE(forced->result);
    // Player 2 is not current, so nothing more is posted; a delayed cancel is recorded for player
    // 2 instead.
    qvx::quest::complete_quest(2, 43);
    EXPECT_EQ(hooks.getPostedQueue().size(), 1u);
    ASSERT_EQ(hooks.getDelayedCancels().size(), 1u);
    EXPECT_EQ(hooks.getDelayedCancels()[0].player, 2);
}

TEST(DialogPicture, AReferenceNeedsADatafileAndAnObject) {
    qvtest::FakeTurnServices services;
    // With only one pipe-separated part, alpha is false and nothing is written to the journal.
    EXPECT_FALSE(qvx::campaign::parse_dialog_picture("campaign").alpha);
    EXPECT_TRUE(services.journal.lines.empty());
    // Datafile and object alone are journaled, but alpha stays false.
    EXPECT_FALSE(qvx::campaign::parse_dialog_picture("campaign|humanherodesc").alpha);
    // A third part of "ALPHA" in any case sets alpha. The journal line shows it in lower case and
    // leaves out the fourth part "x".
    EXPECT_TRUE(qvx::campaign::parse_dialog_picture("campaign|humanherodesc|ALPHA|x").alpha);
    EXPECT_EQ(services.journal.lines,
              (std::vector<std::string>{"picture: campaign|humanherodesc",
                                        "picture: campaign|humanherodesc|alpha"}));
}

}  // namespace
}  // namespace qvtest
