// A small world for the map's rule tests: the five players of a new game with player 1 (men)
// current and allied with player 4, empty unit, army and site pools, and the whole grid as
// plains whose cells know their positions.
#ifndef QV_TESTS_WORLD_MAP_WORLD_H
#define QV_TESTS_WORLD_MAP_WORLD_H

#include <gtest/gtest.h>

#include <vector>

#include "army/army.h"
#include "army/unit.h"
#include "player_fixture.h"
#include "sites/static_map_object_register.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"

namespace qvtest {

class MapWorld : public PlayersTest {
protected:
    static constexpr int kCurrent = 1;
    static constexpr int kAlly = 4;
    static constexpr int kEnemy = 2;

    void SetUp() override {
        PlayersTest::SetUp();
        for (int y = 0; y < map_grid_height; ++y)
            for (int x = 0; x < map_grid_width; ++x)
                get_map_pos(x, y)->terrain_code = 1;
        makeCurrent(kCurrent);
        ally(kCurrent, kAlly);
    }

    // Both players declare the alliance, and each its own flag.
    void ally(int a, int b) {
        for (int id : {a, b})
            player(id).setAllianceFlag(id, true);
        player(a).setAllianceFlag(b, true);
        player(b).setAllianceFlag(a, true);
    }

    static MapPos& cell(int x, int y) { return *get_map_pos(x, y); }

    // An army of the player at (x, y) with n new units of the player.
    Army* armyWithUnits(int x, int y, int owner, int n) {
        Player* p = owner < 0 ? nullptr : &player(owner);
        Army* army = Army::createItemAt(x, y, p);
        std::vector<Unit*> units;
        for (int i = 0; i < n; ++i)
            units.push_back(Unit::newItem(p));
        army->addUnits(units);
        return army;
    }
};

}  // namespace qvtest

#endif
