// The transport record of an army that carries another army (a longship): its kind, its
// slots, its type name and the army it carries. An army without one is no transport.
#ifndef QV_ARMY_TRANSPORT_ARMY_H
#define QV_ARMY_TRANSPORT_ARMY_H

#include <cstdint>
#include <string>
#include <vector>

struct TransportArmy {
    std::int32_t kind = 0;      // 1 ship
    std::int32_t capacity = 0;  // slots offered
    std::string name;           // type name of the transport
    // Army pool indices of the carried armies; only the first entry is used.
    std::vector<std::int32_t> cargo;
};

#endif
