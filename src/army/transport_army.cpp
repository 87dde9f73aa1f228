/*
 * Handles a transport's cargo of at most one army. It counts the slots the units need, moves an
 * army onto the ship's cell and records it by id, and moves the carried army off to a cell when it
 * lands. make_longship_transport turns an army into a longship with a 20-slot transport record.
 */
#include "army/transport_army.h"

#include "app/common/army_services.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/unit.h"
#include "world/message_log.h"
#include "world/object_pools.h"
#include "zul/format.h"
#include "zul/log.h"

// Sizes 0 to 2 take one slot and size 3 takes 20; any other size is logged and takes none. For
// example, two size-1 units and one size-3 unit need 22 slots, more than a longship's 20.
int SlotsOccupied::size_to_slots(int size) {
    switch (size) {
    case 0:
    case 1:
    case 2:
        return 1;
    case 3:
        return 20;
    default:
        ZUL_LOG_INFO("SlotsOccupied::size_to_slots")
            << zul::Format("size_to_slots() -> unknown size (%1%)") % size;
        return 0;
    }
}

int SlotsOccupied::of(const std::vector<Unit*>& units) {
    int slots = 0;
    for (const Unit* unit : units)
        slots += size_to_slots(unit->size);
    return slots;
}

bool TransportArmy::hasRoomFor(const std::vector<Unit*>& units) const {
    return SlotsOccupied::of(units) <= capacity;
}

Army* TransportArmy::getCargoArmy() const { return cargo.empty() ? nullptr : get_army(cargo.front()); }

void TransportArmy::load(Army* ship, Army* army) {
    if (ship == nullptr || army == nullptr)
        return;
    if (!hasRoomFor(army->getSelectedUnits()))
        return;
    // The flag is raised before the move so the move can treat it as boarding, and it is dropped
    // again if the move fails.
    army->aboard = true;
    if (!move_army(army, ship->x, ship->y)) {
        army->aboard = false;
        return;
    }
    // assign replaces any earlier cargo, so the record holds a single army id.
    cargo.assign(1, army->id);
    army->carrier = ship->id;
    army->clearPath();
    clear_selection();
    if (const Army* carried = getCargoArmy(); carried != nullptr && carried->getUnitCount() == Army::kMaxUnits) {
        qvx::Msg::post("Transport is full and ready to go!");
        select_map_object(army);
    }
}

void TransportArmy::unload(int x, int y) {
    Army* carried = getCargoArmy();
    if (carried == nullptr)
        return;
    // The whole carried army lands, and disembarking is set only for the duration of the move. If
    // the move fails, the army goes back aboard.
    carried->selectAll();
    carried->aboard = false;
    carried->disembarking = true;
    if (move_army(carried, x, y)) {
        carried->carrier = -1;
        clearCargo();
    } else {
        carried->aboard = true;
    }
    carried->disembarking = false;
    // Cargo is cleared whenever the carried army is no longer in use, whatever the move's outcome.
    if (!carried->isInUse())
        clearCargo();
}

std::shared_ptr<TransportArmy> make_longship_transport(Army* army) {
    if (army == nullptr)
        return nullptr;
    auto record = std::make_shared<TransportArmy>(1, 20, "Drekar");
    army->transport = record;
    army->kind = Army::kLongship;
    army->updateMapPicture();
    return record;
}
