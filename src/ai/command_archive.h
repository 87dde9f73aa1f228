// The saved fields of the computer players' command register (see world/save_archive.h).
//
// The register: its commands, each through its pointer. A command: objective, state, player,
// priority, the target cell, the scenario unit ids, the task force, the unit pool indices,
// the parameters (a pointer: null, or an object saved under its class's key). The attack
// parameters: their (empty) base part, the disposition radius, the attack factor.
#ifndef QV_AI_COMMAND_ARCHIVE_H
#define QV_AI_COMMAND_ARCHIVE_H

#include <type_traits>
#include <typeinfo>

#include <boost/serialization/export.hpp>

#include "ai/command_register.h"
#include "world/save_archive.h"
#include "zul/point_archive.h"

template <>
struct qvx::ReadThroughPointer<ai::Command> : std::true_type {};

template <class Archive>
void ai::ObjectiveParams::serialize(Archive& /*ar*/, const unsigned int /*version*/) {}

template <class Archive>
void ai::AttackCommandParams::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & boost::serialization::base_object<ObjectiveParams>(*this);
    ar & dispositionRadius;
    ar & enoughToAttackScoreK;
}

template <class Archive>
void ai::Command::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & objective;
    ar & state;
    ar & player;
    ar & priority;
    ar & pos;
    ar & unitIds;
    ar & taskForceId;
    ar & units;
    if constexpr (Archive::is_loading::value) {
        ObjectiveParams* read = nullptr;
        ar & read;
        qvx::adopt(ar, read, {&typeid(ObjectiveParams), &typeid(AttackCommandParams)});
        delete params;
        params = read;
    } else {
        ar & params;
    }
}

template <class Archive>
void ai::CommandRegister::serialize(Archive& ar, const unsigned int /*version*/) {
    ar & commands_;
}

BOOST_CLASS_EXPORT_KEY2(ai::AttackCommandParams, "ai::AttackCommandParams")

#endif
