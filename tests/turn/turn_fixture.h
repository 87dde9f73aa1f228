// A small world for the turn engine's tests: five players of a new game, empty pools, a clean
// map, small rule tables, recording fakes of every outside service, and two test site kinds:
// a treasury with gold and mana income and a granary with food.
#ifndef QV_TESTS_TURN_TURN_FIXTURE_H
#define QV_TESTS_TURN_TURN_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/spell_caster.h"
#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "sites/city.h"
#include "sites/pooled_site.h"
#include "sites/site_mixins.h"
#include "sites/static_map_object_register.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "support/game_state_fixture.h"
#include "support/rule_tables_fixture.h"
#include "world/achievements.h"
#include "world/map_pos.h"
#include "world/mount_relation.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {

class TestTreasury : public PooledSite<TestTreasury>, public HasMoneyIncome, public HasManaIncome {
public:
    std::string getTypeName() const override { return "treasury"; }
    bool isWalkThrough() const override { return false; }
    int getMoneyIncome() override { return gold; }
    int getManaIncome() override { return mana; }
    int gold = 0;
    int mana = 0;
};

class TestGranary : public PooledSite<TestGranary>, public HasFood {
public:
    std::string getTypeName() const override { return "granary"; }
    bool isWalkThrough() const override { return false; }
    int getFood() override { return food; }
    int addFood(int amount) override {
        food += amount;
        return amount;
    }
    int food = 0;
};

// The test site kinds' pools are per-game state like the engine's own.
inline const qvx::GameStateReset test_treasury_reset(qvx::GameStage::kPools, "qvtest::TestTreasury",
                                                     &TestTreasury::deinitList);
inline const qvx::GameStateReset test_granary_reset(qvx::GameStage::kPools, "qvtest::TestGranary",
                                                    &TestGranary::deinitList);

class TurnTest : public GameStateTest {
protected:
    static constexpr int kManaRace = 7;
    static constexpr int kUndeadRace = 8;

    void SetUp() override {
        GameStateTest::SetUp();
        zul::get_log().enabled = false;
        MapPos* cells = map_cells();
        for (int i = 0; i < map_cell_count; ++i)
            cells[i].terrain_code = 1;
        Player::initList();
        zul::get_log().enabled = true;
        tables.race(kManaRace).isManaCost = true;
        for (int id = 0; id < 79; ++id) {
            tables.unitTemplate(id).typeName = "Kind" + std::to_string(id);
            tables.unitTemplate(id).typeNamePl = "Kinds" + std::to_string(id);
        }
    }

    Player& player(int id) { return *Player::list.at(id); }
    // Players 1 and 3 human, 2 computer, 4 inactive; every active player has a capital.
    void fourPlayers() {
        for (int id = 0; id < 5; ++id)
            player(id).setActive(id != 4);
        player(1).setControl(Player::kHuman);
        player(2).setControl(Player::kComputer);
        player(3).setControl(Player::kHuman);
        for (int id = 1; id <= 3; ++id) {
            player(id).setSide(Player::kMen);
            newCity(id, 10 * id, 10, 3);
        }
    }
    // The neutral player and one human player of men (1) active, the others not.
    void oneHumanPlayer() {
        for (int id = 0; id < 5; ++id)
            player(id).setActive(id <= 1);
        player(1).setControl(Player::kHuman);
        player(1).setSide(Player::kMen);
    }
    void makeCurrent(int id) {
        current_player_index = id;
        current_player = Player::list.at(id);
    }

    // A unit of the player's, of the template, that eats nothing and costs nothing.
    Unit* newUnit(int owner, int type = 1, int race = 0) {
        Unit* unit = Unit::newItem(&player(owner));
        unit->type = type;
        unit->race = race;
        unit->relinkRecords();
        unit->maxHitPoints = unit->hitPoints = 10;
        unit->maxMoves = unit->moves = 10;
        unit->maxEnergy = unit->energy = 10;
        return unit;
    }
    // An army of the player at (x, y) holding the units.
    Army* newArmy(int owner, int x, int y, const std::vector<Unit*>& units) {
        Army* army = Army::createItemAt(x, y, &player(owner));
        army->addUnits(units);
        army->setOwner(&player(owner));
        return army;
    }
    City* newCity(int owner, int x, int y, int population) {
        City* city = City::createItemAt(x, y, &player(owner));
        city->population = population;
        return city;
    }

    RuleTables tables;
    FakePictures pictures;
    FakeDisplay display;
    qvx::ScopedPictureService pictureScope{pictures};
    qvx::ScopedDisplayService displayScope{display};
    FakeTurnServices services;
};

}  // namespace qvtest

#endif
