// The units of a player, taken from the unit pool.
#include "army/unit.h"
#include "world/player.h"

namespace PlayerUtil {

std::vector<Unit*> getPlayerUnits(const Player& player) {
    std::vector<Unit*> units;
    for (Unit* unit : Unit::list)
        if (unit != nullptr && unit->isInUse() && unit->owner == player.getId())
            units.push_back(unit);
    return units;
}

}  // namespace PlayerUtil
