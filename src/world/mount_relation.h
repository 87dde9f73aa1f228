// The pairing of a rider unit with its mount unit (a griffon or a pegasus), pooled in
// MountRelation::list. Both units hold the relation's id; deleting the relation from its pool
// unpairs them.
//
//     qvx::MountRelation* pair = qvx::MountRelation::create(rider, mount);
//     rider->setMountRelation(pair); mount->setMountRelation(pair);
//     qvx::MountRelation::delItem(pair->id);   // both units: no relation
#ifndef QV_WORLD_MOUNT_RELATION_H
#define QV_WORLD_MOUNT_RELATION_H

#include <cstdint>

#include "world/list_obj.h"

class Unit;

namespace qvx {

class MountRelation : public ListObj, public HasStaticObjectList<MountRelation> {
public:
    MountRelation();

    // A relation in use for the two units (their ids; no owner, no construction hook); null
    // when no slot can be had. The units' own fields are left to the caller.
    static MountRelation* create(const Unit* rider, const Unit* mount);

    // Both unit ids to -1; the pool fields are left as they are. Returns -1.
    int reset() override;
    // Sets the mount's and then the rider's relation to none; the ids stay in the record.
    void onDestruction() override;

    Unit* getRider() const;
    Unit* getMount() const;
    // The other unit of the pair; null for a unit that is neither.
    Unit* getPartner(const Unit* unit) const;

    std::int32_t riderId = -1;
    std::int32_t mountId = -1;
};

}  // namespace qvx

#endif
