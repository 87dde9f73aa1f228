#include "campaign/action_hook.h"

#include "army/unit.h"
#include "rules/skill_enums.h"
#include "world/game_state.h"
#include "zul/log.h"

namespace qvx {

namespace {

ActionHookTracker* installed_tracker = nullptr;

ActionHookTracker& engine_tracker() {
    static ActionHookTracker tracker;
    return tracker;
}

// Hooks posted in one game are not run in the next.
const GameStateReset hook_queue_reset(GameStage::kQueues, "qvx::game_hook_tracker",
                                      [] { game_hook_tracker().clearPostedQueue(); });

}  // namespace

void ActionHookTracker::queueAction(int type, std::shared_ptr<ActionHookParams> params) {
    ZUL_LOG_INFO("qvx::ActionHookTracker::queueAction") << "ActionHookTracker::queueAction()";
    ZUL_LOG_INFO("qvx::ActionHookTracker::queueAction") << "Hook id = " << type;
    postedQueue_.emplace_back(type, std::move(params));
}

ActionHookTracker& game_hook_tracker() {
    return installed_tracker != nullptr ? *installed_tracker : engine_tracker();
}

void set_game_hook_tracker(ActionHookTracker* tracker) { installed_tracker = tracker; }

namespace actionhook {

void post_unit_kill(const Unit* unit) {
    if (unit == nullptr)
        return;
    const bool hasId = unit->skills.has(eUnitIdSkill);
    const bool hasTaskForce = unit->skills.has(eTaskforceSkill);
    if (!hasId && !hasTaskForce)
        return;
    auto record = std::make_shared<ActionHookParams_KillUnit>(hasId ? unit->getUnitId() : -1,
                                                              hasTaskForce ? unit->getTaskforceName() : "");
    game_hook_tracker().queueAction(record->type, record);
}

}  // namespace actionhook

}  // namespace qvx
