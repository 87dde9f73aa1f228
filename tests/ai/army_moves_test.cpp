// The AI's moves: the probe, moveArmy's batches by first step and the walk.
#include <gtest/gtest.h>

#include <memory>

#include "ai/army_moves.h"
#include "ai/disposition.h"
#include "ai/ai_fixture.h"
#include "army/army.h"
#include "app/common/quorvane_config.h"
#include "army/path_planning.h"
#include "support/temp_dir.h"
#include "world/terrain.h"
#include "zul/system.h"

namespace qvtest {
namespace {

// Adds nothing to AiTest: each test below builds its own cells, armies and units through the
// fixture's helpers and reads the AI's trace lines.
class ArmyMovesTest : public AiTest {};

TEST_F(ArmyMovesTest, AnArmyOnItsTargetMovesNothingAndANoneSelectedArmyRefuses) {
    Army* army = armyAt(3, 3, walkers(2, kMen), kMen);
    // A target equal to the army's own position counts as success, leaves no trace line and leaves
    // ai_busy cleared.
    EXPECT_TRUE(ai::moveArmy(zul::Point(3, 3), army, -1));
    EXPECT_FALSE(ai_busy);
    EXPECT_TRUE(traceText().empty());

    // With every unit unselected, moveArmy refuses before planning, traces the army's id and
    // leaves the army at (3,3).
    army->unselectAll();
    EXPECT_FALSE(ai::moveArmy(zul::Point(6, 3), army, -1));
    EXPECT_FALSE(ai_busy);
    EXPECT_EQ(traced("AI moveArmy() army"), std::vector<std::string>{
                                                 "AI moveArmy() army " + std::to_string(army->id) +
                                                 " has zero units selected"});
    EXPECT_EQ(army->getPosition(), zul::Point(3, 3));
}

// The flier's first step can cross the water column at x=4 and the walker's cannot, so the units
// have different first steps; moveArmy sends one batch per first step, each traced as a line
// beginning "AI moveArmy() (", and both units still reach (6,3).
TEST_F(ArmyMovesTest, UnitsWithDifferentFirstStepsMoveInTwoBatches) {
    // A flier goes straight over the water; the walker must go round it.
    for (int y = 2; y <= 4; ++y)
        cell(4, y).terrain_code = 35;  // deep water
    Unit* flier = walker(kMen);
    flier->addSkill(eFlightSkill, 1, false, "");
    Unit* footman = walker(kMen);
    Army* army = armyAt(3, 3, {flier, footman}, kMen);
    ASSERT_TRUE(ai::moveArmy(zul::Point(6, 3), army, -1));
    EXPECT_FALSE(ai_busy);
    const std::vector<std::string> batches = traced("AI moveArmy() (");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_NE(batches[0], batches[1]);
    // Worked number: the first batch is the single flier, and an empty first cell leaves room for
    // 20, whereas in the next test 15 units there leave 20 - 15 = 5.
    EXPECT_NE(batches[0].find(": 1 units, maxUnits: 20"), std::string::npos);
    EXPECT_EQ(flier->army->getPosition(), zul::Point(6, 3));
    EXPECT_EQ(footman->army->getPosition(), zul::Point(6, 3));
}

// Worked example: 15 of the player's units already stand on the first step (4,3), so only 20 - 15
// = 5 of the 8 fit there, and the one trace line for that cell shows maxUnits 5.
TEST_F(ArmyMovesTest, AnOwnArmyOfFifteenOnTheFirstStepTakesBatchesOfFiveAndThree) {
    armyAt(4, 3, walkers(15, kMen), kMen);
    const std::vector<Unit*> eight = walkers(8, kMen);
    Army* army = armyAt(3, 3, eight, kMen);
    // maxSteps 1 ends each batch after its first step, which is why the three left over moved only
    // one cell.
    ai::moveArmy(zul::Point(5, 3), army, 1);
    const std::vector<std::string> lines = traced("AI moveArmy() (4,3)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "AI moveArmy() (4,3): 8 units, maxUnits: 5");
    // The first batch of 5 joined the army of 15; the other 3 found it full and went round it,
    // one step each.
    EXPECT_EQ(get_map_pos(4, 3)->getArmy()->getUnitCount(), 20);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(eight[i]->army->getPosition(), zul::Point(4, 3));
    const Army* rest = eight[5]->army;
    EXPECT_EQ(rest->getUnitCount(), 3);
    // The three left over moved at least one cell but not onto the full cell, and (3,3) is left
    // with no army.
    EXPECT_EQ(zul::distance(rest->getPosition(), zul::Point(3, 3)) >= 1.0, true);
    EXPECT_NE(rest->getPosition(), zul::Point(4, 3));
    EXPECT_EQ(get_map_pos(3, 3)->getAnyArmy(), nullptr);
    EXPECT_FALSE(ai_busy);
}

// Worked example: (4,2) to (6,2) is 2 cells apart, but the only path runs down to the gap in the
// bottom row and back up, far more than 2 * 2 = 4 steps, so moveArmy fails after planning.
TEST_F(ArmyMovesTest, APathOverTwiceTheDistanceFailsBeforeAnythingMoves) {
    // A wall of mountains with one gap far to the south: the only path winds.
    for (int y = 0; y < kHeight - 1; ++y)
        cell(5, y).terrain_code = 152;
    Army* army = armyAt(4, 2, walkers(2, kMen), kMen);
    // Kept to show that the failed call spent none of the unit's movement points.
    const int moves = army->getUnits()[0]->moves;
    EXPECT_FALSE(ai::moveArmy(zul::Point(6, 2), army, -1));
    EXPECT_EQ(traced("AI moveArmy() failed"), std::vector<std::string>{"AI moveArmy() failed to find path to pos (6,2)"});
    EXPECT_EQ(army->getPosition(), zul::Point(4, 2));
    EXPECT_EQ(army->getUnits()[0]->moves, moves);
    EXPECT_FALSE(ai_busy);
}

TEST_F(ArmyMovesTest, NoPointsForTheFirstStepFailsBeforeAnythingMoves) {
    Army* army = armyAt(4, 2, walkers(2, kMen), kMen);
    // One unit of two with no moves is enough to stop the whole army, and nothing moves.
    army->getUnits()[1]->moves = 0;
    EXPECT_FALSE(ai::moveArmy(zul::Point(7, 2), army, -1));
    EXPECT_EQ(traced("AI moveArmy() not"), std::vector<std::string>{"AI moveArmy() not enough mp/ep to start moving"});
    EXPECT_EQ(army->getPosition(), zul::Point(4, 2));
    EXPECT_FALSE(ai_busy);
}

TEST_F(ArmyMovesTest, MaxStepsOneMovesOneCell) {
    Army* army = armyAt(2, 2, walkers(3, kMen), kMen);
    // maxSteps 1 takes one cell east, to (3,2); -1 then walks the rest of the way, from (3,2) to
    // (8,2), with no limit.
    EXPECT_TRUE(ai::moveArmy(zul::Point(8, 2), army, 1));
    EXPECT_EQ(army->getPosition(), zul::Point(3, 2));
    EXPECT_TRUE(ai::moveArmy(zul::Point(8, 2), army, -1));
    EXPECT_EQ(army->getPosition(), zul::Point(8, 2));
    EXPECT_FALSE(ai_busy);
}

// PathProbe plans for the units it is given into its own path, so army->path and the selection
// flags keep their values.
TEST_F(ArmyMovesTest, TheProbePlansWithoutTouchingTheArmyAndCountsWhatIsLeft) {
    Army* army = armyAt(2, 2, walkers(2, kMen), kMen);
    army->path = {zul::Point(2, 3)};
    // The first unit is unselected; the probe still plans for the second unit, which it was given
    // explicitly.
    army->selected[0] = 0;
    Unit* second = army->getUnits()[1];
    ai::PathProbe probe(army, {second});
    ASSERT_TRUE(probe.planTo(zul::Point(5, 2)));
    // (2,2) to (5,2) is three plains steps, so the path holds three points and not the start.
    EXPECT_EQ(probe.path.size(), 3u);
    EXPECT_EQ(army->path, std::vector<zul::Point>{zul::Point(2, 3)});
    EXPECT_EQ(army->selected[0], 0);
    EXPECT_EQ(army->selected[1], 1);
    const MoveCost plains = get_map_pos(3, 2)->getMovementCostForUnit(*second);
    // Worked number: remainingPoints subtracts three plains costs from the unit's 30 mp and 60 ep.
    EXPECT_EQ(probe.remainingPoints(), std::make_pair(30 - 3 * plains.mp, 60 - 3 * plains.ep));
    // With points for only two of the three plains steps, the test expects canStartMoving to
    // report false.
    second->moves = 2 * plains.mp;
    EXPECT_FALSE(probe.canStartMoving());
    EXPECT_TRUE(probe.planTo(zul::Point(2, 2)));  // already there
    EXPECT_TRUE(probe.path.empty());
    // An unreachable target returns false, leaves the path empty and, as the last check shows,
    // puts no message in front of the user.
    EXPECT_FALSE(probe.planTo(zul::Point(50, 50)));
    EXPECT_TRUE(probe.path.empty());
    EXPECT_TRUE(display.user_messages.empty());  // no "no path" message
}

// gatherUnits visits the army nearest the point first: (6,4), 1 cell away, before (9,4) and
// (12,4). After each move it scans again, so the next visit starts at (5,4), where the moved unit
// now stands, and in the end all three units stand in one army there.
TEST_F(ArmyMovesTest, GatheringMovesTheNearestArmyFirstAndStartsOverAfterEachMove) {
    std::vector<Unit*> units;
    Army* near = armyAt(6, 4, walkers(1, kMen), kMen);
    Army* middle = armyAt(9, 4, walkers(1, kMen), kMen);
    Army* far = armyAt(12, 4, walkers(1, kMen), kMen);
    for (Army* army : {near, middle, far})
        units.push_back(army->getUnits()[0]);
    ai::Disposition around(zul::Point(5, 4), 8, player(kMen));
    around.scan();
    ai::gatherUnits(zul::Point(5, 4), around, units);
    const std::vector<std::string> visits = traced("AI pos: ");
    ASSERT_GE(visits.size(), 3u);
    EXPECT_EQ(visits[0], "AI pos: (6,4), num units: 1");
    EXPECT_EQ(visits[1], "AI pos: (5,4), num units: 1");  // moved, scanned again
    Army* gathered = get_map_pos(5, 4)->getArmy();
    ASSERT_NE(gathered, nullptr);
    EXPECT_EQ(gathered->getUnitCount(), 3);
    EXPECT_FALSE(ai_busy);
}

TEST_F(ArmyMovesTest, AWalkUnseenDrawsNothingAndWaitsForNothing) {
    // With play_state_current false the walk draws no frame and moves no camera, but the army
    // still reaches the end of its path.
    display.play_state_current = false;
    Army* army = armyAt(2, 2, walkers(1, kMen), kMen);
    army->path = {zul::Point(3, 2), zul::Point(4, 2)};
    EXPECT_TRUE(ai::walkArmy(army, -1));
    EXPECT_EQ(army->getPosition(), zul::Point(4, 2));
    EXPECT_EQ(playScreen.frames, 0);
    // rfind with position 0 is a starts-with check, so no journal line may begin with "camera:".
    for (const std::string& line : journal.lines)
        EXPECT_NE(line.rfind("camera:", 0), 0u) << line;
}

// Two human players: the computer's walk is not shown, but while the play screen shows, the
// frames go on at the computer turns' pace (here a frame a millisecond; the walk really waits
// its millisecond a pass, as in the program).
TEST_F(ArmyMovesTest, AWalkNobodyWatchesOnThePlayScreenKeepsTheFramesComing) {
    // The configuration is swapped for one with FPS 1000 and restored before the checks, so a
    // failing expectation still leaves the old configuration for the tests that follow.
    const std::shared_ptr<QuorvaneConfig> before = configuration;
    TempDir dir;
    configuration = std::make_shared<QuorvaneConfig>(dir.write("config.ini", "FPS = 1000\nGAME_LOOP_SLEEP = 2"));
    zul::system::set_sleep_method_libc();
    display.play_state_current = true;
    Army* army = armyAt(2, 2, walkers(1, kMen), kMen);
    army->path = {zul::Point(3, 2), zul::Point(4, 2), zul::Point(5, 2), zul::Point(6, 2)};
    const bool walked = ai::walkArmy(army, -1);
    zul::system::set_sleep_method_none();
    configuration = before;
    EXPECT_TRUE(walked);
    EXPECT_EQ(army->getPosition(), zul::Point(6, 2));
    // The path has four cells after the start, and the test asks for at least three frames.
    EXPECT_GE(playScreen.frames, 3);
    for (const std::string& line : journal.lines) {
        EXPECT_NE(line.rfind("camera:", 0), 0u) << line;
        EXPECT_NE(line.rfind("wait cursor:", 0), 0u) << line;
    }
}

// find_army_path fills its vector as the search goes; for each target, including the occupied
// cells (9,9) and (6,5), the army's own planPath must produce exactly the same cells.
TEST_F(ArmyMovesTest, APlanFilledAsTheSearchGoesFindsTheArmysOwnPlan) {
    // Hills, forest, water and mountains scattered by a fixed rule, armies in the way.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // k runs from 0 to 10 over the grid; 0 to 3 pick the four rough codes and every other
            // value gives code 1, the code the start cell is given.
            const int k = (x * 7 + y * 13) % 11;
            cell(x, y).terrain_code = k == 0 ? 152 : k == 1 ? 35 : k == 2 ? 90 : k == 3 ? 58 : 1;
        }
    cell(1, 1).terrain_code = 1;
    armyAt(6, 5, walkers(1, kDwarves), kDwarves);
    armyAt(9, 9, walkers(19, kMen), kMen);
    Army* army = armyAt(1, 1, walkers(3, kMen), kMen);
    for (const zul::Point target : {zul::Point(18, 12), zul::Point(2, 13), zul::Point(10, 1), zul::Point(9, 9),
                                    zul::Point(6, 5), zul::Point(19, 0)}) {
        SCOPED_TRACE(target.toString());
        std::vector<zul::Point> lazy;
        find_army_path(*army, target, lazy);
        // Cleared so that planPath starts from an empty path and its result can be compared whole.
        army->path.clear();
        army->planPath(target);
        EXPECT_EQ(lazy, army->path);
    }
}

}  // namespace
}  // namespace qvtest
