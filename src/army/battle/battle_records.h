// The two small records that travel with every battle: the outcome, which the fight fills
// (each side's dead, in the order they fell, and the hit points it has left) and the battle
// report keeps, and the fortification of the defended site, which the fight reads and the
// replay keeps. Both are plain values.
#ifndef QV_ARMY_BATTLE_BATTLE_RECORDS_H
#define QV_ARMY_BATTLE_BATTLE_RECORDS_H

#include <array>
#include <cstdint>
#include <vector>

#include "army/unit.h"

namespace battle {

// A copy of a unit as it was when it fell. It belongs to no pool slot and no army (its army
// link is cleared); it is destroyed like a unit.
class DeadUnitInfo : public Unit {
public:
    DeadUnitInfo() = default;
    explicit DeadUnitInfo(const Unit& unit);
};

struct Losses {
    std::vector<DeadUnitInfo> killed;       // the side's fallen natural units
    std::vector<DeadUnitInfo> otherLosses;  // its destroyed undead and high undead units
};

struct ArmyBattleStatus {
    // killed and otherLosses together.
    int countLosses() const;

    Losses losses;
    // The hit points of the side's units at the end of the fight; above 0: victorious.
    std::int32_t remainingHitPoints = 0;
};

// defenders covers the defending army and the second defending army together.
struct BattleOutcome {
    ArmyBattleStatus defenders;
    ArmyBattleStatus attackers;
};

// The fortification of the defended site; all zero for a site that is no castle.
struct StaticDefenses {
    std::int32_t fireInterval = 0;  // rounds between two wall volleys; 0: the walls never shoot
    std::int32_t wallLevel = 0;     // 0: no walls; castle level 1 gives 3, level 2 gives 4
    bool castle = false;            // the defended site is a castle (with or without walls)
    bool onWater = false;           // fought on water (a longship takes part)
    // Wall pictures: top, front, left corner, right corner, left tower, right tower.
    std::array<std::int32_t, 6> wallTiles{};
};

}  // namespace battle

#endif
