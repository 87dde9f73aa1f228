// A unit on the battlefield. The Unit keeps everything that outlives the fight (hit points,
// energy, arrows, armour, experience); the battle unit keeps what exists only during it: its
// pixel position on the 400 x 280 field (the top left of its 40 x 40 box, y growing downward,
// defenders at the top), its step, reload and climbing counters, the round's defence dice, its
// target and the weapon it holds.
#ifndef QV_ARMY_BATTLE_BATTLE_UNIT_H
#define QV_ARMY_BATTLE_BATTLE_UNIT_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "rules/equipment_data.h"
#include "zul/random.h"

class Unit;

namespace battle {

class Battle;

// A percent roll: a draw modulo 100 below the chance.
inline bool percent_roll(int chance) { return zul::rand15() % 100 < chance; }

class BattleUnit {
public:
    // At (0, 0), standing, nothing fired or walked, the first weapon in hand and its reload
    // rate on the counter.
    explicit BattleUnit(Unit* fighter);

    void clearTargets() {
        target = nullptr;
        chosenEnemy = nullptr;
    }
    // The targeting rule of the weapon in hand (the nearest enemy, or the nearest undead one).
    void chooseTarget(Battle* battle);
    // The acting order of the tick: 1 to 4 at random for a shooter, else the weapon's length.
    void updateOrder() {
        order = weaponRecord->shoot != 0 ? zul::random_range(1, 4) : weaponRecord->length;
    }
    // The round's parry dice: the shield's (a second one by the unit's second shield defence)
    // and the weapon's when it parries (a second one by its secdef and the unit's second
    // weapon defence); 0 for none.
    void rollDefenceDice();
    void resetRunUp() { runUp = 0; }
    // A target is set and stands less than 22 pixels away along x and less than 21 along y.
    bool isTargetInReach() const {
        return target != nullptr && std::abs(target->x - x) < 22 && std::abs(target->y - y) < 21;
    }
    // One tick's move. Standing without a target in reach ends the run-up; otherwise the unit
    // moves by its step (possibly none) and the run-up grows by the longer leg of it.
    void step() {
        if (dx == 0 && dy == 0 && !isTargetInReach()) {
            runUp = 0;
            return;
        }
        x += dx;
        y += dy;
        runUp += std::max(std::abs(dx), std::abs(dy));
    }

    // The weapon records of the unit's first and second weapon. A weapon id without a record
    // gives an empty record (id 0), so a battle unit always holds a weapon.
    const WeaponData* getWeaponRecord() const;
    const WeaponData* getSecondWeaponRecord() const;
    bool usesSecondWeapon() const;
    // The first (second) weapon in hand, unless it is the empty hand (id 22).
    void switchToWeapon();
    void switchToSecondWeapon();
    // The unit's own bonuses count only with the first weapon in hand.
    int getAccuracyBonus() const;
    int getDoubleDamageBonus() const;
    int getStunBonus() const;
    int getCriticalBonus() const;
    int getAccuracy() const;
    // Shooting weapons other than the empty hand: an arrow spent (none counted off when the
    // unit has no arrow store) and one more shot fired; arrows left (or no store needed).
    void spendArrow();
    bool hasArrows() const;
    bool hasShield() const;
    void setShield(int id);
    bool canBearShield() const;
    bool isUnarmed() const;
    // A new first (second) weapon id; when the replaced weapon was in hand the new one is
    // taken in hand, unless it is the empty hand.
    void setWeapon(int id);
    void setSecondWeapon(int id);

    std::int32_t x = 0;
    std::int32_t y = 0;
    // The unit's owner, taken when the battle unit is made (no unit changes sides in a fight):
    // friend and foe are told apart by it tick after tick.
    std::int32_t owner;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t shotsFired = 0;
    std::int32_t runUp = 0;        // pixels walked since it last stood without reach or struck
    std::int32_t waitCounter = 0;  // rounds until the next strike; a stun raises it
    std::int32_t climbCounter = 0; // rounds of wall climbing left; 0: not climbing
    std::array<std::int32_t, 2> shieldDice{};
    std::array<std::int32_t, 2> weaponDice{};
    bool acted = false;
    std::int32_t order = 0;
    Unit* unit;
    BattleUnit* target = nullptr;       // the enemy in reach that a strike hits
    BattleUnit* chosenEnemy = nullptr;  // the enemy a melee unit walks toward
    const WeaponData* weaponRecord;

    // What the ordinary targeting rule chose in an earlier tick, kept by the battle while no
    // unit has moved, fallen or joined since: the same field gives the same choice.
    struct TargetingMemo {
        bool valid = false;
        std::uint32_t epoch = 0;
        const WeaponData* weapon = nullptr;
        BattleUnit* target = nullptr;
        BattleUnit* chosenEnemy = nullptr;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        // The epoch of the field in which the unit was last seen to have moved.
        std::uint32_t movedEpoch = 0;
    };
    TargetingMemo memo;

    // Which battle uses (bits by SkillBattleUse) the unit's skills have, worked out for the
    // skill ids it held then; a strike asks only for the skills of a use the unit has.
    struct SkillUseMemo {
        bool valid = false;
        std::vector<std::int32_t> skillIds;
        std::uint32_t uses = 0;
    };
    SkillUseMemo skillUses;
};

using BattleUnitList = std::vector<BattleUnit*>;

// One new battle unit per unit, appended in order.
void make_battle_units(const std::vector<Unit*>& units, BattleUnitList& out);
// Sorts the battle units by order, highest first (equal values keep their order), and appends
// one group per run of equal values.
void group_units_by_order(BattleUnitList units, std::vector<BattleUnitList>& groups);

}  // namespace battle

// Appends a copy of every unit of `from` (all fields, see Unit's copy) to `to`. The copies are
// in no pool slot and no army; whoever made them deletes them.
void clone_units(const std::vector<Unit*>& from, std::vector<Unit*>& to);
// Replaces the units of the list by clones of them, in order.
void clone_unit_list(std::vector<Unit*>& units);

#endif
