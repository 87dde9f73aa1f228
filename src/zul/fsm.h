// A small finite-state machine of named states and named actions.
//
// A state offers actions by name. Performing an action on the machine asks the current state
// for the action of that name; the action builds the next state and hands it over in an event,
// which waits in the machine's pending slot. The switch happens at the next
// dispatchPendingEvent (once per frame): the old state's tearDown, then the change of the
// current state, then the new state's setUp. There is no stack and no table of states: a state
// lives while the machine holds it as current, while a pending event holds it, or while anyone
// else keeps a pointer to it.
//
// The machine takes no lock: actions are performed and events dispatched on one thread.
#ifndef ZUL_FSM_H
#define ZUL_FSM_H

#include <map>
#include <memory>
#include <string>

namespace zul {
namespace fsm {

class FSMObject;
class FSMState;

// What an action hands to the machine: the state to switch to, or none (the current state is
// then only torn down, as when quitting).
struct FSMEvent {
    FSMEvent() = default;
    explicit FSMEvent(std::shared_ptr<FSMState> next) : nextState(std::move(next)) {}

    std::shared_ptr<FSMState> nextState;
};

class FSMActionBase {
public:
    virtual ~FSMActionBase() = default;
    // Builds the event that leads to the next state.
    virtual std::shared_ptr<FSMEvent> execute() = 0;
    // The name under which a state offers the action.
    virtual std::string name() const = 0;
};

// An action carried out by a member function of an owner object (the owner is not owned).
template <class T>
class FSMAction : public FSMActionBase {
public:
    using Function = std::shared_ptr<FSMEvent> (T::*)();

    FSMAction(std::string name, Function function, T* owner)
        : name_(std::move(name)), function_(function), owner_(owner) {}

    std::shared_ptr<FSMEvent> execute() override { return (owner_->*function_)(); }
    std::string name() const override { return name_; }

private:
    std::string name_;
    Function function_;
    T* owner_;
};

// Base of every state. States add their actions in their constructors.
class FSMState {
public:
    FSMState(std::string name, FSMObject* owner) : name_(std::move(name)), owner_(owner) {}
    virtual ~FSMState() = default;
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    virtual FSMObject* getOwner() { return owner_; }
    virtual const FSMObject* getOwner() const { return owner_; }
    virtual void setUp() = 0;
    virtual void tearDown() = 0;

    // Stores the action under the name it gives itself, replacing an earlier one of that name.
    // The action must not be null.
    void addAction(const std::shared_ptr<FSMActionBase>& action);
    // The action offered under that name, or null.
    std::shared_ptr<FSMActionBase> getAction(const std::string& name) const;

    const std::string& getName() const { return name_; }

private:
    std::string name_;
    std::map<std::string, std::shared_ptr<FSMActionBase>> actions_;
    FSMObject* owner_;
};

// Base of a machine. The initial state becomes current without being set up: the owner sets
// it up when it starts. The destructor releases the pending event and the current state
// without tearing the current state down.
class FSMObject {
public:
    explicit FSMObject(std::shared_ptr<FSMState> initial);
    virtual ~FSMObject();
    FSMObject(const FSMObject&) = delete;
    FSMObject& operator=(const FSMObject&) = delete;

    // Switches from the current state to the event's state: the current state's tearDown, the
    // change, the new state's setUp; answers true. An event without a state only tears the
    // current state down (it stays current) and answers false.
    virtual bool respondToEvent(FSMEvent* event);

    // Executes the current state's action of that name and keeps the event it returns as the
    // pending one, replacing (and releasing undispatched) one still pending. Nothing switches
    // before the next dispatch. Throws std::runtime_error
    // "FSMObject::performAction() -> no action: <name>" when the current state does not offer
    // the action (or there is no current state); the machine is then unchanged.
    void performAction(const std::string& name);

    // Hands the pending event, if any, to respondToEvent. The slot is empty afterwards, also
    // when the reaction throws; an action performed during the reaction stays pending for the
    // next dispatch.
    void dispatchPendingEvent();

    const std::shared_ptr<FSMState>& getCurrentState() const { return current_; }
    bool hasPendingEvent() const { return static_cast<bool>(pending_.event); }

private:
    // The pending event and the machine it is dispatched to.
    struct PendingSlot {
        std::shared_ptr<FSMEvent> event;
        FSMObject* machine;
        void dispatch();
    };

    std::shared_ptr<FSMState> current_;
    PendingSlot pending_;
};

}  // namespace fsm
}  // namespace zul

#endif
