/*
 * Gives events their ids and base behaviour and moves them through their states; a handler marks
 * an event busy around doAction so nested passes skip it.
 */
#include "zul/event.h"

#include "zul/format.h"
#include "zul/log.h"

namespace zul {

// Post-increment: with the counter at 5, the event gets id 5 and the counter becomes 6.
Event::Event(std::uint32_t* idCounter, int initialState)
    : state_(initialState), id_(idCounter ? (*idCounter)++ : eInvalidId) {}

Event::~Event() = default;

std::string Event::getName() const { return "Anonymous event"; }

std::string Event::toString() const { return getName() + " : [ id " + std::to_string(id_) + " ]"; }

void Event::doAction() { state_ = eProcessed; }

void EventHandler::handleEvent(Event* event) {
    if (event->isBusy())
        return;
    if (event->isNew()) {
        if (mode == eStartNew || mode == eStartAndProcess)
            startEvent(event);
    } else if (event->isRunning()) {
        if (mode == eProcessRunning || mode == eStartAndProcess)
            processEvent(event);
    }
}

void EventHandler::processEvent(Event* event) {
    event->setBusy(true);
    event->doAction();
    event->setBusy(false);
}

void EventHandler::startEvent(Event* event) {
    event->setBusy(true);
    // Running is set before doAction, so an action that does not finish stays running for later
    // processEvent calls.
    event->setState(Event::eRunning);
    event->doAction();
    event->setBusy(false);
}

void Deleter::operator()(Event* event) const {
    if (!event)
        return;
    // The log line comes before delete because toString needs the living object.
    ZUL_LOG_DEBUG("zul::Deleter::operator ()") << Format("Deleting %1%") % event->toString();
    delete event;
}

}  // namespace zul
