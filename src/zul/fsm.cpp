#include "zul/fsm.h"

#include <stdexcept>

#include "zul/format.h"
#include "zul/log.h"

namespace zul {
namespace fsm {

void FSMState::addAction(const std::shared_ptr<FSMActionBase>& action) {
    if (!action)
        throw std::invalid_argument("FSMState::addAction() -> null action");
    actions_[action->name()] = action;
}

std::shared_ptr<FSMActionBase> FSMState::getAction(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

FSMObject::FSMObject(std::shared_ptr<FSMState> initial)
    : current_(std::move(initial)), pending_{nullptr, this} {
    ZUL_LOG_DEBUG("zul::fsm::FSMObject::FSMObject") << "FSMObject()";
}

FSMObject::~FSMObject() {
    pending_.event.reset();
    current_.reset();
}

void FSMObject::performAction(const std::string& name) {
    std::shared_ptr<FSMActionBase> action = current_ ? current_->getAction(name) : nullptr;
    if (!action)
        throw std::runtime_error("FSMObject::performAction() -> no action: " + name);
    ZUL_LOG_INFO("zul::fsm::FSMObject::performAction")
        << Format("FSMObject::performAction() -> %1%") % name;
    pending_.event = action->execute();
}

void FSMObject::dispatchPendingEvent() { pending_.dispatch(); }

void FSMObject::PendingSlot::dispatch() {
    if (!event)
        return;
    // Empty the slot first: the reaction may schedule the next event, and a failed reaction
    // must not leave the same event to be dispatched again.
    std::shared_ptr<FSMEvent> taken = std::move(event);
    event.reset();
    machine->respondToEvent(taken.get());
}

bool FSMObject::respondToEvent(FSMEvent* event) {
    const char* const function = "zul::fsm::FSMObject::respondToEvent";
    ZUL_LOG_DEBUG(function) << "FSMObject::respondToEvent()";
    // Local references keep each state alive while its own code runs, even if a modal loop
    // inside it dispatches the next event.
    ZUL_LOG_DEBUG(function) << "FSMObject::tearDown() - begin";
    if (std::shared_ptr<FSMState> old = current_)
        old->tearDown();
    ZUL_LOG_DEBUG(function) << "FSMObject::tearDown() - end";
    if (!event || !event->nextState)
        return false;
    std::shared_ptr<FSMState> next = event->nextState;
    current_ = next;
    ZUL_LOG_DEBUG(function) << "FSMObject::setUp() - begin";
    next->setUp();
    ZUL_LOG_DEBUG(function) << "FSMObject::setUp() - end";
    return true;
}

}  // namespace fsm
}  // namespace zul
