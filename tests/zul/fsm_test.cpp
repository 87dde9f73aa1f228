/*
 * Exercises the zul finite-state machine: a state's named action builds an event, performAction
 * only stores that event in a pending slot, and dispatchPendingEvent applies it. The shared
 * Journal records each state's setUp, tearDown and destruction in order, and LogCapture shows the
 * log lines each call writes. Machine's member functions are the action targets. Except for quit,
 * each builds a fresh JournalState, wraps it in an event and notes it in lastBuilt, so tests can
 * reach the pending state without keeping it alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "log_capture.h"
#include "zul/fsm.h"

namespace {

using zul::fsm::FSMAction;
using zul::fsm::FSMEvent;
using zul::fsm::FSMObject;
using zul::fsm::FSMState;

// Declared ahead because JournalState's constructor binds Machine's member functions and is
// defined only after Machine is complete.
class Machine;
using Journal = std::vector<std::string>;

// A state that writes its set-up and tear-down into the machine's journal.
class JournalState : public FSMState {
public:
    // Registers the three actions "Game Menu", "Play Game" and "Quit" on every state built, so any
    // state can lead to any other.
    JournalState(const std::string& name, Machine* machine, Journal* journal);
    // Writes "<name> destroyed", so the journal must still exist when the last owner of the state
    // lets it go.
    ~JournalState() override;

    void setUp() override;
    void tearDown() override;

    // Runs inside setUp, after the journal entry; tests use it to act or throw in the middle of a
    // dispatch.
    std::function<void()> onSetUp;

private:
    // Not owned; it points at the Journal the Machine was built with.
    Journal* journal_;
};

// The start state is built while the base is constructed and is not set up; its constructor only
// stores `this` and binds the actions to it.
class Machine : public FSMObject {
public:
    // The journal outlives the machine: its states write into it as they die.
    explicit Machine(Journal& journal)
        : FSMObject(std::make_shared<JournalState>("Game Menu", this, &journal)), journal(journal) {}

    // Each call builds a new state object, even when a state of that name is current.
    std::shared_ptr<FSMEvent> toMenu() { return to("Game Menu"); }
    std::shared_ptr<FSMEvent> toPlay() { return to("Play Game"); }
    // An event without a state: dispatching it tears the current state down but keeps it current.
    std::shared_ptr<FSMEvent> quit() { return std::make_shared<FSMEvent>(); }

    // Prints "-" when no state is current, so it can be called at any time.
    std::string currentName() const { return getCurrentState() ? getCurrentState()->getName() : "-"; }

    Journal& journal;
    // Weak, so holding it keeps no state alive; tests check expired() to see when a pending state
    // has been released.
    std::weak_ptr<FSMState> lastBuilt;

private:
    // Shared by toMenu and toPlay: the event's state is the only strong owner once lastBuilt has
    // taken its weak copy.
    std::shared_ptr<FSMEvent> to(const std::string& name) {
        auto state = std::make_shared<JournalState>(name, this, &journal);
        lastBuilt = state;
        return std::make_shared<FSMEvent>(state);
    }
};

JournalState::JournalState(const std::string& name, Machine* machine, Journal* journal)
    : FSMState(name, machine), journal_(journal) {
    // Each action binds the machine pointer; the name given here is the key performAction and
    // getAction look up.
    addAction(std::make_shared<FSMAction<Machine>>("Game Menu", &Machine::toMenu, machine));
    addAction(std::make_shared<FSMAction<Machine>>("Play Game", &Machine::toPlay, machine));
    addAction(std::make_shared<FSMAction<Machine>>("Quit", &Machine::quit, machine));
}

// Lets the tests see exactly when the machine drops a state, relative to tearDown and setUp.
JournalState::~JournalState() { journal_->push_back(getName() + " destroyed"); }

// The entry is written before the hook runs, so it is in the journal even when the hook throws.
void JournalState::setUp() {
    journal_->push_back(getName() + " setUp");
    if (onSetUp)
        onSetUp();
}

void JournalState::tearDown() { journal_->push_back(getName() + " tearDown"); }

// The message part of each captured line (after "[function] ").
std::vector<std::string> messages(const qvtest::LogCapture& capture) {
    std::vector<std::string> result;
    for (const auto& line : capture.lines()) {
        // The search for "] " starts at "[zul::", which skips the earlier "] " after the
        // timestamp, thread id and level; e.g. "... [Info] [zul::fsm::FSMObject::setUp]
        // FSMObject::setUp() - end" gives "FSMObject::setUp() - end".
        auto end = line.find("] ", line.find("[zul::"));
        result.push_back(line.substr(end + 2));
    }
    return result;
}

// Constructing the machine logs at Debug level and makes the start state current without calling
// its setUp, so the journal stays empty.
TEST(StateMachine, ConstructorLogsAndLeavesInitialStateNotSetUp) {
    qvtest::LogCapture capture;
    Journal journal;
    Machine machine(journal);
    EXPECT_TRUE(capture.contains("[Debug] [zul::fsm::FSMObject::FSMObject] FSMObject()\n"));
    EXPECT_EQ(machine.currentName(), "Game Menu");
    EXPECT_TRUE(machine.journal.empty());
}

TEST(StateMachine, ChangeHappensAtNextDispatchOldTearDownFirst) {
    Journal journal;
    Machine machine(journal);
    // Called by hand because the constructor never sets up the start state; the clear that follows
    // leaves only what the dispatch writes.
    machine.getCurrentState()->setUp();
    machine.journal.clear();

    qvtest::LogCapture capture;
    // Only logs and stores the event: the current state and the journal stay unchanged until the
    // dispatch.
    machine.performAction("Play Game");
    EXPECT_EQ(machine.currentName(), "Game Menu");
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(capture.contains(
        "[Info] [zul::fsm::FSMObject::performAction] FSMObject::performAction() -> Play Game\n"));

    capture.clear();
    machine.dispatchPendingEvent();
    EXPECT_EQ(machine.currentName(), "Play Game");
    // The order: the old state is torn down, then released when the new one replaces it, and only
    // then is the new state set up.
    EXPECT_EQ(machine.journal,
              (Journal{"Game Menu tearDown", "Game Menu destroyed", "Play Game setUp"}));
    EXPECT_EQ(messages(capture),
              (Journal{"FSMObject::respondToEvent()", "FSMObject::tearDown() - begin",
                       "FSMObject::tearDown() - end", "FSMObject::setUp() - begin",
                       "FSMObject::setUp() - end"}));
    EXPECT_FALSE(machine.hasPendingEvent());

    // The slot is empty now: a second dispatch does nothing and logs nothing.
    capture.clear();
    machine.journal.clear();
    machine.dispatchPendingEvent();
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_EQ(capture.text(), "");
}

// A "Quit" event carries no state. Dispatching it tears "Game Menu" down and logs no setUp, yet
// that state stays current.
TEST(StateMachine, QuitTearsDownAndKeepsTheState) {
    Journal journal;
    Machine machine(journal);
    qvtest::LogCapture capture;
    machine.performAction("Quit");
    EXPECT_TRUE(capture.contains("FSMObject::performAction() -> Quit\n"));
    EXPECT_TRUE(machine.journal.empty());

    capture.clear();
    machine.dispatchPendingEvent();
    EXPECT_EQ(machine.journal, (Journal{"Game Menu tearDown"}));
    EXPECT_EQ(machine.currentName(), "Game Menu");
    EXPECT_EQ(messages(capture),
              (Journal{"FSMObject::respondToEvent()", "FSMObject::tearDown() - begin",
                       "FSMObject::tearDown() - end"}));

    FSMEvent empty;
    // Called directly with an event that carries no state, respondToEvent answers false.
    EXPECT_FALSE(machine.respondToEvent(&empty));
}

// Looking up an unknown name throws with the name in the message, and the event that was already
// pending survives untouched.
TEST(StateMachine, UnknownActionThrowsAndChangesNothing) {
    Journal journal;
    Machine machine(journal);
    machine.performAction("Play Game");  // something already pending stays pending
    std::weak_ptr<FSMState> pending = machine.lastBuilt;
    try {
        machine.performAction("Load Game");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FSMObject::performAction() -> no action: Load Game");
    }
    EXPECT_EQ(machine.currentName(), "Game Menu");
    // The state from the first action is still owned by the pending event after the throw.
    EXPECT_FALSE(pending.expired());
    machine.dispatchPendingEvent();
    EXPECT_EQ(machine.currentName(), "Play Game");
}

// A second performAction before the dispatch drops the first pending event, so its state dies at
// once and never appears in tearDown or setUp.
TEST(StateMachine, SecondActionBeforeDispatchReplacesTheFirst) {
    Journal journal;
    Machine machine(journal);
    machine.performAction("Play Game");
    std::weak_ptr<FSMState> first = machine.lastBuilt;
    machine.performAction("Game Menu");
    EXPECT_TRUE(first.expired());  // released undispatched
    machine.dispatchPendingEvent();
    // "Game Menu" to "Game Menu" still runs the full change: the current state goes down and a
    // newly built one of the same name comes up.
    EXPECT_EQ(machine.journal, (Journal{"Play Game destroyed", "Game Menu tearDown",
                                        "Game Menu destroyed", "Game Menu setUp"}));
}

TEST(StateMachine, ActionDuringSetUpWaitsForTheNextDispatch) {
    Journal journal;
    Machine machine(journal);
    machine.performAction("Play Game");
    // The cast holds because to() only ever builds JournalState objects.
    auto play = std::static_pointer_cast<JournalState>(machine.lastBuilt.lock());
    play->onSetUp = [&machine] { machine.performAction("Quit"); };
    // Drops the test's strong reference so the pending event stays the state's only owner.
    play.reset();

    // The "Quit" stored during setUp becomes the new pending event and is not applied in this
    // dispatch.
    machine.dispatchPendingEvent();
    EXPECT_EQ(machine.currentName(), "Play Game");
    EXPECT_TRUE(machine.hasPendingEvent());
    machine.journal.clear();
    machine.dispatchPendingEvent();
    EXPECT_EQ(machine.journal, (Journal{"Play Game tearDown"}));
}

// An exception from the new state's setUp leaves dispatchPendingEvent, yet the slot is already
// empty and the new state already current.
TEST(StateMachine, FailedReactionLeavesTheSlotEmpty) {
    Journal journal;
    Machine machine(journal);
    machine.performAction("Play Game");
    auto play = std::static_pointer_cast<JournalState>(machine.lastBuilt.lock());
    play->onSetUp = [] { throw std::runtime_error("no map"); };
    play.reset();
    EXPECT_THROW(machine.dispatchPendingEvent(), std::runtime_error);
    EXPECT_FALSE(machine.hasPendingEvent());
    EXPECT_EQ(machine.currentName(), "Play Game");
}

// The machine's destructor calls no tearDown; "Game Menu setUp" comes from the manual call at the
// start.
TEST(StateMachine, DestructorDoesNotTearDown) {
    Journal journal;
    {
        Machine machine(journal);
        machine.getCurrentState()->setUp();
        machine.performAction("Play Game");
    }
    // The pending state goes first, then the current one; neither is torn down.
    EXPECT_EQ(journal, (Journal{"Game Menu setUp", "Play Game destroyed", "Game Menu destroyed"}));
}

// Actions are looked up by name: getAction gives null for an unknown name, and adding one under a
// name already used replaces the old one.
TEST(StateMachine, StateLooksActionsUpByNameAndReplacesSameName) {
    Journal journal;
    Machine machine(journal);
    FSMState& state = *machine.getCurrentState();
    EXPECT_EQ(state.getOwner(), &machine);
    EXPECT_EQ(state.getAction("Nothing"), nullptr);
    auto replacement = std::make_shared<FSMAction<Machine>>("Play Game", &Machine::quit, &machine);
    state.addAction(replacement);
    EXPECT_EQ(state.getAction("Play Game"), replacement);
    EXPECT_EQ(state.getAction("Play Game")->name(), "Play Game");
    // A null action is refused with std::invalid_argument.
    EXPECT_THROW(state.addAction(nullptr), std::invalid_argument);
}

}  // namespace
