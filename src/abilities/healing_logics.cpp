/*
 * Healing skills built on UnitHeal and UnitCure. These are applied unit by unit and keep their own
 * totals (amount, cured, charges), which are read back into the messages. The army logics take the
 * wounded living units from get_army_units_grouped; the others act on the context's unit or on a
 * battlefield on its cell. Results start at code 2 and become 0 once something was done.
 */
#include "abilities/healing_logics.h"

#include <string>

#include "abilities/skill_routines.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_lists.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

namespace {

// The wounded living units of the context's army (none in battle).
UnitList wounded_living_units(const SkillUseContext& context) {
    return context.army != nullptr ? get_army_units_grouped(*context.army).first : UnitList();
}

}  // namespace

SkillUseInfo FirstAidLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::FirstAidLogic::use") << "FirstAidLogic::use()";
    SkillUseInfo result(2, false, 100);
    const UnitList wounded = wounded_living_units(context);
    UnitHeal heal{state.level, 0};
    for (Unit* unit : wounded)
        heal.apply(*unit);
    // The count comes from the list, not from what the heal achieved. With nobody wounded the loop
    // did nothing and code 2 stays.
    const int count = static_cast<int>(wounded.size());
    if (count == 0)
        return result;
    result.code = 0;
    result.message = "Healed " + std::to_string(count) + " units.";
    // The rise chance in percent equals the count: 3 units give 3 chances in 100. The flag reports
    // that the level rose.
    if (state.level < 6 && zul::rand15() % 100 < count) {
        ++state.level;
        result.flag = true;
    }
    return result;
}

SkillUseInfo CuringLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::CuringLogic::use") << "CuringLogic::use()";
    SkillUseInfo result(2, false, 100);
    const UnitList wounded = wounded_living_units(context);
    UnitCure cure{state.level, 0};
    for (Unit* unit : wounded)
        cure.apply(*unit);
    if (wounded.empty())
        return result;
    result.code = 0;
    // Attempts are the level minus the charges left: level 5 with 2 charges left prints 3
    // attempts.
    result.message = "Cured " + std::to_string(cure.cured) + "/" + std::to_string(wounded.size()) +
                     " units (" + std::to_string(state.level - cure.charges) + " attempts).";
    return result;
}

SkillUseInfo CorpseEaterLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::CorpseEaterLogic::use") << "CorpseEaterLogic use!";
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    auto* field = dynamic_cast<BattleField*>(cell != nullptr ? cell->getStaticObject() : nullptr);
    if (field == nullptr) {
        result.message = "No corpses around!";
        return result;
    }
    Unit& unit = *context.unit;
    if (unit.hitPoints >= unit.maxHitPoints) {
        result.message = "Unit is at full health. No need to eat!";
    } else {
        UnitHeal heal{zul::rand15() % 100 < 5 ? 11 : 10, 0};
        // Points at the counter to decrement, heroes before warriors; it is null when both
        // counters are 0.
        std::int32_t* body = field->heroes > 0 ? &field->heroes : field->warriors > 0 ? &field->warriors : nullptr;
        if (body == nullptr) {
            result.message = "Nothing to eat!";
        } else {
            heal.apply(unit);
            --*body;
            result.code = 0;
            result.message = "Fresh corpses!.. (Healed " + std::to_string(heal.amount) + " hp!)";
        }
    }
    // Reached on every path past the battlefield check, so a unit at full health still clears an
    // empty battlefield.
    field->removeIfEmpty();
    return result;
}

SkillUseInfo UndeadWillLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::UndeadWillLogic::use") << "UndeadWillLogic use()";
    SkillUseInfo result(2, false, 100);
    if (state.level < 2)
        return result;
    UnitHeal heal{20, 1};
    for (Unit* unit : split_units_by_undead(units_of(context.army)).first)
        heal.apply(*unit);
    result.code = 0;
    return result;
}

SkillUseInfo RepairArmourLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::RepairArmourLogic::use") << "RepairArmourLogic::use()";
    constexpr int kPassCost = 4;
    Unit& unit = *context.unit;
    // Answers code 0 even when no armour is missing or the unit has fewer than 4 moves.
    if (unit.getMissingArmourPoints() == 0 || unit.moves < kPassCost)
        return SkillUseInfo(0, false, 100);
    // Energy is checked before each pass and moves after it. With 9 moves and 10 energy there are
    // two passes, ending at 1 move and 2 energy.
    while (unit.energy >= kPassCost) {
        unit.moves -= kPassCost;
        unit.energy -= kPassCost;
        // Only the first piece still missing points gets one; the break stops there.
        for (const ArmourData* piece : {unit.getArmourRecord1(), unit.getArmourRecord2(), unit.getArmourRecord3()})
            if (unit.getMissingPoints(piece) > 0) {
                unit.repairArmour(piece, 1);
                break;
            }
        if (unit.moves < kPassCost)
            break;
    }
    return SkillUseInfo(0, false, 100);
}

// Answers code 0 with no message.
SkillUseInfo LayHandsLogic::use(const SkillUseContext&, SkillState&) {
    ZUL_LOG_INFO("qvx::LayHandsLogic::use") << "LayHandsLogic::use()";
    return SkillUseInfo(0, false, 100);
}

}  // namespace qvx
