// The players' way through a mission: the set-up of a new campaign game, the phases (each
// player's objectives of one phase start together, the next phase once they have all ended),
// objectives added during play, the precondition checks after each end of turn, the markers on
// the map, and the open objectives of a loaded game listening again.
//
// All of it runs on the render thread, from the play state's tick and the loading of a game.
#include <exception>
#include <string>
#include <vector>

#include "ai/command_register.h"
#include "app/common/end_turn.h"
#include "app/common/turn_services.h"
#include "app/common/xml_util.h"
#include "campaign/campaign.h"
#include "campaign/hook_preconditions.h"
#include "world/scenario_setup.h"
#include "rules/army_template.h"
#include "sites/static_object_deployer.h"
#include "world/player.h"
#include "zul/log.h"

namespace qvx {
namespace campaign {

// The tracker receives a raw pointer for the objective's own hook, forced completion and new turn.
// The shared owner must therefore keep the objective alive while it stays registered.
void add_objective_listeners(const ObjectivePtr& objective) {
    ActionHookTracker& tracker = game_hook_tracker();
    tracker.addListener(objective->hook, objective.get());
    tracker.addListener(eActionHook_ObjectiveForceComplete, objective.get());
    tracker.addListener(eActionHook_NewTurn, objective.get());
}

void remove_objective_listener(const ObjectivePtr& objective) {
    game_hook_tracker().removeListener(objective.get());
}

void precondition_check(const ObjectivePtr& objective) {
    const char* const where = "qvx::campaign::AddListenerFunctor::precondition_check";
    const auto found = actionhook::hook_state_checks.find(objective->hook);
    if (found == actionhook::hook_state_checks.end()) {
        ZUL_LOG_INFO(where) << "AddListenerFunctor::operator() -> eActionHookCondition no precondition fn!";
        ZUL_LOG_INFO(where) << objective->toString();
        return;
    }
    if (found->second == nullptr) {
        ZUL_LOG_INFO(where) << "AddListenerFunctor::operator() -> eActionHookCondition precondition fn == 0!";
        ZUL_LOG_INFO(where) << objective->toString();
        return;
    }
    // A result of 1 or 2 queues a forced completion, with the flag true only for 2. Any other
    // result, such as 0, leaves the objective waiting. The completion is only queued here; it runs
    // when campaign_tick processes the queue.
    int result = 0;
    try {
        result = found->second(parse_xml_text(objective->hookParams));
    } catch (const std::exception& e) {
        // Broken parameters decide nothing: the objective waits for its hook, which reports
        // them again.
        ZUL_LOG_ERROR(where) << objective->toString() << ": the precondition does not read: " << e.what();
        return;
    }
    if (result == 1 || result == 2)
        game_hook_tracker().queueAction(
            eActionHook_ObjectiveForceComplete,
            std::make_shared<ActionHookParams_ObjectiveForceComplete>(objective->id, result == 2));
}

namespace {

void add_objective_marker(Objective& objective, int player, int x, int y) {
    const int id = play_screen().postObjectiveMarker(zul::Point(x, y), objective.getMarkerText(), player);
    // A negative id means no marker was posted, so nothing is recorded.
    if (id >= 0)
        objective.addActiveMarker(id);
}

void add_objective_markers(Objective& objective, int player) {
    if (!objective.marker.empty()) {
        zul::Point cell;
        bool centre = false;
        try {
            // A marker with fewer than two parts posts nothing and logs nothing. One whose numbers
            // do not convert is logged and skipped, and the extra markers are still posted.
            if (parse_marker_position(objective.marker, cell, centre))
                add_objective_marker(objective, player, cell.x, cell.y);
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR("qvx::campaign::add_objective_markers")
                << objective.toString() << ": the marker " << objective.marker << " is no position: " << e.what();
        }
    }
    std::vector<zul::Point> cells;
    objective.getExtraMarkerPositions(cells);
    for (const zul::Point& cell : cells)
        add_objective_marker(objective, player, cell.x, cell.y);
}

// Starts the objective when it is the player's, of the phase (or of none) and neither started
// nor ended.
void start_objective(const ObjectivePtr& objective, int player, int phase) {
    // Phase -2 matches any phase. An objective of phase 3 starts only when 3 is passed; one of -2
    // starts with whatever phase is passed.
    if (objective->started || objective->isCompleted() || (objective->phase != phase && objective->phase != -2) ||
        objective->player != player)
        return;
    add_objective_listeners(objective);
    objective->started = true;
    // After starting, an addAsGlobal objective takes phase -2. checkPhaseCompletition then no
    // longer counts it, so it cannot hold its phase back.
    if (objective->addAsGlobal)
        objective->phase = -2;
    objective->setStarted(turn_counter);
    add_objective_markers(*objective, player);
    // The precondition check runs last, after the listeners are in place, so a completion it
    // queues finds the objective listening.
    precondition_check(objective);
}

}  // namespace

void Campaign::addObjective(const ObjectivePtr& objective) {
    if (!objective)
        return;
    objectives.push_back(objective);
    // Passing the objective's own phase makes the phase test always pass. It therefore starts at
    // once, whatever the player's current phase is, unless it is already started or completed.
    start_objective(objective, objective->player, objective->phase);
}

void Campaign::checkPhaseCompletition(int player) {
    int& phase = phases[player];
    int total = 0;
    int done = 0;
    for (const ObjectivePtr& objective : objectives)
        if (objective->player == player && objective->phase == phase) {
            ++total;
            done += objective->isCompleted() ? 1 : 0;
        }
    // The phase advances when all its objectives are completed and there is at least one, or
    // unconditionally from -1. For example, phase 0 with three objectives, two completed, returns
    // here; with all three completed it becomes 1, and that phase's objectives and any unstarted
    // -2 ones start. A phase with no objectives never advances, and each call moves at most one
    // phase.
    if (phase != -1 && (total != done || total == 0))
        return;
    const Player* owner = PlayerUtil::getPlayerById(player);
    ZUL_LOG_INFO("qvx::campaign::Campaign::checkPhaseCompletition") << "Campaign::checkPhaseCompletition()";
    ZUL_LOG_INFO("qvx::campaign::Campaign::checkPhaseCompletition")
        << "Phase " << phase << " completed for player " << (owner != nullptr ? owner->getName() : std::to_string(player));
    const int next = ++phase;
    // Starting may append objectives (a precondition never does, but stay safe): walk a copy.
    const std::vector<ObjectivePtr> all = objectives;
    for (const ObjectivePtr& objective : all)
        start_objective(objective, player, next);
}

void Campaign::checkPreconditions(int player) {
    ZUL_LOG_INFO("qvx::campaign::Campaign::checkPreconditions") << "Campaign::checkPreconditions()";
    std::vector<ObjectivePtr> open;
    getPlayerObjectives(player, open);
    for (const ObjectivePtr& objective : open)
        precondition_check(objective);
    preconditionCheck = false;
}

void Campaign::start() {
    ZUL_LOG_INFO("qvx::campaign::Campaign::start") << "Campaign::start()";
    const GameDifficulty& level = GamePlaySettings::instance.difficulty;
    std::vector<ObjectivePtr> kept;
    for (const ObjectivePtr& objective : objectives)
        if (objective->difficulty.matches(level))
            kept.push_back(objective);
    // Objectives whose difficulty does not match the game's are dropped for good before anything
    // starts, so later saved positions refer to this filtered list.
    objectives.swap(kept);
    ::player_init_info.apply();
    for (std::size_t id = 0; id < ::player_init_info.entries.size(); ++id)
        if (Player* player = PlayerUtil::getPlayerById(static_cast<std::int32_t>(id))) {
            player->setGold(static_cast<float>(::player_init_info.entries[id].money));
            player->setMana(static_cast<float>(::player_init_info.entries[id].mana));
        }
    ::diplomacy_info.createAlliances();
    // A failure to place the armies is only logged, and start continues.
    if (!armies.empty() && !load_army_templates_from_xml(armies, &level))
        ZUL_LOG_ERROR("qvx::campaign::Campaign::start") << "the mission's armies " << armies << " were not placed";
    stobj::algo::StaticObjectDeployer::deployAll();
    if (!aiCommands.empty())
        ai::CommandRegister::instance().loadFromFile(aiCommands);
    // The welcome outcome belongs to no objective, so it is applied against a blank one.
    Objective blank;
    welcomeOutcome.apply(blank, true);
}

void campaign_tick() {
    if (current_player == nullptr)
        return;
    const int player = current_player->getId();
    ActionHookTracker& hooks = game_hook_tracker();
    if (!hooks.isStopped()) {
        hooks.processQueue(player);
        hooks.processExpired(player, turn_counter);
    }
    // A listener may have ended the game (back to the menu): the player is asked again.
    if (current_player == nullptr || !current_player->isNewTurnActionDone())
        return;
    Campaign& campaign = game_campaign();
    // Preconditions run only when the campaign flags a check, and checkPreconditions clears the
    // flag itself.
    if (campaign.needsPreconditionCheck())
        campaign.checkPreconditions(player);
    campaign.checkPhaseCompletition(player);
}

void Campaign::restoreListeners() {
    // The pending map is moved out and then cleared, so a second call restores nothing. Loading
    // checked each position's range, and at() throws for any position outside the list.
    const std::map<int, std::vector<std::int32_t>> lists = std::move(pendingRestore);
    pendingRestore.clear();
    for (const auto& entry : lists)
        for (const std::int32_t position : entry.second) {
            const ObjectivePtr& objective = objectives.at(static_cast<std::size_t>(position));
            ZUL_LOG_INFO("qvx::campaign::RestoreListenerFunctor") << "Restoring objective: " << objective->toString();
            // Markers are posted again because they are not saved. The started flag stays as
            // loaded, and no precondition check runs.
            add_objective_listeners(objective);
            add_objective_markers(*objective, entry.first);
        }
}

}  // namespace campaign
}  // namespace qvx
