// The one queue of posted unit production events of a game, and the handler that runs them.
//
// Sites post their events through their EventPoster base, abilities post directly; once per
// new turn of every player (human, computer and neutral alike), after the sites' turn,
// Player::onNewTurn hands the manager a UnitFactory, which counts down the new events and
// runs the running ones of the player whose turn it is. Events of other players are left
// alone, so every event waits for its own owner's turns:
//
//     posted new, countdown 2, in turn T   -> counted to 1 in T's pass, running in T+1, runs T+2
//     posted running in turn T             -> runs in T's pass
//     posted by an event during a pass    -> waits for the next pass
//
// The manager owns its events and deletes each once it is done (at the end of the pass) and
// when a game stops (the per-game reset, which the program's shut-down runs too). Events run
// in posting order.
#ifndef QV_SITES_UNIT_PRODUCE_MANAGER_H
#define QV_SITES_UNIT_PRODUCE_MANAGER_H

#include "sites/unit_produce_event.h"
#include "zul/event_manager.h"

// Counts a new event of the current player down, runs a running one (execute, not forced);
// other players' events are not touched. It marks nothing busy and sets no state itself.
class UnitFactory : public zul::EventHandler {
public:
    UnitFactory() : zul::EventHandler(eStartAndProcess) {}

    void processEvent(zul::Event* event) override;
    void startEvent(zul::Event* event) override;
};

class UnitProduceManager : public zul::EventManager<UnitProduceBaseEvent, UnitFactory> {
public:
    // Named "UnitProduceManager" in its log lines. The first manager constructed becomes the
    // manager that every site's postEvent reaches.
    UnitProduceManager();
    ~UnitProduceManager() override;

    // The queue and the events posted during a pass (the saved game's checks read them).
    using zul::EventManager<UnitProduceBaseEvent, UnitFactory>::queuedEvents;
    using zul::EventManager<UnitProduceBaseEvent, UnitFactory>::postedEvents;
    // The events queued and posted (not yet taken into a pass).
    int getEventCount() const { return static_cast<int>(queuedEvents().size() + postedEvents().size()); }
};

// The game's production queue. It is never destroyed: the static objects it would log to at
// exit may be gone by then, and every game's end empties it anyway.
extern UnitProduceManager& unitProduceManager;

// One production pass for the current player (the new turn's step).
void process_production_events();

#endif
