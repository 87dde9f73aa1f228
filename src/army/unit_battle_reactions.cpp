// What a unit does when a strike tells it what happened: the skills of the striker and of the
// struck unit that are bound to that moment act, a dying unit may teach its killer to hunt its
// kind, and a wounded hero of men or dwarves may let out a battle cry.
#include <algorithm>
#include <vector>

#include "abilities/skill_logic.h"
#include "abilities/weapon_handlers.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/effect_template.h"
#include "rules/race_data.h"
#include "rules/skill.h"
#include "rules/skill_set.h"
#include "zul/log.h"
#include "zul/point.h"
#include "zul/random.h"

namespace {

constexpr double kBattleCryReach = 40.0;
constexpr int kBattleCryChance = 10;

// Whether the battle unit's skills include one of the battle use; its memo is worked out again
// whenever the unit's skills are no longer those it was made for.
bool has_battle_use(battle::BattleUnit& fighter, int battleUse) {
    battle::BattleUnit::SkillUseMemo& memo = fighter.skillUses;
    const std::vector<qvx::SkillState>& states = fighter.unit->skills.states;
    bool same = memo.valid && memo.skillIds.size() == states.size();
    for (std::size_t i = 0; same && i < states.size(); ++i)
        same = memo.skillIds[i] == states[i].skillId;
    if (!same) {
        memo.valid = true;
        memo.skillIds.clear();
        memo.uses = 0;
        for (const qvx::SkillState& state : states) {
            memo.skillIds.push_back(state.skillId);
            if (const qvx::Skill* skill = find_skill(state.skillId))
                if (skill->battleUse >= 0 && skill->battleUse < 32)
                    memo.uses |= 1u << skill->battleUse;
        }
    }
    return (memo.uses & (1u << battleUse)) != 0;
}

// Every skill of the unit bound to the battle moment, lowest priority value first (set order
// within a priority), used with the unit as its holder. The texts the uses return are dropped.
void use_battle_skills(battle::BattleUnit& fighter, int battleUse, const battle::Battle& battle) {
    if (!has_battle_use(fighter, battleUse))
        return;
    Unit& holder = *fighter.unit;
    std::vector<qvx::Skill*> skills;
    holder.skills.collectByBattleUse(battleUse, skills, qvx::NoSkillPriority());
    std::stable_sort(skills.begin(), skills.end(), [](const qvx::Skill* a, const qvx::Skill* b) {
        return a->priority < b->priority;
    });
    SkillUseContext context;
    context.unit = &holder;
    context.simulated = battle.settings.simulation;
    for (const qvx::Skill* skill : skills) {
        SkillUseInfo result(2, false, 100);
        skill->use(result, context);
    }
}

void react(battle::BattleUnit* struck, battle::BattleUnit* striker, const battle::Battle& battle,
           int strikerUse, int struckUse) {
    use_battle_skills(*striker, strikerUse, battle);
    use_battle_skills(*struck, struckUse, battle);
}

}  // namespace

void Unit::onHit(battle::BattleUnit* self, battle::BattleUnit* striker, battle::Battle* battle) {
    ZUL_LOG_INFO("Unit::onHit") << "Unit::onHit()";
    react(self, striker, *battle, eOnHit, eOnBeingHit);
}

void Unit::onHurt(battle::BattleUnit* self, battle::BattleUnit* striker, battle::Battle* battle) {
    ZUL_LOG_INFO("Unit::onHurt") << "Unit::onHurt()";
    react(self, striker, *battle, eOnSucessfulHit, eOnBeingHurt);
}

void Unit::onDeathWound(battle::BattleUnit* self, battle::BattleUnit* killer,
                        battle::Battle* battle) {
    ZUL_LOG_INFO("Unit::onDeathWound") << "Unit::onDeathWound()";
    react(self, killer, *battle, eOnDeliveringDeathHit, eOnReceivingDeathHit);
    yb::learn_slayer_skill(killer->unit, this);
}

void Unit::onWound(const zul::Point& position, battle::BattleUnit*, battle::Battle* battle) {
    ZUL_LOG_INFO("Unit::onWound") << "Unit::onWound()";
    if (!hero || (race != unit_kinds::kHuman && race != unit_kinds::kDwarf))
        return;
    if (zul::rand15() % 100 >= kBattleCryChance)
        return;
    battle->messages.print(
        "\"AAAARRRGHHHHH!!!\" - hero's mighty battle cry shatters the battelefield!");
    // A copy: the list is not changed here, but nothing of the battle is taken for granted.
    const battle::BattleUnitList fighters = battle->fighters;
    for (battle::BattleUnit* other : fighters) {
        Unit& enemy = *other->unit;
        const RaceData* enemyRace = enemy.getRace();
        if (!enemy.isNatural() || (enemyRace != nullptr && enemyRace->summoned) ||
            enemy.owner == owner)
            continue;
        if (zul::distance(zul::Point(other->x, other->y), position) >= kBattleCryReach)
            continue;
        if (enemy.getMorale() == 0)
            continue;
        if (enemy.resistsFear()) {
            battle->messages.print("Unit resisted!!! ");
        } else {
            enemy.addEffect(eTerrifiedEffect, 1);
            battle->messages.print("Morale reduced!!! ");
        }
    }
}
