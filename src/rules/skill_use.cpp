// Using a skill: the checks, the costs, the cooldown and the deeds around the skill's logic.
#include <memory>

#include "abilities/skill_logic.h"
#include "army/unit.h"
#include "rules/skill.h"
#include "rules/unit_template.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/log.h"

namespace qvx {

namespace {

// What one use takes from the unit, with kAllOfMaximum already turned into the unit's maxima.
struct Costs {
    int moves;
    int energy;
};

// Example: an mpCost of kAllOfMaximum on a unit with maxMoves 6 costs 6 moves; any other cost is
// taken as written.
Costs costs_for(const Skill& skill, const Unit& unit) {
    return {skill.mpCost == Skill::kAllOfMaximum ? unit.maxMoves : skill.mpCost,
            skill.epCost == Skill::kAllOfMaximum ? unit.maxEnergy : skill.epCost};
}

bool can_pay(const Skill& skill, const Unit& unit, const Costs& costs) {
    if (unit.moves < costs.moves)
        return false;
    // Moves are always checked. Battle skills skip the energy check, and a tireless unit passes it
    // whatever its energy.
    return skill.type == eBattleSkill || unit.energy >= costs.energy || unit.isTireless();
}

// A state with skill id 0 names no skill and is never ready; any cooldown of 0 or below counts as
// ready.
bool is_ready(const SkillState& state) { return state.skillId != 0 && state.cooldown <= 0; }

// Good or evil, then noble or mean, one point each, for the unit's owner.
void record_deeds(const Skill& skill, const Unit& unit) {
    // A negative owner id has no player, so no lookup is made; an owner the lookup cannot find
    // also ends without deeds.
    Player* player = unit.getOwner() < 0 ? nullptr : PlayerUtil::getPlayerById(unit.getOwner());
    if (player == nullptr)
        return;
    const bool alignment = skill.alignment == eGoodAlignmentSkill ||
                           skill.alignment == eEvilAlignmentSkill;
    const bool behaviour = skill.behaviour == eNobleBehaviourSkill ||
                           skill.behaviour == eMeanBehaviourSkill;
    // Each axis gets its own registrator with an amount of 1, so a skill that is both good and
    // noble records two deeds.
    if (alignment) {
        std::shared_ptr<DeedsRegistrator> deeds = player->getReputation().makeDeedsRegistrator();
        deeds->setAmount(1);
        if (skill.alignment == eGoodAlignmentSkill)
            deeds->goodDeed();
        else
            deeds->evilDeed();
    }
    if (behaviour) {
        std::shared_ptr<DeedsRegistrator> deeds = player->getReputation().makeDeedsRegistrator();
        deeds->setAmount(1);
        if (skill.behaviour == eNobleBehaviourSkill)
            deeds->nobleDeed();
        else
            deeds->meanDeed();
    }
}

}  // namespace

// The same two checks that use() makes, without a message and without changing the unit.
bool Skill::isUsableBy(const Unit& unit) const {
    return is_ready(unit.skills.lookup(id)) && can_pay(*this, unit, costs_for(*this, unit));
}

SkillUseInfo& Skill::use(SkillUseInfo& result, const SkillUseContext& context) const {
    Unit& unit = *context.unit;
    SkillState& state = unit.skills.lookup(id);
    // Every early return below hands back this code-2 result, and a code-2 result is never
    // charged.
    result = SkillUseInfo(2, false, 100);
    if (!is_ready(state)) {
        result.message = "Skill is already used!";
        return result;
    }
    const UnitTemplate* unitTemplate = unit.getTemplate();
    ZUL_LOG_INFO("qvx::Skill::use") << "Unit[" << unit.id << "] - "
                                    << (unitTemplate ? unitTemplate->typeName : std::string());
    // Costs are taken once, before the logic runs, so the charge below is what was checked even if
    // the logic changes the unit's maxima.
    const Costs costs = costs_for(*this, unit);
    if (!can_pay(*this, unit, costs)) {
        ZUL_LOG_INFO("qvx::Skill::use") << "Not enough";
        result.message = "Not enough moves or energy to use a skill.";
        return result;
    }

    // A skill without logic returns the code-2 result with no message and charges nothing.
    if (impl == nullptr) {
        ZUL_LOG_ERROR("qvx::Skill::use") << "No skill logic for " << name;
        return result;
    }
    ZUL_LOG_INFO("qvx::Skill::use") << "Running skill logic...";
    result = impl->use(context, state);
    // The logic's result replaces the whole default, so the skill id is set again after it.
    result.skillId = id;

    // Only a unit in use with a code other than 2 pays the cooldown and the costs. Deeds need code
    // 0 outside simulation, so a simulated use still spends cooldown, moves and energy.
    if (unit.isInUse() && result.code != 2) {
        if (result.code == 0 && !context.simulated)
            record_deeds(*this, unit);
        // The logic may have changed the set, so the state is looked up again.
        if (SkillState* used = unit.skills.has(id) ? &unit.skills.lookup(id) : nullptr)
            used->cooldown = cooldown;
        unit.moves -= costs.moves;
        // As in can_pay, a tireless unit pays moves but never energy.
        if (!unit.isTireless())
            unit.energy -= costs.energy;
    }
    ZUL_LOG_INFO("qvx::Skill::use") << "SkillUseInfo [" << name
                                    << "]: " << (result.message.empty() ? "No message"
                                                                        : result.message);
    return result;
}

}  // namespace qvx
