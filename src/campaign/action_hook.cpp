// The hook type names, the listener base and the posting functions. The tracker is
// action_hook_tracker.cpp; the records' answers are hook_matching.cpp and ritual_hook.cpp.
#include "campaign/action_hook.h"

#include "army/army.h"
#include "army/unit.h"
#include "rules/skill_enums.h"
#include "sites/static_map_obj.h"
#include "world/player.h"
#include "zul/format.h"
#include "world/game_state.h"
#include "zul/log.h"

namespace qvx {

// Lookups are by exact name. All 18 types are listed, also those with no record class that are
// never posted, so a campaign file may name them.
const std::map<std::string, int> action_hook_names = {
    {"eActionHook_Undefined", eActionHook_Undefined},
    {"eActionHook_NewTurn", eActionHook_NewTurn},
    {"eActionHook_CaptureObject", eActionHook_CaptureObject},
    {"eActionHook_HoldCastle", eActionHook_HoldCastle},
    {"eActionHook_UnitKill", eActionHook_UnitKill},
    {"eActionHook_SelectUnit", eActionHook_SelectUnit},
    {"eActionHook_SelectArmy", eActionHook_SelectArmy},
    {"eActionHook_SelectObject", eActionHook_SelectObject},
    {"eActionHook_CastSpell", eActionHook_CastSpell},
    {"eActionHook_UseSkill", eActionHook_UseSkill},
    {"eActionHook_EnterSquare", eActionHook_EnterSquare},
    {"eActionHook_ExploreSite", eActionHook_ExploreSite},
    {"eActionHook_ObjectiveComplete", eActionHook_ObjectiveComplete},
    {"eActionHook_ObjectiveForceComplete", eActionHook_ObjectiveForceComplete},
    {"eActionHook_Ritual", eActionHook_Ritual},
    {"eActionHook_AssembleUnit", eActionHook_AssembleUnit},
    {"eActionHook_PlayerLost", eActionHook_PlayerLost},
    {"eActionHook_ActivePlayers", eActionHook_ActivePlayers},
};

// The listener counts as completed after any hook it handled, whatever its own handling decided;
// complete only sets state to 1 and leaves keepListening alone.
void ActionHookListener::onHook(const std::shared_ptr<ActionHookParams>& hook) {
    ZUL_LOG_INFO("qvx::ActionHookListener::onHook") << "ActionHookListener::onHook()";
    handleActionHook(hook);
    complete();
}

void ActionHookListener::onExpire() {
    ZUL_LOG_INFO("qvx::ActionHookListener::onExpire") << "ActionHookListener::onExpire()";
    handleExpiration();
    complete();
}

void ActionHookListener::complete() {
    state = 1;
    ZUL_LOG_INFO("qvx::ActionHookListener::complete") << "ActionHookListener::complete()";
}

namespace {

// Not owned; null means the engine's own tracker answers.
ActionHookTracker* installed_tracker = nullptr;

// Made once and never destroyed, so that no log line of its destructor runs after the log is
// gone at exit.
ActionHookTracker& engine_tracker() {
    static ActionHookTracker* tracker = new ActionHookTracker;
    return *tracker;
}

template <class Record, class... Args>
void post(Args&&... args) {
    auto record = std::make_shared<Record>(std::forward<Args>(args)...);
    // The type is read before the record is moved into the queue, since the move leaves record
    // empty.
    const int type = record->type;
    game_hook_tracker().queueAction(type, std::move(record));
}

// Nothing of one game's hooks, listeners, flags or forced completions reaches the next.
// A load sets the whole tracker aside (its listeners and queued hooks included) and puts it
// back if the file is refused.
const GameStateReset hook_tracker_reset(GameStage::kQueues, "qvx::game_hook_tracker",
                                        [] { game_hook_tracker().reset(); },
                                        swap_aside(&game_hook_tracker));

}  // namespace

ActionHookTracker& game_hook_tracker() {
    return installed_tracker != nullptr ? *installed_tracker : engine_tracker();
}

// The pointer is only stored, so the caller keeps the tracker alive while it is installed;
// installing null goes back to the engine's tracker.
void set_game_hook_tracker(ActionHookTracker* tracker) { installed_tracker = tracker; }

// Only types with a record class have a case; SelectUnit, SelectObject, CastSpell, UseSkill,
// AssembleUnit, PlayerLost and Undefined fall to null. The blank KillUnit uses -1 and an empty
// name, the values post_unit_kill sends for a missing id or task force.
std::shared_ptr<ActionHookParams> blank_hook_record(int type) {
    switch (type) {
    case eActionHook_NewTurn:
        return std::make_shared<ActionHookParams_NewTurn>(0);
    case eActionHook_CaptureObject:
        return std::make_shared<ActionHookParams_CaptureObject>(0, 0, std::vector<int>(), std::vector<std::string>());
    case eActionHook_HoldCastle:
        return std::make_shared<ActionHookParams_HoldCastle>(0, 0, false);
    case eActionHook_UnitKill:
        return std::make_shared<ActionHookParams_KillUnit>(-1, std::string());
    case eActionHook_SelectArmy:
        return std::make_shared<ActionHookParams_SelectArmy>(0, 0);
    case eActionHook_EnterSquare:
        return std::make_shared<ActionHookParams_EnterSquare>(0, 0, std::vector<int>(), std::vector<std::string>());
    case eActionHook_ExploreSite:
        return std::make_shared<ActionHookParams_ExploreSite>(0, 0, std::vector<int>(), std::vector<std::string>());
    case eActionHook_ObjectiveComplete:
        return std::make_shared<ActionHookParams_ObjectiveComplete>(0, false);
    case eActionHook_ObjectiveForceComplete:
        return std::make_shared<ActionHookParams_ObjectiveForceComplete>(0, false);
    case eActionHook_Ritual:
        return std::make_shared<ActionHookParams_Ritual>(std::string(), std::string(), 0, 0);
    case eActionHook_ActivePlayers:
        return std::make_shared<ActionHookParams_ActivePlayers>(std::vector<int>());
    default:
        return nullptr;
    }
}

namespace actionhook {

std::vector<int> unit_ids_of(const std::vector<Unit*>& units) {
    // Null entries and units without the id skill are skipped, so the two helpers' lists may
    // differ in length: [unit with id 5, null, unit with task force "North"] gives [5] here and
    // ["North"] below.
    std::vector<int> ids;
    for (const Unit* unit : units)
        if (unit != nullptr && unit->skills.has(eUnitIdSkill))
            ids.push_back(unit->getUnitId());
    return ids;
}

std::vector<std::string> task_forces_of(const std::vector<Unit*>& units) {
    std::vector<std::string> names;
    for (const Unit* unit : units)
        if (unit != nullptr && unit->skills.has(eTaskforceSkill))
            names.push_back(unit->getTaskforceName());
    return names;
}

void post_new_turn(int turn) { post<ActionHookParams_NewTurn>(turn); }

void post_active_players() {
    std::vector<int> ids;
    // Ids follow the order of the active human players list.
    for (const Player* player : PlayerUtil::getActiveHumanPlayers())
        ids.push_back(player->getId());
    post<ActionHookParams_ActivePlayers>(ids);
}

void post_unit_kill(const Unit* unit) {
    if (unit == nullptr)
        return;
    // A unit with neither an id nor a task force posts nothing; a single missing field is sent as
    // -1 or an empty name, so a unit with only task force "North" posts (-1, "North").
    const bool hasId = unit->skills.has(eUnitIdSkill);
    const bool hasTaskForce = unit->skills.has(eTaskforceSkill);
    if (!hasId && !hasTaskForce)
        return;
    post<ActionHookParams_KillUnit>(hasId ? unit->getUnitId() : -1,
                                    hasTaskForce ? unit->getTaskforceName() : std::string());
}

void post_enter_square(int x, int y, const Army* army) {
    // Only the army's selected units go into the record, not the whole army; a null army or one
    // not in use posts nothing.
    if (army == nullptr || !army->isInUse())
        return;
    const std::vector<Unit*> units = army->getSelectedUnits();
    post<ActionHookParams_EnterSquare>(x, y, unit_ids_of(units), task_forces_of(units));
}

void post_select_army(int x, int y) { post<ActionHookParams_SelectArmy>(x, y); }

void post_capture_object(const StaticMapObj* site, const Army* army) {
    // A null site or army, or an army not in use, posts nothing; the units are again the selected
    // ones.
    if (site == nullptr || army == nullptr || !army->isInUse())
        return;
    const std::vector<Unit*> units = army->getSelectedUnits();
    post<ActionHookParams_CaptureObject>(site->x, site->y, unit_ids_of(units),
                                         task_forces_of(units));
}

void post_explore_site(const StaticMapObj* site, const std::vector<Unit*>& units) {
    // The units are passed as given; null entries drop out in the two helpers.
    if (site == nullptr)
        return;
    post<ActionHookParams_ExploreSite>(site->x, site->y, unit_ids_of(units), task_forces_of(units));
}

void post_sacrifice(int x, int y, const std::vector<Unit*>& units) {
    // Template ids are joined by single spaces, null units skipped: types 12 and 40 give
    // "<ritual><units>12 40</units></ritual>". An empty list still posts, with an empty units
    // element.
    std::string templates;
    for (const Unit* unit : units) {
        if (unit == nullptr)
            continue;
        // The space goes before every id but the first, so the text has no leading or trailing
        // blank.
        if (!templates.empty())
            templates += ' ';
        templates += std::to_string(unit->type);
    }
    post_ritual("sacrifice",
                (zul::Format("<ritual><units>%1%</units></ritual>") % templates).str(), x, y);
}

void post_ritual(const std::string& ritual, const std::string& params, int x, int y) {
    post<ActionHookParams_Ritual>(ritual, params, x, y);
}

void force_complete_objective(int player, int objectiveId, bool result) {
    // With no current player, or another player's id, the completion waits among the tracker's
    // delayed cancels until onNewTurn queues it for that player.
    if (current_player != nullptr && current_player->getId() == player)
        post<ActionHookParams_ObjectiveForceComplete>(objectiveId, result);
    else
        game_hook_tracker().addDelayedCancel(player, objectiveId, result);
}

}  // namespace actionhook

}  // namespace qvx
