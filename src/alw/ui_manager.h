// Dialogs as queued events, and the queue that runs them one update per frame.
//
// To show a dialog, wrap it in a UIEvent (or a UIEventEx, which calls back with the answer)
// and post it to a UIManager; the scene hands every UI manager a UIEventHandler once per
// frame. In a manager's pass the newest blocking dialog alone runs, or, without a blocking
// one, every dialog; the others are only redrawn so that they stay visible. A blocking dialog
// ends when its player ends (on an exit button, say) or when it was closed with close; a
// non-blocking one only by close. The answer (accepted: ended on the dialog's accepting
// object, or the byte given to close) reaches the caller through the handler's result after
// the pass, the callback of a UIEventEx, or the handler copy the manager keeps, which a modal
// runner reads before removing its own manager. An ended event is deleted with its dialog in
// the same pass, unless it is modal: a modal event stays queued (done) until its manager goes.
//
// Passes may nest: a modal dialog run from a widget's callback runs frames, and so passes of
// the lower managers, while the pass that runs the callback is still on the stack. Such a
// lower manager is suspended (only redraws), the dialog inside the callback included, and
// nothing is deleted under the outer pass.
//
// All of it runs on the render thread inside the scene's frame. The event's run holds the
// dialog's mutex, so a thread that queues a command under that mutex never interleaves with an
// update. The done signal may be waited on from any thread.
#ifndef ALW_UI_MANAGER_H
#define ALW_UI_MANAGER_H

#include <memory>
#include <string>

#include "zul/condition.h"
#include "zul/event.h"
#include "zul/event_manager.h"

namespace alw {

class AllegroDialogBase;

class UIEvent : public zul::Event {
public:
    // Owns the dialog and builds it; running, with the next dialog event id.
    UIEvent(AllegroDialogBase* dialog, bool blocking);
    // Deletes the dialog (under its mutex for the log line), then sets the done signal.
    ~UIEvent() override;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    std::string getName() const override { return "UIEvent"; }
    // One frame of the dialog, under its mutex: starts the player the first time; ends the
    // event when the dialog was closed (the answer given to close); runs the queued
    // commands; then, when suspended, only redraws; otherwise updates the player once, and
    // when the player has ended (a blocking dialog's event then ends) takes the answer from
    // the object that ended it.
    void doAction() override;
    // accepted = whether the object is the dialog's accepting one.
    virtual void doPostAction(int object);

    AllegroDialogBase* getDialog() const { return dialog_; }
    bool isBlocking() const { return blocking_; }
    bool isAccepted() const { return accepted_; }
    bool isInitialized() const { return initialized_; }
    bool isSuspended() const { return suspended_; }
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool isModal() const { return modal_; }
    // A modal event is not deleted by its manager when it ends: its runner reads it first.
    void setModal() { modal_ = true; }
    // Set when the event (and its dialog) is deleted.
    std::shared_ptr<zul::ConditionVar> getDoneSignal() const { return done_; }

private:
    AllegroDialogBase* dialog_;
    bool blocking_;
    bool accepted_ = false;
    bool initialized_ = false;
    bool suspended_ = false;
    bool modal_ = false;
    std::shared_ptr<zul::ConditionVar> done_;
};

// A dialog event that calls back with the answer each time its player ends.
class UIEventEx : public UIEvent {
public:
    UIEventEx(AllegroDialogBase* dialog, bool blocking, std::shared_ptr<zul::logic::Condition> callback);
    ~UIEventEx() override;

    // The answer as UIEvent's, then the callback evaluated with it.
    void doPostAction(int object) override;

private:
    std::shared_ptr<zul::logic::Condition> callback_;
};

// Starts new dialog events and runs running ones (mode 3). result: the answer of the last
// dialog that ended in its pass. active: true only for the top UI manager of the scene.
class UIEventHandler : public zul::EventHandler {
public:
    explicit UIEventHandler(bool active = false);

    // A dialog event busy in a pass further up (its update runs a modal layer) is only
    // redrawn while suspended, and otherwise left alone.
    void handleEvent(zul::Event* event) override;
    // Runs the event; when it has ended, result = its answer.
    void processEvent(zul::Event* event) override;
    // A waiting event: finishes it when its player has just closed or close has closed it, and
    // redraws it while it stays suspended.
    void startEvent(zul::Event* event) override;

    bool result = false;
    bool active;
};

class UIManager : public zul::EventManager<UIEvent, UIEventHandler> {
public:
    UIManager();

    // Every event already queued or posted waits (new, suspended); then the event is queued
    // (posted during a pass).
    void postEvent(UIEvent* event) override;
    // One pass: non-blocking events first, each group in posting order; with a blocking event
    // the newest blocking one alone runs (when the handler is active), without one all run
    // (when active); the rest wait. The handler comes back with the pass's result and a copy
    // is kept. Ended events are deleted, unless modal.
    UIEventHandler processEvents(UIEventHandler handler) override;

    // A queued event (posted ones not counted).
    bool hasEvents() const { return !queuedEvents().empty(); }
    // A queued blocking event.
    bool hasBlockingDialog() const;
    // The dialog of the first queued blocking event not done yet; null when there is none.
    AllegroDialogBase* getBlockingDialog() const;
    // The pointer is over a widget of a running blocking dialog.
    bool isMouseOverDialog() const;
    // Suspends (or resumes) every queued event and its dialog's widgets.
    void setSuspended(bool suspended);
    // The handler of the last pass that ran events.
    const UIEventHandler& getLastHandler() const { return lastHandler_; }

protected:
    bool isFinished(const UIEvent* event) const override { return event->isDone() && !event->isModal(); }

private:
    UIEventHandler lastHandler_;
};

}  // namespace alw

#endif
