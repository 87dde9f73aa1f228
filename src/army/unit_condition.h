// A unit's condition between battles: morale from its effects, and the small functors with
// which abilities, spells and sites heal, drain, cure or infect units. The unit's own
// condition operations (paydays, eating, starving, resting, healing, the mount around a
// battle) are members of Unit (army/unit.h).
//
//     UnitHeal heal{5, 1};            // 5 percent of each unit's maximum hit points
//     for (Unit* unit : units) heal.apply(*unit);
//     qvx::Msg::post(std::to_string(heal.total) + " hit points healed");
#ifndef QV_ARMY_UNIT_CONDITION_H
#define QV_ARMY_UNIT_CONDITION_H

#include <cstdint>
#include <string>

class Unit;

namespace qvx {
class EffectSet;
}

// Morale level of a set of effects: 1, plus the levels of Inspired by Hero, less those of
// Terrified, Hungry and Upkeep not received; less 1 for each of Aliens in stack, Food sharing
// protest and Not on friendly territory; plus 1 for each of Fighting in Homeland and Bard Song.
int morale_from_effects(const qvx::EffectSet& effects);
// "Panic" below 0, "Poor" 0, "Normal" 1, "High" 2, "Very High" above.
std::string morale_name(int morale);

// Heals units: mode 0 by amount hit points, mode 1 by amount percent of each unit's maximum;
// other modes heal nothing. total sums what every apply healed.
struct UnitHeal {
    std::int32_t amount = 0;
    std::int32_t mode = 0;
    std::int32_t total = 0;

    // The hit points healed (Unit::heal's rules).
    int apply(Unit& unit);
};

// Takes move points and energy. With zeroFlag set, zeroMode 0 empties both, 1 only the moves,
// 2 only the energy. Otherwise kind 0 subtracts the amounts, kind 1 the amounts in percent of
// the unit's maximums, and results below 1 become 0; other kinds do nothing.
struct UnitDrain {
    std::int32_t moveAmount = 0;
    std::int32_t energyAmount = 0;
    std::int32_t zeroMode = 0;
    bool zeroFlag = false;
    std::int32_t kind = 0;

    void apply(Unit& unit);
};

// Cures poison (90% a charge) and disease (75%, tried when no poison was cured by the charge)
// while charges last and the unit is neither hungry nor healthy. cured counts the cures.
struct UnitCure {
    std::int32_t charges = 0;
    std::int32_t cured = 0;

    void apply(Unit& unit);
};

// The plague: a roll below chance casts; a unit whose disease resistance is not above a second
// roll falls ill. diseased counts the units that did. Every step is posted as a message.
struct UnitDisease {
    std::int32_t diseased = 0;
    std::int32_t chance = 0;

    void apply(Unit& unit);
};

#endif
