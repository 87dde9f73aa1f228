// A queue of owned events, handed to a handler once per pass.
//
// E is an event class derived from zul::Event, H a handler with the operations of
// zul::EventHandler. The owner runs processEvents once per frame (or per turn); an event
// posted while a pass runs waits for the next pass. Events that are done at the end of a pass
// are deleted through zul::Deleter.
//
// Passes may nest: a doAction that drives further frames (a modal dialog) runs further passes
// of the same manager from inside a pass. The outer pass walks its own list of the events it
// started with, and an event that a pass further up the stack still has to walk is never
// deleted under it: it is parked until that pass has finished.
//
// No lock is taken: a manager and its events belong to one thread at a time.
#ifndef ZUL_EVENT_MANAGER_H
#define ZUL_EVENT_MANAGER_H

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "zul/event.h"
#include "zul/log.h"
#include "zul/type_name.h"

namespace zul {

template <class E, class H>
class EventManager {
public:
    using EventType = E;
    using HandlerType = H;

    explicit EventManager(std::string name = "GenericEventManager") : name_(std::move(name)) {}

    // Closes the manager (later posts are ignored), then deletes every event.
    virtual ~EventManager() {
        closed_ = true;
        deleteAllEvents();
        std::vector<E*> parked;
        parked.swap(parked_);
        for (E* event : parked)
            Deleter()(event);
    }

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Takes ownership of the event. While the manager is closing the event is not taken (it
    // stays with the caller) and nothing is logged; a null event is ignored.
    virtual void postEvent(E* event) {
        if (closed_ || !event)
            return;
        static const std::string& function = *new std::string(qualifiedName() + "::postEvent");
        ZUL_LOG_DEBUG(function) << name_ << "::postEvent() -> " << event->toString();
        (processing_ ? incoming_ : queue_).push_back(event);
        index_.emplace(event->getId(), event);
    }

    // One pass. The handler is taken by value: the pass works on that copy and hands it back
    // afterwards, with whatever the pass changed in it.
    virtual H processEvents(H handler) {
        takePostedEvents();
        if (sorted_)
            std::stable_sort(queue_.begin(), queue_.end(), &EventManager::comesFirst);
        if (queue_.empty())
            return handler;

        processing_ = true;
        {
            const std::vector<E*> walk(queue_);
            WalkGuard guard(*this, walk);
            for (E* event : walk)
                handler.handleEvent(event);
        }

        std::vector<E*> finished;
        finished.swap(parked_);
        std::vector<E*> kept;
        kept.reserve(queue_.size());
        for (E* event : queue_) {
            if (isFinished(event)) {
                finished.push_back(event);
                unindex(event);
            } else {
                kept.push_back(event);
            }
        }
        queue_.swap(kept);
        dispose(finished);
        if (walks_.empty())
            processing_ = false;
        return handler;
    }

    // Deletes every queued and posted event.
    void deleteAllEvents() {
        static const std::string& function = *new std::string(qualifiedName() + "::deleteAllEvents");
        ZUL_LOG_DEBUG(function) << name_ << "::deleteAllEvents()";
        ZUL_LOG_DEBUG(function) << "Events to delete = " << (queue_.size() + incoming_.size());
        std::vector<E*> queued;
        std::vector<E*> posted;
        queued.swap(queue_);
        posted.swap(incoming_);
        index_.clear();
        dispose(queued);
        dispose(posted);
    }

    // Marks the event with that id done, so that the next pass removes and deletes it.
    void deleteEvent(std::uint32_t id) {
        if (closed_)
            return;
        static const std::string& function = *new std::string(qualifiedName() + "::deleteEvent");
        ZUL_LOG_DEBUG(function) << name_ << "::deleteEvent() " << id;
        if (E* event = findEvent(id)) {
            event->setState(Event::eProcessed);
            ZUL_LOG_DEBUG(function) << "Event::eProcessed status set!";
        }
    }

    // Marks every queued and posted event for which pred answers true done, as deleteEvent
    // does: the next pass removes and deletes them.
    template <class Pred>
    void deleteEventsIf(Pred pred) {
        if (closed_)
            return;
        for (auto* list : {&queue_, &incoming_})
            for (E* event : *list)
                if (pred(static_cast<const E*>(event)))
                    event->setState(Event::eProcessed);
    }

    // The first queued event with that id, else the first posted one; null when there is none
    // or the manager is closing.
    E* findEvent(std::uint32_t id) const {
        if (closed_)
            return nullptr;
        const auto range = index_.equal_range(id);
        if (range.first == range.second)
            return nullptr;
        if (std::next(range.first) == range.second)
            return range.first->second;
        // Events of different families (each with its own counter) may share an id.
        for (const auto* list : {&queue_, &incoming_})
            for (E* event : *list)
                if (event->getId() == id)
                    return event;
        return nullptr;
    }

    // Puts every running event back to new (not run): the state of a suspended event.
    void suspendAllEvents() {
        static const std::string& function = *new std::string(qualifiedName() + "::suspendAllEvents");
        ZUL_LOG_DEBUG(function) << name_ << "::suspendAllEvents()";
        setStates(Event::eRunning, Event::eNew);
    }

    // Sets every new event running.
    void resumeAllEvents() {
        static const std::string& function = *new std::string(qualifiedName() + "::resumeAllEvents");
        ZUL_LOG_DEBUG(function) << name_ << "::resumeAllEvents()";
        setStates(Event::eNew, Event::eRunning);
    }

    std::string getName() const { return name_; }
    // The events queued and posted.
    std::size_t eventCount() const { return queue_.size() + incoming_.size(); }

    // When set, each pass first sorts the queue by priority, then by id, both ascending.
    void setSorted(bool sorted) { sorted_ = sorted; }
    bool isSorted() const { return sorted_; }

    // The qualified name under which the instance logs, as the Windows build printed it:
    // "zul::EventManager<class alw::MenuEvent,class zul::EventHandler>".
    // The log names are never destroyed: a manager that is itself a static object may still log
    // from its destructor at exit, after the statics made later have gone.
    static const std::string& qualifiedName() {
        static const std::string& text = *new std::string(
            "zul::EventManager<" + TypeName<E>::get() + "," + TypeName<H>::get() + ">");
        return text;
    }

    // Saved games: the queue, the posted list and the processing flag, in this order. The
    // events are written through their pointers. Loading first deletes what the manager
    // holds; the loaded flag is not applied (a loaded manager is never inside a pass). The
    // loader checks the events it read, then calls rebuildIndex.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        if (Archive::is_loading::value && (!queue_.empty() || !incoming_.empty()))
            deleteAllEvents();
        ar & queue_;
        ar & incoming_;
        bool processing = processing_;
        ar & processing;
        if (Archive::is_loading::value)
            index_.clear();
    }
    // The lookup by id made again from both lists (after they were read); null entries are
    // dropped.
    void rebuildIndex() {
        for (auto* list : {&queue_, &incoming_})
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        index_.clear();
        for (const auto* list : {&queue_, &incoming_})
            for (E* event : *list)
                index_.emplace(event->getId(), event);
    }

    // The two managers exchange their events (the queue and the posted list). Neither may be
    // inside a pass. Loading a saved game sets a game's events aside this way.
    void swapEvents(EventManager& other) {
        queue_.swap(other.queue_);
        incoming_.swap(other.incoming_);
        index_.swap(other.index_);
    }
    // Takes the events for which pred answers true out of both lists without deleting them
    // (a refused load hands them back to the code that owns them).
    template <class Pred>
    void dropEventsIf(Pred pred) {
        for (auto* list : {&queue_, &incoming_})
            list->erase(std::remove_if(list->begin(), list->end(), pred), list->end());
        rebuildIndex();
    }

protected:
    // For a manager's own postEvent and processEvents: the queue, and the events posted
    // during the running pass, which the next pass appends to the queue.
    const std::vector<E*>& queuedEvents() const { return queue_; }
    const std::vector<E*>& postedEvents() const { return incoming_; }
    // The first step of a pass: appends the posted events to the queue.
    void takePostedEvents() {
        queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
        incoming_.clear();
    }
    // Reorders the queue by the comparison, keeping the order of events it finds equal.
    template <class Less>
    void stableSortQueue(Less less) {
        std::stable_sort(queue_.begin(), queue_.end(), less);
    }
    // Whether the end of a pass removes and deletes the event: every done event, unless a
    // manager keeps some done events queued for a while (their owner reads them first).
    virtual bool isFinished(const E* event) const { return event->isDone(); }

private:
    // Registers the list that a pass walks, for as long as it walks it.
    class WalkGuard {
    public:
        WalkGuard(EventManager& manager, const std::vector<E*>& walk) : manager_(manager) {
            manager_.walks_.push_back(&walk);
        }
        ~WalkGuard() { manager_.walks_.pop_back(); }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;

    private:
        EventManager& manager_;
    };

    static bool comesFirst(const E* a, const E* b) {
        if (a->getPriority() != b->getPriority())
            return a->getPriority() < b->getPriority();
        return a->getId() < b->getId();
    }

    void unindex(E* event) {
        const auto range = index_.equal_range(event->getId());
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == event) {
                index_.erase(it);
                return;
            }
        }
    }

    // Deletes events that have left the lists, in order. One that a pass further up the stack
    // has yet to walk is marked done (so that pass leaves it alone) and parked until then.
    void dispose(const std::vector<E*>& events) {
        if (events.empty())
            return;
        std::unordered_set<const E*> walked;
        for (const auto* walk : walks_)
            walked.insert(walk->begin(), walk->end());
        for (E* event : events) {
            if (walked.count(event)) {
                event->setState(Event::eProcessed);
                parked_.push_back(event);
            } else {
                Deleter()(event);
            }
        }
    }

    void setStates(int from, int to) {
        for (auto* list : {&queue_, &incoming_})
            for (E* event : *list)
                if (event->getState() == from)
                    event->setState(to);
    }

    std::vector<E*> queue_;
    std::vector<E*> incoming_;
    bool processing_ = false;
    bool closed_ = false;
    bool sorted_ = false;
    std::string name_;

    // Every queued and posted event by id.
    std::unordered_multimap<std::uint32_t, E*> index_;
    // The lists that the passes on the stack walk, outermost first.
    std::vector<const std::vector<E*>*> walks_;
    // Events out of the lists that an outer pass still walks.
    std::vector<E*> parked_;
};

}  // namespace zul

#endif
