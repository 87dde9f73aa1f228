// The saved fields of spell casters (see world/save_archive.h): the ListObj part, power,
// maximum power, casting points, their maximum, a spare value, a spare id, the owning unit,
// the spell book, then the spells spent (name, casts left, turns recharged).
#ifndef QV_ABILITIES_SPELL_CASTER_ARCHIVE_H
#define QV_ABILITIES_SPELL_CASTER_ARCHIVE_H

#include "abilities/spell_caster.h"
#include "world/save_archive.h"
#include "world/world_archive.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, qvx::SpellCoolDown& coolDown, const unsigned int /*version*/) {
    ar & coolDown.castsLeft;
    ar & coolDown.turnsRecharged;
}

template <class Archive>
void serialize(Archive& ar, qvx::CastedMagicState& state, const unsigned int /*version*/) {
    ar & state.name;
    ar & state.coolDown;
}

template <class Archive>
void serialize(Archive& ar, qvx::SpellCaster& caster, const unsigned int /*version*/) {
    ar & base_object<ListObj>(caster);
    ar & caster.power;
    ar & caster.maxPower;
    ar & caster.castingPoints;
    ar & caster.maxCastingPoints;
    ar & caster.spareValue;
    ar & caster.spareId;
    ar & caster.unitId;
    ar & caster.bookSerial;
    ar & caster.castedMagic;
}

}  // namespace serialization
}  // namespace boost

#endif
