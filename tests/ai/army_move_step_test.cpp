// One step of an army (move_army): merging, attacking with its autosaves, interception, the
// advisor, the walk's stop in front of an enemy, the hooks of a cell entered and a site taken,
// a garrison stopped after leaving its castle, and what the play screen hears of a step and a
// selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/ai_fixture.h"
#include "app/common/army_move.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/village.h"

namespace qvtest {
namespace {

// move_mode, path_planned and shift_held are globals that the tests set. TearDown clears them
// before the base teardown so that they do not carry over into the next test.
class ArmyMoveStepTest : public AiTest {
protected:
    void TearDown() override {
        move_mode = false;
        path_planned = false;
        shift_held = false;
        AiTest::TearDown();
    }
    // The types of the hooks posted so far, in order.
    static std::vector<int> postedHooks() {
        // AiTest resets the hook tracker in both SetUp and TearDown, so the queue holds only this
        // test's hooks.
        std::vector<int> types;
        for (const auto& entry : qvx::game_hook_tracker().getPostedQueue())
            types.push_back(entry.first);
        return types;
    }
    // Walkers with one hit point out of one, so a side of them loses to ten ordinary walkers in
    // the attack tests.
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
    // The path runs on past the target; the merge must clear it.
    army->path = {zul::Point(4, 4), zul::Point(5, 4)};
    ASSERT_TRUE(move_army(army, 4, 4));
    Army* merged = get_map_pos(4, 4)->getArmy();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->getUnitCount(), 5);
    EXPECT_TRUE(merged->path.empty());
    // Passes whether the target became the merged army or is no longer in use or empty.
    EXPECT_FALSE(target->isInUse() && target != merged && target->getUnitCount() > 0);
    EXPECT_EQ(autosaves.count, 0);
}

TEST_F(ArmyMoveStepTest, AnOrdinaryStepPostsEnterSquareAndWritesNoAutosave) {
    Army* army = armyAt(3, 4, walkers(2, kMen), kMen);
    // A one-point path is used up by the step.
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
    // Both outcomes expect two autosaves. A won attack moves the army onto the enemy's cell and
    // ends the enemy; a lost attack ends the attacker.
    for (const Case& c : {Case{"won", true, 2, true}, Case{"lost", false, 2, false}}) {
        SCOPED_TRACE(c.name);
        // Clears the map so the armies of one case never meet those of the other.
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

// In move mode the walk halts before the enemy's cell: move_army returns false and clears
// move_mode, the army stays at (3,4), and no battle means no autosave.
TEST_F(ArmyMoveStepTest, AWalkInMoveModeStopsInFrontOfAnEnemyWithoutAnAutosave) {
    armyAt(4, 4, walkers(1, kDwarves), kDwarves);
    Army* army = armyAt(3, 4, walkers(3, kMen), kMen);
    move_mode = true;
    EXPECT_FALSE(move_army(army, 4, 4));
    EXPECT_FALSE(move_mode);
    EXPECT_EQ(autosaves.count, 0);
    EXPECT_EQ(army->getPosition(), zul::Point(3, 4));
}

// The strong dwarf army at (6,4) stands beside the cart at (5,4) and intercepts. The weak attacker
// loses to it, the Intercept! dialog is shown, and both dwarf armies remain.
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

// For a human holding Shift, move_army only asks the advisor and returns false. The position and
// move points stay unchanged. Five walkers against one weak unit give the most confident row.
TEST_F(ArmyMoveStepTest, WithShiftTheAdvisorJudgesAndNothingMoves) {
    control(kMen, Player::kHuman);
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

// A key the human holds changes nothing of a computer's move: with Shift down its attack on an
// army, and on a cart another army would intercept, is fought as without it.
TEST_F(ArmyMoveStepTest, ShiftHeldChangesNothingOfAComputersAttack) {
    for (const bool cart : {false, true}) {
        SCOPED_TRACE(cart ? "a cart" : "an army");
        // Each case uses its own row, because armies are not cleared between the two loop passes.
        const int row = cart ? 8 : 4;
        Army* target = armyAt(4, row, weak(1, kDwarves), kDwarves);
        if (cart)
            target->kind = Army::kCart;
        Army* army = armyAt(3, row, walkers(5, kMen), kMen);
        shift_held = true;
        move_army(army, 4, row);
        EXPECT_FALSE(target->isInUse()) << "the attack was fought";
        EXPECT_FALSE(journal.contains("ok: Another army will intercept your attack!"));
        for (const auto& message : playScreen.messages)
            EXPECT_NE(message.title, "Military Adviser");
    }
}

// The rows show that 81 and 80 fall on different sides of the top boundary; 40, -40 and -80 each
// pick one of the other three texts.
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

// For a human the step is refused and user message 12 is shown. With ai_busy set, the same step
// succeeds. The dwarf army is refused because the men are the current player.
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

// The village belongs to the dwarves. Entering it posts EnterSquare first, then CaptureObject.
TEST_F(ArmyMoveStepTest, EnteringAForeignVillagePostsEnterSquareThenCaptureObject) {
    Village* village = Village::createItemAt(6, 6, player(kDwarves));
    Army* army = armyAt(5, 6, walkers(2, kMen), kMen);
    ASSERT_TRUE(move_army(army, 6, 6));
    EXPECT_EQ(army->getPosition(), zul::Point(6, 6));
    EXPECT_EQ(postedHooks(), (std::vector<int>{qvx::eActionHook_EnterSquare, qvx::eActionHook_CaptureObject}));
    (void)village;
}

// In each case below, the garrison's first step out of the castle is stopped. The garrison must
// then be the castle's army again, hidden at the castle corner, with the corner's flag code
// restored.
TEST_F(ArmyMoveStepTest, AWholeGarrisonStoppedAfterLeavingIsItsCastlesArmyAgain) {
    constexpr int kFlagCode = 156;  // a level-1 castle's garrison flag
    control(kMen, Player::kHuman);  // Shift is a human's key
    struct Case {
        const char* name;
        std::function<void()> place;  // what stands at (7, 5), beside the castle's corner
        bool shift;
        std::string shown;  // the journal line of the stop
    };
    // The two Shift cases lead to the advisor for an army and to the interception warning for a
    // mine, and the ally case leads to the yes/no question. In the case of an own army too full to
    // merge, shown is empty, so no journal line is checked.
    const std::vector<Case> cases = {
        {"Shift onto an adjacent enemy army", [this] { armyAt(7, 5, walkers(2, kDwarves), kDwarves); }, true,
         "dialog: Military Adviser"},
        {"Shift onto an enemy gold mine", [this] { Mine::createItemAt(7, 5, player(kDwarves)); }, true,
         "ok: Another army will intercept your attack!"},
        {"onto an own army too full to merge", [this] { armyAt(7, 5, walkers(20, kMen), kMen); }, false, ""},
        {"no to attacking an ally",
         [this] {
             player(kMen)->allyWithPlayer(*player(kDwarves));
             player(kDwarves)->allyWithPlayer(*player(kMen));
             ASSERT_TRUE(player(kMen)->isAlliedWith(*player(kDwarves)));
             armyAt(7, 5, walkers(2, kDwarves), kDwarves);
         },
         false, "small yes/no: " + qvx::display().userMessageText(eMsg_ConfirmAttackingAlly)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Armies, sites and the journal are cleared so that a castle or a line left by an earlier
        // case cannot satisfy this case's checks.
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        journal.lines.clear();
        // The men's castle covers (8,5) to (10,7); its garrison stands hidden at its corner.
        City* castle = City::createItemAt(8, 5, player(kMen));
        Army* garrison = armyAt(8, 5, walkers(3, kMen), kMen);
        castle->setArmy(garrison);
        // The flag must be there before the step, so the check after the step shows it was put
        // back, not merely left in place.
        ASSERT_EQ(cell(8, 5).overlay_code, kFlagCode);
        c.place();
        garrison->selectAll();
        shift_held = c.shift;
        EXPECT_FALSE(move_army(garrison, 7, 5));
        shift_held = false;
        if (!c.shown.empty()) {
            EXPECT_TRUE(journal.contains(c.shown)) << ::testing::PrintToString(journal.lines);
        }
        ASSERT_TRUE(garrison->isInUse());
        EXPECT_EQ(castle->getArmy(), garrison) << "the castle's army again";
        EXPECT_EQ(cell(8, 5).overlay_code, kFlagCode);
        EXPECT_EQ(garrison->getPosition(), zul::Point(8, 5));
        EXPECT_NE(cell(8, 5).getArmy(), garrison) << "hidden in the castle, not on its cell";
        // Only the ally case sets the alliance, but it is undone both ways after every case
        // because the players outlive the loop.
        player(kMen)->unallyWithPlayer(*player(kDwarves));
        player(kDwarves)->unallyWithPlayer(*player(kMen));
    }

    // A garrison that does step out is the castle's no more.
    clearArmies();
    StaticMapObjectRegister::instance().deinitAllObjects();
    City* castle = City::createItemAt(8, 5, player(kMen));
    Army* garrison = armyAt(8, 5, walkers(3, kMen), kMen);
    castle->setArmy(garrison);
    garrison->selectAll();
    ASSERT_TRUE(move_army(garrison, 7, 5));
    EXPECT_EQ(castle->getArmy(), nullptr);
    EXPECT_EQ(cell(7, 5).getArmy(), garrison);
}

TEST_F(ArmyMoveStepTest, TheMapViewFollowsAHumansStepsOnly) {
    // The fixture makes the men computer-controlled, so their step writes no follow line. Once
    // they are human, one step writes exactly one.
    Army* computers = armyAt(3, 4, walkers(2, kMen), kMen);
    ASSERT_TRUE(move_army(computers, 4, 4));
    EXPECT_FALSE(journal.contains("follow: 3,4 -> 4,4")) << "the men play by computer";

    control(kMen, Player::kHuman);
    Army* humans = armyAt(3, 6, walkers(2, kMen), kMen);
    ASSERT_TRUE(move_army(humans, 4, 6));
    EXPECT_EQ(journal.count("follow: 3,6 -> 4,6"), 1);
}

TEST_F(ArmyMoveStepTest, SelectingAnOwnArmyShowsWhetherItHasAPathAndTurnsThePanelBack) {
    Army* planned = armyAt(3, 4, walkers(2, kMen), kMen);
    planned->path = {zul::Point(4, 4), zul::Point(5, 4)};
    Army* idle = armyAt(3, 6, walkers(2, kMen), kMen);
    Army* enemy = armyAt(9, 9, walkers(2, kDwarves), kDwarves);

    // Selecting an own army sets path_planned to whether its path is non-empty, and selecting
    // another player's army leaves it as it was. Every selection, null included, resets the info
    // panel once (four in all), and null clears selected_army.
    select_map_object(planned);
    EXPECT_TRUE(path_planned);
    EXPECT_EQ(journal.count("info panel reset"), 1);
    select_map_object(enemy);
    EXPECT_TRUE(path_planned) << "another player's army leaves it";
    select_map_object(idle);
    EXPECT_FALSE(path_planned);
    select_map_object(nullptr);
    EXPECT_EQ(journal.count("info panel reset"), 4);
    EXPECT_EQ(selected_army, nullptr);
}

}  // namespace
}  // namespace qvtest
