// The choice a skill logic keeps between uses (a long jump's direction, an assassin's target, a
// thief's site): one slot for the whole game. A logic that finds a choice stored under its own
// skill id acts on it without asking again; a new choice replaces the old one. "Use skill"
// clears the slot before its units act, so an order from the army menu always asks afresh.
// An army or a site is kept by its pool slot and generation (PoolRef): once it has left the
// game, even when a newcomer has taken its slot, the choice is no longer there.
//
//     pending_skill_choice.store(std::make_unique<qvx::JumpLogicData>(...), state.id);
//     if (pending_skill_choice.holdsFor(state.id)) ...
//     pending_skill_choice.clear();
#ifndef QV_ABILITIES_SKILL_LOGIC_DATA_H
#define QV_ABILITIES_SKILL_LOGIC_DATA_H

#include <cstdint>
#include <memory>

#include "world/list_obj.h"

class Army;
class StaticMapObj;

namespace qvx {

// The base of every stored choice; a logic keeps its own subclass.
class SkillLogicData {
public:
    virtual ~SkillLogicData() = default;
};

// A long jump: direction 0 North, 1 South, 2 East, 3 West; distance 0 to 2 for one to three
// squares.
class JumpLogicData : public SkillLogicData {
public:
    JumpLogicData(std::int32_t direction_, std::int32_t distance_) : direction(direction_), distance(distance_) {}
    std::int32_t direction;
    std::int32_t distance;
};

// The army an assassin strikes; target.get() is null once it has left the game.
class AssassinationLogicData : public SkillLogicData {
public:
    explicit AssassinationLogicData(PoolRef<Army> target_) : target(target_) {}
    PoolRef<Army> target;
};

// The site a thief steals from: none named when there was none to choose; site.get() is null
// once the named one has left the game.
class ThievingLogicData : public SkillLogicData {
public:
    explicit ThievingLogicData(PoolRef<StaticMapObj> site_) : site(site_) {}
    PoolRef<StaticMapObj> site;
};

}  // namespace qvx

class PendingSkillChoice {
public:
    // The stored choice (null: none) and the id of the skill that stored it (-1: none).
    qvx::SkillLogicData* get() const { return data_.get(); }
    int skillId() const { return skillId_; }
    // A choice is stored and the given skill stored it.
    bool holdsFor(int skillId) const { return data_ != nullptr && skillId_ == skillId; }
    // The stored choice of the skill as the logic's own data class; null when the skill stored
    // none (another skill's choice is never handed out).
    template <class T>
    T* choiceFor(int skillId) const {
        return holdsFor(skillId) ? dynamic_cast<T*>(data_.get()) : nullptr;
    }
    // The old choice is deleted; the slot keeps the new one for the skill.
    void store(std::unique_ptr<qvx::SkillLogicData> data, int skillId);
    // The stored choice is deleted; nothing is pending.
    void clear();

private:
    std::unique_ptr<qvx::SkillLogicData> data_;
    int skillId_ = -1;
};

// The one slot. A new game or a loaded one starts with nothing pending: a stored choice may
// point at an army or a site of the game that ended.
extern PendingSkillChoice pending_skill_choice;

#endif
