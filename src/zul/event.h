// Queued events and the handler that drives them.
//
// An event lives through three states: new (0) until a handler starts it, running (1) while
// its doAction has work left, done (2) once it has finished; the manager that owns it
// (zul/event_manager.h) deletes it at the end of the pass in which it is done.
#ifndef ZUL_EVENT_H
#define ZUL_EVENT_H

#include <cstdint>
#include <string>

namespace zul {

class Event {
public:
    enum State { eNew = 0, eRunning = 1, eProcessed = 2 };
    // The id with all bits set: no event.
    static constexpr std::uint32_t eInvalidId = 0xFFFFFFFFu;

    // Takes its id from the counter of its event family (each family keeps its own) and
    // raises the counter. Without a counter the event gets the invalid id.
    explicit Event(std::uint32_t* idCounter, int initialState = eNew);
    virtual ~Event();

    virtual std::string getName() const;
    // getName() + " : [ id " + id + " ]"
    virtual std::string toString() const;
    // The event's work. The base finishes at once.
    virtual void doAction();

    bool isNew() const { return state_ == eNew; }
    bool isRunning() const { return state_ == eRunning; }
    bool isDone() const { return state_ == eProcessed; }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }

    int getPriority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }

    std::uint32_t getId() const { return id_; }

    // Set while a handler runs doAction, so that a pass entered from inside that doAction
    // (a modal loop driving further frames) leaves the event alone.
    bool isBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

private:
    int state_;
    std::uint32_t id_;
    int priority_ = 0;
    bool busy_ = false;
};

// Hands events to their work by mode: 1 runs running events, 2 starts new events, 3 both.
class EventHandler {
public:
    enum Mode { eProcessRunning = 1, eStartNew = 2, eStartAndProcess = 3 };

    explicit EventHandler(int mode) : mode(mode) {}
    virtual ~EventHandler() = default;

    // Skips a busy event; by the mode, starts a new one or processes a running one. Done
    // events are left alone.
    virtual void handleEvent(Event* event);
    // busy, doAction, not busy.
    virtual void processEvent(Event* event);
    // busy, running, doAction, not busy.
    virtual void startEvent(Event* event);

    int mode;
};

// Deletes an event through its virtual destructor, with a Debug line "Deleting <toString>".
struct Deleter {
    void operator()(Event* event) const;
};

}  // namespace zul

#endif
