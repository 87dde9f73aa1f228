// Dispositions: who counts as own, allied and enemy around a cell, what the player sees, the
// sites without guards, and the balance classes.
#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "ai/disposition.h"
#include "ai/positions.h"
#include "sites/basic_sites.h"
#include "army/unit_deployer.h"
#include "sites/village.h"

namespace qvtest {
namespace {

// Adds one helper to the shared AI fixture so each test can get a disposition that is already
// filled in for the Men player.
class DispositionTest : public AiTest {
protected:
    // Builds the disposition around centre with the given radius (6 unless stated) and runs scan()
    // before returning it, so counts and lists are ready; a test that changes the world afterwards
    // must call scan() again, as the alliance case does.
    ai::Disposition scanned(const zul::Point& centre, int radius = 6) {
        ai::Disposition d(centre, radius, player(kMen));
        d.scan();
        return d;
    }
};

// Pins each class from 0 to 7 of balance_class(own, other): three times the other side (30 against
// 10) gives 7, a third of it (10 against 30) gives 0, and equal strengths give 3, including 0
// against 0; an unopposed 10 against 0 gives 7.
TEST(DispositionBalance, ClassesOfOneSideAgainstTheOthers) {
    struct Row {
        float own;
        float other;
        int expected;
    };
    // Pairs of rows sit on each side of a boundary: 11 against 10 is already 4 while 10 against 10
    // is 3, and 10 against 14 is still 3 while 10 against 15 falls to 2.
    for (const Row& row : {Row{30, 10, 7}, Row{20, 10, 6}, Row{15, 10, 5}, Row{11, 10, 4}, Row{10, 10, 3},
                           Row{10, 14, 3}, Row{10, 15, 2}, Row{10, 20, 1}, Row{10, 30, 0}, Row{0, 10, 0},
                           Row{10, 0, 7}, Row{0, 0, 3}}) {
        // The trace names the failing row, since all rows share one expectation line.
        SCOPED_TRACE(std::to_string(row.own) + " against " + std::to_string(row.other));
        EXPECT_EQ(ai::balance_class(row.own, row.other), row.expected);
    }
}

// A Men army scored 30 on the centre and a Dwarf army scored 10 next to it: in mode 1 the own side
// is 30 against 10, class 7, and the enemy side 10 against 30, class 0.
TEST_F(DispositionTest, OwnAlliedAndEnemyUnitsAndTheBalanceOfStrengths) {
    armyAt(5, 5, {scored(kMen, 30)}, kMen);
    armyAt(6, 5, {scored(kDwarves, 10)}, kDwarves);
    ai::Disposition d = scanned(zul::Point(5, 5));
    EXPECT_EQ(d.getUnitCount(ai::kOwnUnits), 1);
    EXPECT_EQ(d.getUnitCount(ai::kEnemyUnits), 1);
    EXPECT_EQ(d.getBalance(ai::kOwnUnits, 1), 7);
    EXPECT_EQ(d.getBalance(ai::kEnemyUnits, 1), 0);
    // Mode 0 gives class 3, the class the table gives for equal totals.
    EXPECT_EQ(d.getBalance(ai::kOwnUnits, 0), 3);
    EXPECT_EQ(d.getBalance(ai::kOwnUnits, 2), 3);  // no such mode: every total 0
    EXPECT_TRUE(d.hasTargets());

    // The alliance is made in both directions before the same disposition is scanned again, which
    // moves the Dwarf army from the enemy count to the allied count and leaves no targets.
    player(kMen)->allyWithPlayer(*player(kDwarves));
    player(kDwarves)->allyWithPlayer(*player(kMen));
    d.scan();
    EXPECT_EQ(d.getUnitCount(ai::kAlliedUnits), 1);
    EXPECT_EQ(d.getUnitCount(ai::kEnemyUnits), 0);
    EXPECT_EQ(d.getUnitCount(ai::kOwnAndAlliedUnits), 2);
    EXPECT_FALSE(d.hasTargets());
}

// An army marked done and one that is not commandable belong to Men, yet neither counts as own,
// and they are not counted as enemies either.
TEST_F(DispositionTest, ArmiesOnStandbyOrOutOfCommandAreNotOwn) {
    Army* resting = armyAt(5, 5, walkers(1, kMen), kMen);
    resting->done = true;
    Army* bound = armyAt(6, 5, walkers(1, kMen), kMen);
    bound->commandable = false;
    ai::Disposition d = scanned(zul::Point(5, 5));
    EXPECT_EQ(d.getUnitCount(ai::kOwnUnits), 0);
    EXPECT_EQ(d.getUnitCount(ai::kEnemyUnits), 0);
}

TEST_F(DispositionTest, AnEnemyIsListedOnlyWhenSeen) {
    // The own army sees 3 cells (level 1) and detects 1 (level 3); a forest hides a unit with
    // the forest concealment skill at level 1.
    armyAt(5, 5, walkers(1, kMen), kMen);
    // Both hiders stand on cells with the same terrain code, so only their distance from the own
    // army differs.
    cell(7, 5).terrain_code = 58;
    cell(5, 6).terrain_code = 58;
    Army* far = armyAt(7, 5, walkers(1, kDwarves), kDwarves);
    Army* near = armyAt(5, 6, walkers(1, kDwarves), kDwarves);
    Army* open = armyAt(3, 5, walkers(1, kDwarves), kDwarves);
    for (Army* hidden : {far, near})
        hidden->getUnits()[0]->addSkill(eForestConcealmentSkill, 1, false, "");
    ai::Disposition d = scanned(zul::Point(5, 5));
    // The far hider has stealth 1 on a cell of visibility 1 and is not listed; the near hider,
    // stealth 1 on a cell of visibility 3, and the open army with stealth 0 are listed.
    ASSERT_EQ(far->getStealth(), 1);
    ASSERT_EQ(get_map_pos(7, 5)->visibility, 1);
    EXPECT_EQ(get_map_pos(5, 6)->visibility, 3);
    EXPECT_EQ(near->getStealth(), 1);
    EXPECT_EQ(open->getStealth(), 0);
    std::vector<Army*> enemies;
    d.getArmies(enemies, ai::kEnemyUnits);
    // Both lists are sorted by pointer, so the check does not depend on the order in which
    // getArmies fills its vector.
    std::sort(enemies.begin(), enemies.end());
    std::vector<Army*> expected{near, open};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(enemies, expected);
}

// Only the unguarded Dwarf village at (7,5) is listed: the Men's own village, the Dwarf village
// with an army on it and the guarded neutral ruin are not.
TEST_F(DispositionTest, ForeignSitesWithoutArmiesAndGuardsOfRuins) {
    Village::createItemAt(7, 5, player(kDwarves));
    Village::createItemAt(8, 5, player(kMen));
    Village* guarded = Village::createItemAt(9, 5, player(kDwarves));
    armyAt(9, 5, walkers(1, kDwarves), kDwarves);
    Site* ruin = Site::createItemAt(5, 7, player(kNeutral));
    Army* guards = armyAt(5, 7, walkers(2, kNeutral), kNeutral);
    // setArmy binds the neutral guards to the ruin; with that binding they stay out of the enemy
    // count.
    ruin->setArmy(guards);
    ai::Disposition d = scanned(zul::Point(5, 5));
    ASSERT_EQ(d.getSites().size(), 1u);
    EXPECT_EQ(d.getSites()[0]->getPosition(), zul::Point(7, 5));
    // The army on the guarded village is an enemy; the ruin's guards are not.
    EXPECT_EQ(d.getUnitCount(ai::kEnemyUnits), 1);
    (void)guarded;
}

// At the corner (0,0) only three neighbours lie on the map; around (5,4) the Dwarf-held (4,4) is
// dropped and the Men-held (6,4) is kept, so seven of the eight neighbours remain.
TEST_F(DispositionTest, AttackPositionsOfACornerAndAroundForeignArmies) {
    EXPECT_EQ(ai::find_attack_positions(zul::Point(0, 0), player(kMen)).size(), 3u);
    armyAt(4, 4, walkers(1, kDwarves), kDwarves);
    armyAt(6, 4, walkers(1, kMen), kMen);
    const std::vector<zul::Point> cells = ai::find_attack_positions(zul::Point(5, 4), player(kMen));
    EXPECT_EQ(cells.size(), 7u);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), zul::Point(4, 4)), 0);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), zul::Point(6, 4)), 1);
}

// Fifteen walkers at (2,4) heading for (5,4) first get the nearest cell (4,4); once 10 Men fill
// it, 15 more do not fit, so one of the two equally near cells (4,3) or (4,5) is taken; an army
// already beside the target keeps its own cell.
TEST_F(DispositionTest, MoveDestinationsAreNearestFirstAndKeepAnArmysOwnCell) {
    Army* army = armyAt(2, 4, walkers(15, kMen), kMen);
    EXPECT_EQ(ai::find_move_destination(army, zul::Point(5, 4)), zul::Point(4, 4));
    armyAt(4, 4, walkers(10, kMen), kMen);  // no room for 15 more
    const zul::Point next = ai::find_move_destination(army, zul::Point(5, 4));
    // toString puts the cell actually returned into the failure message.
    EXPECT_TRUE(next == zul::Point(4, 3) || next == zul::Point(4, 5)) << next.toString();
    Army* beside = armyAt(6, 5, walkers(15, kMen), kMen);
    EXPECT_EQ(ai::find_move_destination(beside, zul::Point(5, 4)), zul::Point(6, 5));
}

// A unit with lifeType 2 and a living unit are refused in either order; for that unit with a hero
// the test only demands the same answer as UnitDeployer::checkCompatibility.
TEST_F(DispositionTest, JoiningRulesOfTheAttackGroups) {
    Unit* living = walker(kMen);
    Unit* undead = walker(kMen);
    undead->lifeType = 2;
    Unit* hero = walker(kMen);
    hero->hero = true;
    EXPECT_TRUE(ai::can_units_join({living}, {walker(kMen)}));
    EXPECT_FALSE(ai::can_units_join({undead}, {living}));
    EXPECT_FALSE(ai::can_units_join({living}, {undead}));
    EXPECT_EQ(ai::can_units_join({undead}, {hero}),
              UnitDeployer::checkCompatibility({undead}, {hero}).ok);
}

// Scores 13 and 17 sum to 30 against a target scored 20, and exactly one trace line reports the
// two units and the score.
TEST_F(DispositionTest, TheAttackScoreIsThePlainSumWithoutSlayers) {
    Army* target = armyAt(6, 6, {scored(kDwarves, 20)}, kDwarves);
    EXPECT_EQ(ai::total_attack_score({scored(kMen, 13), scored(kMen, 17)}, target), 30);
    EXPECT_EQ(traced("AI total num units: "), std::vector<std::string>{"AI total num units: 2, score: 30"});
}

}  // namespace
}  // namespace qvtest
