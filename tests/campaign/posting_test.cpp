// The kill hook that campaign objectives wait for: posted for a unit with a campaign id or a
// task force when it leaves the game, and for no other unit.
#include <gtest/gtest.h>

#include "campaign/action_hook.h"
#include "rules/skill_enums.h"
#include "turn/turn_fixture.h"

namespace qvtest {
namespace {

// The posted queue starts empty with the game (TurnTest's reset).
class ActionHookTest : public TurnTest {};

TEST_F(ActionHookTest, KillHookCarriesTheUnitsIdAndTaskForce) {
    Unit* plain = newUnit(1);
    Unit* marked = newUnit(1);
    marked->skills.add(marked, eUnitIdSkill, 12, false, "");
    Unit* taskForce = newUnit(1);
    taskForce->skills.add(taskForce, eTaskforceSkill, 1, false, "north");

    qvx::actionhook::post_unit_kill(plain);
    qvx::actionhook::post_unit_kill(nullptr);
    EXPECT_TRUE(qvx::game_hook_tracker().getPostedQueue().empty());

    qvx::actionhook::post_unit_kill(marked);
    qvx::actionhook::post_unit_kill(taskForce);
    const auto& queue = qvx::game_hook_tracker().getPostedQueue();
    ASSERT_EQ(2u, queue.size());
    const struct {
        int unitId;
        const char* taskForce;
    } expected[] = {{12, ""}, {-1, "north"}};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        EXPECT_EQ(qvx::eActionHook_UnitKill, queue[i].first);
        const auto* kill = dynamic_cast<const qvx::ActionHookParams_KillUnit*>(queue[i].second.get());
        ASSERT_NE(nullptr, kill);
        EXPECT_EQ(expected[i].unitId, kill->unitId);
        EXPECT_EQ(expected[i].taskForce, kill->taskForce);
    }
}

}  // namespace
}  // namespace qvtest
