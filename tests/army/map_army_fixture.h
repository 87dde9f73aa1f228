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

// A small map of plains for a test: the map size set and every cell a plain that knows its
// position; afterwards the cells are new again and the map size is what it was. Set up after
// the game state is new (a reset would undo the size).
class PlainsMap {
public:
    static constexpr int kPlainsCode = 1;

    void setUp(int width, int height) {
        savedWidth_ = map_width;
        savedHeight_ = map_height;
        map_width = width;
        map_height = height;
        renewCells(kPlainsCode);
    }
    void tearDown() {
        renewCells(0);
        map_width = savedWidth_;
        map_height = savedHeight_;
    }
    // Empties the unit, army and spell caster pools between the rows of a table; the cells
    // keep their terrain and sites.
    static void clearArmies() {
        Army::deinitList();
        Unit::deinitList();
        qvx::SpellCaster::deinitList();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos& c = *get_map_pos(x, y);
                c.first_army = nullptr;
                c.second_army = nullptr;
                c.army_picture.clear();
            }
    }

private:
    static void renewCells(int terrainCode) {
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos& c = *get_map_pos(x, y);
                c = MapPos();
                c.x = x;
                c.y = y;
                c.terrain_code = terrainCode;
            }
    }

    int savedWidth_ = 0;
    int savedHeight_ = 0;
};

class MapArmyTest : public ArmyListsTest {
protected:
    // Terrain codes.
    static constexpr int kPlainsCode = PlainsMap::kPlainsCode;
    static constexpr int kDeepWaterCode = 35;
    static constexpr int kHillsCode = 90;
    static constexpr int kSwampCode = 122;
    static constexpr int kMountainsCode = 152;

    void SetUp() override {
        ArmyListsTest::SetUp();
        StaticMapObjectRegister::instance().deinitAllObjects();
        map_.setUp(12, 8);
        current_player = Player::list.at(kMen);
        current_player_index = kMen;
    }
    void TearDown() override {
        StaticMapObjectRegister::instance().deinitAllObjects();
        map_.tearDown();
        current_player = nullptr;
        current_player_index = -1;
        ArmyListsTest::TearDown();
    }

    static MapPos& cell(int x, int y) { return *get_map_pos(x, y); }
    static void clearArmies() { PlainsMap::clearArmies(); }
    // The units in use of the type.
    static int countUnits(int type) {
        int n = 0;
        for (const Unit* unit : Unit::list)
            n += unit != nullptr && unit->isInUse() && unit->type == type ? 1 : 0;
        return n;
    }
    // Between the rows of a table: no units, armies or sites, the map all plains again.
    static void renewMap() {
        clearWorld();
        StaticMapObjectRegister::instance().deinitAllObjects();
        for (int y = 0; y < map_height; ++y)
            for (int x = 0; x < map_width; ++x) {
                MapPos& c = cell(x, y);
                c = MapPos();
                c.x = x;
                c.y = y;
                c.terrain_code = kPlainsCode;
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
    PlainsMap map_;
};

}  // namespace qvtest

#endif
