#include "rules/skill_handler.h"

#include <algorithm>

#include "abilities/skill_logic.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/skill.h"
#include "rules/skill_set.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvx {
namespace skill_handler {

namespace {

const SkillKey new_turn_key = {eGlobalSkill, ePassiveSkill, eOnNewGlobalTurn};
const SkillKey move_key = {eGlobalSkill, ePassiveSkill, eOnGlobalMove};
constexpr int kPriorities = 10;  // passes for the priorities 0 to 9
constexpr int kOnNewTurn = 1;
constexpr int kOnMove = 2;

// One priority pass over the units: each unit uses its skills of the key and the priority, in
// set order. used holds the ids of skills that some unit of the army used with success.
void run_pass(const SkillKey& key, int priority, const std::vector<Unit*>& units,
              SkillUseContext& context, std::vector<int>& used) {
    const SkillPriority filter(priority);
    for (Unit* unit : units) {
        if (!unit->isInUse())  // deleted by an earlier use
            continue;
        std::vector<Skill*> skills;
        unit->skills.collectByKey(key, skills, filter);
        for (const Skill* skill : skills) {
            if (skill->stackable == eNonStackableSkill &&
                std::find(used.begin(), used.end(), skill->id) != used.end())
                continue;
            context.unit = unit;
            SkillUseInfo result(2, false, 100);
            if (skill->use(result, context).code == 0)
                used.push_back(skill->id);
        }
    }
}

}  // namespace

void on_new_global_map_turn() {
    ZUL_LOG_INFO("qvx::skill_handler::on_new_global_map_turn") << "[ eOnNewGlobalTurn ]";
    // By index: a skill may add armies to the pool while it is walked.
    for (std::size_t i = 0; i < Army::list.size(); ++i) {
        Army* army = Army::list[i];
        if (army == nullptr || !army->isInUse() || army->getOwner() != current_player_index ||
            army->kind != Army::kOrdinary)
            continue;
        ZUL_LOG_INFO("qvx::skill_handler::on_new_global_map_turn") << "Army[" << army->id << "]";
        const std::vector<Unit*> units = army->getUnits();
        SkillUseContext context;
        context.army = army;
        context.position = army->getPosition();
        context.occasion = kOnNewTurn;
        std::vector<int> used;
        for (int priority = 0; priority < kPriorities; ++priority)
            run_pass(new_turn_key, priority, units, context, used);
        // The skills may have changed what the army is made of, or ended it.
        if (army->isInUse())
            army->updateMapPicture();
    }
}

void on_global_map_move(int x, int y, const std::vector<Unit*>& units) {
    if (units.empty())
        return;
    Army* army = units.front()->getArmy();
    if (army == nullptr) {
        ZUL_LOG_ERROR("qvx::skill_handler::on_global_map_move")
            << zul::Format("unit [%1%] has no army set!") % units.front()->id;
        return;
    }
    if (army->kind != Army::kOrdinary)
        return;
    SkillUseContext context;
    context.army = army;
    context.position = zul::Point(x, y);
    context.occasion = kOnMove;
    std::vector<int> used;
    ZUL_LOG_INFO("qvx::skill_handler::on_global_map_move")
        << zul::Format("Army [%1%] [ eOnGlobalMove ]") % army->id;
    for (int priority = 0; priority < kPriorities; ++priority) {
        ZUL_LOG_DEBUG("qvx::skill_handler::on_global_map_move") << "Skill priority: " << priority;
        run_pass(move_key, priority, units, context, used);
    }
}

}  // namespace skill_handler
}  // namespace qvx
