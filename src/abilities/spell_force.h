// The queue of spell events and the handler that runs them.
//
// Books post the events of their casts to the one spell force. Whoever drives the queue runs
// a pass with a handler: the army command right after a cast with a handler that holds no
// click (an event that needs no target acts at once), the play screen's map click with a
// handler for the clicked cell (every waiting event then takes that cell as its target and
// acts when it lies within the spell's range, or is dropped when it does not):
//
//     qvx::GlobalMagicHandler handler = qvx::spell_force().processEvents(
//         qvx::GlobalMagicHandler(cell));
//     if (handler.done) ...   // the click was used by a spell
//
// Events are handled in the order in which they were posted. A waiting event belongs to the
// turn in which it was cast: the queue is emptied at the end of every player's turn and when
// a game stops (nothing has been charged for a waiting event).
#ifndef QV_ABILITIES_SPELL_FORCE_H
#define QV_ABILITIES_SPELL_FORCE_H

#include "zul/event.h"
#include "zul/event_manager.h"
#include "zul/point.h"

namespace qvx {

class GlobalSpellEvent;

class GlobalMagicHandler : public zul::EventHandler {
public:
    // A handler of no click: events that wait for a target keep waiting.
    GlobalMagicHandler();
    // A handler of a click on the cell.
    explicit GlobalMagicHandler(const zul::Point& cell);

    // Runs a running spell event: at once when it needs no target; with a click, when the
    // click lies in range (done is then set), else the event is dropped.
    void processEvent(zul::Event* event) override { onProcessReady(event); }
    void onProcessReady(zul::Event* event);
    // Gives a click to the event as its target; false without a click.
    bool handleMouseClick(GlobalSpellEvent& event);

    zul::Point target;  // the clicked cell, or the no-click point
    bool done = false;  // an event acted on this handler's click
};

class SpellForce : public zul::EventManager<zul::Event, GlobalMagicHandler> {
public:
    // "SpellForceManager"; the spell books' poster points at the newest spell force.
    SpellForce();
    ~SpellForce() override;

    // The events posted or queued, in handling order (tests, the unit description).
    std::size_t size() const { return queuedEvents().size() + postedEvents().size(); }
};

// The start-up objects of the spells (built together on first use, in their fixed order).
SpellForce& spell_force();
// (-1, -1): the target of a handler of no click.
const zul::Point& no_click_point();
// Empties the spell force: at the end of a player's turn and when a game stops.
void clear_spell_events();

}  // namespace qvx

#endif
