// The unit's skill and effect wrappers: each hands its arguments to the unit's own skill set
// or effect set, with the unit itself as the unit.
#include "army/unit.h"

bool Unit::addSkill(int skillId, int level, bool forced, const std::string& text) {
    return skills.add(this, skillId, level, forced, text);
}

bool Unit::removeSkill(int skillId) { return skills.remove(this, skillId); }

bool Unit::addEffect(int effectId, int level) {
    return effects.push(*this, qvx::Effect(effectId, level));
}

void Unit::removeEffect(int effectId) { effects.purge(*this, effectId); }

// An "effect" entry is pushed by its kind's stacking rules; a "noeffect" entry (or one of
// level 0 or less) takes every effect of that id away.
void Unit::applyEffectSet(const qvx::EffectStateList& list) {
    for (const qvx::EffectStateData& entry : list) {
        if (entry.isApplied())
            addEffect(entry.effectId, entry.level);
        else
            removeEffect(entry.effectId);
    }
}
