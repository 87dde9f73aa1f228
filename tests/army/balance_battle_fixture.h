// Battles with our balance data: the rules loaded once for the suite (the log off), a new
// game's pools for every test, and sides of units made from their templates.
#ifndef QV_TESTS_ARMY_BALANCE_BATTLE_FIXTURE_H
#define QV_TESTS_ARMY_BALANCE_BATTLE_FIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/rules_block.h"
#include "rules/unit_template.h"
#include "world/game_state.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvtest {

class BalanceBattleTest : public ::testing::Test {
protected:
    static constexpr int kSwordsman = 32;
    static constexpr int kOrcWarrior = 15;

    static void SetUpTestSuite() {
        zul::get_log().enabled = false;
        load_rules_data();
    }
    static void TearDownTestSuite() {
        release_rules_data();
        zul::get_log().enabled = true;
    }
    void SetUp() override {
        qvx::reset_game_state();
        init_all_obj_lists();
    }
    void TearDown() override { qvx::reset_game_state(); }

    // Units of the template for the player.
    static std::vector<Unit*> side(int count, int templateId, int player) {
        std::vector<Unit*> units;
        for (int i = 0; i < count; ++i)
            units.push_back(new_unit_from_template(get_unit_template(templateId), Player::list[player]));
        return units;
    }
};

}  // namespace qvtest

#endif
