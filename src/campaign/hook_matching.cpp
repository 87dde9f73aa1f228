// The records' answers to a listener's parameters: ignoreIf (the event does not concern the
// listener) and matchXMLParams (it fulfils them). The ritual's pair is ritual_hook.cpp.
//
// Required children that an answer reads itself ("turn", "id", "success", "survive") throw when
// missing or unconvertible; the tracker catches that per listener and logs it.
#include <algorithm>

#include "campaign/action_hook.h"
#include "campaign/hook_params.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "zul/log.h"

namespace qvx {

namespace {

int as_digit(bool value) { return value ? 1 : 0; }

}  // namespace

// --- Square family ---------------------------------------------------------------------------

bool ActionHookParams_Square::ignoreIf(const zul::xml::XmlElementPtr& params) {
    std::vector<zul::Point> cells;
    // With no readable "pos" child the event cannot name this record's cell, so it is ignored;
    // otherwise the record's cell (x, y) must be one of those listed: pos (4,7) and (5,5) against
    // a record at (5,5) is not ignored.
    if (!actionhook::read_positions_from(params, cells))
        return true;
    return std::find(cells.begin(), cells.end(), zul::Point(x, y)) == cells.end();
}

bool ActionHookParams_Square::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    const char* const where = "qvx::ActionHookParams_Square::matchXMLParams";
    ZUL_LOG_INFO(where) << "ActionHookParams_Square::matchXMLParams()";
    // For a square, matching is simply not being ignored; the log lines report the answer as 1 or
    // 0.
    const bool result = !ignoreIf(params);
    ZUL_LOG_INFO(where) << "ActionHookParams_Square result: " << as_digit(result);
    return result;
}

bool ActionHookParams_HoldCastle::ignoreIf(const zul::xml::XmlElementPtr& params) {
    // Once held is set, every event is ignored, whatever cell it names.
    return ActionHookParams_Square::ignoreIf(params) || held;
}

bool ActionHookParams_HoldCastle::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    const char* const where = "qvx::ActionHookParams_HoldCastle::matchXMLParams";
    ZUL_LOG_INFO(where) << "ActionHookParams_HoldCastle::matchXMLParams()";
    ZUL_LOG_INFO(where) << (params ? params->toString() : std::string());
    // The square's answer asks this record's ignoreIf, which ignores a held city: a record can
    // only fail a listener (success comes from its time running out).
    const bool result = ActionHookParams_Square::matchXMLParams(params) && held;
    ZUL_LOG_INFO(where) << "ActionHookParams_HoldCastle result: " << as_digit(result);
    ZUL_LOG_INFO(where) << "ActionHookParams_HoldCastle held: " << as_digit(held);
    return result;
}

// --- EnterSquare, CaptureObject, ExploreSite -------------------------------------------------

bool ActionHookParams_EnterSquare::ignoreIf(const zul::xml::XmlElementPtr& params) {
    // "pos" is checked before "area", and with neither the event stays elsewhere and is ignored;
    // after the place, a "unit" child and then a "taskforce" child must each name something this
    // record lists.
    bool elsewhere = true;
    if (actionhook::has_pos_param(params)) {
        elsewhere = ActionHookParams_Square::ignoreIf(params);
    } else if (actionhook::has_area_param(params)) {
        std::vector<zul::Circle> area;
        actionhook::read_area_from(params, area);
        // The record's cell must lie in one of the circles read from the "area" children.
        elsewhere = !zul::circles_contain(zul::Point(x, y), area);
    }
    if (elsewhere)
        return true;
    // A "unit" child whose id cannot be read counts as naming no listed unit, since hasUnit
    // answers false then.
    if (actionhook::has_unit_param(params) && !hasUnit(params))
        return true;
    if (!actionhook::has_taskforce_param(params))
        return false;
    return !hasTaskForce(params);
}

bool ActionHookParams_EnterSquare::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    const char* const where = "qvx::ActionHookParams_EnterSquare::matchXMLParams";
    ZUL_LOG_INFO(where) << "ActionHookParams_EnterSquare::matchXMLParams()";
    const bool result = !ignoreIf(params);
    ZUL_LOG_INFO(where) << "ActionHookParams_EnterSquare result: " << as_digit(result);
    return result;
}

bool ActionHookParams_EnterSquare::hasUnit(const zul::xml::XmlElementPtr& params) const {
    int id = 0;
    // The single "id" of the "unit" child is compared with the record's units; the answer is false
    // when that child is missing or unreadable.
    const bool result = actionhook::read_unit_id_from(params, id) &&
                        std::find(units.begin(), units.end(), id) != units.end();
    ZUL_LOG_INFO("qvx::ActionHookParams_EnterSquare::hasUnit")
        << "ActionHookParams_EnterSquare::hasUnit() -> result " << as_digit(result);
    return result;
}

bool ActionHookParams_EnterSquare::hasTaskForce(const zul::xml::XmlElementPtr& params) const {
    std::string name;
    // The whole "id" text is one name, spaces included, so it must equal one of taskForces
    // exactly.
    const bool result = actionhook::read_taskforce_id_from(params, name) &&
                        std::find(taskForces.begin(), taskForces.end(), name) != taskForces.end();
    ZUL_LOG_INFO("qvx::ActionHookParams_EnterSquare::hasTaskForce")
        << "ActionHookParams_EnterSquare::hasTaskForce() -> result " << as_digit(result);
    return result;
}

bool ActionHookParams_ExploreSite::ignoreIf(const zul::xml::XmlElementPtr& params) {
    return ActionHookParams_Square::ignoreIf(params);
}

bool ActionHookParams_ExploreSite::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    const char* const where = "qvx::ActionHookParams_ExploreSite::matchXMLParams";
    ZUL_LOG_INFO(where) << "ActionHookParams_ExploreSite::matchXMLParams()";
    // The cell decides ignoring and the unit check only decides matching, so an event at the
    // record's cell that fails hasUnit is neither ignored nor matched.
    const bool result = !ignoreIf(params) && hasUnit(params);
    ZUL_LOG_INFO(where) << "ActionHookParams_ExploreSite result: " << as_digit(result);
    return result;
}

// --- NewTurn ---------------------------------------------------------------------------------

bool ActionHookParams_NewTurn::ignoreIf(const zul::xml::XmlElementPtr& params) {
    // Ignoring is the exact opposite of matching: every turn but the record's is ignored.
    return !matchXMLParams(params);
}

bool ActionHookParams_NewTurn::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    ZUL_LOG_INFO("qvx::ActionHookParams_NewTurn::matchXMLParams")
        << "ActionHookParams_NewTurn::matchXMLParams()";
    int wanted = 0;
    // An event for turn 5 matches a record whose turn is 5; "turn" is required, so without it the
    // call throws instead of comparing 0.
    read_child_int(params, "turn", wanted);
    return wanted == turn;
}

// --- ObjectiveComplete, ObjectiveForceComplete -----------------------------------------------

bool ActionHookParams_ObjectiveComplete::ignoreIf(const zul::xml::XmlElementPtr& params) {
    int id = 0;
    read_child_int(params, "id", id);
    // Only the id decides ignoring and the outcome is left to matching, so with objectiveId 3 and
    // result true, an event with id 3 and success false is neither ignored nor matched.
    return id != objectiveId;
}

bool ActionHookParams_ObjectiveComplete::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    ZUL_LOG_INFO("qvx::ActionHookParams_ObjectiveComplete::matchXMLParams")
        << "ActionHookParams_ObjectiveComplete::matchXMLParams()";
    int id = 0;
    bool success = false;
    read_child_int(params, "id", id);
    read_child_bool(params, "success", success);
    return id == objectiveId && success == result;
}

// --- KillUnit --------------------------------------------------------------------------------

bool ActionHookParams_KillUnit::ignoreIf(const zul::xml::XmlElementPtr& params) {
    // A "taskforce" child takes precedence over "unit"; the lists are read whole, ranges included,
    // and the record is ignored unless its taskForce or unitId appears. With neither child the
    // event concerns no unit and is ignored.
    if (actionhook::has_taskforce_param(params)) {
        std::vector<std::string> names;
        actionhook::read_taskforce_ids_from(params, names);
        return std::find(names.begin(), names.end(), taskForce) == names.end();
    }
    if (actionhook::has_unit_param(params)) {
        std::vector<int> ids;
        actionhook::read_unit_ids_from(params, ids);
        return std::find(ids.begin(), ids.end(), unitId) == ids.end();
    }
    return true;
}

bool ActionHookParams_KillUnit::matchXMLParams(const zul::xml::XmlElementPtr& params) {
    bool survive = false;
    // Which unit died was settled by ignoreIf; matching only asks that "survive" be false, and
    // that child is required, so its absence throws.
    read_child_bool(params, "survive", survive);
    return !survive;
}

}  // namespace qvx
