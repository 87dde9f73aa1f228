// Armies on a small map for the movement, deployment and transport tests: the lists fixture
// (rule tables, the five players of a new game, empty pools) on a 12 x 8 map of plains, men
// (player 1) current and human, a fake display recording the user messages.
#ifndef QV_TESTS_ARMY_MAP_ARMY_FIXTURE_H
#define QV_TESTS_ARMY_MAP_ARMY_FIXTURE_H

#include "army/lists_fixture.h"
#include "sites/static_map_object_register.h"
#include "support/fake_services.h"
#include "world/map_pos.h"

namespace qvtest {

class MapArmyTest : public ArmyListsTest {
protected:
    // Terrain codes.
    static constexpr int kPlainsCode = 1;
    static constexpr int kDeepWaterCode = 35;
    static constexpr int kHillsCode = 90;
    static constexpr int kSwampCode = 122;
    static constexpr int kMountainsCode = 152;

    void SetUp() override {
        ArmyListsTest::SetUp();
        StaticMapObjectRegister::instance().deinitAllObjects();
        savedWidth_ = map_width;
        savedHeight_ = map_height;
        map_width = 12;
        map_height = 8;
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos& c = *get_map_pos(x, y);
                c = MapPos();
                c.x = x;
                c.y = y;
                c.terrain_code = kPlainsCode;
            }
        current_player = Player::list.at(kMen);
        current_player_index = kMen;
    }
    void TearDown() override {
        StaticMapObjectRegister::instance().deinitAllObjects();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos& c = *get_map_pos(x, y);
                c = MapPos();
                c.x = x;
                c.y = y;
            }
        map_width = savedWidth_;
        map_height = savedHeight_;
        current_player = nullptr;
        current_player_index = -1;
        ArmyListsTest::TearDown();
    }

    static MapPos& cell(int x, int y) { return *get_map_pos(x, y); }
    // Empties the unit, army and spell caster pools between the rows of a table; the cells
    // keep their terrain and sites.
    static void clearArmies() {
        Army::deinitList();
        Unit::deinitList();
        qvx::SpellCaster::deinitList();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                cell(x, y).first_army = nullptr;
                cell(x, y).second_army = nullptr;
                cell(x, y).army_picture.clear();
            }
    }
    // An army of the owner at (x, y) holding the units, all selected.
    static Army* armyAt(int x, int y, const std::vector<Unit*>& members, int owner = kMen) {
        Army* a = Army::createItemAt(x, y, Player::list.at(owner));
        a->addUnits(members);
        return a;
    }

    FakeDisplay display;
    qvx::ScopedDisplayService scopedDisplay{display};

private:
    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

}  // namespace qvtest

#endif
