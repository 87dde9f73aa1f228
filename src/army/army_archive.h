// The saved fields of armies, their transport records and units (see world/save_archive.h).
#ifndef QV_ARMY_ARMY_ARCHIVE_H
#define QV_ARMY_ARMY_ARCHIVE_H

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

#include <boost/serialization/split_free.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include "army/army.h"
#include "army/transport_army.h"
#include "army/unit.h"
#include "rules/rules_archive.h"
#include "world/save_archive.h"
#include "world/world_archive.h"
#include "zul/point_archive.h"

namespace qvx {

// An army's transport record in Boost's form of a shared pointer (a record of class version 1,
// never tracked, holding the pointer): armies that shared a record share one record again
// after loading.
struct TransportField {
    std::shared_ptr<TransportArmy>* record;
};

// A unit's resistances as saved: poison, disease, crHit, stun, morale, slavery, weapon, then
// magic. The fire resistance is not saved and reads back as 0.
struct UnitResistances {
    std::array<std::int32_t, 9>* values;
};

template <>
struct ReadThroughPointer<TransportArmy> : std::true_type {};

}  // namespace qvx

BOOST_CLASS_VERSION(qvx::TransportField, 1)
BOOST_CLASS_TRACKING(qvx::TransportField, boost::serialization::track_never)
BOOST_SERIALIZATION_SPLIT_FREE(qvx::TransportField)

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, TransportArmy& transport, const unsigned int /*version*/) {
    ar & transport.kind;
    ar & transport.capacity;
    ar & transport.name;
    ar & transport.cargo;
}

template <class Archive>
void save(Archive& ar, const qvx::TransportField& field, const unsigned int /*version*/) {
    const TransportArmy* record = field.record->get();
    ar << record;
}

template <class Archive>
void load(Archive& ar, qvx::TransportField& field, const unsigned int /*version*/) {
    TransportArmy* record = nullptr;
    ar >> record;
    *field.record = qvx::objects_of(ar).share(record);
}

template <class Archive>
void serialize(Archive& ar, qvx::UnitResistances& resistances, const unsigned int /*version*/) {
    std::array<std::int32_t, 9>& values = *resistances.values;
    for (const int i : {2, 3, 4, 5, 6, 7, 8, 0})
        ar & values[i];
    if constexpr (Archive::is_loading::value)
        values[1] = 0;
}

}  // namespace serialization
}  // namespace boost

template <class Archive>
void Army::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<MapObj>(*this);
    ar & unitSlots;
    ar & selected;
    ar & food;
    ar & commandable;
    ar & kind;
    ar & path;
    ar & savedScreenValue;
    ar & done;
    ar & openMoveDialog;
    qvx::TransportField field{&transport};
    ar & field;
    ar & aboard;
    ar & carrier;
}

template <class Archive>
void Unit::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<ListObj>(*this);
    ar & type;
    ar & upkeep;
    ar & race;
    ar & skin;
    ar & summoned;
    ar & veteran;
    ar & age;
    ar & size;
    ar & hitPoints;
    ar & maxHitPoints;
    ar & baseHitPoints;
    ar & food;
    ar & ration;
    ar & maxFood;
    ar & fedState;
    ar & poison;
    ar & range;
    ar & detect;
    ar & attackExp;
    ar & weaponDefenceExp;
    ar & shieldDefenceExp;
    ar & kills;
    ar & battles;
    ar & accuracy;
    ar & secondAttack;
    ar & secondWeaponDefence;
    ar & secondShieldDefence;
    ar & doubleDamage;
    ar & stun;
    ar & criticalHit;
    ar & spearWontBreak;
    ar & bearShield;
    ar & energy;
    ar & maxEnergy;
    ar & maxMoves;
    ar & weapon;
    ar & secondWeapon;
    ar & shield;
    ar & arrows;
    ar & mount;
    ar & helmet;
    ar & mail;
    ar & boots;
    ar & moves;
    ar & wage;
    ar & savings;
    ar & armour;
    ar & hero;
    ar & racist;
    ar & birthplace;
    ar & skills;
    ar & effects;
    qvx::UnitResistances saved{&resistances};
    ar & saved;
    ar & spellCaster;
    ar & trample;
    ar & maxArrows;
    ar & name;
    ar & mountRelation;
    ar & lifeType;
    if constexpr (Archive::is_loading::value)
        relinkRecords();
}

#endif
