/*
 * Stores a rider/mount pairing as two unit ids in a pooled record and resolves them through
 * Unit::list on each call, so an id of -1 or out of range gives null. create fills a free pool
 * slot with the ids. On destruction the record clears the relation of whichever unit still
 * resolves.
 */
#include "world/mount_relation.h"

#include "army/unit.h"

namespace qvx {

namespace {

// Bounds-checked lookup. An in-range id returns whatever pointer the list holds in that slot.
Unit* unit_at(int id) {
    if (id < 0 || id >= static_cast<int>(Unit::list.size()))
        return nullptr;
    return Unit::list[id];
}

}  // namespace

MountRelation::MountRelation() { MountRelation::reset(); }

MountRelation* MountRelation::create(const Unit* rider, const Unit* mount) {
    MountRelation* relation = takeFreeItem(nullptr);
    if (relation == nullptr)
        return nullptr;
    relation->riderId = rider == nullptr ? -1 : rider->id;
    relation->mountId = mount == nullptr ? -1 : mount->id;
    return relation;
}

int MountRelation::reset() {
    riderId = -1;
    mountId = -1;
    return -1;
}

void MountRelation::onDestruction() {
    if (Unit* mount = unit_at(mountId))
        mount->setMountRelation(nullptr);
    if (Unit* rider = unit_at(riderId))
        rider->setMountRelation(nullptr);
}

Unit* MountRelation::getRider() const { return unit_at(riderId); }

Unit* MountRelation::getMount() const { return unit_at(mountId); }

// A null unit, or a unit that is neither rider nor mount, gets null.
Unit* MountRelation::getPartner(const Unit* unit) const {
    if (unit == nullptr)
        return nullptr;
    Unit* rider = getRider();
    Unit* mount = getMount();
    if (rider == unit)
        return mount;
    if (mount == unit)
        return rider;
    return nullptr;
}

}  // namespace qvx
