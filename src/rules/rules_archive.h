// The saved fields of a unit's skills and effects and of unit templates (see
// world/save_archive.h).
//
// A skill: cooldown, level, skill id, status, innate, text (the cooldown before the level).
// An effect: effect id, origin, level, duration kind, source, age. A set: its list.
#ifndef QV_RULES_RULES_ARCHIVE_H
#define QV_RULES_RULES_ARCHIVE_H

#include <cstdint>

#include "rules/effect_set.h"
#include "rules/skill_set.h"
#include "rules/skill_state.h"
#include "rules/unit_template.h"
#include "world/save_archive.h"

namespace qvx {

// The numbers of a unit template that a saved game holds, in their saved order. Its names,
// pictures, alignment and skill and effect sets are not saved.
inline constexpr std::int32_t UnitTemplate::*kSavedTemplateNumbers[] = {
    &UnitTemplate::type,    &UnitTemplate::builderId, &UnitTemplate::race,   &UnitTemplate::hero,
    &UnitTemplate::offw,    &UnitTemplate::offw2,     &UnitTemplate::defw,   &UnitTemplate::mount,
    &UnitTemplate::age,     &UnitTemplate::attexp,    &UnitTemplate::wdefexp, &UnitTemplate::sdefexp,
    &UnitTemplate::kills,   &UnitTemplate::helmet,    &UnitTemplate::mail,   &UnitTemplate::boots,
    &UnitTemplate::cost,    &UnitTemplate::upkeep,    &UnitTemplate::food,
};

}  // namespace qvx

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

template <class Archive>
void serialize(Archive& ar, UnitTemplate& record, const unsigned int /*version*/) {
    for (std::int32_t UnitTemplate::*number : qvx::kSavedTemplateNumbers)
        ar & (record.*number);
}

}  // namespace serialization
}  // namespace boost

#endif
