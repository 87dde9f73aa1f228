/*
 * Connects the production queue to the turn. A UnitFactory is given each queued event and counts
 * down or runs those of the current player, leaving the rest alone. The single heap-made manager
 * registers itself as the posting target, and the per-game reset empties it, or sets its events
 * aside and hands them back.
 */
#include "sites/unit_produce_manager.h"

#include <functional>
#include <memory>

#include "world/game_state.h"
#include "world/player.h"
#include "zul/event_poster.h"

namespace {

UnitProduceBaseEvent* production_event(zul::Event* event) {
    // Unchecked cast; it relies on this manager holding only UnitProduceBaseEvent objects.
    return static_cast<UnitProduceBaseEvent*>(event);
}

bool owned_by_current_player(const UnitProduceBaseEvent* event) {
    return current_player != nullptr && event->ownerId == current_player->getId();
}

}  // namespace

void UnitFactory::processEvent(zul::Event* event) {
    UnitProduceBaseEvent* production = production_event(event);
    if (owned_by_current_player(production))
        production->execute(false);
}

void UnitFactory::startEvent(zul::Event* event) {
    UnitProduceBaseEvent* production = production_event(event);
    if (owned_by_current_player(production))
        production->countDown();
}

UnitProduceManager::UnitProduceManager()
    : zul::EventManager<UnitProduceBaseEvent, UnitFactory>("UnitProduceManager") {
    // A later manager, such as the reset's temporary one, does not take over posting.
    if (zul::EventPoster<UnitProduceManager>::getManager() == nullptr)
        zul::EventPoster<UnitProduceManager>::setManager(this);
}

UnitProduceManager::~UnitProduceManager() {
    // Unregisters only itself, so destroying the temporary copy leaves the main manager
    // registered.
    if (zul::EventPoster<UnitProduceManager>::getManager() == this)
        zul::EventPoster<UnitProduceManager>::setManager(nullptr);
}

UnitProduceManager& unitProduceManager = *new UnitProduceManager();

namespace {
// Posted events belong to the game that posted them: a new game or a load starts empty (a
// load sets the running game's events aside and hands them back if it is refused).
const qvx::GameStateReset unit_produce_manager_reset(
    qvx::GameStage::kQueues, "unitProduceManager", [] { unitProduceManager.deleteAllEvents(); },
    []() -> std::function<void()> {
        auto kept = std::make_shared<UnitProduceManager>();
        // Moves the running game's events into the copy; the returned lambda swaps them back.
        kept->swapEvents(unitProduceManager);
        return [kept] { unitProduceManager.swapEvents(*kept); };
    });
}  // namespace

// A fresh handler is made for each pass.
void process_production_events() { unitProduceManager.processEvents(UnitFactory()); }
