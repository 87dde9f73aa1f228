/*
 * Decides from the present game state whether a listener's condition already holds or can no
 * longer hold. hook_state_checks maps every action-hook type to a check, filled once by
 * init_hook_state_checks, with precondition_none for the types that have no check of their own.
 * Each check reads the listener's parameter element with the actionhook readers and answers
 * kUndecided, kFailed or kSucceeded as an int. checked() wraps each one so that a broken parameter
 * text gives kUndecided with an Error line. The checks look at the current player, the unit and
 * army pools, static map objects, sites and campaign_query().
 */
#include "campaign/hook_preconditions.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>
#include <vector>

#include "app/common/end_turn.h"
#include "army/army.h"
#include "army/unit.h"
#include "campaign/action_hook.h"
#include "campaign/campaign_query.h"
#include "campaign/hook_params.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/player.h"
#include "world/player_holdings.h"
#include "zul/format.h"
#include "zul/log.h"

namespace qvx {
namespace actionhook {

namespace {

// These are the answers of a check, returned as plain ints; precondition_none and every check that
// cannot tell give 0.
constexpr int kUndecided = 0;
constexpr int kFailed = 1;
constexpr int kSucceeded = 2;

// Runs a check; a broken parameter text makes it answer "not decided" with an Error line.
template <class Check>
int checked(const char* where, const zul::xml::XmlElementPtr& params, Check check) {
    try {
        // A failed lexical_cast is a std::exception; whatever else is thrown reaches the
        // catch-all, and both fall through to kUndecided.
        return check();
    } catch (const std::exception& e) {
        ZUL_LOG_ERROR(where) << zul::Format("broken hook parameters %1%: %2%") %
                                    (params ? params->toString() : std::string()) % e.what();
    } catch (...) {
        ZUL_LOG_ERROR(where) << "broken hook parameters: unknown exception";
    }
    return kUndecided;
}

std::vector<Unit*> current_player_units() {
    // Without a current player the list is empty, so no named unit is ever found.
    return current_player != nullptr ? PlayerUtil::getPlayerUnits(*current_player)
                                     : std::vector<Unit*>();
}

bool owned_by_current_player(const MapObj& object) {
    return current_player != nullptr && object.owner == current_player->getId();
}

// The first of the current player's units carrying the one "unit" id, or the one "taskforce"
// name, of the parameters (null when none does); read tells whether that id or name was read.
Unit* named_unit(const zul::xml::XmlElementPtr& params, bool taskForce, bool& read) {
    std::vector<Unit*> found;
    if (taskForce) {
        std::string name;
        read = read_taskforce_id_from(params, name);
        if (read)
            found = split_units_by_taskforce(TaskForceList{{name}}, current_player_units()).first;
    } else {
        int id = 0;
        read = read_unit_id_from(params, id);
        if (read)
            found = split_units_by_unit_id(current_player_units(), HasUnitId({id})).first;
    }
    return found.empty() ? nullptr : found.front();
}

// Whether the first army of the pool standing on some cell that place() accepts belongs to the
// current player. One pass over the army pool, however many cells there are.
template <class Place>
bool current_army_first_on_some(Place place) {
    // Only the first in-use army in pool order on each cell counts: if an enemy army comes before
    // the player's on (4,7), that cell never counts, even though the player's army stands there
    // too.
    std::set<std::pair<int, int>> seen;
    for (const Army* army : Army::list) {
        if (army == nullptr || !army->isInUse())
            continue;
        if (!seen.insert({army->x, army->y}).second)
            continue;  // another army stands first on this cell
        if (owned_by_current_player(*army) && place(army->getPosition()))
            return true;
    }
    return false;
}

}  // namespace

const std::map<int, PreconditionFn> hook_state_checks = [] {
    std::map<int, PreconditionFn> checks;
    init_hook_state_checks(checks);
    return checks;
}();

void init_hook_state_checks(std::map<int, PreconditionFn>& checks) {
    // Every type first gets precondition_none, so a lookup of any type below kActionHookTypeCount
    // finds a function; the lines below replace seven of them.
    for (int type = 0; type < kActionHookTypeCount; ++type)
        checks[type] = precondition_none;
    checks[eActionHook_NewTurn] = precondition_new_turn;
    checks[eActionHook_CaptureObject] = precondition_capture_object;
    checks[eActionHook_UnitKill] = precondition_unit_kill;
    checks[eActionHook_EnterSquare] = precondition_enter_square;
    checks[eActionHook_ExploreSite] = precondition_explore_site;
    checks[eActionHook_ObjectiveComplete] = precondition_objective_complete;
    checks[eActionHook_Ritual] = precondition_ritual;
}

int precondition_none(const zul::xml::XmlElementPtr&) { return kUndecided; }

int precondition_new_turn(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_new_turn", params, [&] {
        ActionHookParams_NewTurn now(get_current_turn());
        // A current turn equal to "turn" succeeds; any other turn, past or future, stays undecided
        // and never fails.
        return now.matchXMLParams(params) ? kSucceeded : kUndecided;
    });
}

int precondition_capture_object(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_capture_object", params, [&] {
        zul::Point cell;
        if (!read_position_from(params, cell))
            return kUndecided;
        // No object at the cell, or one the current player does not own, leaves the check
        // undecided.
        const StaticMapObj* site = get_static_obj_at(cell.x, cell.y);
        if (site == nullptr || !owned_by_current_player(*site))
            return kUndecided;
        // Already the player's: done, unless a named unit was to take it.
        return has_unit_param(params) ? kFailed : kSucceeded;
    });
}

int precondition_unit_kill(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_unit_kill", params, [&] {
        const bool byTaskForce = has_taskforce_param(params);
        const bool byId = !byTaskForce && has_unit_param(params);
        std::vector<std::string> names;
        std::vector<int> ids;
        if (byTaskForce)
            read_taskforce_ids_from(params, names);
        else if (byId)
            read_unit_ids_from(params, ids);
        bool survive = false;
        // "survive" is required and is read before the check for a named target, so without it the
        // check throws and checked() answers kUndecided.
        read_child_bool(params, "survive", survive);
        if (!byTaskForce && !byId)
            return kUndecided;
        // Units of every owner count: with ids "3 7-9" and no in-use unit carrying 3, 7, 8 or 9,
        // the check answers kSucceeded when survive is false and kFailed when it is true.
        const std::vector<Unit*> units = all_units_in_use();
        const bool anyLeft = byTaskForce ? any_unit_in_taskforces(units, names)
                                         : any_unit_with_id(units, HasUnitId(ids));
        if (anyLeft)
            return kUndecided;
        return survive ? kFailed : kSucceeded;
    });
}

int precondition_enter_square(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_enter_square", params, [&] {
        if (current_player == nullptr)
            return kUndecided;
        const bool namesUnit = has_unit_param(params);
        const bool namesTaskForce = has_taskforce_param(params);
        int answer = kUndecided;
        // Stays (-1, -1) when no named unit is found with an army.
        zul::Point expected(-1, -1);
        // Both "unit" and "taskforce" are examined. A name that was read but that none of the
        // current player's units carries makes the answer kFailed. A found unit's army cell
        // becomes the one to test, with the task force's overriding the unit's.
        for (const bool taskForce : {false, true}) {
            if (!(taskForce ? namesTaskForce : namesUnit))
                continue;
            bool read = false;
            const Unit* unit = named_unit(params, taskForce, read);
            if (!read)
                continue;
            if (unit == nullptr)
                answer = kFailed;
            else if (const Army* army = unit->getArmy())
                expected = army->getPosition();
        }
        if (answer == kFailed)
            return kFailed;

        std::vector<zul::Point> cells;
        std::vector<zul::Circle> area;
        bool inArea = false;
        // "pos" is preferred over "area"; unreadable cells leave the check undecided, while an
        // area whose children all fail still goes on with an empty circle list.
        if (has_pos_param(params)) {
            if (!read_positions_from(params, cells))
                return kUndecided;
        } else if (has_area_param(params)) {
            read_area_from(params, area);
            inArea = true;
        } else {
            return kUndecided;
        }
        const auto listed = [&](const zul::Point& p) {
            if (inArea)
                return zul::circles_contain(p, area);
            return std::find(cells.begin(), cells.end(), p) != cells.end();
        };
        if (namesUnit || namesTaskForce) {
            // Only the named unit's cell can count.
            const Army* first = Army::getItemAt(expected);
            // The named unit's cell must be listed, and the army Army::getItemAt returns there
            // must be the current player's.
            return listed(expected) && first != nullptr && owned_by_current_player(*first)
                       ? kSucceeded
                       : kUndecided;
        }
        std::set<std::pair<int, int>> listedCells;
        for (const zul::Point& p : cells)
            listedCells.insert({p.x, p.y});
        const bool found = current_army_first_on_some([&](const zul::Point& p) {
            return inArea ? zul::circles_contain(p, area) : listedCells.count({p.x, p.y}) != 0;
        });
        return found ? kSucceeded : kUndecided;
    });
}

int precondition_explore_site(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_explore_site", params, [&] {
        zul::Point cell;
        if (!has_pos_param(params) || !read_position_from(params, cell))
            return kUndecided;
        const Site* ruin = Site::getItemAt(cell);
        // This check never succeeds: no site at the cell, or an abandoned one, fails, and any
        // other site stays undecided.
        return ruin == nullptr || ruin->state == eAbandoned ? kFailed : kUndecided;
    });
}

int precondition_objective_complete(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_objective_complete", params, [&] {
        int id = 0;
        bool success = false;
        // "id" and "success" are both required; a missing one throws and checked() answers
        // kUndecided.
        read_child_int(params, "id", id);
        read_child_bool(params, "success", success);
        // The first ended objective with the id decides: with id 3 and success true, an objective
        // 3 that ended in failure gives kFailed.
        for (const CompletedObjective& ended : campaign_query().getAllCompletedObjectives())
            if (ended.id == id)
                return ended.succeeded == success ? kSucceeded : kFailed;
        return kUndecided;
    });
}

int precondition_ritual(const zul::xml::XmlElementPtr& params) {
    return checked("qvx::actionhook::precondition_ritual", params, [&] {
        int answer = kUndecided;
        for (const bool taskForce : {false, true}) {
            if (!(taskForce ? has_taskforce_param(params) : has_unit_param(params)))
                continue;
            bool read = false;
            // A ritual check only ever fails: a unit id or task-force name that was read but that
            // no unit of the current player carries gives kFailed, while a name that could not be
            // read is passed over.
            if (named_unit(params, taskForce, read) == nullptr && read)
                answer = kFailed;
        }
        return answer;
    });
}

}  // namespace actionhook
}  // namespace qvx
