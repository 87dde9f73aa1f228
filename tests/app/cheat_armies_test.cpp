// Our cheat.xml on every map we ship: its army stands at (1, 2), a plains cell with no site,
// and belongs to the current player; a cheat file with a bad number makes nothing and says so.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/common/cheats.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/static_map_obj.h"
#include "support/fake_turn_services.h"
#include "support/game_state_fixture.h"
#include "support/rules_data_once.h"
#include "support/temp_dir.h"
#include "world/map_file.h"
#include "world/map_header.h"
#include "world/map_pos.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// Each test starts from reset game state with the rules loaded once and cheats turned on in the
// fixture's fake turn services.
class CheatArmiesTest : public GameStateTest {
protected:
    void SetUp() override {
        load_rules_once();
        GameStateTest::SetUp();
        services.logic.cheats = true;
    }
    // The map loaded with the players of its header; its first active player other than the
    // neutral one is current.
    void loadMap(const std::string& map) {
        // The header is read first so load_map gets a MapHeader built from this file, and the
        // object lists are emptied before the load.
        std::ifstream in(map, std::ios::binary);
        MapHeaderValues values;
        load_map_header(in, values);
        init_all_obj_lists();
        // Logging is off only while the map loads.
        zul::get_log().enabled = false;
        ASSERT_TRUE(load_map(map, MapHeader(values))) << map;
        zul::get_log().enabled = true;
        // The current_player check keeps the first match, so later active players never replace
        // it.
        for (Player* player : Player::list)
            if (current_player == nullptr && player != nullptr && player->isActive() && !player->isNeutral()) {
                current_player = player;
                current_player_index = player->getId();
            }
        // With no match the index falls back to 0 and the assertion below fails the test.
        current_player_index = current_player != nullptr ? current_player->getId() : 0;
        ASSERT_NE(current_player, nullptr) << map;
    }
    // Counts armies in use, skipping empty slots in the list.
    static int armiesInUse() {
        int n = 0;
        for (const Army* army : Army::list)
            n += army != nullptr && army->isInUse() ? 1 : 0;
        return n;
    }

    FakeTurnServices services;
};

TEST_F(CheatArmiesTest, OurArmyStandsOnPlainsWithoutASiteOnEveryMap) {
    for (const char* map : {"maps/two_fords.map", "maps/four_realms.map", "maps/border_clash.map",
                            "maps/great_expanse.map"}) {
        SCOPED_TRACE(map);
        // Cleared so loadMap picks this map's player instead of keeping the previous map's.
        current_player = nullptr;
        loadMap(map);
        // Before the cheat the cell must be plains with no site and no army, so an army found
        // there afterwards can only come from the cheat.
        const MapPos* cell = get_map_pos(1, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTerrain()->getKind(), Terrain::kPlains);
        EXPECT_EQ(cell->getStaticObject(), nullptr);
        EXPECT_EQ(get_static_obj_at(1, 2), nullptr);
        EXPECT_EQ(Army::getItemAt(1, 2), nullptr);

        cheat_create_armies();
        const Army* army = Army::getItemAt(1, 2);
        ASSERT_NE(army, nullptr);
        EXPECT_EQ(army->owner, current_player->getId());
        EXPECT_EQ(army->getUnitCount(), 5);
        for (const Unit* unit : army->getUnits())
            EXPECT_EQ(unit->owner, current_player->getId());
        // Reset so the next map loads into empty pools.
        qvx::reset_game_state();
    }
}

TEST_F(CheatArmiesTest, ABadNumberMakesNothingAndLogsAnError) {
    loadMap("maps/two_fords.map");
    const int before = armiesInUse();
    const TempDir folder;
    // The y value two is not a number, which must stop the whole template load.
    folder.write("cheat.xml", "<armies><army><x>1</x><y>two</y><unit><type>ARCHER</type></unit></army></armies>");
    // Captures messages at error level from here on.
    LogCapture log(zul::eLogError);
    cheat_create_armies_from(folder.file("cheat.xml"));
    EXPECT_EQ(armiesInUse(), before);
    EXPECT_TRUE(log.contains("army templates not loaded")) << log.text();
}

}  // namespace
}  // namespace qvtest
