/*
 * Implements the food and arrow skills. The two hunter logics share hunt_on, which checks the cell
 * and then hands over to hunt_for_food; foraging, fletching, food finding and the bird's answer
 * stand alone. hunt_for_food spends moves and arrows for each catch, gives back half of the arrows
 * spent, and may raise the skill level by chance whether or not anything was caught. Result code 0
 * means done and 2 means not possible.
 */
#include "abilities/supply_logics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/skill_routines.h"
#include "army/unit.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace qvx {

namespace {

// Fliers hunt without shooting, and a unit without a quiver has no arrows to lose.
bool hunts_with_arrows(const Unit& unit) { return !unit.skills.has(eFlightSkill) && unit.maxArrows > 0; }

// hunt_for_food where the cell passes the terrain test and holds no site.
template <class Terrain>
SkillUseInfo hunt_on(const SkillUseContext& context, SkillState& state, Terrain isHuntingGround,
                     const char* refusal) {
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    // A site on the cell blocks hunting even on forest or hills; the refusal text comes from the
    // caller.
    if (cell == nullptr || !isHuntingGround(*cell) || cell->hasSiteObject()) {
        result.message = refusal;
        return result;
    }
    return hunt_for_food(result, context, state);
}

}  // namespace

SkillUseInfo& hunt_for_food(SkillUseInfo& result, const SkillUseContext& context, SkillState& state) {
    Unit& unit = *context.unit;
    result.code = 2;
    const bool arrows = hunts_with_arrows(unit);
    int caught = 0;
    // Each pass is one catch, and the loop stops at the first of: no arrows (archers only), full
    // food, fewer than 2 moves, or level catches reached. For example, level 3 with 5 moves and
    // room for 4 makes two catches, then the remaining 1 move ends it.
    while (!(arrows && unit.arrows < 1) && unit.food < unit.maxFood && unit.moves >= 2 && caught < state.level) {
        ++caught;
        unit.addFood(1);
        unit.moves -= 2;
        if (arrows)
            --unit.arrows;
    }
    // Half the arrows spent come back, rounded down: 3 catches return 1, and 1 catch returns none.
    if (arrows)
        unit.arrows += caught / 2;
    // Below level 7 the level rises when the roll modulo (level + 10) is 0, so level 1 has 1
    // chance in 11; result.flag marks the rise for the message.
    if (state.level < 7 && zul::rand15() % (state.level + 10) == 0) {
        ++state.level;
        result.flag = true;
    }
    // The reasons are tried in order, so a full unit with no moves is told about its food first;
    // at level 0 nothing is caught and no message is set.
    if (caught > 0) {
        result.code = 0;
        result.message = unit_says(unit, "Obtained " + std::to_string(caught) + " food unit(s)") +
                         (result.flag ? ", skill level improved" : "");
    } else if (unit.food == unit.maxFood) {
        result.message = unit_says(unit, "Already has maximum food units!");
    } else if (unit.moves < 2) {
        result.message = unit_says(unit, "Not enough move points!");
    } else if (arrows && unit.arrows < 1) {
        result.message = unit_says(unit, "No arrows!");
    }
    return result;
}

SkillUseInfo ForestHunterLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::ForestHunterLogic::use") << "ForrestHunterLogic::use()";
    return hunt_on(context, state, [](const MapPos& cell) { return cell.isForest(); }, "Can only hunt in forest!");
}

SkillUseInfo HillHunterLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::HillHunterLogic::use") << "HillHunterLogic::use()";
    return hunt_on(context, state, [](const MapPos& cell) { return cell.isHills(); }, "Can only hunt in hills!");
}

SkillUseInfo FindFoodLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::FindFoodLogic::use") << "FindFoodLogic::use()";
    Unit& unit = *context.unit;
    // No level or terrain check: each food costs 3 moves until the unit is full, so 10 moves give
    // 3 food.
    while (unit.food < unit.maxFood && unit.moves >= 3) {
        unit.addFood(1);
        unit.moves -= 3;
    }
    return SkillUseInfo(0, false, 100);
}

SkillUseInfo ForageLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::ForageLogic::use") << "ForageLogic::use()";
    SkillUseInfo result(2, false, 100);
    std::vector<zul::Point> cells;
    // Cells within range 3 of the position are kept if they are open ground and not swamp.
    AreaPositionIterator area(3, context.position, true);
    for (zul::Point p = area.next(); p != invalid_pos; p = area.next()) {
        const MapPos* cell = get_map_pos(p);
        if (cell != nullptr && is_open_ground(*cell) && !cell->isSwampTile())
            cells.push_back(p);
    }
    if (cells.empty())
        return result;
    // One qualifying cell is picked at random; if creating the dump fails, the result stays at
    // code 2.
    const zul::Point place = cells[zul::rand15() % cells.size()];
    if (Dump::createItemAtPoint(place, current_player) == nullptr)
        return result;
    result.code = 0;
    result.message = "New dump at " + place.toString();
    return result;
}

SkillUseInfo FletcherLogic::use(const SkillUseContext& context, SkillState&) {
    Unit& unit = *context.unit;
    int made = 0;
    // The batch size follows the unit's weapon kind; any other weapon refuses with code 2 and
    // makes no arrows.
    switch (unit.weapon) {
    case unit_kinds::kCrossbow:
    case unit_kinds::kGreatCrossbow: made = 3; break;
    case unit_kinds::kBow: made = 5; break;
    case unit_kinds::kSling: made = 10; break;
    default: return SkillUseInfo(2, false, 100);
    }
    // A full quiver makes nothing yet still reports success; otherwise the total is capped, so 18
    // of 20 with a bow ends at 20.
    if (unit.arrows < unit.maxArrows)
        unit.arrows = std::min(unit.arrows + made, unit.maxArrows);
    SkillUseInfo result(0, false, 100);
    result.message = "Made some arrows";
    return result;
}

SkillUseInfo TamedBirdLogic::use(const SkillUseContext&, SkillState&) {
    ZUL_LOG_INFO("qvx::TamedBirdLogic::use") << "TamedBirdLogic use!";
    SkillUseInfo result(0, false, 100);
    result.message = "Chpok!";
    return result;
}

}  // namespace qvx
