// The weapons' two targeting rules, the nearest-enemy choice and the melee units' approach:
// a shooter aims at the nearest enemy at once; a melee unit walks one step a tick toward the
// nearest enemy, stopped by friends in its way and by the walls, and strikes once it stands
// next to it.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_state.h"
#include "rules/effect_template.h"
#include "rules/equipment_data.h"
#include "rules/race_data.h"
#include "rules/skill_enums.h"
#include "rules/targeting.h"

namespace battle {

namespace {

using namespace unit_kinds;

int sign(int value) { return (value > 0) - (value < 0); }

bool is_mounted(const Unit& unit) { return unit.mount != 0; }

bool is_beast(const Unit& unit) {
    const RaceData* race = unit.getRace();
    return race != nullptr && race->beast;
}

// The rounds a unit that has reached the wall takes to climb it.
int climbing_rounds(const Battle& battle, const BattleUnit& climber) {
    const Unit& unit = *climber.unit;
    int rounds = battle.defenses.wallLevel;
    if (unit.canWearHeavyArmour() || unit.isUndead())
        ++rounds;
    if (unit.type == kGargoyleUnit || unit.race == kOrc)
        --rounds;
    if (unit.race == kGriffonRace || unit.race == kGhostRace)
        rounds = 1;
    if (unit.size == 2)
        ++rounds;
    if (climber.weaponRecord->id == kPike)
        rounds += 2;
    if (is_mounted(unit) || unit.effects.has(eDismountedEffect))
        rounds += 2;
    if (battle.settings.siegeMaster && rounds > 1)
        --rounds;
    if (unit.effects.has(eBerserkRageEffect) && rounds > 1)
        --rounds;
    return rounds;
}

bool uses_ordinary_targeting(const BattleUnit& unit) {
    return unit.weaponRecord->targetingHandler == nullptr ||
           unit.weaponRecord->targetingHandler == select_target;
}

long squared_distance(int ax, int ay, int bx, int by) {
    const long dx = ax - bx;
    const long dy = ay - by;
    return dx * dx + dy * dy;
}

// A friend standing (or having stood) here may block a step of the unit: it lies within the
// windows of the blocking test for steps of up to 2 pixels.
bool may_block(int x, int y, const BattleUnit& unit) {
    return std::abs(x - unit.x) < 23 && std::abs(y - unit.y) < 16;
}

}  // namespace

void select_nearest_target(Battle* battle, BattleUnit* unit, const BattleUnitList& candidates) {
    BattleUnit* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (BattleUnit* candidate : candidates) {
        if (candidate->owner == unit->owner)
            continue;
        const std::int64_t dx = candidate->x - unit->x;
        const std::int64_t dy = candidate->y - unit->y;
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < best) {  // the earlier candidate stays on a tie
            nearest = candidate;
            best = distance;
        }
    }
    if (nearest == nullptr)
        return;
    if (unit->weaponRecord->shoot != 0) {
        unit->target = nearest;
        return;
    }
    unit->chosenEnemy = nearest;
    battle->approach(unit);
}

void Battle::approach(BattleUnit* walker) {
    const Unit& unit = *walker->unit;
    const int x = walker->x;
    const int y = walker->y;
    const int ex = walker->chosenEnemy->x;
    const int ey = walker->chosenEnemy->y;
    int dx = 0;
    int dy = 0;
    if (ey - 21 < y && y < ey + 21 && ex - 22 < x && x < ex + 22) {
        walker->target = walker->chosenEnemy;
    } else {
        const bool fast = is_mounted(unit) || unit.skills.has(eFlightSkill);
        dx = sign(ex - x) * (fast ? 2 : 1);
        dy = sign(ey - y) * (fast || is_beast(unit) ? 2 : 1);
        // Friends in the way: one look decides the sideways step, then the step up or down
        // with the sideways step as it stands.
        const FriendsInTheWay blocking = friendsInTheWay(*walker, x + dx, y, y + dy);
        if (blocking.sideways)
            dx = 0;
        if (dx == 0 ? blocking.straightOn : blocking.diagonal)
            dy = 0;
        if (std::abs(x - ex) <= 1)
            dx = 0;
        if (std::abs(y - ey) <= 1)
            dy = 0;
    }
    if (defenses.wallLevel > 0) {
        // Walking up, the unit reaches the wall on the step that would take it to or past the
        // row 5 pixels above the wall line (steps of 2 pixels pass that row on odd rows).
        const int wallFoot = wallLine - 5;
        if (dy < 0 && y + dy <= wallFoot && wallFoot < y) {
            dx = 0;
            dy = 0;
            walker->climbCounter = climbing_rounds(*this, *walker);
        } else if (dy > 0 && y + 47 > wallLine) {
            dy = 0;
        }
        if (is_mounted(unit)) {
            dx = 0;
            dy = 0;
        }
    }
    walker->dx = dx;
    walker->dy = dy;
}

// A friend blocks a step when it stands within 13 pixels along y of the row the walker steps
// to and within 20 along x of the column it steps to.
Battle::FriendsInTheWay Battle::friendsInTheWay(const BattleUnit& walker, int stepX, int y,
                                                 int stepY) const {
    FriendsInTheWay found;
    const int x = walker.x;
    const int left = std::min(x, stepX) - 20;
    const int right = std::max(x, stepX) + 20;
    const auto look = [&](int ox, int oy) {
        if (ox <= left || ox >= right)
            return;  // no column the walker stays in or steps to
        const bool rowStay = oy - 13 < y && y < oy + 13;
        const bool rowStep = oy - 13 < stepY && stepY < oy + 13;
        const bool columnStep = ox - 20 < stepX && stepX < ox + 20;
        const bool columnStay = ox - 20 < x && x < ox + 20;
        found.sideways |= rowStay && columnStep;
        found.diagonal |= rowStep && columnStep;
        found.straightOn |= rowStep && columnStay;
    };
    const int owner = walker.owner;
    if (fieldTaken_) {
        // Each run is ordered by x: only the friends of the columns that matter are looked at.
        for (const OwnerRun& run : owners_) {
            if (run.owner != owner)
                continue;
            const auto end = field_.begin() + static_cast<std::ptrdiff_t>(run.end);
            auto it = std::upper_bound(field_.begin() + static_cast<std::ptrdiff_t>(run.begin), end,
                                       left, [](int value, const Spot& spot) { return value < spot.x; });
            for (; it != end && it->x < right; ++it)
                if (it->unit != &walker)
                    look(it->x, it->y);
        }
        return found;
    }
    for (const BattleUnit* other : fighters)
        if (other->owner == owner && other != &walker)
            look(other->x, other->y);
    return found;
}

void Battle::takeFieldSnapshot() {
    field_.clear();
    owners_.clear();
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        BattleUnit* unit = fighters[i];
        field_.push_back({unit->x, unit->y, unit->owner, static_cast<std::int32_t>(i), unit});
    }
    // Grouped by owner (a stable insertion sort: the sides stand together in the list already),
    // then each group ordered by x.
    for (std::size_t i = 1; i < field_.size(); ++i) {
        const Spot spot = field_[i];
        std::size_t j = i;
        for (; j > 0 && field_[j - 1].owner > spot.owner; --j)
            field_[j] = field_[j - 1];
        field_[j] = spot;
    }
    for (std::size_t i = 0; i < field_.size(); ++i) {
        if (owners_.empty() || owners_.back().owner != field_[i].owner)
            owners_.push_back({field_[i].owner, i, i});
        owners_.back().end = i + 1;
    }
    for (const OwnerRun& run : owners_)
        std::sort(field_.begin() + static_cast<std::ptrdiff_t>(run.begin),
                  field_.begin() + static_cast<std::ptrdiff_t>(run.end),
                  [](const Spot& a, const Spot& b) { return a.x < b.x; });
    fieldTaken_ = true;
}

void Battle::selectNearestEnemy(BattleUnit* unit) {
    if (!fieldTaken_) {
        select_nearest_target(this, unit, fighters);
        return;
    }
    // The same choice as select_nearest_target: the smallest squared distance among the other
    // owners' units, the earlier in the fighters list on a tie.
    const std::int32_t ux = unit->x;
    const std::int32_t uy = unit->y;
    const Spot* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::int32_t bestIndex = std::numeric_limits<std::int32_t>::max();
    for (const OwnerRun& run : owners_) {
        if (run.owner == unit->owner)
            continue;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const Spot& spot = field_[i];
            const std::int64_t dx = spot.x - ux;
            const std::int64_t dy = spot.y - uy;
            const std::int64_t distance = dx * dx + dy * dy;
            if (distance < best || (distance == best && spot.index < bestIndex)) {
                nearest = &spot;
                best = distance;
                bestIndex = spot.index;
            }
        }
    }
    if (nearest == nullptr)
        return;
    if (unit->weaponRecord->shoot != 0) {
        unit->target = nearest->unit;
        return;
    }
    unit->chosenEnemy = nearest->unit;
    approach(unit);
}

void Battle::chooseTargets() {
    // What moved since the last tick's targeting (the same units, some elsewhere), or whether
    // the field is another (a unit fell or joined).
    bool sameUnits = lastFighters_.size() == fighters.size();
    moves_.clear();
    lastFighters_.resize(fighters.size());
    lastPositions_.resize(2 * fighters.size());
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        BattleUnit* unit = fighters[i];
        if (lastFighters_[i] != unit) {
            sameUnits = false;
        } else if (lastPositions_[2 * i] != unit->x || lastPositions_[2 * i + 1] != unit->y) {
            moves_.push_back({unit, unit->owner, lastPositions_[2 * i],
                              lastPositions_[2 * i + 1], unit->x, unit->y});
            unit->memo.movedEpoch = fieldEpoch_ + 1;  // a move changes the field's epoch
        }
        lastFighters_[i] = unit;
        lastPositions_[2 * i] = unit->x;
        lastPositions_[2 * i + 1] = unit->y;
    }
    const bool changed = !sameUnits || !moves_.empty();
    if (changed)
        ++fieldEpoch_;

    targetsKept_ = !changed && keepTargeting;
    for (BattleUnit* unit : fighters) {
        unit->acted = false;
        unit->updateOrder();
        BattleUnit::TargetingMemo& memo = unit->memo;
        if (!changed && keepTargeting && unit->climbCounter == 0 && memo.valid &&
            memo.epoch == fieldEpoch_ && memo.weapon == unit->weaponRecord)
            continue;  // the choice of the last tick stands, and nothing has touched it since
        unit->clearTargets();
        if (unit->climbCounter != 0)
            continue;
        targetsKept_ = false;
        const bool stillTrue =
            keepTargeting && memo.valid && memo.weapon == unit->weaponRecord &&
            (memo.epoch == fieldEpoch_ ||
             (sameUnits && memo.epoch + 1 == fieldEpoch_ && memo.movedEpoch != fieldEpoch_ &&
              !movesConcern(*unit)));
        if (stillTrue) {
            memo.epoch = fieldEpoch_;
            unit->target = memo.target;
            unit->chosenEnemy = memo.chosenEnemy;
            unit->dx = memo.dx;
            unit->dy = memo.dy;
            continue;
        }
        if (!fieldTaken_)
            takeFieldSnapshot();
        unit->chooseTarget(this);
        // Kept unless the choice did more than choose: the undead hunters' rule may switch
        // weapons and print, and a unit that reached the wall starts climbing.
        memo.valid = unit->climbCounter == 0 && uses_ordinary_targeting(*unit);
        memo.epoch = fieldEpoch_;
        memo.weapon = unit->weaponRecord;
        memo.target = unit->target;
        memo.chosenEnemy = unit->chosenEnemy;
        memo.dx = unit->dx;
        memo.dy = unit->dy;
    }
    fieldTaken_ = false;
}

bool Battle::movesConcern(const BattleUnit& unit) const {
    // The nearest enemy stays the nearest unless it moved or another enemy came as near; a
    // unit in reach of it looks no further; a walker's step may be blocked by friends that
    // moved near it. Ties are not settled here: they count as a change.
    const BattleUnit* nearest = unit.memo.chosenEnemy != nullptr ? unit.memo.chosenEnemy : unit.memo.target;
    const bool walking = unit.memo.target == nullptr;
    const int owner = unit.owner;
    long nearestDistance = -1;
    for (const Move& move : moves_) {
        if (move.unit == &unit)
            return true;
        if (move.owner != owner) {
            if (nearest == nullptr || move.unit == nearest)
                return true;
            if (nearestDistance < 0)
                nearestDistance = squared_distance(nearest->x, nearest->y, unit.x, unit.y);
            if (squared_distance(move.newX, move.newY, unit.x, unit.y) <= nearestDistance)
                return true;
        } else if (walking && nearest != nullptr &&
                   (may_block(move.oldX, move.oldY, unit) || may_block(move.newX, move.newY, unit))) {
            return true;
        }
    }
    return false;
}

void Battle::rollAllDefenceDice() {
    for (BattleUnit* fighter : fighters)
        fighter->rollDefenceDice();
}

}  // namespace battle

void select_target(battle::Battle* battle, battle::BattleUnit* attacker) {
    battle->selectNearestEnemy(attacker);
}

void select_undead_target(battle::Battle* battle, battle::BattleUnit* attacker) {
    battle::BattleUnitList undead;
    for (battle::BattleUnit* fighter : battle->fighters)
        if (fighter->owner != attacker->owner && fighter->unit->isUndead())
            undead.push_back(fighter);
    battle::select_nearest_target(battle, attacker, undead);
    if (attacker->target == nullptr && attacker->unit->secondWeapon != 0) {
        battle->messages.print("No undead targets - switching weapon!");
        attacker->switchToSecondWeapon();
    }
}
