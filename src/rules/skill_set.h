// The skills a unit holds: one SkillState per skill, kept in a skill set sorted by the skills'
// names. Units, unit templates and races hold one. Adding a skill to a unit calls its logic's
// learn, removing it the logic's unlearn.
//
//     unit.skills.add(&unit, eScoutSkill, 2, false, "");  // true: newly learnt
//     std::vector<qvx::Skill*> passive;
//     unit.skills.collectByUseType(ePassiveSkill, passive, qvx::NoSkillPriority());
#ifndef QV_RULES_SKILL_SET_H
#define QV_RULES_SKILL_SET_H

#include <string>
#include <vector>

#include "rules/skill_state.h"

class Unit;

namespace qvx {

class Skill;

// A filter on a skill record's priority.
class SkillPriorityObj {
public:
    virtual ~SkillPriorityObj() = default;
    virtual bool accepts(int priority) const = 0;
};

// Accepts every priority.
class NoSkillPriority : public SkillPriorityObj {
public:
    bool accepts(int) const override { return true; }
};

// Accepts exactly one priority.
class SkillPriority : public SkillPriorityObj {
public:
    explicit SkillPriority(int priority) : priority_(priority) {}
    bool accepts(int priority) const override { return priority == priority_; }

private:
    int priority_;
};

// The three values that select the skills of one occasion on the map.
struct SkillKey {
    int type;       // SkillType
    int useType;    // SkillUseType
    int globalUse;  // SkillGlobalUse
};

// A unit's skills. The states are sorted by skill name, byte by byte; a state whose skill has
// no record keeps its place relative to the others.
class SkillSet {
public:
    // True when the set holds the skill at any level.
    bool has(int skillId) const { return find(skillId) != nullptr; }
    // The skill's state; a shared default state (skill id 0, level 1) when it is not held. The
    // two lookups have a default state each.
    const SkillState& get(int skillId) const;
    SkillState& lookup(int skillId);
    const SkillState& lookup(int skillId) const;
    // The skill's level, 0 when it is not held.
    int getLevel(int skillId) const {
        const SkillState* state = find(skillId);
        return state == nullptr ? 0 : state->level;
    }
    // The skill's cooldown, 0 when it is not held.
    int getCooldown(int skillId) const {
        const SkillState* state = find(skillId);
        return state == nullptr ? 0 : state->cooldown;
    }

    // A skill not yet held is inserted at its place by name (enabled, no cooldown, not
    // innate, with the text), and the logic learns it for the unit when there is one; answers
    // true. A skill already held keeps its state, but takes the level when force is set or
    // when the level is higher than the one held; answers false.
    bool add(Unit* unit, int skillId, int level, bool force, const std::string& text);
    // The logic unlearns the skill for the unit (when a unit is given and the skill has a
    // record, also when it is not held), then every state of the skill is erased. True when
    // unlearn was called.
    bool remove(Unit* unit, int skillId);
    // The logic of every held skill unlearns it for the unit (when one is given), in set
    // order; then the set is emptied.
    void clear(Unit* unit);
    // Applies this set as a list of changes to the unit's own skills, in order: an entry of
    // level 0 removes the skill, any other level adds it (not forced, without text).
    void applyTo(Unit& unit) const;
    // Every state's new turn: cooldowns count down, statuses but eSkillDisabled re-enable.
    void onNewTurn();

    // The collectors append, in set order, the record of every state whose record is found,
    // matches and has a priority the filter accepts.
    void collectByType(int type, std::vector<Skill*>& out, const SkillPriorityObj& filter) const;
    void collectByUseType(int useType, std::vector<Skill*>& out,
                          const SkillPriorityObj& filter) const;
    void collectByCategory(int category, std::vector<Skill*>& out,
                           const SkillPriorityObj& filter) const;
    void collectByKey(const SkillKey& key, std::vector<Skill*>& out,
                      const SkillPriorityObj& filter) const;
    void collectByBattleUse(int battleUse, std::vector<Skill*>& out,
                            const SkillPriorityObj& filter) const;
    // Every record the filter accepts, then the output list sorted by name.
    void collectSorted(std::vector<Skill*>& out, const SkillPriorityObj& filter) const;

    std::vector<SkillState> states;

private:
    const SkillState* find(int skillId) const;
    SkillState* find(int skillId);
    template <class Match>
    void collect(Match match, std::vector<Skill*>& out, const SkillPriorityObj& filter) const;
    void sortByName();
};

}  // namespace qvx

#endif
