// The army AI's attack planner. Given a disposition (the own, allied and enemy units around a
// cell) and a function that lists the target armies in order of preference, it scores each
// target, finds the cells next to it from which the AI's units can still strike this turn,
// groups those units, picks a stack strong enough to win, gathers it on one attack cell and
// attacks. After every attack it scans the disposition again and starts over, until no target
// can be attacked.
//
//     ai::AttackContext context(&disposition);
//     context.setAttackFactor(1.6f);
//     context.attackTargets(ai::ClosestToPosTargetsFun(cell));
//
// A target is attacked only when the units that can reach it score at least attackFactor
// times its strength; when the best cell alone gathers more than three times its strength the
// weakest stack that still beats 1.8 times it is sent, else the strongest. Its tracing ("AI
// targetScore: 10, attackScore: 13, ...") goes to ai::trace().
#ifndef QV_AI_ATTACK_CONTEXT_H
#define QV_AI_ATTACK_CONTEXT_H

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "zul/point.h"

class Army;
class Player;
class Unit;

namespace ai {

class Disposition;

using TargetFunction = std::function<std::vector<Army*>(const Disposition&)>;

// A unit able to strike from an attack cell, and the move points and energy it keeps after
// walking there and stepping onto the target.
struct UnitReach {
    Unit* unit = nullptr;
    int mpLeft = 0;
    int epLeft = 0;
};

struct AttackPosition {
    zul::Point position;
    std::vector<UnitReach> reaches;  // in the order added
};

// The attack cells of one target with the units that can strike from each, in order of first
// appearance.
class TargetAttackPositionRegistry {
public:
    void add(Unit* unit, const zul::Point& cell, int mpLeft, int epLeft);
    // The first record of the cell, null when none.
    const AttackPosition* find(const zul::Point& cell) const;
    // Every unit of every record once, by pool id.
    std::vector<Unit*> collectUnits() const;
    const std::vector<AttackPosition>& getPositions() const { return positions_; }

private:
    std::vector<AttackPosition> positions_;
};

// Units that may stand together: the throwers and the others apart, all units in order of
// joining, their summed strength scores.
struct AttackGroup {
    std::vector<UnitReach> throwing;
    std::vector<UnitReach> others;
    std::vector<Unit*> units;
    int strength = 0;
};

// A stack chosen from a group for one attack cell.
struct UnitSelection {
    int mixedScore = 0;
    int strength = 0;
    std::vector<Unit*> units;
    int mode = 0;  // 0 strongest first, 1 weakest first
    int freeSlots = 20;
    std::multimap<int, Unit*> byScore;  // ascending; equal keys in insertion order
    std::map<Unit*, int> scoreOf;       // the first insertion for a unit counts
};

// The unit's strength as it arrives: its score scaled by the move points it keeps (full points
// keep it whole; spending them all takes a third off when tired, adds one when not).
int unit_attack_strength(const UnitReach& reach, bool tired);
// Orders reaches by unit_attack_strength: the larger first when descending.
struct UnitAttackStrengthLess {
    UnitAttackStrengthLess(bool descending, bool tired) : descending(descending), tired(tired) {}
    bool operator()(const UnitReach& a, const UnitReach& b) const;
    bool descending;
    bool tired;
};
// The target's strength: its units', with a second army on its cell; an army that would
// intercept an attack on it (a machine or cart target, or one on a claimable site) stands in
// for it alone.
int target_strength(const Army* target);
// Groups the reaches of one attack cell: each unit joins every group it may stand with, or
// founds a new one.
void group_units(const AttackPosition& record, std::vector<AttackGroup>& groups);
// group_units twice (so that units can join groups founded later), strongest group first.
void build_groups(const AttackPosition& record, std::vector<AttackGroup>& groups);
// The stack of a group for the cell: mode 0 the strongest units up to the quota first, mode 1
// the weakest; an own army already on the cell counts towards the quota and takes its slots.
UnitSelection select_units(int mode, const AttackGroup& group, int quota, const zul::Point& cell,
                           const Player* player);

class AttackContext {
public:
    explicit AttackContext(Disposition* disposition) : disposition_(disposition) {}

    void setAttackFactor(float factor) { attackFactor_ = factor; }
    float getAttackFactor() const { return attackFactor_; }

    // Attacks the targets the function lists, rescanning and starting over after every attack,
    // until none can be attacked.
    void attackTargets(const TargetFunction& targets);

    // The cells next to the target from which the disposition's own units can strike it this
    // turn, with what each unit keeps. A unit is dropped at the first cell it cannot reach.
    std::shared_ptr<TargetAttackPositionRegistry> buildAttackPositions(const Army* target) const;

private:
    Disposition* disposition_;
    float attackFactor_ = 1.4f;
    float easyVictoryFactor_ = 1.8f;
    float weakStackFactor_ = 3.0f;
    const Army* lastTarget_ = nullptr;
    zul::Point lastPosition_{0, 0};
    std::vector<Unit*> lastUnits_;
};

}  // namespace ai

#endif
