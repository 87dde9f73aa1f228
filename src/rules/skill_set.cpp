/*
 * Keeps a unit's skills as a vector of SkillState in skill-name order and ties them to the global
 * skill records. Lookups walk the vector for the id. add, remove and clear change the vector and,
 * when a unit is given, call the record's logic to learn or unlearn the skill for that unit. The
 * name order and every collector resolve ids through find_skill, so they depend on unit_skills
 * being loaded: the collectors skip a state that has no record, and sorting leaves such a state in
 * place.
 */
#include "rules/skill_set.h"

#include <algorithm>

#include "abilities/skill_logic.h"
#include "army/unit.h"
#include "rules/skill.h"

namespace qvx {

namespace {

// Whether a's skill name comes before b's; false unless both skills have records.
bool comes_before(const SkillState& a, const SkillState& b) {
    const Skill* skillA = find_skill(a.skillId);
    const Skill* skillB = find_skill(b.skillId);
    return skillA != nullptr && skillB != nullptr && compare_skill_names(skillA, skillB);
}

// Null both when no record has the id and when the record has no logic; callers skip learn and
// unlearn in either case.
SkillLogic* logic_of(int skillId) {
    const Skill* skill = find_skill(skillId);
    return skill == nullptr ? nullptr : skill->impl;
}

}  // namespace

const SkillState* SkillSet::find(int skillId) const {
    for (const SkillState& state : states)
        if (state.skillId == skillId)
            return &state;
    return nullptr;
}

SkillState* SkillSet::find(int skillId) {
    // Reuses the const walk and casts the result back, since this overload is only called on a
    // non-const set.
    return const_cast<SkillState*>(static_cast<const SkillSet*>(this)->find(skillId));
}

const SkillState& SkillSet::get(int skillId) const {
    static const SkillState none;
    const SkillState* state = find(skillId);
    return state == nullptr ? none : *state;
}

SkillState& SkillSet::lookup(int skillId) {
    static SkillState none;
    SkillState* state = find(skillId);
    if (state != nullptr)
        return *state;
    // Every miss resets the one shared state, so a reference kept from an earlier miss sees the
    // reset too, and writes to it never reach the set.
    none = SkillState();  // a caller may have written into it
    return none;
}

const SkillState& SkillSet::lookup(int skillId) const {
    // Goes through the non-const overload, so it returns the same shared default and resets it on
    // a miss.
    return const_cast<SkillSet*>(this)->lookup(skillId);
}

bool SkillSet::add(Unit* unit, int skillId, int level, bool force, const std::string& text) {
    if (SkillState* held = find(skillId)) {
        // With level 2 held, adding level 1 keeps level 2 unless force is set, which lowers it to
        // 1; learn is not called again.
        if (force || level > held->level)
            held->level = level;
        return false;
    }
    states.emplace_back(level, 0, skillId, eSkillEnabled, false, text);
    // The new state sits at the end, so the insertion sort moves only that state, past at most
    // every other one, before learn runs.
    sortByName();
    if (unit != nullptr)
        if (SkillLogic* logic = logic_of(skillId))
            logic->learn(unit);
    return true;
}

bool SkillSet::remove(Unit* unit, int skillId) {
    bool unlearnt = false;
    if (unit != nullptr)
        if (SkillLogic* logic = logic_of(skillId)) {
            // Called before the states are erased, so the logic runs while the skill is still
            // held.
            logic->unlearn(unit);
            unlearnt = true;
        }
    states.erase(std::remove_if(states.begin(), states.end(),
                                [skillId](const SkillState& s) { return s.skillId == skillId; }),
                 states.end());
    return unlearnt;
}

void SkillSet::clear(Unit* unit) {
    if (unit != nullptr) {
        // unlearn may change the set; go through a copy of the ids.
        std::vector<int> ids;
        for (const SkillState& state : states)
            ids.push_back(state.skillId);
        for (int skillId : ids)
            if (SkillLogic* logic = logic_of(skillId))
                logic->unlearn(unit);
    }
    states.clear();
}

void SkillSet::applyTo(Unit& unit) const {
    // A copy, in case the set is the unit's own.
    const std::vector<SkillState> changes = states;
    for (const SkillState& change : changes) {
        // For a change list {Scout level 2, Healing level 0}, Scout is added or raised to 2, and
        // Healing is removed with its unlearn.
        if (change.level != 0)
            unit.skills.add(&unit, change.skillId, change.level, false, std::string());
        else
            unit.skills.remove(&unit, change.skillId);
    }
}

void SkillSet::onNewTurn() {
    for (SkillState& state : states)
        state.onNewTurn();
}

template <class Match>
void SkillSet::collect(Match match, std::vector<Skill*>& out,
                       const SkillPriorityObj& filter) const {
    for (const SkillState& state : states) {
        Skill* skill = find_skill(state.skillId);
        // Each state's record is looked up again on every call; a state whose record is missing
        // adds nothing.
        if (skill != nullptr && match(*skill) && filter.accepts(skill->priority))
            out.push_back(skill);
    }
}

void SkillSet::collectByType(int type, std::vector<Skill*>& out,
                             const SkillPriorityObj& filter) const {
    collect([type](const Skill& s) { return s.type == type; }, out, filter);
}

void SkillSet::collectByUseType(int useType, std::vector<Skill*>& out,
                                const SkillPriorityObj& filter) const {
    collect([useType](const Skill& s) { return s.useType == useType; }, out, filter);
}

void SkillSet::collectByCategory(int category, std::vector<Skill*>& out,
                                 const SkillPriorityObj& filter) const {
    collect([category](const Skill& s) { return s.category == category; }, out, filter);
}

void SkillSet::collectByKey(const SkillKey& key, std::vector<Skill*>& out,
                            const SkillPriorityObj& filter) const {
    collect(
        [&key](const Skill& s) {
            return s.type == key.type && s.useType == key.useType && s.globalUse == key.globalUse;
        },
        out, filter);
}

void SkillSet::collectByBattleUse(int battleUse, std::vector<Skill*>& out,
                                  const SkillPriorityObj& filter) const {
    collect([battleUse](const Skill& s) { return s.battleUse == battleUse; }, out, filter);
}

void SkillSet::collectSorted(std::vector<Skill*>& out, const SkillPriorityObj& filter) const {
    collect([](const Skill&) { return true; }, out, filter);
    // The sort covers the whole output list, including entries that were in it before the call.
    std::stable_sort(out.begin(), out.end(), compare_skill_names);
}

// A stable insertion sort: comes_before is not a strict order over states without records,
// which must not move past the others.
void SkillSet::sortByName() {
    // With Flight and Scout held, a new Healing at the end swaps past Scout and stops at Flight. A
    // neighbour without a record stops it at once, since comes_before answers false.
    for (std::size_t i = 1; i < states.size(); ++i)
        for (std::size_t j = i; j > 0 && comes_before(states[j], states[j - 1]); --j)
            std::swap(states[j], states[j - 1]);
}

}  // namespace qvx
