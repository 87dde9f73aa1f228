// The hook tracker: delivery order, hooks posted or stops made in the middle of a delivery,
// listeners that finished, blocking dialogs, expiry, forced completions kept for a later turn
// (also across a save), and listeners whose parameters are broken.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>

#include "campaign/action_hook_archive.h"
#include "campaign/hook_fixture.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

using Lines = std::vector<std::string>;

// Works on the fixture's tracker hooks. postNewTurn posts a new-turn hook carrying the turn, and
// only a later processQueue hands it on.
class TrackerTest : public HookTest {
protected:
    void postNewTurn(int turn) {
        hooks.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(turn));
    }
};

// While a hook is handed on it stays in the work queue, and the cursor is the index of the
// listener being called: 0, 1, 2 for a, b, c. processQueue(1) never calls the player-2 listener.
// After c the hook is popped and the cursor reset.
TEST_F(TrackerTest, ListenersGetOneHookEachInRegistrationOrderAndItIsPoppedAfterTheLast) {
    Lines steps;
    for (const char* name : {"a", "b", "c"}) {
        TestListener& l = listen(name, 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>4</turn></HookParams>");
        // name is captured by value because the loop variable changes; steps and hooks are
        // captured by reference.
        l.onHook = [&, name](qvx::ActionHookParams&) {
            steps.push_back(std::string(name) + " cursor " + std::to_string(hooks.getListenerCursor()) +
                            " queued " + std::to_string(hooks.workQueueSize()));
        };
    }
    listen("other player's", 2, {qvx::eActionHook_NewTurn});
    postNewTurn(4);
    hooks.processQueue(1);

    EXPECT_EQ((Lines{"a cursor 0 queued 1", "b cursor 1 queued 1", "c cursor 2 queued 1"}), steps);
    // Journal lines carry the hook type: 1 for a new turn here, 12 for an objective completion and
    // 2 for a capture below.
    EXPECT_EQ((Lines{"a: hook 1 -> 1", "b: hook 1 -> 1", "c: hook 1 -> 1"}), journal);
    EXPECT_EQ(0u, hooks.workQueueSize());
    EXPECT_EQ(0, hooks.getListenerCursor());
    EXPECT_TRUE(hooks.isQueueProcessed());
    EXPECT_FALSE(hooks.isBusy());
}

// A hook that a listener queues during delivery goes to the posted queue. The same processQueue
// call does not hand it on; the next call delivers it to b.
TEST_F(TrackerTest, HookPostedDuringProcessingWaitsForTheNextCall) {
    TestListener& a = listen("a", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    listen("b", 1, {qvx::eActionHook_ObjectiveComplete}, "<HookParams><id>7</id><success>1</success></HookParams>");
    a.onHook = [&](qvx::ActionHookParams&) {
        hooks.queueAction(qvx::eActionHook_ObjectiveComplete,
                          std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(7, true));
    };
    postNewTurn(1);
    hooks.processQueue(1);
    EXPECT_EQ((Lines{"a: hook 1 -> 1"}), journal);
    EXPECT_EQ(1u, hooks.getPostedQueue().size());

    hooks.processQueue(1);
    EXPECT_EQ((Lines{"a: hook 1 -> 1", "b: hook 12 -> 1"}), journal);
    EXPECT_TRUE(hooks.getPostedQueue().empty());
}

// done stops before any delivery and finishing stops inside its first hook. Each still gets the
// first of the three hooks and neither gets the other two, while open gets all three.
TEST_F(TrackerTest, ListenerThatStoppedListeningHandlesOneMoreHookThenIsSkipped) {
    TestListener& done = listen("done", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    TestListener& finishing = listen("finishing", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    listen("open", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    done.setKeepListening(false);  // cleared while it waits
    finishing.onHook = [&](qvx::ActionHookParams&) { finishing.setKeepListening(false); };
    for (int i = 0; i < 3; ++i)
        postNewTurn(1);
    hooks.processQueue(1);

    EXPECT_EQ((Lines{"done: hook 1 -> 1", "finishing: hook 1 -> 1", "open: hook 1 -> 1",
                     "open: hook 1 -> 1", "open: hook 1 -> 1"}),
              journal);
    EXPECT_TRUE(done.isCompleted());
    EXPECT_TRUE(finishing.isCompleted());
}

// journal is empty only while a handles the first hook, so the stop happens once. b misses that
// hook, the second queued hook is dropped with the work queue, and the cursor returns to 0.
TEST_F(TrackerTest, HardStopDuringDeliveryDropsTheWorkQueueAndLaterHooksWaitForResume) {
    TestListener& a = listen("a", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    listen("b", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    a.onHook = [&](qvx::ActionHookParams&) {
        if (journal.empty())
            hooks.hardStop();
    };
    postNewTurn(1);
    postNewTurn(1);
    hooks.processQueue(1);
    EXPECT_EQ((Lines{"a: hook 1 -> 1"}), journal);  // b never gets the first hook; the second is gone
    EXPECT_EQ(0u, hooks.workQueueSize());
    EXPECT_EQ(0, hooks.getListenerCursor());

    postNewTurn(1);
    hooks.processQueue(1);  // stopped: the new hook waits
    EXPECT_EQ(1u, hooks.getPostedQueue().size());
    EXPECT_EQ(1u, journal.size());

    // After resume, the hook that waited reaches a and then b.
    hooks.resume();
    hooks.processQueue(1);
    EXPECT_EQ((Lines{"a: hook 1 -> 1", "a: hook 1 -> 1", "b: hook 1 -> 1"}), journal);
}

// Player 0, the neutral side, is handled while a blocking dialog is shown. The human and computer
// players get neither hook nor expiry until the dialog closes.
TEST_F(TrackerTest, BlockingDialogHoldsHooksAndExpiryExceptDuringTheNeutralTurn) {
    player(0).setSide(Player::kNeutral);
    player(1).setControl(Player::kHuman);
    player(2).setControl(Player::kComputer);
    const struct {
        const char* name;
        int player;
        bool processed;
    } cases[] = {{"neutral", 0, true}, {"human", 1, false}, {"computer", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // A fresh tracker per case, so one case's turn and expiry flags do not carry into the
        // next.
        qvx::ActionHookTracker tracker;
        TestListener listener(journal, c.name, c.player, "<HookParams><turn>1</turn></HookParams>");
        listener.expiresAt = 1;
        tracker.addListener(qvx::eActionHook_NewTurn, &listener);
        // onNewTurn must come first: expiry runs only in a turn that has begun and whose queue has
        // been processed.
        tracker.onNewTurn();
        tracker.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(1));

        display.blocking_dialog = true;
        tracker.processQueue(c.player);
        tracker.processExpired(c.player, 1);
        const Lines both{std::string(c.name) + ": hook 1 -> 1", std::string(c.name) + ": expired"};
        EXPECT_EQ(c.processed ? both : Lines{}, journal);

        display.blocking_dialog = false;  // the dialog closed: what waited goes on
        tracker.processQueue(c.player);
        tracker.processExpired(c.player, 1);
        EXPECT_EQ(both, journal);
    }
}

// Expiry needs onNewTurn, then processQueue, and runs once in that turn. kept expires once for
// each of its three entries. finished no longer listens and expires once, though it has two
// entries. later is due at 4 and is not expired at 3.
TEST_F(TrackerTest, ExpiryRunsOncePerTurnAfterTheQueueForEachEntryOfAListener) {
    TestListener& kept = listen("kept", 1, {qvx::eActionHook_NewTurn, qvx::eActionHook_UnitKill,
                                            qvx::eActionHook_Ritual});
    TestListener& finished = listen("finished", 1, {qvx::eActionHook_NewTurn, qvx::eActionHook_UnitKill});
    TestListener& later = listen("later", 1, {qvx::eActionHook_NewTurn});
    // Registering kept again for new turns adds no entry, which is why kept expires three times
    // and not four.
    hooks.addListener(qvx::eActionHook_NewTurn, &kept);  // a second registration keeps one entry
    kept.expiresAt = finished.expiresAt = 3;
    later.expiresAt = 4;
    finished.setKeepListening(false);

    hooks.processExpired(1, 3);  // no new turn yet
    hooks.onNewTurn();
    hooks.processExpired(1, 3);  // the queue has not been processed this turn
    EXPECT_TRUE(journal.empty());

    hooks.processQueue(1);
    hooks.processExpired(1, 3);
    EXPECT_EQ((Lines{"kept: expired", "finished: expired", "kept: expired", "kept: expired"}), journal);
    // The call with 4 does nothing, because this turn's expiry has already run.
    hooks.processExpired(1, 4);  // used up for this turn
    EXPECT_EQ(4u, journal.size());
}

// removeListener only marks the listener, and the second call adds no second mark (the log shows
// one removal). The entry stays counted until processQueue erases it before handing on, and gone
// then leaves every type it was registered for.
TEST_F(TrackerTest, RemovedListenerIsMarkedOnceAndErasedBeforeTheNextDelivery) {
    TestListener& gone = listen("gone", 1, {qvx::eActionHook_NewTurn, qvx::eActionHook_UnitKill},
                                "<HookParams><turn>1</turn></HookParams>");
    listen("stays", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    hooks.removeListener(&gone);
    hooks.removeListener(&gone);
    EXPECT_EQ(2u, hooks.getListeners(qvx::eActionHook_NewTurn, 1).size());  // marked, not erased

    LogCapture log;
    postNewTurn(1);
    hooks.processQueue(1);
    EXPECT_EQ((Lines{"stays: hook 1 -> 1"}), journal);
    EXPECT_EQ(1u, hooks.getListeners(qvx::eActionHook_NewTurn, 1).size());
    EXPECT_TRUE(hooks.getListeners(qvx::eActionHook_UnitKill, 1).empty());
    EXPECT_TRUE(log.contains("removeVector size = 1"));
}

// Player 1 has no new-turn listener and nobody listens for unit kills. Both hooks are logged and
// dropped, so the later processQueue(2) finds nothing for the player-2 listener.
TEST_F(TrackerTest, HooksWithoutListenersOfTheirTypeOrPlayerAreDropped) {
    listen("player 2", 2, {qvx::eActionHook_NewTurn});
    LogCapture log;
    postNewTurn(1);
    hooks.queueAction(qvx::eActionHook_UnitKill, std::make_shared<qvx::ActionHookParams_KillUnit>(3, ""));
    hooks.processQueue(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(0u, hooks.workQueueSize());
    EXPECT_TRUE(log.contains("ActionHookTracker::processOneAction() - can not find player!"));
    EXPECT_TRUE(log.contains("ActionHookTracker::processOneAction() - listener!"));

    hooks.processQueue(2);  // they were not kept for player 2
    EXPECT_TRUE(journal.empty());
}

// A forced completion for a player whose turn has not come is kept, also across a save, and
// posted when that player's new turn begins.
TEST_F(TrackerTest, ForcedCompletionForAnotherPlayerComesAtThatPlayersNewTurn) {
    // With player 1 current, forced completions for players 2 and 3 are held as delayed cancels,
    // not posted. Player 2's new turn posts its two in the order made (9, then 5) and keeps player
    // 3's. The saved pass does the same through a text archive into a second tracker.
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "after a save" : "in the same game");
        qvx::ActionHookTracker first;
        // force_complete_objective reaches the tracker through this global setting, so each pass
        // points it at its own tracker.
        qvx::set_game_hook_tracker(&first);
        makeCurrent(1);
        qvx::actionhook::force_complete_objective(2, 9, true);
        qvx::actionhook::force_complete_objective(3, 4, false);
        qvx::actionhook::force_complete_objective(2, 5, false);
        EXPECT_TRUE(first.getPostedQueue().empty());
        ASSERT_EQ(3u, first.getDelayedCancels().size());

        qvx::ActionHookTracker second;
        qvx::ActionHookTracker* tracker = &first;
        if (saved) {
            std::stringstream archive;
            {
                boost::archive::text_oarchive out(archive);
                out << static_cast<const qvx::ActionHookTracker&>(first);
            }
            boost::archive::text_iarchive in(archive);
            in >> second;
            tracker = &second;
        }
        makeCurrent(2);
        tracker->onNewTurn();
        const auto& posted = tracker->getPostedQueue();
        ASSERT_EQ(2u, posted.size());
        const struct {
            int id;
            bool result;
        } expected[] = {{9, true}, {5, false}};
        for (std::size_t i = 0; i < posted.size(); ++i) {
            EXPECT_EQ(qvx::eActionHook_ObjectiveForceComplete, posted[i].first);
            const auto* forced =
                dynamic_cast<const qvx::ActionHookParams_ObjectiveForceComplete*>(posted[i].second.get());
            ASSERT_NE(nullptr, forced);
            EXPECT_EQ(expected[i].id, forced->objectiveId);
            EXPECT_EQ(expected[i].result, forced->result);
        }
        ASSERT_EQ(1u, tracker->getDelayedCancels().size());
        EXPECT_EQ(3, tracker->getDelayedCancels()[0].player);
        // Clears the global setting so that nothing reaches a tracker that is leaving scope.
        qvx::set_game_hook_tracker(nullptr);
    }
}

// For the player whose turn it is, the completion goes straight to the posted queue and nothing is
// delayed.
TEST_F(TrackerTest, ForcedCompletionForTheCurrentPlayerIsPostedAtOnce) {
    qvx::actionhook::force_complete_objective(1, 6, true);
    ASSERT_EQ(1u, hooks.getPostedQueue().size());
    EXPECT_EQ(qvx::eActionHook_ObjectiveForceComplete, hooks.getPostedQueue()[0].first);
    EXPECT_TRUE(hooks.getDelayedCancels().empty());
}

TEST_F(TrackerTest, SavedFieldsComeBackInOrderAndALoadedTrackerIsNeverBusy) {
    // hardStop sets the stopped flag and onNewTurn makes expiry due. Both flags and the delayed
    // cancel survive the save, while queue-processed and busy come back false.
    hooks.hardStop();
    hooks.onNewTurn();
    hooks.addDelayedCancel(4, 11, true);
    std::stringstream archive;
    {
        boost::archive::text_oarchive out(archive);
        out << static_cast<const qvx::ActionHookTracker&>(hooks);
    }
    // After the archive's header and the tracker's class record (not tracked, version 1): the
    // four flags, the cursor, the list (class record, count, item version, the entry's class
    // record and its player, objective and result), then the two empty queues.
    EXPECT_NE(std::string::npos, archive.str().find("archive 18 0 1 1 0 1 0 0 0 0 1 0 0 0 4 11 1 0 0"))
        << archive.str();

    // Rewinds the same stream to read back what was just written.
    archive.seekg(0);
    qvx::ActionHookTracker loaded;
    boost::archive::text_iarchive in(archive);
    in >> loaded;
    EXPECT_TRUE(loaded.isStopped());
    EXPECT_TRUE(loaded.isExpiryDue());
    EXPECT_FALSE(loaded.isQueueProcessed());
    EXPECT_FALSE(loaded.isBusy());
    ASSERT_EQ(1u, loaded.getDelayedCancels().size());
    EXPECT_EQ(11, loaded.getDelayedCancels()[0].objectiveId);
}

// What a record holds: its class, its type and every field of its class.
std::string record_text(const qvx::ActionHookParams& record) {
    // The casts are independent, so a record whose class derives from more than one of these
    // classes gets each matching set of fields. typeid names the most derived class.
    std::ostringstream out;
    out << typeid(record).name() << " type " << record.type;
    if (const auto* turn = dynamic_cast<const qvx::ActionHookParams_NewTurn*>(&record))
        out << " turn " << turn->turn;
    if (const auto* square = dynamic_cast<const qvx::ActionHookParams_Square*>(&record))
        out << " at " << square->x << "," << square->y;
    if (const auto* castle = dynamic_cast<const qvx::ActionHookParams_HoldCastle*>(&record))
        out << " held " << castle->held;
    if (const auto* ritual = dynamic_cast<const qvx::ActionHookParams_Ritual*>(&record))
        out << " ritual " << ritual->ritual << " " << ritual->params;
    if (const auto* entered = dynamic_cast<const qvx::ActionHookParams_EnterSquare*>(&record)) {
        for (const int id : entered->units)
            out << " unit " << id;
        for (const std::string& name : entered->taskForces)
            out << " task force " << name;
    }
    if (const auto* kill = dynamic_cast<const qvx::ActionHookParams_KillUnit*>(&record))
        out << " killed " << kill->unitId << " " << kill->taskForce;
    if (const auto* ended = dynamic_cast<const qvx::ActionHookParams_ObjectiveComplete*>(&record))
        out << " objective " << ended->objectiveId << " " << ended->result;
    if (const auto* active = dynamic_cast<const qvx::ActionHookParams_ActivePlayers*>(&record))
        for (const int id : active->players)
            out << " player " << id;
    return out.str();
}

Lines queue_text(const std::deque<qvx::ActionHookTracker::Entry>& queue) {
    // One line per entry with its queued type first, so comparing two queues checks order, type,
    // class and fields together.
    Lines lines;
    for (const qvx::ActionHookTracker::Entry& entry : queue)
        lines.push_back(std::to_string(entry.first) + ": " + record_text(*entry.second));
    return lines;
}

std::string archive_of(const qvx::ActionHookTracker& tracker) {
    // The inner braces end the output archive, completing its text before the stream is read.
    std::stringstream archive;
    {
        boost::archive::text_oarchive out(archive);
        out << tracker;
    }
    return archive.str();
}

void read_archive(const std::string& text, qvx::ActionHookTracker& tracker) {
    std::istringstream archive(text);
    boost::archive::text_iarchive in(archive);
    in >> tracker;
}

// Hooks posted and not yet handed on are saved: one record of every class that is posted comes
// back of its class with all its fields, in its place in the queue.
TEST_F(TrackerTest, HooksWaitingToBeHandedOnComeBackWithEveryField) {
    using V = std::vector<int>;
    using S = std::vector<std::string>;
    // One record of each class that is posted, with both empty and filled unit and task-force
    // lists.
    const std::vector<std::shared_ptr<qvx::ActionHookParams>> records = {
        std::make_shared<qvx::ActionHookParams_NewTurn>(12),
        std::make_shared<qvx::ActionHookParams_CaptureObject>(11, 4, V{1, 7}, S{"vanguard"}),
        std::make_shared<qvx::ActionHookParams_HoldCastle>(2, 3, true),
        std::make_shared<qvx::ActionHookParams_KillUnit>(10, "the dwarves' rear"),
        std::make_shared<qvx::ActionHookParams_SelectArmy>(5, 6),
        std::make_shared<qvx::ActionHookParams_EnterSquare>(7, 4, V{1}, S{}),
        std::make_shared<qvx::ActionHookParams_ExploreSite>(8, 9, V{}, S{"scouts", "rangers"}),
        std::make_shared<qvx::ActionHookParams_ObjectiveComplete>(11, true),
        std::make_shared<qvx::ActionHookParams_ObjectiveForceComplete>(12, false),
        std::make_shared<qvx::ActionHookParams_Ritual>("sacrifice", "<ritual><units>12 40</units></ritual>", 3, 3),
        std::make_shared<qvx::ActionHookParams_ActivePlayers>(V{1, 3}),
    };
    for (const auto& record : records)
        hooks.queueAction(record->type, record);
    // A delayed cancel is saved beside the queue and must come back too.
    hooks.addDelayedCancel(3, 4, true);
    const Lines posted = queue_text(hooks.getPostedQueue());

    qvx::ActionHookTracker loaded;
    read_archive(archive_of(hooks), loaded);
    EXPECT_EQ(posted, queue_text(loaded.getPostedQueue()));
    EXPECT_EQ(0u, loaded.workQueueSize());
    ASSERT_EQ(1u, loaded.getDelayedCancels().size());
    // Saving the loaded tracker gives the same text, so the load neither drops nor adds anything.
    EXPECT_EQ(archive_of(hooks), archive_of(loaded));

    // The loaded hooks reach the player's listeners as they would have before the save.
    TestListener castle(journal, "castle", 1, "<HookParams><pos><x>11</x><y>4</y></pos></HookParams>");
    // The capture at (11,4) reaches a listener for that cell as hook type 2.
    loaded.addListener(qvx::eActionHook_CaptureObject, &castle);
    loaded.processQueue(1);
    EXPECT_EQ((Lines{"castle: hook 2 -> 1"}), journal);
}

// A save made while a hook is being handed on (a listener's own step saves) keeps the hook and
// the listener it had come to: the loaded game hands it on from that listener.
TEST_F(TrackerTest, AHookHalfHandedOnGoesOnFromItsListenerAfterALoad) {
    // b saves only on its first call, while turn 3's hook is at b. By then both hooks have moved
    // to the work queue and the cursor is 1.
    std::string saved;
    for (const char* name : {"a", "b", "c"}) {
        TestListener& l = listen(name, 1, {qvx::eActionHook_NewTurn});
        if (std::string(name) == "b")
            l.onHook = [&](qvx::ActionHookParams&) {
                if (saved.empty())
                    saved = archive_of(hooks);
            };
    }
    postNewTurn(3);
    postNewTurn(4);
    hooks.processQueue(1);
    ASSERT_FALSE(saved.empty());

    Lines steps;
    Lines answers;
    std::vector<std::unique_ptr<TestListener>> again;
    qvx::ActionHookTracker loaded;
    read_archive(saved, loaded);
    // The loaded tracker is given fresh listeners in the same order. It resumes at b for turn 3
    // and then hands turn 4 to all three.
    EXPECT_EQ(1, loaded.getListenerCursor());
    EXPECT_EQ(2u, loaded.workQueueSize());
    // Each pass takes its own copy of the name, so each lambda keeps its own name.
    for (const std::string name : {"a", "b", "c"}) {
        again.push_back(std::make_unique<TestListener>(answers, name, 1));
        again.back()->onHook = [&steps, name](qvx::ActionHookParams& hook) {
            steps.push_back(name + " turn " + std::to_string(static_cast<qvx::ActionHookParams_NewTurn&>(hook).turn));
        };
        loaded.addListener(qvx::eActionHook_NewTurn, again.back().get());
    }
    loaded.processQueue(1);
    EXPECT_EQ((Lines{"b turn 3", "c turn 3", "a turn 4", "b turn 4", "c turn 4"}), steps);
    EXPECT_EQ(0u, loaded.workQueueSize());
}

// A file of the tracker's first version (no queues: the text of SavedFieldsComeBackInOrder
// before they were saved) loads with the fields it has and no hook. A queued hook of a type
// that no record has is refused; a record that is not of its type's class is not written.
TEST_F(TrackerTest, AFileWithoutQueuesLoadsAndABrokenQueueIsRefused) {
    qvx::ActionHookTracker old;
    // The old text lacks the queues. Its fields load, and both queues stay empty.
    read_archive("22 serialization::archive 18 0 0 1 0 1 0 0 0 0 1 0 0 0 4 11 1", old);
    EXPECT_TRUE(old.isStopped());
    EXPECT_TRUE(old.isExpiryDue());
    ASSERT_EQ(1u, old.getDelayedCancels().size());
    EXPECT_EQ(11, old.getDelayedCancels()[0].objectiveId);
    EXPECT_TRUE(old.getPostedQueue().empty());
    EXPECT_EQ(0u, old.workQueueSize());

    hooks.queueAction(qvx::eActionHook_SelectArmy, std::make_shared<qvx::ActionHookParams_SelectArmy>(5, 6));
    const std::string text = archive_of(hooks);
    // The queues' end: an empty work queue, one posted hook of type 6 at (5,6).
    const std::string tail = " 0 1 6 5 6\n";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    // Each of these types, put in place of 6, makes the load throw SaveFormatError naming that
    // type.
    for (const int type : {0, 5, 7, 18, -1}) {
        qvx::ActionHookTracker broken;
        const std::string bad = text.substr(0, text.size() - tail.size()) + " 0 1 " + std::to_string(type) + " 5 6\n";
        try {
            read_archive(bad, broken);
            ADD_FAILURE() << "read a hook of type " << type;
        } catch (const qvx::SaveFormatError& e) {
            EXPECT_EQ("a queued hook of type " + std::to_string(type) + " has no record", std::string(e.what()));
        }
    }

    // A SelectArmy record queued under the capture type does not match its type's class, so saving
    // it throws logic_error.
    hooks.clearPostedQueue();
    hooks.queueAction(qvx::eActionHook_CaptureObject, std::make_shared<qvx::ActionHookParams_SelectArmy>(5, 6));
    EXPECT_THROW(archive_of(hooks), std::logic_error);
}

// --- Broken campaign data --------------------------------------------------------------------

TEST_F(TrackerTest, ListenerWithBrokenParametersIsLoggedAndKeepsWaitingWhileOthersGoOn) {
    // Each listener's params cannot serve its hook. good's params hold a unit, a turn and survive,
    // so it can take any of the three types.
    const struct {
        const char* name;
        int type;
        const char* params;
        std::shared_ptr<qvx::ActionHookParams> hook;
    } cases[] = {
        {"turn not a number", qvx::eActionHook_NewTurn, "<HookParams><turn>abc</turn></HookParams>",
         std::make_shared<qvx::ActionHookParams_NewTurn>(1)},
        {"no survive", qvx::eActionHook_UnitKill, "<HookParams><unit><id>3</id></unit></HookParams>",
         std::make_shared<qvx::ActionHookParams_KillUnit>(3, "")},
        {"ritual without name", qvx::eActionHook_Ritual,
         "<HookParams><pos><x>2</x><y>2</y></pos><ritual><units>3</units></ritual>"
         "<unit><id>1</id></unit></HookParams>",
         std::make_shared<qvx::ActionHookParams_Ritual>("sacrifice", "<ritual><units>1</units></ritual>", 2, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        qvx::ActionHookTracker tracker;
        TestListener broken(journal, c.name, 1, c.params);
        TestListener good(journal, "good", 1, "<HookParams><unit><id>3</id></unit><turn>1</turn>"
                                              "<survive>0</survive></HookParams>");
        for (TestListener* l : {&broken, &good})
            tracker.addListener(c.type, l);
        // For the new-turn case this second registration of good for new turns adds no entry.
        tracker.addListener(qvx::eActionHook_NewTurn, &good);
        LogCapture log(zul::eLogError);
        tracker.queueAction(c.type, c.hook);
        tracker.queueAction(qvx::eActionHook_NewTurn, std::make_shared<qvx::ActionHookParams_NewTurn>(1));
        // The failure is logged and the tracker goes on. The broken listener keeps state 0 and
        // keeps listening, and good still gets the later new-turn hook.
        EXPECT_NO_THROW(tracker.processQueue(1));

        EXPECT_TRUE(log.contains(std::string(c.name) + " handling hook " + std::to_string(c.type) + " failed"))
            << log.text();
        EXPECT_EQ(0, broken.state);
        EXPECT_TRUE(broken.keepListening);
        EXPECT_FALSE(tracker.isBusy());
        EXPECT_EQ(0u, tracker.workQueueSize());
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ("good: hook 1 -> 1", journal.back());  // the later hook reached the other listener
    }
}

// Whatever thrower throws — std::bad_alloc, another standard exception or an int — processQueue
// catches it. The hook still reaches after, and the tracker is not left busy.
TEST_F(TrackerTest, NothingAListenerThrowsLeavesTheTracker) {
    TestListener& thrower = listen("thrower", 1, {qvx::eActionHook_NewTurn});
    listen("after", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    const std::vector<std::function<void()>> throws = {
        [] { throw std::bad_alloc(); },
        [] { throw std::runtime_error("broken"); },
        [] { throw 42; },
    };
    for (const auto& doThrow : throws) {
        journal.clear();
        // The handler is replaced on every pass; the same registration of thrower is used for all
        // three throws.
        thrower.onHook = [&](qvx::ActionHookParams&) { doThrow(); };
        postNewTurn(1);
        EXPECT_NO_THROW(hooks.processQueue(1));
        EXPECT_EQ((Lines{"after: hook 1 -> 1"}), journal);
        EXPECT_FALSE(hooks.isBusy());
    }
}

// While b handles the first hook, the list shrinks to b alone and the cursor passes its end. That
// hook is logged as out of bounds and dropped, and the second hook goes to b only.
TEST_F(TrackerTest, ListShrunkBelowTheCursorDuringDeliveryDropsTheHook) {
    TestListener& a = listen("a", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    TestListener& b = listen("b", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    TestListener& c = listen("c", 1, {qvx::eActionHook_NewTurn}, "<HookParams><turn>1</turn></HookParams>");
    b.onHook = [&](qvx::ActionHookParams&) {
        // The campaign resets while b handles the hook: a and c go.
        hooks.removeListener(&a);
        hooks.removeListener(&c);
        hooks.eraseRemovedListeners();
    };
    LogCapture log(zul::eLogError);
    postNewTurn(1);
    postNewTurn(1);
    hooks.processQueue(1);
    EXPECT_EQ((Lines{"a: hook 1 -> 1", "b: hook 1 -> 1", "b: hook 1 -> 1"}), journal);
    EXPECT_TRUE(log.contains("ERROR!!! Out of bounds of listeners array!"));
    EXPECT_EQ(0u, hooks.workQueueSize());
    EXPECT_EQ(0, hooks.getListenerCursor());
}

// Registration order is first, broken, after. broken's expiry throws: the error is logged with its
// message, after still expires, broken's state stays 0 and the tracker is not left busy.
TEST_F(TrackerTest, ExpiryOfAListenerThatThrowsIsLoggedAndTheOthersExpire) {
    struct ThrowingExpiry : TestListener {
        using TestListener::TestListener;
        void handleExpiration() override { throw std::runtime_error("no outcome"); }
    } broken(journal, "broken", 1);
    listen("first", 1, {qvx::eActionHook_NewTurn}).expiresAt = 2;
    hooks.addListener(qvx::eActionHook_NewTurn, &broken);
    listen("after", 1, {qvx::eActionHook_NewTurn}).expiresAt = 2;
    broken.expiresAt = 2;
    // onNewTurn and processQueue come first, because expiry runs only after both in the same turn.
    hooks.onNewTurn();
    hooks.processQueue(1);
    LogCapture log(zul::eLogError);
    EXPECT_NO_THROW(hooks.processExpired(1, 2));
    EXPECT_EQ((Lines{"first: expired", "after: expired"}), journal);
    EXPECT_TRUE(log.contains("broken expiring failed: no outcome")) << log.text();
    EXPECT_EQ(0, broken.state);
    EXPECT_FALSE(hooks.isBusy());
}

}  // namespace
}  // namespace qvtest
