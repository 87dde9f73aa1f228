/*
 * Skill logics that pair riders with flying mounts, record a long jump, show the dark wind and let
 * slaves escape. Mounting goes through one helper that creates a MountRelation and sets it on both
 * units, so either side finds its partner; FlightLogic reaches the same helper from the mount's
 * side by looking for riders with the matching skill. The long jump keeps its choice in
 * pending_skill_choice under the skill id, and while one is kept no dialog is shown. An escape
 * deletes the slave, or the whole army when the slave is alone, and repairs the selection state
 * when that army is the selected one.
 */
#include "abilities/movement_logics.h"

#include <memory>
#include <string>
#include <vector>

#include "abilities/skill_logic_data.h"
#include "abilities/skill_routines.h"
#include "app/common/selection.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_state.h"
#include "rules/unit_template.h"
#include "world/map_pos.h"
#include "world/message_log.h"
#include "world/mount_relation.h"
#include "world/object_pools.h"
#include "zul/log.h"
#include "zul/random.h"

namespace {

// Mount templates and the griffons' race.
constexpr int kPegasusType = 62;
constexpr int kGriffonType = 30;
constexpr int kGreatGriffonType = 77;
constexpr int kGriffonRace = 11;

// Once the army holds three or more slaves, no slave escapes.
constexpr int kRunawayCrowd = 3;

// The rider and the mount hold one new relation; false when none could be made.
bool mount(Unit& rider, Unit& mountUnit) {
    const qvx::MountRelation* relation = qvx::MountRelation::create(&rider, &mountUnit);
    // When no relation can be made, neither unit is changed.
    if (relation == nullptr)
        return false;
    // Both units hold the same relation object.
    rider.setMountRelation(relation);
    mountUnit.setMountRelation(relation);
    return true;
}

// The unit mounts the first unit of the template in its army that is in no mount relation.
SkillUseInfo mount_on_template(const SkillUseContext& context, int type) {
    // The answer stays code 2 unless a mounting succeeds.
    SkillUseInfo result(2, false, 100);
    Unit& rider = *context.unit;
    // A rider that already rides, or that has no army, cannot mount.
    if (rider.getMountRelation() != nullptr || context.army == nullptr)
        return result;
    // The loop stops at the first free candidate even when mounting it fails, so no second
    // candidate is tried. The rider itself is skipped when it belongs to the same template.
    for (Unit* candidate : context.army->getUnitsOfType(type)) {
        if (candidate == &rider || candidate->getMountRelation() != nullptr)
            continue;
        if (mount(rider, *candidate))
            result.code = 0;
        break;
    }
    return result;
}

}  // namespace

namespace qvx {

SkillUseInfo GriffonRiderLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::GriffonRiderLogic::use") << "GriffonRiderLogic use!";
    SkillUseInfo result = mount_on_template(context, kGriffonType);
    // The great griffon is tried only when the plain griffon gave no mount; an already mounted
    // rider gets code 2 from both calls.
    if (result.code != 0)
        result = mount_on_template(context, kGreatGriffonType);
    return result;
}

SkillUseInfo PegasusMasterLogic::use(const SkillUseContext& context, SkillState&) {
    ZUL_LOG_INFO("qvx::PegasusMasterLogic::use") << "PegasusMasterLogic use!";
    return mount_on_template(context, kPegasusType);
}

SkillUseInfo FlightLogic::use(const SkillUseContext& context, SkillState&) {
    SkillUseInfo result(2, false, 100);
    Unit& steed = *context.unit;
    if (steed.getMountPartner() != nullptr || context.army == nullptr)
        return result;
    int riderSkill = 0;
    // The pegasus template is tested before the race, so a pegasus of the griffon race looks for
    // pegasus masters. A mount of neither kind answers code 2.
    if (steed.type == kPegasusType)
        riderSkill = ePegasusMasterSkill;
    else if (steed.race == kGriffonRace)
        riderSkill = eGriffonRiderSkill;
    else
        return result;
    // Only the first rider with the skill that is not the steed and rides nothing is tried; a
    // failed relation ends the search with code 2.
    for (Unit* rider : army_units_with_skill(context.army, riderSkill).first) {
        if (rider == &steed || rider->getMountRelation() != nullptr)
            continue;
        if (mount(*rider, steed))
            result.code = 0;
        break;
    }
    return result;
}

SkillUseInfo LongJumpLogic::use(const SkillUseContext&, SkillState& state) {
    ZUL_LOG_INFO("qvx::LongJumpLogic::use") << "LongJumpLogic::use()";
    SkillUseInfo result(1, false, 100);
    // A choice already kept for this skill id ends the use with no dialog; storing a new one
    // replaces nothing.
    if (pending_skill_choice.choiceFor<JumpLogicData>(state.skillId) != nullptr)
        return result;
    // A negative answer means the dialog was cancelled; either cancel stores nothing. Direction
    // indices 0 to 3 follow North, South, East, West, and distance indices 0 to 2 mean one to
    // three squares.
    const int direction = launch_list_control_dialog("Where to jump?", {"North", "South", "East", "West"}, true, -1);
    if (direction < 0)
        return result;
    const int distance = launch_list_control_dialog(
        "How far?", {"By one square", "By two squares", "By three squares"}, true, -1);
    if (distance < 0)
        return result;
    pending_skill_choice.store(std::make_unique<JumpLogicData>(direction, distance), state.skillId);
    return result;
}

SkillUseInfo DarkHastePathLogic::use(const SkillUseContext& context, SkillState&) {
    post_map_pos_grid_sprite("assets/sprites/magic/dark_wind_magic.bmp", zul::Point(5, 5), context.position, false);
    return SkillUseInfo(0, false, 100);
}

SkillUseInfo RunawayLogic::use(const SkillUseContext& context, SkillState&) {
    SkillUseInfo result(2, false, 100);
    Army* army = context.army;
    if (army == nullptr)
        return result;
    // Slaves are counted in the whole army, so fewer slaves give a higher escape chance.
    const int slaves = count_army_units_with_skill(army, eSlaveSkill, 0);
    if (slaves >= kRunawayCrowd)
        return result;
    const MapPos* cell = get_map_pos(context.position);
    const bool forest = cell != nullptr && cell->isForest();
    // In a forest with two slaves the chance is 3%, with fewer 6%; elsewhere 1% and 2%. At 3%,
    // only remainders 0 to 2 of the roll below let the slave go.
    const int chance = forest ? (slaves == 2 ? 3 : 6) : (slaves == 2 ? 1 : 2);
    if (zul::rand15() % 100 >= chance)
        return result;

    Unit& slave = *context.unit;
    const UnitTemplate* record = slave.getTemplate();
    result.code = 0;
    // Without a template the message is only " escaped!". It is posted to the log and also
    // returned.
    result.message = (record != nullptr ? record->typeName : std::string()) + " escaped!";
    Msg::post(result.message);
    const bool selected = army == selected_army;
    // A unit alone takes its army with it; the walk and the selection are cleared first so that
    // nothing points at the deleted army.
    if (army->getUnitCount() < 2) {
        if (selected) {
            clear_planned_walk();
            clear_selection();
        }
        del_army(army->id, true);
        return result;
    }
    // The stack entry counts places in the shown stack, which the escape changes.
    if (selected)
        selected_stack_entry = -1;
    real_del_unit(slave.id);
    // The army's picture is updated because its units changed.
    army->updateMapPicture();
    // When the escapee was the only selected unit, the whole army is selected and its planned walk
    // cleared.
    if (army->getSelectedUnitCount() == 0) {
        army->selectAll();
        clear_planned_walk();
    }
    return result;
}

// Always answers code 2.
SkillUseInfo SwimmingLogic::use(const SkillUseContext&, SkillState&) { return SkillUseInfo(2, false, 100); }

}  // namespace qvx
