// A unit's spell caster, pooled in SpellCaster::list; the unit holds its pool index. This is
// the record: power, casting points, the owning unit, the spell book and the spells spent.
// Casting and the caster's new turn come with the spells.
#ifndef QV_ABILITIES_SPELL_CASTER_H
#define QV_ABILITIES_SPELL_CASTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "world/list_obj.h"

namespace qvx {

// How often a spell can still be cast and how long it has been recharging.
struct SpellCoolDown {
    std::int32_t castsLeft = 0;
    std::int32_t turnsRecharged = 0;
};

// A caster's record of a spent spell; a spell without a record is ready.
struct CastedMagicState {
    std::string name;  // the spell's display name
    SpellCoolDown coolDown;
};

class SpellCaster : public ListObj, public HasStaticObjectList<SpellCaster> {
public:
    SpellCaster() = default;

    // "helpless", "weak", "normal", "above average", "strong", "very strong", "ultimate" for
    // power 0 to 6; "undefined" otherwise.
    static std::string getPowerName(int power);
    std::string getPowerName() const { return getPowerName(power); }

    std::int32_t power = 0;  // 0 to 6; spells above it are not offered
    std::int32_t maxPower = 0;
    std::int32_t castingPoints = 0;     // left this turn
    std::int32_t maxCastingPoints = 0;  // restored at each new turn
    std::int32_t spareId = -1;
    std::int32_t unitId = -1;      // the unit that owns the caster
    std::int32_t bookSerial = -1;  // the caster's spell book
    std::int32_t spareValue = 0;
    std::vector<CastedMagicState> castedMagic;
};

}  // namespace qvx

#endif
