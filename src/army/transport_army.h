// The transport record of an army that carries another army (a longship): its kind, its
// slots, its type name and the army it carries. An army without one is no transport.
//
//     make_longship_transport(ship);          // kind 1, 20 slots, "Drekar"
//     ship->transport->load(ship, army);      // the army's selected units walk aboard
//     ship->transport->unload(x, y);          // the carried army lands on (x, y)
//
// A carried army is aboard: it keeps the ship's position, holds no place in any cell and has
// no map picture. The mover carries it along with its ship.
#ifndef QV_ARMY_TRANSPORT_ARMY_H
#define QV_ARMY_TRANSPORT_ARMY_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Army;
class Unit;

// The slots one unit takes aboard, by its size: small, normal and big 1, an army-size unit 20.
struct SlotsOccupied {
    // Any other size counts 0, with an Info line.
    static int size_to_slots(int size);
    // The slots of a list of units.
    static int of(const std::vector<Unit*>& units);
};

struct TransportArmy {
    TransportArmy() = default;
    TransportArmy(std::int32_t kind_, std::int32_t capacity_, const std::string& name_)
        : kind(kind_), capacity(capacity_), name(name_) {}

    // The boarding group fits the transport's slots (the carried army's own limit of 20 units
    // is checked when the group joins it).
    bool hasRoomFor(const std::vector<Unit*>& units) const;
    // The carried army, null when none or no longer in use.
    Army* getCargoArmy() const;
    void clearCargo() { cargo.clear(); }
    // The army's selected units walk aboard the ship (the mover joins them into an army already
    // carried); nothing for a null army or a group that does not fit.
    void load(Army* ship, Army* army);
    // The carried army walks off onto (x, y); a failed step leaves it aboard.
    void unload(int x, int y);

    std::int32_t kind = 0;      // 1 ship
    std::int32_t capacity = 0;  // slots offered
    std::string name;           // type name of the transport
    // Army pool indices of the carried armies; only the first entry is used.
    std::vector<std::int32_t> cargo;
};

// Makes the army a longship (kind 4) with a new transport record; null for a null army.
std::shared_ptr<TransportArmy> make_longship_transport(Army* army);

#endif
