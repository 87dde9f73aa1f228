// One step of an army (move_army): merging, attacking with its autosaves, interception, the
// advisor, the walk's stop in front of an enemy, and the hooks of a cell entered and a site
// taken.
#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "app/common/army_move.h"
#include "army/army.h"
#include "sites/village.h"

namespace qvtest {
namespace {

class ArmyMoveStepTest : public AiTest {
protected:
    void TearDown() override {
        move_mode = false;
        shift_held = false;
        AiTest::TearDown();
    }
    // The types of the hooks posted so far, in order.
    static std::vector<int> postedHooks() {
        std::vector<int> types;
        for (const auto& entry : qvx::game_hook_tracker().getPostedQueue())
            types.push_back(entry.first);
        return types;
    }
    std::vector<Unit*> weak(int n, int owner) {
        std::vector<Unit*> side = walkers(n, owner);
        for (Unit* u : side)
            u->hitPoints = u->maxHitPoints = 1;
        return side;
    }
};

TEST_F(ArmyMoveStepTest, AStepOntoAnOwnArmyMergesWithoutAnAutosave) {
    Army* target = armyAt(4, 4, walkers(3, kMen), kMen);
    Army* army = armyAt(3, 4, walkers(2, kMen), kMen);
    army->path = {zul::Point(4, 4), zul::Point(5, 4)};
    ASSERT_TRUE(move_army(army, 4, 4));
    Army* merged = get_map_pos(4, 4)->getArmy();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->getUnitCount(), 5);
    EXPECT_TRUE(merged->path.empty());
    EXPECT_FALSE(target->isInUse() && target != merged && target->getUnitCount() > 0);
    EXPECT_EQ(autosaves.count, 0);
}

TEST_F(ArmyMoveStepTest, AnOrdinaryStepPostsEnterSquareAndWritesNoAutosave) {
    Army* army = armyAt(3, 4, walkers(2, kMen), kMen);
    army->path = {zul::Point(4, 4)};
    ASSERT_TRUE(move_army(army, 4, 4));
    EXPECT_EQ(army->getPosition(), zul::Point(4, 4));
    EXPECT_TRUE(army->path.empty());
    EXPECT_EQ(postedHooks(), std::vector<int>{qvx::eActionHook_EnterSquare});
    EXPECT_EQ(autosaves.count, 0);
}

TEST_F(ArmyMoveStepTest, AnAttackAutosavesBeforeAndAWonAttackAfter) {
    struct Case {
        const char* name;
        bool strongAttacker;
        int autosaves;
        bool moved;
    };
    for (const Case& c : {Case{"won", true, 2, true}, Case{"lost", false, 2, false}}) {
        SCOPED_TRACE(c.name);
        clearArmies();
        autosaves.count = 0;
        Army* enemy = armyAt(4, 4, c.strongAttacker ? weak(1, kDwarves) : walkers(10, kDwarves), kDwarves);
        Army* army = armyAt(3, 4, c.strongAttacker ? walkers(10, kMen) : weak(1, kMen), kMen);
        EXPECT_EQ(move_army(army, 4, 4), c.moved);
        EXPECT_EQ(autosaves.count, c.autosaves);
        if (c.moved) {
            EXPECT_EQ(army->getPosition(), zul::Point(4, 4));
            EXPECT_FALSE(enemy->isInUse());
        } else {
            EXPECT_FALSE(army->isInUse());
        }
    }
}

TEST_F(ArmyMoveStepTest, AWalkInMoveModeStopsInFrontOfAnEnemyWithoutAnAutosave) {
    armyAt(4, 4, walkers(1, kDwarves), kDwarves);
    Army* army = armyAt(3, 4, walkers(3, kMen), kMen);
    move_mode = true;
    EXPECT_FALSE(move_army(army, 4, 4));
    EXPECT_FALSE(move_mode);
    EXPECT_EQ(autosaves.count, 0);
    EXPECT_EQ(army->getPosition(), zul::Point(3, 4));
}

TEST_F(ArmyMoveStepTest, ALostInterceptionStopsTheAttack) {
    Army* cart = armyAt(5, 4, walkers(1, kDwarves), kDwarves);
    cart->kind = Army::kCart;
    Army* guard = armyAt(6, 4, walkers(10, kDwarves), kDwarves);
    Army* army = armyAt(4, 4, weak(1, kMen), kMen);
    EXPECT_FALSE(move_army(army, 5, 4));
    EXPECT_TRUE(journal.contains("dialog: Intercept!"));
    EXPECT_FALSE(army->isInUse());
    EXPECT_TRUE(cart->isInUse());
    EXPECT_TRUE(guard->isInUse());
}

TEST_F(ArmyMoveStepTest, WithShiftTheAdvisorJudgesAndNothingMoves) {
    armyAt(4, 4, weak(1, kDwarves), kDwarves);
    Army* army = armyAt(3, 4, walkers(5, kMen), kMen);
    const int moves = army->getUnits()[0]->moves;
    shift_held = true;
    EXPECT_FALSE(move_army(army, 4, 4));
    ASSERT_FALSE(playScreen.messages.empty());
    EXPECT_EQ(playScreen.messages.back().title, "Military Adviser");
    EXPECT_EQ(playScreen.messages.back().text, "You will definitely win!");
    EXPECT_EQ(army->getPosition(), zul::Point(3, 4));
    EXPECT_EQ(army->getUnits()[0]->moves, moves);
}

TEST(MilitaryAdviceTest, TheFiveRowsByBalance) {
    struct Row {
        int saldo;
        const char* text;
    };
    for (const Row& row : {Row{81, "You will definitely win!"}, Row{80, "You will most probably win!"},
                           Row{40, "The outcome is uncertain...\n\nReconnaissance in force is advised prior to main attack."},
                           Row{-40, "You will most probably lose...\n\nConsider sending reinforcements to finish off the remnants."},
                           Row{-80, "You will definitely lose...\n\nIt will be a suicidal assault!"}}) {
        SCOPED_TRACE(row.saldo);
        EXPECT_STREQ(military_advice_text(row.saldo), row.text);
    }
}

TEST_F(ArmyMoveStepTest, AnArmyThatMayNotBeCommandedMovesOnlyForTheComputer) {
    Army* army = armyAt(3, 4, walkers(1, kMen), kMen);
    army->commandable = false;
    EXPECT_FALSE(move_army(army, 4, 4));
    EXPECT_EQ(display.user_messages, std::vector<int>{12});
    ai_busy = true;
    EXPECT_TRUE(move_army(army, 4, 4));
    ai_busy = false;
    EXPECT_FALSE(move_army(armyAt(8, 8, walkers(1, kDwarves), kDwarves), 9, 8));  // not the current player's
}

TEST_F(ArmyMoveStepTest, EnteringAForeignVillagePostsEnterSquareThenCaptureObject) {
    Village* village = Village::createItemAt(6, 6, player(kDwarves));
    Army* army = armyAt(5, 6, walkers(2, kMen), kMen);
    ASSERT_TRUE(move_army(army, 6, 6));
    EXPECT_EQ(army->getPosition(), zul::Point(6, 6));
    EXPECT_EQ(postedHooks(), (std::vector<int>{qvx::eActionHook_EnterSquare, qvx::eActionHook_CaptureObject}));
    (void)village;
}

}  // namespace
}  // namespace qvtest
