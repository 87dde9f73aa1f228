/*
 * Checks zul::Event, zul::EventHandler, zul::Deleter, zul::EventManager and zul::EventPoster.
 * ScriptedEvent appends its id to a shared Trace each time doAction runs and again when it is
 * destroyed, so tests can compare the order of runs and deletions across processEvents passes. Its
 * optional Action decides when the event finishes, and on_destroy lets a destructor call back into
 * a manager. The Queue fixture owns one ScriptedManager, a LogCapture and an id counter starting
 * at 0; it posts events and runs passes with handler mode 3 by default. The last test covers
 * serialization through ListArchive, which records or replays the lists and flags given to
 * operator&.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "log_capture.h"
#include "zul/event.h"
#include "zul/event_manager.h"
#include "zul/event_poster.h"

namespace qvtest {

// What the scripted events did: the ids in the order their doAction ran, and the ids in the
// order they were destroyed.
struct Trace {
    // Holds one entry per run, so an event that runs several times repeats its id.
    std::vector<std::uint32_t> ran;
    std::vector<std::uint32_t> destroyed;
};

// Default counter for events built without their own. The tests that compare ids pass a local
// counter instead.
std::uint32_t g_scripted_ids = 0;

class ScriptedEvent : public zul::Event {
public:
    using Action = std::function<void(ScriptedEvent&)>;

    // Event takes its id from *ids and advances the counter, as the Event test below shows: ids 17
    // then 18, with the counter left at 19.
    explicit ScriptedEvent(Trace& trace, Action action = Action(), std::uint32_t* ids = &g_scripted_ids)
        : Event(ids), trace_(trace), action_(std::move(action)) {}
    ~ScriptedEvent() override {
        // The id is recorded before on_destroy runs, so anything the callback deletes is logged
        // after this event.
        trace_.destroyed.push_back(getId());
        if (on_destroy)
            on_destroy();
    }

    std::string getName() const override { return "Scripted event"; }
    void doAction() override {
        trace_.ran.push_back(getId());
        // With an action, the event stays running unless the action sets a state. Without one,
        // Event::doAction marks it done, as the base Event test shows with isDone after a single
        // call.
        if (action_)
            action_(*this);
        else
            Event::doAction();  // done at once
    }

    // Called from the destructor, so a test can act on a manager while that manager deletes this
    // event.
    std::function<void()> on_destroy;

private:
    Trace& trace_;
    Action action_;
};

class MenuEvent : public zul::Event {
public:
    using Event::Event;
};

// Declared as a struct so that the ZUL_TYPE_NAME line below is checked with a struct key.
struct TipEvent : zul::Event {
    using Event::Event;
};

// A handler of its own class that counts what it was handed.
class CountingHandler : public zul::EventHandler {
public:
    CountingHandler() : EventHandler(eStartAndProcess) {}
    // Counts the event, then delegates so that the base mode rules still apply.
    void handleEvent(zul::Event* event) override {
        ++handled;
        EventHandler::handleEvent(event);
    }
    int handled = 0;
};

}  // namespace qvtest

// Gives TipEvent the type text that qualifiedName uses. MenuEvent has no such line and still comes
// out as "class qvtest::MenuEvent".
ZUL_TYPE_NAME(qvtest::TipEvent, "struct qvtest::TipEvent")

namespace {

using qvtest::LogCapture;
using qvtest::ScriptedEvent;
using qvtest::Trace;
using BaseManager = zul::EventManager<zul::Event, zul::EventHandler>;
using ScriptedManager = zul::EventManager<ScriptedEvent, zul::EventHandler>;

zul::EventHandler handler(int mode) { return zul::EventHandler(mode); }

// Stops after this many runs of doAction.
ScriptedEvent::Action finish_after(int runs) {
    // The counter is shared so that every copy of the returned std::function counts together. For
    // example, finish_after(3) sets eProcessed on the third run.
    auto count = std::make_shared<int>(0);
    return [count, runs](ScriptedEvent& e) {
        if (++*count >= runs)
            e.setState(zul::Event::eProcessed);
    };
}

TEST(Event, IdsComeFromTheFamilyCounterAndTextNamesThem) {
    // Two families with separate counters: the menu counter starts at 17, the task counter at 0.
    std::uint32_t menu_ids = 17;
    std::uint32_t task_ids = 0;
    zul::Event first(&menu_ids);
    zul::Event second(&menu_ids);
    // The second argument sets the starting state, here eRunning.
    zul::Event other(&task_ids, zul::Event::eRunning);
    EXPECT_EQ(first.getId(), 17u);
    EXPECT_EQ(second.getId(), 18u);
    EXPECT_EQ(other.getId(), 0u);
    EXPECT_EQ(menu_ids, 19u);
    EXPECT_EQ(task_ids, 1u);
    // A base Event names itself "Anonymous event", and toString adds the id in brackets.
    EXPECT_EQ(first.toString(), "Anonymous event : [ id 17 ]");
    EXPECT_TRUE(first.isNew());
    EXPECT_TRUE(other.isRunning());
    EXPECT_EQ(first.getPriority(), 0);
    EXPECT_FALSE(first.isBusy());
    first.doAction();
    EXPECT_TRUE(first.isDone());
}

TEST(EventHandler, ModesStartNewAndProcessRunningEvents) {
    struct Case {
        int mode;
        int state;
        bool busy;
        int expected_state;  // after handleEvent
        int expected_runs;
    };
    // Columns are mode, starting state, busy flag, state after handleEvent and number of doAction
    // runs. By these rows, only modes 1 to 3 act: 1 runs a running event, 2 moves a new event to
    // running and runs it once, and 3 does both. Modes 0, 5 and 7 change nothing. State 2 and busy
    // events are never run.
    const Case cases[] = {
        {1, 0, false, 0, 0}, {1, 1, false, 1, 1}, {2, 0, false, 1, 1}, {2, 1, false, 1, 0},
        {3, 0, false, 1, 1}, {3, 1, false, 1, 1}, {3, 2, false, 2, 0}, {3, 0, true, 0, 0},
        {3, 1, true, 1, 0},  {0, 0, false, 0, 0}, {0, 1, false, 1, 0}, {5, 1, false, 1, 0},
        {7, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        Trace trace;
        bool busy_inside = false;
        // Records isBusy from inside doAction, to show that the handler sets busy for the call and
        // clears it afterwards.
        ScriptedEvent event(trace, [&](ScriptedEvent& e) { busy_inside = e.isBusy(); });
        event.setState(c.state);
        event.setBusy(c.busy);
        zul::EventHandler(c.mode).handleEvent(&event);
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " state " + std::to_string(c.state));
        EXPECT_EQ(event.getState(), c.expected_state);
        EXPECT_EQ(static_cast<int>(trace.ran.size()), c.expected_runs);
        if (c.expected_runs) {
            EXPECT_TRUE(busy_inside);
            EXPECT_FALSE(event.isBusy());
        }
    }
}

TEST(Deleter, LogsTheEventAndDeletesThroughTheVirtualDestructor) {
    LogCapture capture;
    Trace trace;
    std::uint32_t ids = 41;
    zul::Event* event = new ScriptedEvent(trace, {}, &ids);
    // Deleter logs the event's toString at Debug level and deletes it through a zul::Event
    // pointer. The recorded id 41 shows that ~ScriptedEvent ran.
    zul::Deleter()(event);
    EXPECT_EQ(trace.destroyed, std::vector<std::uint32_t>{41});
    EXPECT_TRUE(capture.contains("[Debug] [zul::Deleter::operator ()] Deleting Scripted event : [ id 41 ]\n"));
}

TEST(EventManager, BaseEventIsStartedFinishedAndDeletedInOnePass) {
    // Modes 2 and 3 both start a new event. A base Event finishes on its first doAction, so a
    // single pass runs and deletes it.
    for (int mode : {2, 3}) {
        LogCapture capture;
        std::uint32_t ids = 5;
        BaseManager manager;
        manager.postEvent(new zul::Event(&ids));
        EXPECT_TRUE(capture.contains(
            "[Debug] [zul::EventManager<class zul::Event,class zul::EventHandler>::postEvent] "
            "GenericEventManager::postEvent() -> Anonymous event : [ id 5 ]\n"));
        // The event can be found by id while it is only posted, before any pass.
        ASSERT_NE(manager.findEvent(5), nullptr);
        manager.processEvents(handler(mode));
        EXPECT_EQ(manager.findEvent(5), nullptr) << "mode " << mode;
        EXPECT_TRUE(capture.contains("[Debug] [zul::Deleter::operator ()] Deleting Anonymous event : [ id 5 ]\n"));
    }
}

// A manager of scripted events with the log captured; ids count from 0.
class Queue : public ::testing::Test {
protected:
    // Events take ids from the fixture counter, so the first is 0, the next 1 and so on, unless a
    // test sets ids.
    ScriptedEvent* make(ScriptedEvent::Action action = {}) { return new ScriptedEvent(trace, std::move(action), &ids); }
    ScriptedEvent* post(ScriptedEvent::Action action = {}) {
        ScriptedEvent* event = make(std::move(action));
        manager.postEvent(event);
        return event;
    }
    void pass(int mode = 3) { manager.processEvents(handler(mode)); }

    LogCapture capture;
    Trace trace;
    std::uint32_t ids = 0;
    ScriptedManager manager;
};

using Ids = std::vector<std::uint32_t>;

TEST_F(Queue, ModeOneNeverStartsANewEvent) {
    ScriptedEvent* event = post();
    for (int i = 0; i < 3; ++i)
        pass(1);
    // Mode 1 only runs events that are already running, so a new event stays new and stays in the
    // manager.
    EXPECT_TRUE(trace.ran.empty());
    EXPECT_EQ(manager.findEvent(0), event);
    EXPECT_TRUE(event->isNew());
}

TEST_F(Queue, RunningEventRunsEachPassUntilDone) {
    post(finish_after(3));
    pass();
    pass();
    EXPECT_TRUE(trace.destroyed.empty());
    pass();
    // Ids(3, 0) is three copies of 0: one run per pass, with deletion at the end of the third
    // pass.
    EXPECT_EQ(trace.ran, Ids(3, 0));
    EXPECT_EQ(trace.destroyed, Ids{0});
    pass();
    EXPECT_EQ(trace.ran.size(), 3u);
}

TEST_F(Queue, EventPostedDuringAPassWaitsForTheNextPass) {
    ScriptedEvent* child = nullptr;
    post([&](ScriptedEvent& e) {
        // The child is posted from inside doAction. findEvent sees it at once, but it runs only in
        // the next pass.
        child = post();
        e.setState(zul::Event::eProcessed);
    });
    pass();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(trace.ran, Ids{0});
    EXPECT_EQ(trace.destroyed, Ids{0});
    EXPECT_EQ(manager.findEvent(1), child) << "a posted event can be found before its pass";
    EXPECT_TRUE(child->isNew());
    pass();
    EXPECT_EQ(trace.ran, (Ids{0, 1}));
    EXPECT_EQ(trace.destroyed, (Ids{0, 1}));
}

TEST_F(Queue, SortedQueueRunsByPriorityThenId) {
    manager.setSorted(true);
    // Pairs of id and priority. ids is set before each post, so the events get ids 7, 9 and 8. The
    // sorted order is lower priority first, then lower id: 8 and 9 share 100000 and 8 goes first,
    // while 7, at 500000, comes last.
    const std::pair<std::uint32_t, int> events[] = {{7, 500000}, {9, 100000}, {8, 100000}};
    for (const auto& [id, priority] : events) {
        ids = id;
        post()->setPriority(priority);
    }
    pass();
    EXPECT_EQ(trace.ran, (Ids{8, 9, 7}));
    EXPECT_EQ(trace.destroyed, (Ids{8, 9, 7}));
}

TEST_F(Queue, UnsortedQueueRunsInPostingOrder) {
    // Without setSorted, priority is ignored and posting order holds.
    post()->setPriority(500000);
    post();
    pass();
    EXPECT_EQ(trace.ran, (Ids{0, 1}));
}

TEST_F(Queue, DoneEventsLeaveAndOthersKeepTheirOrder) {
    // 1 and 3 finish in the first pass, the others keep running.
    for (int i = 0; i < 5; ++i)
        post(finish_after(i % 2 ? 1 : 100));
    pass();
    EXPECT_EQ(trace.destroyed, (Ids{1, 3}));
    std::vector<std::string> deleting;
    // Keeps only the Deleting lines, cut to start at "Deleting", to check that the log's deletion
    // order matches the Trace.
    for (const auto& line : capture.lines())
        if (line.find("] Deleting") != std::string::npos)
            deleting.push_back(line.substr(line.find("] Deleting") + 2));
    EXPECT_EQ(deleting, (std::vector<std::string>{"Deleting Scripted event : [ id 1 ]",
                                                  "Deleting Scripted event : [ id 3 ]"}));
    trace.ran.clear();
    pass();
    // The remaining events run in their original relative order.
    EXPECT_EQ(trace.ran, (Ids{0, 2, 4}));
}

TEST(EventManager, DeleteAllEventsOnAnEmptyManagerLogsItsTwoLines) {
    LogCapture capture;
    BaseManager manager;
    manager.deleteAllEvents();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::string fn = "[zul::EventManager<class zul::Event,class zul::EventHandler>::deleteAllEvents] ";
    EXPECT_NE(lines[0].find(fn + "GenericEventManager::deleteAllEvents()"), std::string::npos);
    // Even with nothing to delete, deleteAllEvents logs its header and a count of 0, and nothing
    // more.
    EXPECT_NE(lines[1].find(fn + "Events to delete = 0"), std::string::npos);
}

TEST_F(Queue, DeleteAllEventsDeletesTheQueueThenThePostedList) {
    // Event 0 keeps running and posts event 1 during the pass: one queued, one posted.
    post([&](ScriptedEvent&) { post(); });
    pass();
    manager.deleteAllEvents();
    EXPECT_TRUE(capture.contains("Events to delete = 2\n"));
    EXPECT_EQ(trace.destroyed, (Ids{0, 1}));
    EXPECT_EQ(manager.findEvent(0), nullptr);
}

TEST_F(Queue, DeleteAllEventsInsideAPassDefersTheRunningEvent) {
    // An event whose doAction empties the manager outlives its own doAction.
    bool alive_after_delete = false;
    post([&](ScriptedEvent& e) {
        // Event 2 is posted while the pass runs, so it sits in the posted list when
        // deleteAllEvents is called from inside event 0's doAction.
        ids = 2;
        post();  // to the posted list
        manager.deleteAllEvents();
        // Set to true only if 2 is already destroyed while event 0, which is still running,
        // remains readable.
        alive_after_delete = trace.destroyed == Ids{2} && e.getId() == 0;
    });
    post();  // 1
    pass();
    EXPECT_TRUE(capture.contains("Events to delete = 3\n"));
    EXPECT_TRUE(alive_after_delete);
    EXPECT_EQ(trace.ran, Ids{0}) << "the emptied queue is not run on";
    EXPECT_EQ(trace.destroyed, (Ids{2, 0, 1})) << "the posted event goes at once, the walked ones after the pass";
    EXPECT_EQ(manager.findEvent(1), nullptr);
}

TEST_F(Queue, NestedPassSkipsTheBusyEventAndDeletesNothingUnderTheOuterPass) {
    // Event 0 drives two further frames, as a modal dialog does. Event 1 finishes in the first
    // inner pass, while the outer pass has yet to reach it; event 2 is posted inside and
    // finishes in the first inner pass too.
    int outer_runs = 0;
    // On its first run, event 0 posts event 2 and drives two nested passes. Its second outer run
    // finishes it.
    post([&](ScriptedEvent& e) {
        if (++outer_runs > 1) {
            e.setState(zul::Event::eProcessed);
            return;
        }
        ids = 2;
        post();
        pass();
        pass();
    });
    post();  // 1
    pass();
    EXPECT_EQ(trace.ran, (Ids{0, 1, 2})) << "0 runs once, 1 is not run again";
    EXPECT_EQ(trace.destroyed, (Ids{2, 1})) << "2 goes with its inner pass, 1 once the outer pass is past it";
    pass();
    // Event 0 finishes on its second outer run, in this pass.
    EXPECT_EQ(trace.destroyed, (Ids{2, 1, 0}));
}

TEST_F(Queue, DeleteEventMarksDoneForTheNextPass) {
    ids = 3;
    ScriptedEvent* event = post(finish_after(100));
    pass();
    // deleteEvent only marks the event eProcessed and logs; destruction waits for the next pass.
    manager.deleteEvent(3);
    EXPECT_TRUE(event->isDone());
    const std::string fn = "[zul::EventManager<class qvtest::ScriptedEvent,class zul::EventHandler>::deleteEvent] ";
    EXPECT_TRUE(capture.contains(fn + "GenericEventManager::deleteEvent() 3\n"));
    EXPECT_TRUE(capture.contains(fn + "Event::eProcessed status set!\n"));
    EXPECT_TRUE(trace.destroyed.empty());
    pass();
    EXPECT_EQ(trace.ran.size(), 1u) << "a done event is not run again";
    EXPECT_EQ(trace.destroyed, Ids{3});

    capture.clear();
    manager.deleteEvent(3);  // gone: only the first line
    EXPECT_TRUE(capture.contains("deleteEvent() 3\n"));
    EXPECT_FALSE(capture.contains("status set"));
}

TEST_F(Queue, DeleteEventsIfMarksTheChosenQueuedAndPostedEventsDone) {
    ids = 10;
    ScriptedEvent* keptQueued = post(finish_after(100));  // 10
    ScriptedEvent* goneQueued = post(finish_after(100));  // 11
    pass();
    ScriptedEvent* goneUnpassed = post(finish_after(100));  // 12, posted only
    // The predicate is applied to queued and still-posted events alike; only 10 is kept.
    manager.deleteEventsIf([](const ScriptedEvent* e) { return e->getId() != 10; });
    EXPECT_FALSE(keptQueued->isDone());
    EXPECT_TRUE(goneQueued->isDone());
    EXPECT_TRUE(goneUnpassed->isDone());
    EXPECT_TRUE(trace.destroyed.empty()) << "nothing deleted before the pass";
    pass();
    // 11 leaves from the queue and 12 from the posted list, both in this one pass.
    EXPECT_EQ(trace.destroyed, (Ids{11, 12}));
    EXPECT_EQ(manager.findEvent(10), keptQueued);
}

TEST_F(Queue, FindEventPrefersTheQueueOverThePostedList) {
    // Events of two families (two counters) may share an id.
    ids = 4;
    ScriptedEvent* queued = post(finish_after(100));
    ScriptedEvent* posted = nullptr;
    post([&](ScriptedEvent& e) {  // 5
        if (posted)
            return;
        // A second family whose counter also starts at 4, so two live events share id 4.
        std::uint32_t other_family = 4;
        posted = new ScriptedEvent(trace, {}, &other_family);
        manager.postEvent(posted);
        // The lookup checks the queue first, so it returns the queued 4 rather than the one just
        // posted.
        EXPECT_EQ(manager.findEvent(4), queued);
        EXPECT_EQ(manager.findEvent(5), &e);
    });
    pass();
    ASSERT_NE(posted, nullptr);
    // Only the queued 4 is marked done; the posted 4 stays new.
    manager.deleteEvent(4);
    EXPECT_TRUE(queued->isDone());
    EXPECT_TRUE(posted->isNew());
    pass();  // the queued 4 leaves; the posted 4 runs and leaves
    EXPECT_EQ(manager.findEvent(4), nullptr);
    // eInvalidId matches no event.
    EXPECT_EQ(manager.findEvent(zul::Event::eInvalidId), nullptr);
}

TEST_F(Queue, SuspendAndResumeSwitchRunningAndNewEvents) {
    ScriptedEvent* running = post(finish_after(100));
    pass();
    ScriptedEvent* fresh = post(finish_after(100));
    ScriptedEvent* done = post(finish_after(100));
    // A done event keeps its state through suspend and resume.
    done->setState(zul::Event::eProcessed);

    // Suspend turns running and new events into new ones, so mode 1 then finds nothing running to
    // run.
    manager.suspendAllEvents();
    EXPECT_TRUE(running->isNew());
    EXPECT_TRUE(fresh->isNew());
    EXPECT_TRUE(done->isDone());
    trace.ran.clear();
    pass(1);
    EXPECT_TRUE(trace.ran.empty()) << "suspended events do not run";

    // Resume makes every new event running, including fresh, which was never started, so mode 1
    // runs both.
    manager.resumeAllEvents();
    EXPECT_TRUE(running->isRunning());
    EXPECT_TRUE(fresh->isRunning());
    pass(1);
    EXPECT_EQ(trace.ran, (Ids{0, 1}));
    const std::string fn = "[zul::EventManager<class qvtest::ScriptedEvent,class zul::EventHandler>::";
    EXPECT_TRUE(capture.contains(fn + "suspendAllEvents] GenericEventManager::suspendAllEvents()\n"));
    EXPECT_TRUE(capture.contains(fn + "resumeAllEvents] GenericEventManager::resumeAllEvents()\n"));
}

TEST(EventManager, HandlerCopyComesBackFromThePass) {
    using Manager = zul::EventManager<zul::Event, qvtest::CountingHandler>;
    std::uint32_t ids = 0;
    Manager manager;
    for (int i = 0; i < 3; ++i)
        manager.postEvent(new zul::Event(&ids));
    qvtest::CountingHandler mine;
    // processEvents copies the handler, uses the copy for each event and returns it. Its count of
    // 3 shows that all three events were handled.
    qvtest::CountingHandler back = manager.processEvents(mine);
    EXPECT_EQ(mine.handled, 0) << "the caller's handler is passed by value";
    EXPECT_EQ(back.handled, 3);
    // With no events left, the copy comes back unchanged and handled is still 0.
    EXPECT_EQ(manager.processEvents(mine).handled, 0) << "an empty queue hands the handler back";
}

TEST(EventManager, InstancesLogUnderTheirOwnNames) {
    struct Named : zul::EventManager<qvtest::MenuEvent, zul::EventHandler> {
        // The name passed to the EventManager constructor replaces GenericEventManager in the log
        // text.
        Named() : EventManager("MenuManager") {}
    };
    // qualifiedName writes template arguments with class or struct, as each type's name text gives
    // them.
    EXPECT_EQ((zul::EventManager<qvtest::MenuEvent, zul::EventHandler>::qualifiedName()),
              "zul::EventManager<class qvtest::MenuEvent,class zul::EventHandler>");
    EXPECT_EQ((zul::EventManager<qvtest::TipEvent, qvtest::CountingHandler>::qualifiedName()),
              "zul::EventManager<struct qvtest::TipEvent,class qvtest::CountingHandler>");
    LogCapture capture;
    std::uint32_t ids = 0;
    Named manager;
    EXPECT_EQ(manager.getName(), "MenuManager");
    EXPECT_EQ(BaseManager().getName(), "GenericEventManager");
    capture.clear();
    manager.postEvent(new qvtest::MenuEvent(&ids));
    EXPECT_TRUE(capture.contains(
        "[Debug] [zul::EventManager<class qvtest::MenuEvent,class zul::EventHandler>::postEvent] "
        "MenuManager::postEvent() -> Anonymous event : [ id 0 ]\n"));
}

TEST(EventManager, ClosingManagerDeletesEverythingAndRefusesPosts) {
    LogCapture capture;
    Trace trace;
    std::uint32_t ids = 0;
    std::uint32_t late_ids = 100;
    // A stack object owned by the test: the refused post must neither take ownership of it nor
    // delete it.
    ScriptedEvent late(trace, {}, &late_ids);
    bool found_while_closing = true;
    {
        ScriptedManager manager;
        auto* first = new ScriptedEvent(trace, {}, &ids);
        // While the manager closes, a destructor posts to it and looks an event up.
        first->on_destroy = [&] {
            manager.postEvent(&late);
            found_while_closing = manager.findEvent(1) != nullptr;
            manager.deleteEvent(1);
        };
        manager.postEvent(first);
        manager.postEvent(new ScriptedEvent(trace, {}, &ids));
        capture.clear();
    }
    // Both events are deleted, 0 first; late is not among them.
    EXPECT_EQ(trace.destroyed, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(capture.contains("Events to delete = 2\n"));
    EXPECT_FALSE(capture.contains("id 100")) << "the refused post logs nothing and the event stays ours";
    EXPECT_FALSE(capture.contains("deleteEvent"));
    EXPECT_FALSE(found_while_closing);
}

// A manager that start-up registers with its poster type, as the production manager is.
class PosterManager : public zul::EventManager<ScriptedEvent, zul::EventHandler> {
public:
    // The manager is set by hand below through setManager. The pointer is static, so it serves
    // every EventPoster<PosterManager>.
    PosterManager() : EventManager("PosterManager") {}
};

class Site : public zul::EventPoster<PosterManager> {};

TEST(EventPoster, PostsThroughTheManagerSetAtStartUp) {
    LogCapture capture;
    Trace trace;
    std::uint32_t ids = 0;
    Site site;
    ScriptedEvent orphan(trace, {}, &ids);
    // With no manager set, postEvent only warns; orphan is a stack object and stays owned here.
    site.postEvent(&orphan);  // no manager yet: stays ours
    EXPECT_TRUE(capture.contains("[Warning] [zul::EventPoster<class (anonymous namespace)::PosterManager>::postEvent] "
                                 "No event manager is set; event not posted: Scripted event : [ id 0 ]\n"));

    PosterManager manager;
    zul::EventPoster<PosterManager>::setManager(&manager);
    site.postEvent(new ScriptedEvent(trace, {}, &ids));
    EXPECT_TRUE(capture.contains("PosterManager::postEvent() -> Scripted event : [ id 1 ]\n"));
    manager.processEvents(handler(2));
    EXPECT_EQ(trace.destroyed, std::vector<std::uint32_t>{1});
    // Cleared so that the static pointer does not outlive manager.
    zul::EventPoster<PosterManager>::setManager(nullptr);
}

// Saving and loading the lists goes through an archive's operator&; this one keeps the values
// it is given and hands them back on loading.
template <bool Loading>
struct ListArchive {
    using is_loading = std::integral_constant<bool, Loading>;
    std::vector<std::vector<ScriptedEvent*>> lists;
    std::vector<bool> flags;
    std::size_t next_list = 0;

    // Saving appends a copy of the list. Loading replays the stored lists in call order, and at()
    // throws if more lists are asked for than were stored.
    ListArchive& operator&(std::vector<ScriptedEvent*>& list) {
        if (Loading)
            list = lists.at(next_list++);
        else
            lists.push_back(list);
        return *this;
    }
    ListArchive& operator&(bool& flag) {
        if (Loading)
            flag = true;  // a processing flag read back is not applied
        else
            flags.push_back(flag);
        return *this;
    }
};

TEST(EventManager, LoadedListsReplaceTheOldEventsAndCanBeFound) {
    LogCapture capture;
    Trace trace;
    std::uint32_t ids = 0;
    ScriptedManager saved;
    saved.postEvent(new ScriptedEvent(trace, finish_after(100), &ids));  // 0
    ListArchive<false> out;
    // Saving writes two lists and one bool: the first list holds event 0, and the flag is saved as
    // false.
    saved.serialize(out, 0);
    ASSERT_EQ(out.lists.size(), 2u);
    EXPECT_EQ(out.lists[0].size(), 1u);
    EXPECT_EQ(out.flags, std::vector<bool>{false});

    ScriptedManager loaded;
    loaded.postEvent(new ScriptedEvent(trace, {}, &ids));  // 1: replaced by the load
    ListArchive<true> in;
    // The first loaded list holds event 2 and a null entry, the second holds event 3. Their ids 2
    // and 3 come from the shared counter.
    in.lists = {{new ScriptedEvent(trace, {}, &ids), nullptr}, {new ScriptedEvent(trace, {}, &ids)}};  // 2, 3
    loaded.serialize(in, 0);
    // Loading deletes the manager's earlier event 1 and keeps the loaded ones.
    EXPECT_EQ(trace.destroyed, std::vector<std::uint32_t>{1});
    // The loader checks what it read before the lists are indexed (null entries dropped).
    EXPECT_EQ(loaded.findEvent(2), nullptr);
    // rebuildIndex must follow a load before findEvent can see the loaded events.
    loaded.rebuildIndex();
    EXPECT_EQ(loaded.findEvent(1), nullptr);
    ASSERT_NE(loaded.findEvent(2), nullptr);
    ASSERT_NE(loaded.findEvent(3), nullptr);
    // Not inside a pass: a post goes straight to the queue, ahead of the loaded posted list.
    loaded.postEvent(new ScriptedEvent(trace, {}, &ids));  // 4
    loaded.processEvents(handler(3));
    // Order: 1 from the load, then 2 from the first list, then 4 posted after the load, then 3
    // from the loaded posted list; the null entry does not appear.
    EXPECT_EQ(trace.destroyed, (std::vector<std::uint32_t>{1, 2, 4, 3}));
}

}  // namespace
