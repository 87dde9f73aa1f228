// The weapons' two targeting rules, the nearest-enemy choice and the melee units' approach:
// a shooter aims at the nearest enemy at once; a melee unit walks one step a tick toward the
// nearest enemy, stopped by friends in its way and by the walls, and strikes once it stands
// next to it.
#include <cstdlib>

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

// A friend of the walker stands where it would step: within 13 pixels along y of the row the
// walker checks, and within 20 along x of the column it steps to.
bool friend_in_the_way(const Battle& battle, const BattleUnit& walker, int x, int y) {
    for (const BattleUnit* other : battle.fighters) {
        if (other == &walker || other->unit->owner != walker.unit->owner)
            continue;
        if (other->y - 13 < y && y < other->y + 13 && other->x - 20 < x && x < other->x + 20)
            return true;
    }
    return false;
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

}  // namespace

void select_nearest_target(Battle* battle, BattleUnit* unit, const BattleUnitList& candidates) {
    BattleUnit* nearest = nullptr;
    long best = 0;
    for (BattleUnit* candidate : candidates) {
        if (candidate->unit->owner == unit->unit->owner)
            continue;
        const long dx = candidate->x - unit->x;
        const long dy = candidate->y - unit->y;
        const long distance = dx * dx + dy * dy;
        if (nearest == nullptr || distance < best) {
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
        if (friend_in_the_way(*this, *walker, x + dx, y))
            dx = 0;
        dy = sign(ey - y) * (fast || is_beast(unit) ? 2 : 1);
        if (friend_in_the_way(*this, *walker, x + dx, y + dy))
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

void Battle::rollAllDefenceDice() {
    for (BattleUnit* fighter : fighters)
        fighter->rollDefenceDice();
}

}  // namespace battle

void select_target(battle::Battle* battle, battle::BattleUnit* attacker) {
    battle::select_nearest_target(battle, attacker, battle->fighters);
}

void select_undead_target(battle::Battle* battle, battle::BattleUnit* attacker) {
    battle::BattleUnitList undead;
    for (battle::BattleUnit* fighter : battle->fighters)
        if (fighter->unit->owner != attacker->unit->owner && fighter->unit->isUndead())
            undead.push_back(fighter);
    battle::select_nearest_target(battle, attacker, undead);
    if (attacker->target == nullptr && attacker->unit->secondWeapon != 0) {
        battle->messages.print("No undead targets - switching weapon!");
        attacker->switchToSecondWeapon();
    }
}
