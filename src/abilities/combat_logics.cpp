/*
 * Fighting skills that change the context's unit through numbered effects and hit points, or mark
 * the battlefield on its cell. Every answer starts at code 2 except PoisonBladeLogic's, which
 * always succeeds.
 */
#include "abilities/combat_logics.h"

#include <string>

#include "army/unit.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "zul/random.h"

namespace {

constexpr int kBerserkEffect = 3;
constexpr int kPoisonedBladesEffect = 32;
constexpr int kGoMadChance = 60;

}  // namespace

namespace qvx {

SkillUseInfo BerserkLogic::use(const SkillUseContext& context, SkillState&) {
    SkillUseInfo result(2, false, 100);
    Unit& unit = *context.unit;
    // The third uses integer division: with 20 maximum hit points the limit is 6, so 5 hit points
    // qualify and 6 do not.
    const int limit = unit.maxHitPoints / 3;
    if (unit.hitPoints >= limit) {
        result.message = "Not so low on hp! Left (hp): " + std::to_string(unit.hitPoints) + " needed:" +
                         std::to_string(limit);
        return result;
    }
    // Roll values 0 to 59 of 100 succeed.
    if (zul::rand15() % 100 >= kGoMadChance) {
        result.message = "Failed to go mad!";
        return result;
    }
    unit.addEffect(kBerserkEffect, 1);
    result.code = 0;
    result.message = "Go mad!!! " + std::to_string(unit.hitPoints) + " hp left.";
    return result;
}

SkillUseInfo PoisonBladeLogic::use(const SkillUseContext& context, SkillState&) {
    SkillUseInfo result(0, false, 100);
    // Removing before adding replaces an earlier poison effect with a fresh one.
    context.unit->removeEffect(kPoisonedBladesEffect);
    context.unit->addEffect(kPoisonedBladesEffect, 1);
    result.message = "Poisoned the blades!";
    return result;
}

SkillUseInfo SoulEaterLogic::use(const SkillUseContext& context, SkillState& state) {
    SkillUseInfo result(2, false, 100);
    Unit& unit = *context.unit;
    // The product is taken before dividing. A base of 50 at level 2 gives 50 * 40 / 100 = 20, so
    // each use adds 1 until the maximum is 70; after that, uses answer code 2.
    const int bonus = unit.baseHitPoints * (state.level * 20) / 100;
    if (unit.maxHitPoints >= unit.baseHitPoints + bonus)
        return result;
    ++unit.maxHitPoints;
    result.code = 0;
    return result;
}

SkillUseInfo ParasiteLogic::use(const SkillUseContext& context, SkillState&) {
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    BattleField* field = cell != nullptr ? dynamic_cast<BattleField*>(cell->getStaticObject()) : nullptr;
    if (field == nullptr || !field->isInUse()) {
        result.message = "Parasite what?";
        return result;
    }
    if (field->isParasited()) {
        result.message = "Already done!";
        return result;
    }
    // The parasite belongs to the unit's owner, not to the current player.
    field->setParasited(true, context.unit->getOwner());
    result.code = 0;
    result.message = "With pleasure, master!";
    return result;
}

}  // namespace qvx
