/*
 * Runs dialogs as queued events: a UIEvent owns one dialog and advances it one update per run
 * under the dialog's mutex, UIEventHandler starts waiting events and runs running ones, and
 * UIManager decides in each pass which events run and which only redraw. Posting an event sends
 * every unfinished pending event back to waiting and suspended. A pass then runs the newest
 * unfinished blocking event alone, or all events when none blocks, but only when the handler is
 * active. The handler's result carries the answer of the last event that ended in the pass. Busy
 * flags set around each run let a nested pass recognise events of an outer pass and leave them
 * alone.
 */
#include "alw/ui_manager.h"

#include <allegro.h>

#include <mutex>

#include "alw/dialog.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

namespace {

// The id counter shared by every UIEvent, handed to the base event.
std::uint32_t g_ui_event_ids = 0;

}  // namespace

// ---- Events

UIEvent::UIEvent(AllegroDialogBase* dialog, bool blocking)
    : zul::Event(&g_ui_event_ids, eRunning),
      dialog_(dialog),
      blocking_(blocking),
      done_(std::make_shared<zul::ConditionVar>()) {
    // The dialog is built as soon as the event exists; its player starts only on the first run.
    if (dialog_)
        dialog_->construct();
}

UIEvent::~UIEvent() {
    if (dialog_) {
        {
            // The inner scope releases the lock before the delete, so the mutex is not held while
            // its dialog goes.
            std::lock_guard<std::recursive_mutex> lock(dialog_->getMutex());
            ZUL_LOG_DEBUG("alw::UIEvent::~UIEvent") << zul::Format("deleting dialog %1%") % dialog_->getName();
        }
        delete dialog_;
        dialog_ = nullptr;
    }
    // Waiters wake only after the dialog is gone; the shared_ptr keeps the signal alive for them
    // beyond the event.
    done_->notify();
}

void UIEvent::doAction() {
    if (!dialog_) {
        setState(eProcessed);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(dialog_->getMutex());
    ZUL_LOG_DEBUG("alw::UIEvent::doAction") << zul::Format("begin %1% (), locked=%3%") % dialog_->getName() % "" % true;

    if (!initialized_) {
        dialog_->initPlayer(dialog_->getDialogArray());
        initialized_ = true;
    }
    char answer = 0;
    // A result given through close wins over the player: the event ends with accepted set when the
    // byte is nonzero, without another update.
    if (dialog_->getResult(answer)) {
        accepted_ = answer != 0;
        setState(eProcessed);
        ZUL_LOG_INFO("alw::UIEvent::doAction") << "Dialog processed (force close)";
    } else {
        dialog_->runQueuedCommands();
        // Queued commands still run while suspended; only the player update is skipped.
        if (suspended_) {
            dialog_->doScreenUpdate();
        } else if (dialog_->getPlayer()) {
            int closingObject = -1;
            // A non-blocking dialog whose player ends stays running, but doPostAction still sets
            // the answer, so a UIEventEx calls back each time.
            if (dialog_->doUpdate(closingObject, blocking_) == 0) {
                if (blocking_) {
                    setState(eProcessed);
                    ZUL_LOG_INFO("alw::UIEvent::doAction") << "Dialog processed (in update)";
                }
                doPostAction(closingObject);
            }
        } else {
            // Without a player and without a result the event stays running and does nothing.
            ZUL_LOG_INFO("alw::UIEvent::doAction") << "dialog->getPlayer() is no more!";
        }
    }
    ZUL_LOG_DEBUG("alw::UIEvent::doAction")
        << zul::Format("end %1% (%2%)") % dialog_->getName() % static_cast<const void*>(dialog_);
}

void UIEvent::doPostAction(int object) {
    ZUL_LOG_INFO("alw::UIEvent::doPostAction") << zul::Format("Update result (obj) == %1%") % object;
    accepted_ = dialog_ && dialog_->isResultIndex(object);
}

UIEventEx::UIEventEx(AllegroDialogBase* dialog, bool blocking, std::shared_ptr<zul::logic::Condition> callback)
    : UIEvent(dialog, blocking), callback_(std::move(callback)) {}

UIEventEx::~UIEventEx() { callback_.reset(); }

void UIEventEx::doPostAction(int object) {
    // The answer is set first so that the callback sees this ending's answer.
    UIEvent::doPostAction(object);
    if (callback_)
        callback_->evaluate(isAccepted());
}

// ---- Handler

UIEventHandler::UIEventHandler(bool active) : zul::EventHandler(eStartAndProcess), active(active) {}

void UIEventHandler::handleEvent(zul::Event* event) {
    // A busy event is inside doAction or startEvent further up the stack; running it again would
    // reenter its dialog, so it is at most redrawn.
    if (event->isBusy()) {
        auto* ui = static_cast<UIEvent*>(event);
        if (ui->isSuspended() && ui->getDialog()) {
            std::lock_guard<std::recursive_mutex> lock(ui->getDialog()->getMutex());
            ui->getDialog()->doScreenUpdate();
        }
        return;
    }
    zul::EventHandler::handleEvent(event);
}

void UIEventHandler::processEvent(zul::Event* event) {
    auto* ui = static_cast<UIEvent*>(event);
    ui->setBusy(true);
    ui->doAction();
    ui->setBusy(false);
    // The result changes only when this event ended; otherwise the earlier result of the pass
    // stands.
    if (ui->isDone())
        result = ui->isAccepted();
}

void UIEventHandler::startEvent(zul::Event* event) {
    auto* ui = static_cast<UIEvent*>(event);
    AllegroDialogBase* dialog = ui->getDialog();
    if (!dialog)
        return;
    ui->setBusy(true);
    // A dialog whose player closed in its last update, or that was closed by close (another
    // thread's answer, say), ends now, even while it waits.
    const DIALOG_PLAYER* player = dialog->getPlayer();
    char answer = 0;
    if ((player && player->res == D_CLOSE) || dialog->getResult(answer)) {
        // Cleared so that doAction updates or ends the event instead of only redrawing it.
        ui->setSuspended(false);
        ui->doAction();
        if (ui->isDone())
            result = ui->isAccepted();
    }
    if (ui->isSuspended()) {
        std::lock_guard<std::recursive_mutex> lock(dialog->getMutex());
        dialog->doScreenUpdate();
    }
    ui->setBusy(false);
}

// ---- Manager

UIManager::UIManager() : zul::EventManager<UIEvent, UIEventHandler>("UIManager") {}

void UIManager::postEvent(UIEvent* event) {
    // Example: with dialog A running, posting B makes A new and suspended, so A only redraws until
    // a pass chooses it again. Ended events keep their state.
    for (const auto* list : {&queuedEvents(), &postedEvents()})
        for (UIEvent* queued : *list) {
            if (queued->isDone())
                continue;
            queued->setState(zul::Event::eNew);
            queued->setSuspended(true);
        }
    zul::EventManager<UIEvent, UIEventHandler>::postEvent(event);
}

UIEventHandler UIManager::processEvents(UIEventHandler handler) {
    takePostedEvents();
    // Stable, so each group keeps posting order and the last blocking event in the queue is the
    // newest.
    stableSortQueue([](const UIEvent* a, const UIEvent* b) { return !a->isBlocking() && b->isBlocking(); });
    const std::vector<UIEvent*>& queue = queuedEvents();
    if (queue.empty())
        return handler;

    // Events that have ended (a modal one kept for its runner) are never brought back.
    bool blocking = false;
    // Only unfinished events count, so a done modal event kept queued blocks nothing.
    for (const UIEvent* event : queue)
        blocking = blocking || (event->isBlocking() && !event->isDone());
    const bool run = handler.active;
    UIEvent* chosen = nullptr;
    // Example: queue [n1, b1, b2] runs only b2; n1 and b1 wait suspended. An inactive handler
    // chooses none, so nothing runs.
    if (blocking && run)
        for (auto it = queue.rbegin(); it != queue.rend() && !chosen; ++it)
            if (!(*it)->isDone())
                chosen = *it;
    for (UIEvent* event : queue) {
        if (event->isDone())
            continue;
        const bool runs = blocking ? event == chosen : run;
        event->setState(runs ? zul::Event::eRunning : zul::Event::eNew);
        event->setSuspended(!runs);
    }

    handler = zul::EventManager<UIEvent, UIEventHandler>::processEvents(handler);
    lastHandler_ = handler;
    return handler;
}

bool UIManager::hasBlockingDialog() const {
    // Done blocking events count here too, unlike in getBlockingDialog.
    for (const UIEvent* event : queuedEvents())
        if (event->isBlocking())
            return true;
    return false;
}

AllegroDialogBase* UIManager::getBlockingDialog() const {
    // Queue order, so this finds the oldest unfinished blocking event.
    for (const UIEvent* event : queuedEvents())
        if (event->isBlocking() && !event->isDone() && event->getDialog())
            return event->getDialog();
    return nullptr;
}

bool UIManager::isMouseOverDialog() const {
    for (const UIEvent* event : queuedEvents()) {
        if (!event->isRunning() || !event->isBlocking() || !event->getDialog())
            continue;
        const DIALOG_PLAYER* player = event->getDialog()->getPlayer();
        // mouse_obj is -1 when the pointer is over none of the player's objects.
        if (player && player->mouse_obj > -1)
            return true;
    }
    return false;
}

void UIManager::setSuspended(bool suspended) {
    for (UIEvent* event : queuedEvents()) {
        // No state changes here; done events are included.
        event->setSuspended(suspended);
        if (event->getDialog())
            event->getDialog()->setComponentsSuspended(suspended);
    }
}

}  // namespace alw
