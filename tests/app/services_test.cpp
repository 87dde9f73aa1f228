/*
 * Tests the engine's service access points: what the defaults do when nothing is installed, and
 * the scoped installers that put a fake in place for one block. While a scope lives, calls made
 * through the free functions reach the fake, which records them in order. When the scope ends, the
 * guard puts back the service that was there before. Display, army orders, army production and
 * sound are each checked this way. The army test runs on the game-state fixture, because the army
 * functions and `selected_army` work on shared global state.
 */
#include <gtest/gtest.h>

#include "army/army.h"
#include "support/fake_army_services.h"
#include "support/fake_services.h"
#include "support/game_state_fixture.h"

namespace {

TEST(EngineServices, QuietDefaultsAndScopedFakes) {
    // With no picture service installed, loading a picture gives a null pointer instead of
    // failing.
    EXPECT_EQ(qvx::pictures().loadPicture("assets/none.bmp"), nullptr);
    qvx::display().showSplashText("nobody listens");  // must not fail
    qvtest::FakeDisplay fake;
    // Kept so the test can check that the scoped guard restores this exact service once its block
    // ends.
    qvx::DisplayService* before = &qvx::display();
    {
        qvx::ScopedDisplayService scoped(fake);
        qvx::display().showSplashText("Loading weapons");
        EXPECT_EQ(&qvx::display(), &fake);
    }
    EXPECT_EQ(&qvx::display(), before);
    // Only the splash shown inside the scope reaches the fake; the one shown earlier went to the
    // quiet default.
    ASSERT_EQ(fake.splash.size(), 1u);
    EXPECT_EQ(fake.splash[0], "Loading weapons");
}

TEST(EngineServices, UserMessageTextDefaultsToUnknownError) {
    // 36 is one message identifier; the default display holds no message texts, so it answers with
    // the unknown-error text.
    EXPECT_EQ(qvx::display().userMessageText(36), "Unknown error!");
}

class ArmyDoors : public qvtest::GameStateTest {};

TEST_F(ArmyDoors, QuietDefaultsAndRecordingFakes) {
    Army army;
    army.id = 3;
    // The default order service moves nothing, so `move_army` reports false for a real army and
    // for a null one alike.
    EXPECT_FALSE(move_army(&army, 4, 5));
    EXPECT_FALSE(move_army(nullptr, 4, 5));
    // Selection works without any order service installed: `selected_army` is set to the army and
    // cleared again by null.
    select_map_object(&army);
    EXPECT_EQ(selected_army, &army);
    select_map_object(nullptr);
    EXPECT_EQ(selected_army, nullptr);
    produce_army_templates(qvx::ArmyTemplate());  // nothing produced, nothing fails

    qvtest::FakeArmyOrders orders;
    qvtest::FakeArmyProduction production;
    {
        qvx::ScopedArmyOrderService scopedOrders(orders);
        qvx::ScopedArmyProductionService scopedProduction(production);
        // Even with the fake installed `move_army` returns false; the fake only records the move
        // in its journal.
        EXPECT_FALSE(move_army(&army, 4, 5));
        select_map_object(&army);
        qvx::ArmyTemplate record;
        record.id = 7;
        produce_army_templates(record);
    }
    // The journal holds only the calls made inside the scope, in order, written as the army id and
    // then the target x,y; the calls made before the scope went to the defaults.
    EXPECT_EQ(orders.journal, (std::vector<std::string>{"move 3 -> 4,5", "select 3"}));
    ASSERT_EQ(production.produced.size(), 1u);
    EXPECT_EQ(production.produced[0].id, 7);
}

}  // namespace

namespace {

TEST(EngineServices, TheBattleSoundGoesThroughTheSoundService) {
    play_battle_sound();  // the quiet default: nothing, no failure
    qvtest::FakeSound fake;
    {
        qvx::ScopedSoundService scoped(fake);
        play_battle_sound();
        stop_battle_sound();
    }
    // Outside the scope the stop goes to the default again, so the fake sees exactly one play and
    // one stop.
    stop_battle_sound();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"battle sound: play", "battle sound: stop"}));
}

}  // namespace
