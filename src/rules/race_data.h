// A race record of "assets/balance/race_stats.xml": what every unit of the race is born with.
// The race table holds one record per race id (HUMAN_RACE 0 ... LICH_RACE 21); a unit finds
// its record by its race id. Unit creation hands a race to a new unit with applyTo, then
// applySkillSet, then applyEffectSet.
#ifndef QV_RULES_RACE_DATA_H
#define QV_RULES_RACE_DATA_H

#include <cstdint>
#include <string>

#include "rules/set_files.h"

class Unit;

struct RaceData {
    // Copies into the unit the eight resistances and the natural weapon (its nine resistance
    // values, in this order), then skin, size, food (as the unit's food capacity), ration,
    // summoned, racist and life type. Nothing else of the unit changes.
    void applyTo(Unit& unit) const;
    // Adds every entry of the race's skill list to the unit, in order, not forced and without
    // text; an entry of level 0 is added at level 0 (it removes nothing).
    void applySkillSet(Unit& unit) const;
    // Hands the race's effect list to Unit::applyEffectSet.
    void applyEffectSet(Unit& unit) const;

    // Copies at most 31 characters of text into one of the two name arrays, zero-filled.
    static void copyName(char (&field)[32], const std::string& text);

    std::int32_t minhp = 0;  // hit points are rolled from minhp to maxhp
    std::int32_t maxhp = 0;
    std::int32_t regeneration = 0;
    std::int32_t moves = 0;
    std::int32_t ep = 0;
    std::int32_t maxep = 0;
    std::int32_t food = 0;    // food a unit can carry
    std::int32_t ration = 0;  // food a unit eats a turn
    std::int32_t intel = 0;   // 0: the race does not think (no slaves, no home visits)
    std::int32_t size = 1;    // 0 small, 1 normal, 2 big, 3 army
    std::int32_t skin = 0;
    std::int32_t trainingb = 0;
    std::int32_t armourb = 0;  // hit points added for heavy armour
    std::int32_t superb = 0;   // hit points added for a mount or a champion
    std::int32_t fastb = 0;    // moves added for a mount
    bool canFindFood = false;
    bool canRepair = false;
    bool canWearArmour = false;
    bool summoned = false;
    bool beast = false;
    std::int32_t sacrificeCost = 0;  // mana gained by sacrificing a unit
    bool isManaCost = false;         // upkeep is paid in mana instead of gold
    bool isRacist = false;
    std::int32_t magic = 0;  // resistances, in percent
    std::int32_t fire = 0;
    std::int32_t poison = 0;
    std::int32_t disease = 0;
    std::int32_t crHit = 0;
    std::int32_t stun = 0;
    std::int32_t morale = 0;
    std::int32_t slavery = 0;
    std::int32_t weapon = 0;  // the natural weapon's id
    qvx::SkillStateList skillSets;
    qvx::EffectStateList effectSets;
    char name[32] = {};
    char namePl[32] = {};
    std::int32_t base = 0;  // experience factors
    std::int32_t bonus = 0;
    std::int32_t skill = 0;
    std::int32_t lifeType = 0;  // LifeType
};

#endif
