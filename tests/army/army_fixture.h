// Army tests start and end with a new game's state (empty pools, clean cells); clearWorld
// empties the unit, army and mount-relation pools again between the rows of a table.
#ifndef QV_TESTS_ARMY_ARMY_FIXTURE_H
#define QV_TESTS_ARMY_ARMY_FIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "support/game_state_fixture.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"

namespace qvtest {

class ArmyTest : public GameStateTest {
protected:
    // Cells (0..19, 0..4) are reset and know their own positions.
    static void clearWorld() {
        Army::deinitList();
        Unit::deinitList();
        qvx::MountRelation::deinitList();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 20; ++x) {
                MapPos& cell = *get_map_pos(x, y);
                cell = MapPos();
                cell.x = x;
                cell.y = y;
            }
    }
    static std::vector<Unit*> newUnits(int n) {
        std::vector<Unit*> units;
        for (int i = 0; i < n; ++i)
            units.push_back(Unit::newItem(nullptr));
        return units;
    }
    static std::vector<int> ids(const std::vector<Unit*>& units) {
        std::vector<int> result;
        for (const Unit* unit : units)
            result.push_back(unit->id);
        return result;
    }
    // The 20 slots, -1 for empty ones.
    static std::vector<int> slots(const Army& army) {
        return std::vector<int>(army.unitSlots.begin(), army.unitSlots.end());
    }
};

}  // namespace qvtest

#endif
