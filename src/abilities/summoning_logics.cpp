/*
 * Implements seven skill uses that add units to the current player or train the army's selected
 * units. Each one starts from a SkillUseInfo with code 2 and sets code 0 when it succeeds. New
 * units come either from a UnitTypeProduceEvent executed at once on a site or a list of free
 * cells, or from an event handed to unitProduceManager, which then owns it. Two of the logics ask
 * the player first through a UnitsJoinQuestion dialog and stop if the player refuses. The
 * anonymous helpers look up the site on a map cell and check or spend a unit's move and energy
 * points.
 */
#include "abilities/summoning_logics.h"

#include <memory>
#include <string>
#include <vector>

#include "abilities/skill_routines.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_condition.h"
#include "army/unit_deployer.h"
#include "rules/race_data.h"
#include "rules/skill_state.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/production_events.h"
#include "sites/unit_produce_manager.h"
#include "sites/village.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// Unit templates the logics bring.
constexpr int kWolfType = 13;
constexpr int kWatchdogType = 61;
constexpr int kHawkType = 63;
constexpr int kSpiderType = 44;
// Two spiders per brood, in both of the breeding branches.
constexpr int kSpiderBrood = 2;

// The cheaper upkeep of soldiers trained in a castle or a watch tower.
constexpr int kTrainedInGarrisonEffect = 45;
// What one training costs the trainee and the trainer.
constexpr int kTraineePoints = 6;
// Charged to the trainer once for each trainee it drills.
constexpr int kTrainerPoints = 1;

// Null when the position is off the map or its cell holds no static object; callers dynamic_cast
// the result, so a null pointer simply fails every cast.
StaticMapObj* site_at(const zul::Point& position) {
    const MapPos* cell = get_map_pos(position);
    return cell != nullptr ? cell->getStaticObject() : nullptr;
}

// Only a village still in use counts; another kind of site, or a village no longer in use, yields
// null just like an empty cell.
Village* village_at(const zul::Point& position) {
    Village* village = dynamic_cast<Village*>(site_at(position));
    return village != nullptr && village->isInUse() ? village : nullptr;
}

// Short of points: the unit's moves, or its energy unless it is tireless.
bool lacks_points(const Unit& unit, int points) {
    return unit.moves < points || (unit.energy < points && !unit.isTireless());
}

// Charges the same amount to moves and to energy through UnitDrain, even for a tireless unit whose
// energy lacks_points ignored.
void drain(Unit& unit, int points) {
    UnitDrain cost;
    cost.moveAmount = points;
    cost.energyAmount = points;
    cost.apply(unit);
}

}  // namespace

namespace qvx {

// Free walking cells are gathered before any check; the event built from them is posted only if
// the player accepts, and then improve_skill_level is called with -1.
SkillUseInfo SummonLiegemenLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::SummonLiegemenLogic::use") << "SummonLiegemenLogic::use()";
    SkillUseInfo result(2, false, 100);
    Unit& unit = *context.unit;
    std::vector<zul::Point> cells;
    // When the army stands on a site, cells are taken around that object rather than around the
    // bare position.
    if (const StaticMapObj* site = context.army != nullptr ? context.army->getMapPosObject() : nullptr)
        get_free_cells_around_object(cells, site, move_walking, true);
    else
        get_free_cells_around(cells, context.position, move_walking, true);
    // Refused for a unit of age 1 or less, at level 0, or at level 1 outside its homeland; above
    // level 1 the homeland no longer matters.
    if (unit.age <= 1 || state.level < 1 || (state.level == 1 && !unit.isInHomeland()))
        return result;
    // The event stays owned here until it is posted; if the dialog is declined, the unique_ptr
    // frees it on return.
    auto lieges = std::make_unique<LiegemenSummonEvent>(current_player, cells);
    if (context.army != nullptr)
        play_screen().centerCameraOn(context.army->x, context.army->y);
    UnitsJoinQuestion question;
    question.title = "Lieges!";
    // The dialog lists one entry per template the event will produce, and the wording follows
    // getTemplateCount: one template gives "a liege".
    for (const UnitFactoryTemplateData& record : lieges->unitTemplates)
        question.unitTypes.push_back(record.type);
    question.who = lieges->getTemplateCount() == 1 ? "a liege" : "some lieges";
    question.inspirer = &unit;
    if (!launch_question_dialog(question))
        return result;
    // release hands ownership to unitProduceManager, which produces the lieges later rather than
    // in this call.
    unitProduceManager.postEvent(lieges.release());
    improve_skill_level(state, result, -1);
    result.code = 0;
    return result;
}

SkillUseInfo BroodMotherLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::BroodMotherLogic::use") << "BroodMotherLogic::use()";
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    // Only hills or forest cells allow breeding; a null cell also refuses with code 2.
    if (cell == nullptr || !(cell->isHills() || cell->isForest()))
        return result;
    SpiderWeb* web = dynamic_cast<SpiderWeb*>(cell->getStaticObject());
    // A web in use on the cell is the birthplace; otherwise the spiders go to free walking cells
    // around the position and belong to current_player.
    if (web != nullptr && web->isInUse()) {
        unitProduceManager.postEvent(new UnitTypeProduceEvent(kSpiderType, kSpiderBrood, web, move_walking, true));
    } else {
        std::vector<zul::Point> cells;
        get_free_cells_around(cells, context.position, move_walking, true);
        unitProduceManager.postEvent(
            new UnitTypeProduceEvent(kSpiderType, kSpiderBrood, current_player, cells, move_walking, true));
    }
    result.code = 0;
    result.message = "New spiders are born!";
    return result;
}

SkillUseInfo SummonWolfLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::SummonWolfLogic::use") << "SummonWolfLogic::use()";
    SkillUseInfo result(2, false, 100);
    const MapPos* cell = get_map_pos(context.position);
    // Refused off forest, without an army, or when the army already holds Army::kMaxUnits units,
    // since the wolf has to join it.
    if (cell == nullptr || !cell->isForest() || context.army == nullptr ||
        context.army->getUnitCount() >= Army::kMaxUnits)
        return result;
    // Succeeds when the roll is below age * 3 + 40: an age 5 unit passes on 0..54, 55 in 100; from
    // age 20 the threshold is 100 and the wolf always comes.
    if (zul::rand15() % 100 >= context.unit->age * 3 + 40)
        return result;
    // Executed at once on the army's own cell, unlike the posted lieges and spiders.
    UnitTypeProduceEvent wolf(kWolfType, 1, current_player, {context.position}, move_walking, true);
    wolf.execute(true);
    result.code = 0;
    result.message = "Wolf joined the pack.";
    return result;
}

SkillUseInfo WatchdogMasterLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::WatchdogMasterLogic::use") << "WatchdogMasterLogic use!";
    SkillUseInfo result(2, false, 100);
    Village* village = village_at(context.position);
    if (village == nullptr) {
        result.message = "No village around.";
        return result;
    }
    // A village that is found but not eInOrder gets its own message, distinct from finding no
    // village at all.
    if (village->state != eInOrder) {
        result.message = "Can not use this skill in a razed or abandoned village!";
        return result;
    }
    ZUL_LOG_INFO("qvx::WatchdogMasterLogic::use") << "WatchdogMasterLogic::use() - found village";
    // The number of dogs equals the skill level, so level 2 brings two; they are produced at the
    // village object itself.
    UnitTypeProduceEvent dogs(kWatchdogType, state.level, village, move_walking, true);
    dogs.execute(true);
    result.code = 0;
    result.message = std::string("Adopted homeless ") + (state.level == 1 ? "dog" : "dogs") + ".";
    improve_skill_level(state, result, 3);
    return result;
}

SkillUseInfo HawkMasterLogic::use(const SkillUseContext& context, SkillState& state) {
    ZUL_LOG_INFO("qvx::HawkMasterLogic::use") << "HawkMasterLogic use!";
    SkillUseInfo result(2, false, 100);
    std::vector<zul::Point> cells;
    // Cells are searched with move_flying, the same mode the hawks are produced with.
    if (const StaticMapObj* site = site_at(context.position))
        get_free_cells_around_object(cells, site, move_flying, true);
    else
        get_free_cells_around(cells, context.position, move_flying, true);
    UnitTypeProduceEvent hawks(kHawkType, state.level, current_player, cells, move_flying, true);
    hawks.execute(true);
    // If the event did not finish, the use fails with code 2 and the level is left alone.
    if (!hawks.isDone())
        return result;
    result.code = 0;
    result.message = std::string(state.level == 1 ? "Hawk" : "Hawks") + " released!";
    improve_skill_level(state, result, 3);
    return result;
}

SkillUseInfo RaiseMilitiaLogic::use(const SkillUseContext& context, SkillState& state) {
    SkillUseInfo result(2, false, 100);
    Village* village = village_at(context.position);
    // The militia is the army the village holds; no village in use and a village without an army
    // both give this refusal.
    Army* militia = village != nullptr ? village->getArmy() : nullptr;
    if (militia == nullptr) {
        result.message = "No militia here!";
        return result;
    }
    Unit& unit = *context.unit;
    // At level 1 or below, the unit's birthplace must be a City and the village must belong to
    // that same city; from level 2 any village will do.
    if (state.level <= 1) {
        const City* home = dynamic_cast<const City*>(site_at(unit.birthplace));
        if (home == nullptr || home != village->getCity()) {
            result.message = "Not my fief to raise militia.";
            return result;
        }
    }
    UnitsJoinQuestion question;
    question.title = "Militia!";
    // The units deployed afterwards are read back from question.units once the dialog returns.
    question.units = militia->getUnits();
    question.grouped = true;
    question.who = "Militia";
    question.inspirer = &unit;
    if (!launch_question_dialog(question))
        return result;

    std::vector<zul::Point> cells;
    get_free_cells_around_object(cells, village, move_walking, true);
    // UnitDeployer places what fits on the free walking cells around the village; units that no
    // cell takes stay in the militia.
    UnitDeployer deployer(cells);
    deployer.deploy(question.units);
    // A copy is kept because the same list drives selection, the ration and upkeep reset, and the
    // removal from the militia.
    const std::vector<Unit*> placed = deployer.placedUnits;
    // Nothing placed means nothing changes: code 2, with the village and its militia untouched.
    if (placed.empty())
        return result;
    // Each army the deployer filled gets the whole placed list selected.
    for (Army* army : deployer.armies)
        army->selectUnitList(placed);
    // The population loss that follows is placed.size() / 10 truncated toward zero, so 25 units
    // cost 2 inhabitants and 9 cost none.
    for (Unit* raised : placed) {
        raised->ration = 1;
        raised->upkeep = 1;
    }
    // A tenth of an inhabitant per unit raised, in whole inhabitants.
    village->addPopulation(-static_cast<int>(placed.size()) / 10);
    // Those placed have left the militia; what no cell took stays the village's militia.
    militia->removeUnits(placed);
    // An emptied militia is released from the village; a partial deployment leaves the remainder
    // in place.
    if (militia->getUnitCount() == 0)
        village->releaseArmy();
    result.code = 0;
    result.message = "Raised several brave souls to fight for the fatherland!";
    return result;
}

// Trains the selected units in order until either the trainee or the trainer cannot pay; units
// trained before that point keep their training and their costs.
SkillUseInfo MilitaryTrainerLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::MilitaryTrainerLogic::use") << "MilitaryTrainerLogic use!";
    SkillUseInfo result(2, false, 100);
    Unit& trainer = *context.unit;
    const StaticMapObj* site = site_at(context.position);
    // The garrison upkeep effect applies when the site on the trainer's cell is a City or a Tower.
    const bool garrison = dynamic_cast<const City*>(site) != nullptr || dynamic_cast<const Tower*>(site) != nullptr;
    int trained = 0;
    bool shortage = false;
    // Without an army the list is empty, which ends in the "No units found" message.
    const std::vector<Unit*> trainees = context.army != nullptr ? context.army->getSelectedUnits() : std::vector<Unit*>();
    for (Unit* trainee : trainees) {
        const RaceData* race = trainee->getRace();
        // Skipped without any cost: units holding both skills, units without race data, beasts,
        // and races with intel 0.
        if ((trainee->skills.has(eSoldierTrainingSkill) && trainee->skills.has(eWearArmourSkill)) ||
            race == nullptr || race->beast || race->intel == 0)
            continue;
        // Points are checked before anything changes, and break stops the whole loop, so later
        // trainees are not tried even if they could pay; for example, a trainer with 3 moves
        // trains at most 3 units.
        if (lacks_points(*trainee, kTraineePoints) || lacks_points(trainer, kTrainerPoints)) {
            shortage = true;
            break;
        }
        ++trained;
        // A unit that has only the armour skill still gets soldier training, train() and, in a
        // garrison, the upkeep effect; one with only soldier training gets just the armour skill,
        // yet both pay the full cost.
        if (!trainee->skills.has(eSoldierTrainingSkill)) {
            trainee->skills.add(trainee, eSoldierTrainingSkill, 1, false, "");
            trainee->train();
            if (garrison)
                trainee->addEffect(kTrainedInGarrisonEffect, 1);
        }
        if (!trainee->skills.has(eWearArmourSkill))
            trainee->skills.add(trainee, eWearArmourSkill, 1, false, "");
        drain(*trainee, kTraineePoints);
        drain(trainer, kTrainerPoints);
    }
    // Any trained unit makes the use succeed even if a shortage stopped the loop later; code 1
    // marks both failure cases.
    if (trained > 0) {
        result.code = 0;
        result.message = std::to_string(trained) + " unit(s) received military training.";
    } else if (shortage) {
        result.code = 1;
        result.message = "Trainer or trainee(s) do not have enough points (1 per each and 6 respectively).";
    } else {
        result.code = 1;
        result.message = "No units found that could be trained...";
    }
    return result;
}

}  // namespace qvx
