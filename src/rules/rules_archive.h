// The saved fields of a unit's skills and effects (see world/save_archive.h).
//
// A skill: cooldown, level, skill id, status, innate, text (the cooldown before the level).
// An effect: effect id, origin, level, duration kind, source, age. A set: its list.
#ifndef QV_RULES_RULES_ARCHIVE_H
#define QV_RULES_RULES_ARCHIVE_H

#include "rules/effect_set.h"
#include "rules/skill_set.h"
#include "rules/skill_state.h"
#include "world/save_archive.h"

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, qvx::SkillState& skill, const unsigned int /*version*/) {
    ar & skill.cooldown;
    ar & skill.level;
    ar & skill.skillId;
    ar & skill.status;
    ar & skill.innate;
    ar & skill.text;
}

template <class Archive>
void serialize(Archive& ar, qvx::SkillSet& skills, const unsigned int /*version*/) {
    ar & skills.states;
}

template <class Archive>
void serialize(Archive& ar, qvx::Effect& effect, const unsigned int /*version*/) {
    ar & effect.effectId;
    ar & effect.origin;
    ar & effect.level;
    ar & effect.durationKind;
    ar & effect.source;
    ar & effect.age;
}

template <class Archive>
void serialize(Archive& ar, qvx::EffectSet& effects, const unsigned int /*version*/) {
    ar & effects.effects;
}

}  // namespace serialization
}  // namespace boost

#endif
