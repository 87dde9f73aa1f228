// The attack planner: targets scored against the units that can reach them, the stack chosen
// and sent, the loop's end; the defence of a computer player's village.
#include <gtest/gtest.h>

#include "ai/ai_fixture.h"
#include "ai/attack_context.h"
#include "ai/command_logics.h"
#include "ai/disposition.h"
#include "ai/patterns.h"
#include "army/army.h"
#include "campaign/action_hook.h"
#include "sites/city.h"
#include "sites/village.h"

namespace qvtest {
namespace {

class AttackPlanningTest : public AiTest {};

TEST_F(AttackPlanningTest, AVillageIsDefendedOnlyByUnitsThatScoreEnough) {
    struct Case {
        const char* name;
        int ownScore;
        bool attacks;
    };
    for (const Case& c : {Case{"13 attacks", 13, true}, Case{"12 stays", 12, false}}) {
        SCOPED_TRACE(c.name);
        clearArmies();
        StaticMapObjectRegister::instance().deinitAllObjects();
        clearTrace();
        autosaves.count = 0;
        Village::createItemAt(6, 6, player(kMen));
        Army* enemy = armyAt(10, 6, {scored(kDwarves, 10)}, kDwarves);
        Army* own = armyAt(7, 6, {scored(kMen, c.ownScore)}, kMen);
        ai::patterns::DefendObjectsThatNeedProtection().apply(player(kMen));
        EXPECT_EQ(traced("AI targetScore: "),
                  std::vector<std::string>{"AI targetScore: 10, attackScore: 13, easyVictoryScore: 17, weakStackAttackScore: 30"});
        EXPECT_EQ(traced("execute for "), std::vector<std::string>{"execute for village at (6,6)"});
        if (c.attacks) {
            EXPECT_EQ(autosaves.count >= 1, true);  // the attack's autosave: a battle was fought
            EXPECT_FALSE(enemy->isInUse() && own->isInUse() && own->getPosition() == zul::Point(7, 6));
        } else {
            EXPECT_EQ(own->getPosition(), zul::Point(7, 6));
            EXPECT_TRUE(enemy->isInUse());
            EXPECT_EQ(autosaves.count, 0);
        }
        EXPECT_FALSE(ai_busy);
    }
}

TEST_F(AttackPlanningTest, ScoresComeFromSinglePrecisionFactors) {
    ai::Disposition around(zul::Point(5, 5), 6, player(kMen));
    ai::AttackContext context(&around);
    Army* target = armyAt(8, 5, {scored(kDwarves, 100)}, kDwarves);
    around.scan();
    context.attackTargets(ai::ClosestToPosTargetsFun(zul::Point(5, 5)));
    EXPECT_EQ(traced("AI targetScore: "),
              std::vector<std::string>{"AI targetScore: 100, attackScore: 139, easyVictoryScore: 179, weakStackAttackScore: 300"});
    EXPECT_TRUE(target->isInUse());
}

TEST_F(AttackPlanningTest, AnAlliedArmyThatWouldInterceptStandsForTheTarget) {
    Army* cart = armyAt(8, 5, {scored(kDwarves, 10)}, kDwarves);
    cart->kind = Army::kCart;
    armyAt(9, 5, {scored(kDwarves, 40)}, kDwarves);
    EXPECT_EQ(ai::target_strength(cart), 40);
    EXPECT_EQ(traced("AI Found army intercepting"),
              std::vector<std::string>{"AI Found army intercepting attacks to target cell, num units: 1"});
}

TEST_F(AttackPlanningTest, AUnitOutOfReachOfTheFirstCellIsNotConsidered) {
    // A mountain ridge between the unit and the target's west side.
    Army* target = armyAt(8, 6, {scored(kDwarves, 10)}, kDwarves);
    Army* own = armyAt(4, 6, {scored(kMen, 30)}, kMen);
    own->getUnits()[0]->moves = 2;  // one plains step at most: none of the cells next to the target
    ai::Disposition around(own, 6);
    around.scan();
    ai::AttackContext context(&around);
    EXPECT_TRUE(context.buildAttackPositions(target)->getPositions().empty());
    own->getUnits()[0]->moves = 30;
    EXPECT_FALSE(context.buildAttackPositions(target)->getPositions().empty());
}

TEST_F(AttackPlanningTest, TwoRefusedAttacksEndTheLoop) {
    // Hasted attackers may not attack: each target's attack is refused at its step and the loop
    // goes on with the next target instead of planning the same attacks again and again.
    armyAt(9, 4, {scored(kDwarves, 10)}, kDwarves);
    armyAt(9, 8, {scored(kDwarves, 10)}, kDwarves);
    Army* own = armyAt(7, 6, {scored(kMen, 40)}, kMen);
    own->getUnits()[0]->effects.effects.push_back(qvx::Effect(13, 1));  // hasted
    ai::Disposition around(own, 6);
    around.scan();
    ai::AttackContext context(&around);
    context.attackTargets(ai::ClosestToPosTargetsFun(own->getPosition()));
    EXPECT_EQ(traced("AI targetScore: ").size(), 2u);
    EXPECT_TRUE(traced("AI loop detected!").empty());
    EXPECT_EQ(display.user_messages, (std::vector<int>{42, 42}));
    EXPECT_FALSE(ai_busy);
}

TEST_F(AttackPlanningTest, TheSameAttackChosenTwiceInARowIsALoop) {
    Army* target = armyAt(9, 6, {scored(kDwarves, 10)}, kDwarves);
    Army* own = armyAt(7, 6, {scored(kMen, 40)}, kMen);
    ai::Disposition around(own, 6);
    around.scan();
    ai::AttackContext context(&around);
    // Both runs choose the same cell and units against a target that a refused step leaves.
    own->getUnits()[0]->effects.effects.push_back(qvx::Effect(13, 1));  // hasted
    context.attackTargets(ai::ClosestToPosTargetsFun(own->getPosition()));
    context.attackTargets(ai::ClosestToPosTargetsFun(own->getPosition()));
    EXPECT_EQ(traced("AI loop detected!").size(), 1u);
    EXPECT_TRUE(target->isInUse());
}

TEST_F(AttackPlanningTest, ABeatenCastleGarrisonGivesTheAttackerTheCastle) {
    // The dwarves' castle covers (8,5) to (10,7); its garrison stands at the centre.
    City* castle = City::createItemAt(8, 5, player(kDwarves));
    Army* garrison = armyAt(9, 6, {scored(kDwarves, 10)}, kDwarves);
    garrison->getUnits()[0]->hitPoints = 1;
    castle->setArmy(garrison);
    std::vector<Unit*> strong = walkers(3, kMen);
    for (Unit* u : strong)
        u->hitPoints = u->maxHitPoints = 200;
    Army* own = armyAt(5, 6, strong, kMen);
    qvx::game_hook_tracker().reset();
    ai::Disposition around(own, 6);
    around.scan();
    ai::AttackContext context(&around);
    context.attackTargets(ai::ClosestToPosTargetsFun(own->getPosition()));
    EXPECT_EQ(traced("AI targetScore: ").size(), 1u) << traceText();
    EXPECT_FALSE(garrison->isInUse() && garrison->getUnitCount() > 0) << traceText();
    EXPECT_EQ(castle->owner, kMen);
    std::vector<int> hooks;
    for (const auto& entry : qvx::game_hook_tracker().getPostedQueue())
        hooks.push_back(entry.first);
    ASSERT_GE(hooks.size(), 2u);
    EXPECT_EQ(std::vector<int>(hooks.end() - 2, hooks.end()),
              (std::vector<int>{qvx::eActionHook_EnterSquare, qvx::eActionHook_CaptureObject}));
    EXPECT_FALSE(ai_busy);
}

}  // namespace
}  // namespace qvtest
