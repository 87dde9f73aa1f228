// Battles fought from the map with hand-made units: the battle fixture (small rule tables, a
// recording battle screen and sound) on a 12 x 8 map of plains, a fixed clock (every fight
// seeded alike), a recording play screen, and the players' controls set per test. Men
// (player 1) are current and human unless a test says otherwise.
#ifndef QV_TESTS_ARMY_BATTLE_MAP_FIXTURE_H
#define QV_TESTS_ARMY_BATTLE_MAP_FIXTURE_H

#include <string>
#include <vector>

#include "app/common/clock_service.h"
#include "army/battle_fixture.h"
#include "army/map_army_fixture.h"
#include "army/battle/battle_report_manager.h"
#include "sites/static_map_obj.h"
#include "sites/static_map_object_register.h"
#include "support/fake_turn_services.h"
#include "world/map_pos.h"
#include "world/player.h"

namespace qvtest {

class BattleMapTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        StaticMapObjectRegister::instance().deinitAllObjects();
        map_.setUp(12, 8);
        for (int id : {kMen, kDwarves, kDark})
            control(id, Player::kHuman);
        control(4, Player::kComputer);
        makeCurrent(kMen);
    }
    void TearDown() override {
        battle::BattleReportManager::instance().clear();
        StaticMapObjectRegister::instance().deinitAllObjects();
        map_.tearDown();
        current_player = nullptr;
        current_player_index = -1;
        BattleTest::TearDown();
    }

    static void control(int id, std::int32_t how) {
        Player::list.at(id)->setControl(how);
        Player::list.at(id)->setActive(true);
    }
    static void makeCurrent(int id) {
        current_player = Player::list.at(id);
        current_player_index = id;
    }
    // An army of the owner at (x, y) holding the units, all selected.
    static Army* armyAt(int x, int y, const std::vector<Unit*>& members, int owner) {
        Army* a = Army::createItemAt(x, y, Player::list.at(owner));
        a->addUnits(members);
        return a;
    }
    static void clearArmies() { PlainsMap::clearArmies(); }
    // Fighters of the owner with the given hit points.
    std::vector<Unit*> sideOf(int n, int owner, int hitPoints, int weapon = weapons::kSword) {
        std::vector<Unit*> side = fighters(n, owner, weapon);
        for (Unit* u : side)
            u->hitPoints = u->maxHitPoints = hitPoints;
        return side;
    }
    // Every unit in use stands in the slots of an army in use.
    static bool everyUnitInUseIsInAnArmy() {
        for (const Unit* unit : Unit::list) {
            if (unit == nullptr || !unit->isInUse())
                continue;
            bool found = false;
            for (const Army* army : Army::list)
                found = found || (army != nullptr && army->isInUse() && army->contains(unit));
            if (!found)
                return false;
        }
        return true;
    }
    static int armiesInUse() {
        int n = 0;
        for (const Army* army : Army::list)
            n += army != nullptr && army->isInUse() ? 1 : 0;
        return n;
    }

    qvx::FixedClock clock{1700000000};
    qvx::ScopedClockService clockInstalled{clock};
    TurnJournal journal;
    FakePlayScreen playScreen{journal};
    qvx::ScopedPlayScreenService playScreenInstalled{playScreen};

private:
    PlainsMap map_;
};

}  // namespace qvtest

#endif
