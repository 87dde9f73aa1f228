/*
 * Plans and carries out the army AI's attacks. buildAttackPositions probes every own unit towards
 * each attack cell of a target, the striking step included, and records what each unit keeps.
 * unit_attack_strength and target_strength decide whether a target is worth attacking and which
 * cell gathers the most. group_units and select_units then form a stack of units that may stand
 * together, filled by score against a quota. attackTargets ties these together for each target: it
 * gathers the stack with gatherUnits, strikes through moveArmy or stepThroughGate, rescans and
 * starts over, keeping its last plan so that an identical plan is not repeated.
 */
#include "ai/attack_context.h"

#include <algorithm>

#include "ai/army_moves.h"
#include "ai/disposition.h"
#include "ai/positions.h"
#include "ai/trace.h"
#include "app/common/army_move.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/unit_template.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace ai {

// --- Scores ----------------------------------------------------------------------------------

int unit_attack_strength(const UnitReach& reach, bool tired) {
    const Unit* unit = reach.unit;
    // Units that reach hold at least one move point; a unit without any keeps its score.
    const int pct = unit->moves > 0 ? static_cast<int>(reach.mpLeft * 100.0 / unit->moves) : 100;
    // With 10 move points and 4 left, pct is 40 and d is 20, so the score is scaled by 80 when
    // tired and by 120 when not; keeping every point leaves the plain score.
    const int d = (100 - pct) / 3;
    const int m = tired ? 100 - d : 100 + d;
    if (m == 0)
        return 0;
    return static_cast<int>(static_cast<double>(unit->getStrengthScore()) * m / 100.0);
}

bool UnitAttackStrengthLess::operator()(const UnitReach& a, const UnitReach& b) const {
    const int sa = unit_attack_strength(a, tired);
    const int sb = unit_attack_strength(b, tired);
    return descending ? sa > sb : sa < sb;
}

int target_strength(const Army* target) {
    // The target's units are summed, and a different second army is added: the cell's army for a
    // garrison, otherwise the army of the site on the cell.
    int strength = sum_army_units_stat(target, 8).sum;
    const MapPos* cell = target->getMapPos();
    const StaticMapObj* site = cell != nullptr ? cell->getStaticObject() : nullptr;
    const Army* second = nullptr;
    if (target->isGarrisonHere())
        second = cell->getArmy();
    else if (site != nullptr)
        second = site->getArmy();
    if (second != nullptr && second != target) {
        trace() << "AI Found 2nd army on target cell, num units: " << second->getUnitCount() << "\n";
        strength += sum_army_units_stat(second, 8).sum;
    }
    // For a target of another kind than kOrdinary, or one on a claimable site, the strongest
    // allied army found replaces the whole sum rather than adding to it.
    if (target->kind != Army::kOrdinary || (site != nullptr && site->isClaimable())) {
        if (const Army* interceptor = find_strongest_allied_army(nullptr, target)) {
            trace() << "AI Found army intercepting attacks to target cell, num units: "
                    << interceptor->getUnitCount() << "\n";
            return sum_army_units_stat(interceptor, 8).sum;
        }
    }
    return strength;
}

// --- The attack cells ------------------------------------------------------------------------

void TargetAttackPositionRegistry::add(Unit* unit, const zul::Point& cell, int mpLeft, int epLeft) {
    for (AttackPosition& record : positions_)
        if (record.position == cell) {
            record.reaches.push_back({unit, mpLeft, epLeft});
            return;
        }
    positions_.push_back({cell, {{unit, mpLeft, epLeft}}});
}

const AttackPosition* TargetAttackPositionRegistry::find(const zul::Point& cell) const {
    for (const AttackPosition& record : positions_)
        if (record.position == cell)
            return &record;
    return nullptr;
}

std::vector<Unit*> TargetAttackPositionRegistry::collectUnits() const {
    std::vector<Unit*> units;
    for (const AttackPosition& record : positions_)
        for (const UnitReach& reach : record.reaches)
            units.push_back(reach.unit);
    // Sorting by id brings a unit's repeated entries together so that std::unique can drop them;
    // the result is in ascending id order.
    std::sort(units.begin(), units.end(), [](const Unit* a, const Unit* b) { return a->id < b->id; });
    units.erase(std::unique(units.begin(), units.end()), units.end());
    return units;
}

std::shared_ptr<TargetAttackPositionRegistry> AttackContext::buildAttackPositions(const Army* target) const {
    auto registry = std::make_shared<TargetAttackPositionRegistry>();
    // The candidate cells come from find_attack_positions for the disposition's player, and each
    // unit is probed alone from its own army.
    const std::vector<zul::Point> cells = find_attack_positions(target->getPosition(), disposition_->getPlayer());
    std::vector<Unit*> own;
    disposition_->getUnits(own, kOwnUnits);
    for (Unit* unit : own) {
        for (const zul::Point& cell : cells) {
            PathProbe probe(unit->army, {unit});
            if (probe.army == nullptr || !probe.planTo(cell))
                break;  // later cells are not tried for this unit
            // Appending the strike step makes the remaining points include stepping onto the
            // target or its gate: 10 move points, a path costing 6 and a strike costing 2 are
            // recorded as 2.
            probe.path.push_back(strike_step(cell, target->getPosition()));  // the attacking step
            const std::pair<int, int> left = probe.remainingPoints();
            // Only units left with move points and energy of 0 or more are recorded, so every
            // recorded reach can make the strike.
            if (left.first >= 0 && left.second >= 0)
                registry->add(unit, cell, left.first, left.second);
        }
    }
    return registry;
}

// --- Groups and selections -------------------------------------------------------------------

void group_units(const AttackPosition& record, std::vector<AttackGroup>& groups) {
    // A unit joins every group it can stand with, not only the first, so groups overlap; a group
    // that already holds it also counts as placing it.
    for (const UnitReach& reach : record.reaches) {
        bool placed = false;
        for (AttackGroup& group : groups) {
            if (std::find(group.units.begin(), group.units.end(), reach.unit) != group.units.end()) {
                placed = true;
            } else if (can_units_join({reach.unit}, group.units)) {
                (reach.unit->weaponHasType(1) ? group.throwing : group.others).push_back(reach);
                group.units.push_back(reach.unit);
                group.strength += reach.unit->getStrengthScore();
                placed = true;
            }
        }
        if (!placed) {
            trace() << "AI new group\n";
            AttackGroup group;
            (reach.unit->weaponHasType(1) ? group.throwing : group.others).push_back(reach);
            group.units.push_back(reach.unit);
            group.strength = reach.unit->getStrengthScore();
            groups.push_back(std::move(group));
        }
    }
}

namespace {

void strongest_first(std::vector<AttackGroup>& groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const AttackGroup& a, const AttackGroup& b) { return a.strength > b.strength; });
}

// Puts the reaches into the selection's maps by score, preferring (mode 0) or putting off
// (mode 1) the units within the quotas.
void fill_selection(UnitSelection& selection, std::vector<UnitReach> reaches, int strengthQuota, int countQuota) {
    // Mode 0 sorts strongest first with tired strengths. Mode 1 sorts weakest first with fresh
    // strengths and negates the scores, so byScore, read from its largest key down, still yields
    // the preferred units first.
    const bool tired = selection.mode == 0;
    std::stable_sort(reaches.begin(), reaches.end(), UnitAttackStrengthLess(selection.mode == 0, tired));
    int sum = 0;
    for (std::size_t i = 0; i < reaches.size(); ++i) {
        Unit* unit = reaches[i].unit;
        int score = unit_attack_strength(reaches[i], tired);
        if (selection.mode == 1)
            score = -score;
        // Within quota means the plain strengths of the earlier units sum below strengthQuota and
        // fewer than countQuota units came before. In mode 0, with quota 100 and strengths 60, 50,
        // 40 that score alike, the scores are 180, 150 and 40, since 110 is no longer below 100.
        // Mode 1 triples the negative scores of the units outside the quotas instead.
        const bool withinQuotas = sum < strengthQuota && static_cast<int>(i) < countQuota;
        if (withinQuotas == (selection.mode == 0))
            score *= 3;
        sum += unit->getStrengthScore();
        selection.byScore.emplace(score, unit);
        selection.scoreOf.emplace(unit, score);
    }
}

bool selected(const UnitSelection& selection, const Unit* unit) {
    return std::find(selection.units.begin(), selection.units.end(), unit) != selection.units.end();
}

}  // namespace

void build_groups(const AttackPosition& record, std::vector<AttackGroup>& groups) {
    // After the first pass every unit of the record is in some group, so the second pass never
    // founds a group; it only adds units to groups founded after them.
    group_units(record, groups);
    group_units(record, groups);
    strongest_first(groups);
}

UnitSelection select_units(int mode, const AttackGroup& group, int quota, const zul::Point& cell,
                           const Player* player) {
    UnitSelection selection;
    selection.mode = mode;
    trace() << "AI num in group: " << group.units.size() << "\n";
    // The quota is split 40% for the throwers, with at most 8 favoured, and 60% for the others,
    // with at most 10; a quota of 50 gives 20 and 30.
    fill_selection(selection, group.throwing, static_cast<int>(quota * 40.0 / 100), 8);
    fill_selection(selection, group.others, static_cast<int>(quota * 60.0 / 100), 10);
    // An own army already on the cell gives up its slots. Its units count towards the quota only
    // with a positive score in this group: units outside the group are given 0, and in mode 1 no
    // score is positive.
    if (const Army* there = Army::getItemAt(cell)) {
        if (player != nullptr && there->owner == player->getId()) {
            const std::vector<Unit*> units = there->getUnits();
            selection.freeSlots -= static_cast<int>(units.size());
            for (Unit* unit : units) {
                if (selection.strength >= quota)
                    break;
                const int score = selection.scoreOf.emplace(unit, 0).first->second;
                if (score > 0) {
                    selection.mixedScore += score;
                    selection.strength += unit->getStrengthScore();
                    selection.units.push_back(unit);
                }
            }
            trace() << "AI Found army, num: " << selection.units.size() << ", score " << selection.strength
                    << ", mixed: " << selection.mixedScore << "\n";
        } else {
            trace() << "AI cell being processed is occupied by other player army!";
        }
    }
    // The rest is taken from the highest score down, skipping units already taken, until the quota
    // is met or no slot is free.
    for (auto it = selection.byScore.rbegin();
         it != selection.byScore.rend() && selection.strength < quota && selection.freeSlots != 0; ++it) {
        if (selected(selection, it->second))
            continue;
        selection.mixedScore += it->first;
        selection.strength += it->second->getStrengthScore();
        selection.units.push_back(it->second);
        --selection.freeSlots;
    }
    return selection;
}

// --- The attack loop -------------------------------------------------------------------------

void AttackContext::attackTargets(const TargetFunction& targetsOf) {
    const Player* player = disposition_->getPlayer();
    for (bool restart = true; restart;) {
        restart = false;
        // Listed again on every restart, because the last attack changed the disposition.
        const std::vector<Army*> targets = targetsOf(*disposition_);
        for (Army* target : targets) {
            if (!target->isInUse())
                continue;
            const auto registry = buildAttackPositions(target);
            const float t = static_cast<float>(target_strength(target));
            // With the default factors and a target strength of 10, this gives 14 to attack, 18
            // for an easy victory and 30 for a weak stack.
            const int attackScore = static_cast<int>(static_cast<double>(attackFactor_) * t);
            const int easyVictoryScore = static_cast<int>(static_cast<double>(easyVictoryFactor_) * t);
            const int weakStackAttackScore = static_cast<int>(static_cast<double>(weakStackFactor_) * t);
            trace() << "AI targetScore: " << static_cast<int>(t) << ", attackScore: " << attackScore
                    << ", easyVictoryScore: " << easyVictoryScore
                    << ", weakStackAttackScore: " << weakStackAttackScore << "\n";
            // The target is skipped unless all the units able to reach it, scored together, reach
            // attackScore.
            if (total_attack_score(registry->collectUnits(), target) < attackScore)
                continue;

            // The best cell: the largest sum of the arriving units' strengths (tired).
            const AttackPosition* best = nullptr;
            int bestSum = 0;
            for (const AttackPosition& record : registry->getPositions()) {
                int sum = 0;
                for (const UnitReach& reach : record.reaches)
                    sum += unit_attack_strength(reach, true);
                // Only a sum above 0 can win, so with no reaches, or only reaches scoring 0, best
                // stays null.
                if (sum > bestSum) {
                    bestSum = sum;
                    best = &record;
                }
            }
            int bestPlain = 0;
            if (best != nullptr)
                for (const UnitReach& reach : best->reaches)
                    bestPlain += reach.unit->getStrengthScore();

            zul::Point chosen(0, 0);
            std::vector<Unit*> chosenUnits;
            // When the best cell alone brings more plain strength than weakStackAttackScore, the
            // weakest stack (mode 1) of the strongest group that still beats easyVictoryScore is
            // sent.
            if (best != nullptr && bestPlain > weakStackAttackScore) {
                trace() << "AI Find optimal weakest stack!\n";
                std::vector<AttackGroup> groups;
                build_groups(*best, groups);
                for (const AttackGroup& group : groups) {
                    UnitSelection selection = select_units(1, group, easyVictoryScore, best->position, player);
                    if (selection.strength > easyVictoryScore) {
                        chosen = best->position;
                        chosenUnits = std::move(selection.units);
                        break;
                    }
                }
            }
            // (0, 0) marks no choice. Every cell's groups are then tried in mode 0 and the largest
            // mixed score wins; the first selection is taken whatever its score.
            if (chosen == zul::Point(0, 0)) {
                trace() << "AI Find strongest stack!\n";
                int bestMixed = 0;
                for (const AttackPosition& record : registry->getPositions()) {
                    trace() << "AI pos " << record.position.toString() << "\n";
                    std::vector<AttackGroup> groups;
                    group_units(record, groups);
                    group_units(record, groups);
                    strongest_first(groups);
                    trace() << "AI groups: " << groups.size() << "\n";
                    for (const AttackGroup& group : groups) {
                        UnitSelection selection = select_units(0, group, easyVictoryScore, record.position, player);
                        trace() << " selected units mixed score " << selection.mixedScore << "\n";
                        if (chosen == zul::Point(0, 0) || selection.mixedScore > bestMixed) {
                            chosen = record.position;
                            chosenUnits = std::move(selection.units);
                            bestMixed = selection.mixedScore;
                        }
                    }
                }
            }
            // A chosen cell with either coordinate 0 is dropped just like the no-choice mark.
            if (chosen.x == 0 || chosen.y == 0)
                continue;
            trace() << "AI best pos: " << chosen.toString() << ", num selected: " << chosenUnits.size() << "\n";
            // The same target, cell and units as the previous attack would repeat that plan
            // exactly, so this target is passed over instead.
            if (lastTarget_ == target && lastPosition_ == chosen && lastUnits_ == chosenUnits) {
                trace() << "AI loop detected!\n";
                continue;
            }
            lastTarget_ = target;
            lastPosition_ = chosen;
            lastUnits_ = chosenUnits;
            for (const Unit* unit : chosenUnits) {
                const UnitTemplate* kind = unit->getTemplate();
                trace() << "AI selected unit: " << (kind != nullptr ? kind->typeName : std::string("?")) << " from "
                        << (unit->army != nullptr ? unit->army->getPosition().toString() : std::string("?")) << "\n";
            }
            gatherUnits(chosen, *disposition_, chosenUnits);
            const MapPos* cell = get_map_pos(chosen);
            Army* stack = cell != nullptr ? cell->getArmy() : nullptr;
            // After gathering, the units must stand in an own army on the chosen cell; if none
            // stands there, the disposition is rescanned and the next target is tried.
            if (stack == nullptr || player == nullptr || stack->owner != player->getId()) {
                disposition_->scan();
                continue;
            }
            // Only the chosen units strike; the stack's other units stay on the cell.
            stack->unselectAll();
            stack->selectUnitList(chosenUnits);
            const zul::Point strike = strike_step(chosen, target->getPosition());
            // A strike step onto the target itself is walked with moveArmy; any other strike step
            // is a single step through stepThroughGate.
            if (strike == target->getPosition())
                moveArmy(strike, stack, -1);
            else
                stepThroughGate(strike, stack);
            disposition_->scan();
            // An attack that made no step (refused) goes on with the next target: starting
            // over would plan the same refused attack again.
            if (stack->isInUse() && stack->getPosition() == chosen)
                continue;
            // An attack that moved the stack rebuilds the target list and starts again from its
            // head.
            restart = true;
            break;
        }
    }
}

}  // namespace ai
