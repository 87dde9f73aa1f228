// The skills a unit holds: one SkillState per skill, kept in a skill set. This is the set and
// its read-only lookups; adding and removing skills, with the skills' learn and unlearn hooks,
// come with the skill rules.
#ifndef QV_RULES_SKILL_SET_H
#define QV_RULES_SKILL_SET_H

#include <vector>

#include "rules/skill_state.h"

namespace qvx {

// A unit's skills.
class SkillSet {
public:
    // True when the set holds the skill at any level.
    bool has(int skillId) const { return find(skillId) != nullptr; }
    // The skill's level, 0 when it is not held.
    int getLevel(int skillId) const {
        const SkillState* state = find(skillId);
        return state == nullptr ? 0 : state->level;
    }
    // The skill's state; a shared default state (skill id 0, level 1) when it is not held.
    const SkillState& lookup(int skillId) const {
        static const SkillState none;
        const SkillState* state = find(skillId);
        return state == nullptr ? none : *state;
    }

    std::vector<SkillState> states;

private:
    const SkillState* find(int skillId) const {
        for (const SkillState& state : states)
            if (state.skillId == skillId)
                return &state;
        return nullptr;
    }
};

}  // namespace qvx

#endif
