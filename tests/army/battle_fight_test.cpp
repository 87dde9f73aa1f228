// Whole fights with our balance data: units made from their templates, fought to the end
// without a screen. A seed repeats a fight exactly; sides that cannot hurt each other stop at
// the round limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/balance_battle_fixture.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "army/unit_lists.h"
#include "rules/rules_block.h"
#include "rules/unit_template.h"
#include "support/battle_setup.h"
#include "support/fake_battle_screen.h"
#include "world/game_state.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

// Fixture for whole fights. It inherits the suite-wide rules loading and per-test pool reset from
// BalanceBattleTest, and adds fight(), which rebuilds the world itself so one test can fight
// several battles in a row.
class BattleFight : public qvtest::BalanceBattleTest {
protected:
    // What a fight leaves: its message lines, the units' hit points and the rounds it took.
    struct Fought {
        // Every message line the fake battle screen recorded, in order; two fights count as equal
        // only if all their text matches.
        std::vector<std::string> lines;
        // One entry per unit, attackers first and then defenders, each in creation order; a unit
        // no longer in use records -1, so dead and living units stay comparable by position.
        std::vector<int> hitPoints;
        int rounds = 0;
        int attackersLeft = 0;
        int defendersLeft = 0;
    };
    // Resets the game state and object pools and reseeds the generator before any unit is made, so
    // every call gets the same slots and the same draws, and the seed alone decides the fight. The
    // engine's steps then run in order: set_up_battle, prepareUnitsForBattle,
    // chooseStartingWeapons, mainLoop.
    Fought fight(std::uint32_t seed) {
        qvx::reset_game_state();
        init_all_obj_lists();
        zul::srand(seed);
        const std::vector<Unit*> attackers = side(15, kSwordsman, 1);
        const std::vector<Unit*> defenders = side(15, kOrcWarrior, 2);
        qvtest::FakeBattleScreen screen;
        // While this object lives, the battle writes its messages to the fake screen, which
        // records them in screen.lines.
        qvx::ScopedBattleScreenService installed(screen);
        Fought result;
        {
            // The battle lives in an inner block, so it is gone before the recorded lines and the
            // units' hit points are read.
            battle::Battle b;
            qvtest::set_up_battle(b, attackers, defenders);
            // With detailed messages on, a fight records enough lines for the first test to demand
            // more than 100.
            b.settings.detailed = true;
            b.prepareUnitsForBattle();
            b.chooseStartingWeapons();
            b.mainLoop();
            EXPECT_TRUE(b.over);
            // Fifteen of each of these templates must end with a side falling, not at the round
            // limit.
            EXPECT_FALSE(b.roundLimitReached);
            result.rounds = b.roundCounter;
            result.attackersLeft = static_cast<int>(b.attackerFighters.size());
            result.defendersLeft = static_cast<int>(b.defenderFighters.size());
            // The outcome's remaining attacker hit points must agree with sum_unit_stat taken over
            // the attacking units with these arguments.
            EXPECT_EQ(b.outcome.attackers.remainingHitPoints, sum_unit_stat(b.attackerUnits, 2, 0));
        }
        result.lines = screen.lines;
        for (const std::vector<Unit*>* units : {&attackers, &defenders})
            for (const Unit* unit : *units)
                result.hitPoints.push_back(unit->isInUse() ? unit->hitPoints : -1);
        return result;
    }
};

// Two fights with one seed must match in text, hit points and rounds. A third fight with seed 7
// must differ, which shows the seed really changes the fight.
TEST_F(BattleFight, TheSameSeedFightsTheSameBattle) {
    const Fought first = fight(20240611);
    const Fought second = fight(20240611);
    EXPECT_GT(first.lines.size(), 100u);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.hitPoints, second.hitPoints);
    EXPECT_EQ(first.rounds, second.rounds);
    // The round limit was not reached, so one side must be wiped out.
    EXPECT_TRUE(first.attackersLeft == 0 || first.defendersLeft == 0);
    EXPECT_NE(fight(7).lines, first.lines) << "another seed, another fight";
}

// For seeds 1 to 6, each battle is fought twice, once with keepTargeting on and once off. The text
// and the round count must match, so keeping targets must not change what happens.
TEST_F(BattleFight, KeptTargetsFightTheBattleThatFreshTargetsFight) {
    // Mixed sides (swordsmen, crossbowmen, cavalry, flying ghosts against orcs, orc pikemen,
    // wolves and bandit archers), every second battle at a castle's walls. Kept targets also
    // let an unseen battle pass over the idle ticks of a round; fresh ones never do.
    const auto mixed = [](const std::vector<std::pair<int, int>>& kinds, int player) {
        std::vector<Unit*> units;
        for (const auto& kind : kinds)
            for (Unit* unit : side(kind.second, kind.first, player))
                units.push_back(unit);
        return units;
    };
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Indexed by keep: [true] is element 1, [false] is element 0.
        std::vector<std::string> lines[2];
        int rounds[2] = {};
        for (const bool keep : {true, false}) {
            qvx::reset_game_state();
            init_all_obj_lists();
            // Both runs reset and reseed identically, so they differ only in keepTargeting.
            zul::srand(seed);
            const std::vector<Unit*> attackers = mixed({{32, 5}, {38, 4}, {36, 4}, {24, 3}}, 1);
            const std::vector<Unit*> defenders = mixed({{15, 6}, {16, 5}, {13, 4}, {57, 3}}, 2);
            qvtest::FakeBattleScreen screen;
            qvx::ScopedBattleScreenService installed(screen);
            battle::Battle b;
            b.keepTargeting = keep;
            // Odd seeds (1, 3, 5) fight at walls of level 3 with a fire interval of 2.
            if (seed % 2 == 1) {
                b.defenses.wallLevel = 3;
                b.defenses.fireInterval = 2;
            }
            qvtest::set_up_battle(b, attackers, defenders);
            b.settings.detailed = true;
            b.prepareUnitsForBattle();
            b.chooseStartingWeapons();
            b.mainLoop();
            lines[keep] = screen.lines;
            rounds[keep] = b.roundCounter;
        }
        EXPECT_EQ(lines[true], lines[false]);
        EXPECT_EQ(rounds[true], rounds[false]);
    }
}

// Five units of one template face five of the same. mainLoop must stop at kMaxRounds and log the
// warning, leaving both sides whole and the attackers' hit points untouched.
TEST_F(BattleFight, WhiteMagesCannotHurtEachOtherAndStopAtTheRoundLimit) {
    const std::vector<Unit*> attackers = side(5, unit_kinds::kWhiteMage, 1);
    const std::vector<Unit*> defenders = side(5, unit_kinds::kWhiteMage, 2);
    const int attackerHitPoints = sum_unit_stat(attackers, 2, 0);
    battle::Battle b;
    qvtest::set_up_battle(b, attackers, defenders);
    b.prepareUnitsForBattle();
    b.chooseStartingWeapons();
    // Capture starts just before mainLoop, so the warning checked is one written during the fight.
    qvtest::LogCapture log(zul::eLogWarning);
    b.mainLoop();
    EXPECT_TRUE(b.roundLimitReached);
    // The counter ends exactly at kMaxRounds, which the warning text gives as 200.
    EXPECT_EQ(b.roundCounter, battle::Battle::kMaxRounds);
    EXPECT_TRUE(log.contains("[Warning] [battle::Battle::mainLoop] no side fell in 200 rounds: "
                             "the defender holds the field"));
    // The attackers' hit points, summed before the fight, must be unchanged after it.
    EXPECT_EQ(b.outcome.attackers.remainingHitPoints, attackerHitPoints);
    EXPECT_EQ(b.attackerFighters.size(), 5u);
    EXPECT_EQ(b.defenderFighters.size(), 5u);
}

}  // namespace
