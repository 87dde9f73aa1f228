// The campaign's records, their readers, the queries and what an objective does when a hook,
// a forced completion or its turn limit decides it.
#include "campaign/campaign.h"

#include <sstream>

#include <boost/algorithm/string/predicate.hpp>

#include "app/common/end_turn.h"
#include "app/common/game_logic.h"
#include "app/common/turn_services.h"
#include "app/common/xml_util.h"
#include "army/unit.h"
#include "campaign/hook_params.h"
#include "rules/skill_enums.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/player.h"
#include "zul/log.h"
#include "app/common/services.h"

namespace qvx {
namespace campaign {

const std::map<std::string, std::int32_t> objective_outcome_conditions = {
    {"eObjOutcomeCond_Fail", eObjOutcomeCond_Fail},
    {"eObjOutcomeCond_Success", eObjOutcomeCond_Success},
    {"eObjOutcomeCond_Any", eObjOutcomeCond_Any},
};

// The two required values are read into locals and assigned only afterwards, so a read that throws
// leaves turns and result as they were.
void TurnLimit::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    int readTurns = 0;
    bool readResult = false;
    read_child_int(element, "turns", readTurns);
    read_child_bool(element, "result", readResult);
    turns = readTurns;
    result = readResult;
}

// A null element leaves the outcome as it was, which keeps the default condition
// eObjOutcomeCond_Any and target -1.
void ObjectiveOutcome::readFrom(const zul::xml::XmlElementPtr& element) {
    if (!element)
        return;
    const zul::xml::XmlElementPtr questionElement = element->findChild("question");
    // The required "actions" child is fetched before any field is touched, so a missing one throws
    // with the outcome unchanged.
    const std::string actionsText = get_required_xml_child(element, "actions")->toString();
    // The locals start from the current values, so an absent "target", or an absent or unknown
    // "if", keeps what the outcome already had.
    int readTarget = target;
    try_read_child_int(element, "target", readTarget);
    std::int32_t readCondition = condition;
    try_read_child_enum(element, "if", objective_outcome_conditions, &readCondition);
    if (questionElement)
        question = questionElement->toString();
    actions = actionsText;
    target = readTarget;
    condition = readCondition;
}

// Deleting the display events here keeps an objective's markers from staying on the screen after
// it is gone.
Objective::~Objective() {
    ZUL_LOG_INFO("qvx::campaign::Objective::~Objective") << "~Objective()";
    removeActiveMarkers();
}

std::string Objective::getName() const { return name.empty() ? "Unknown objective" : name; }

std::string Objective::toString() const {
    return getName() + " ( id : " + std::to_string(id) + " )";
}

// Worked example: startTurn 3 and turns 5 give false at turn 7 (7 - 3 = 4) and true from turn 8 on
// (8 - 3 = 5).
bool Objective::isExpired(int turn) {
    if (turnLimit.turns < 1)
        return false;
    return turn - startTurn >= turnLimit.turns;
}

void Objective::handleActionHook(const std::shared_ptr<ActionHookParams>& hook) {
    const char* const where = "qvx::campaign::Objective::handleActionHook";
    ZUL_LOG_INFO(where) << "Objective::handleActionHook()";
    ZUL_LOG_INFO(where) << "Objective: " << toString();
    // Every hook reaches this call first, whatever its kind, so a new-turn hook recaptions the
    // markers even though it ends nothing here.
    refreshMarkerTexts(*hook);
    if (hook->type == this->hook) {
        const zul::xml::XmlElementPtr params = parse_xml_text(hookParams);
        // The listener is set before ignoreIf and matchXMLParams so that both see which objective
        // is asking.
        hook->listener = this;
        if (hook->ignoreIf(params)) {
            ZUL_LOG_INFO(where) << "objective ignored!";
            return;
        }
        const bool matched = hook->matchXMLParams(params);
        // The message comes before finish, so it is launched ahead of any victory, defeat or score
        // dialog that a winning objective opens.
        showDialog(matched);
        finish(matched);
        return;
    }
    if (hook->type == eActionHook_ObjectiveForceComplete) {
        const auto* forced = dynamic_cast<const ActionHookParams_ObjectiveForceComplete*>(hook.get());
        // A hook tagged as a forced completion but of another class is logged and ignored, and the
        // objective stays open.
        if (forced == nullptr) {
            ZUL_LOG_INFO(where)
                << "Objective::handleActionHook() - eActionHook_ObjectiveForceComplete failed cast!";
            return;
        }
        // A forced completion names one objective by id; every other objective that hears it
        // leaves it alone.
        if (forced->objectiveId == id) {
            showDialog(forced->result);
            finish(forced->result);
        }
        return;
    }
    ZUL_LOG_INFO(where) << "Objective::handleActionHook() - hook type does not match!";
}

void Objective::handleExpiration() {
    ZUL_LOG_INFO("qvx::campaign::Objective::handleExpiration")
        << " Objective::handleExpiration() " << getName();
    const bool result = turnLimit.result;
    showDialog(result);
    finish(result);
}

void Objective::showDialog(bool success) {
    ZUL_LOG_INFO("qvx::campaign::Objective::showDialog")
        << " Objective::showDialog() " << getName() << " " << (success ? 1 : 0);
    const std::string& title = success ? successTitle : failTitle;
    const std::string& message = success ? successMessage : failMessage;
    const std::string& picture = success ? successMessagePic : failMessagePic;
    const std::string& config = success ? successDialogConfig : failDialogConfig;
    const DialogPicture shownPicture = parse_dialog_picture(picture);
    // A title alone shows nothing: a message text or a picture that resolved to a bitmap is
    // needed.
    const bool shown = !message.empty() || shownPicture.bitmap != nullptr;
    if (shown && !marker.empty()) {
        zul::Point cell;
        bool centre = false;
        // Mission files are checked for whole numbers; a quest's marker that is none only
        // leaves the view where it is.
        try {
            // Only a marker with a non-zero third part ("x|y|1") moves the camera; "x|y" and text
            // with fewer than two parts leave the view alone.
            if (parse_marker_position(marker, cell, centre) && centre)
                play_screen().centerCameraOn(cell.x, cell.y);
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR("qvx::campaign::Objective::showDialog") << "the marker " << marker
                                                                  << " is no position: " << e.what();
        }
    }
    // Markers are removed, and listening stops below, even when no message is shown, so an ended
    // objective never hears another hook.
    removeActiveMarkers();
    if (shown)
        launch_objective_message(title, message, shownPicture, config == "eLarge" ? 1 : 0);
    setKeepListening(false);
    game_hook_tracker().removeListener(this);
}

void Objective::finish(bool success) {
    // The completion is queued first, ahead of any outcome actions or game-over dialogs below, so
    // other listeners still hear that this objective ended.
    game_hook_tracker().queueAction(eActionHook_ObjectiveComplete,
                                    std::make_shared<ActionHookParams_ObjectiveComplete>(id, success));
    // Setting finishTurn away from -1 is what makes isFinished true.
    finishTurn = turn_counter;
    succeeded = success;
    if (!outcomes.empty())
        applyOutcomes(success);
    // An objective that is not winning stops here, after its outcomes are applied.
    if (!winning)
        return;
    // The game ends here: no turn passes any more and nothing is saved.
    game_over = true;
    if (success) {
        play_screen().victoryDialog();
        // Only a success records the mission, by the campaign's uuid, as completed.
        game_logic().addCompletedMission(game_campaign().uuid);
    } else if (current_player != nullptr) {
        play_screen().defeatDialog(*current_player);
    }
    play_screen().gameScoreDialog(success);
    // The hard stop and the return to the menu happen only while the play state is the current
    // display.
    if (display().isPlayStateCurrent()) {
        game_hook_tracker().hardStop();
        game_logic().goToGameMenu(false);
    }
}

void Objective::applyOutcomes(bool success) {
    for (ObjectiveOutcome& outcome : outcomes)
        outcome.apply(*this, success);
}

void Objective::setStarted(int turn) {
    ZUL_LOG_INFO("qvx::campaign::Objective::setStarted") << "Objective::setStarted() on turn " << turn;
    // startTurn is the anchor for isExpired, getMarkerText and turnsLeft.
    startTurn = turn;
}

void Objective::addActiveMarker(int markerId) {
    ZUL_LOG_INFO("qvx::campaign::Objective::addActiveMarker") << "Objective::addActiveMarker()";
    ZUL_LOG_INFO("qvx::campaign::Objective::addActiveMarker") << "visual event id = " << markerId;
    activeMarkers.push_back(markerId);
}

void Objective::removeActiveMarkers() {
    // The list is moved out first, so activeMarkers is already empty while the display events are
    // deleted. The clear after the move puts the moved-from vector into a known empty state.
    const std::vector<std::int32_t> markers = std::move(activeMarkers);
    activeMarkers.clear();
    for (const std::int32_t markerId : markers)
        play_screen().deleteDisplayEvent(markerId);
}

std::string Objective::getMarkerText() const {
    std::string text = getName();
    if (turnLimit.turns < 1)
        return text;
    // Worked example: startTurn 2, turns 5 and turn_counter 5 give left = 2, so the caption reads
    // "[Expires in 2 turns]". Turn 6 gives "next turn!". At 0 or below the name stands alone.
    const int left = startTurn + turnLimit.turns - turn_counter;
    if (left == 1)
        text += "\n[Expires next turn!]";
    else if (left >= 2)
        text += "\n[Expires in " + std::to_string(left) + " turns]";
    return text;
}

void Objective::refreshMarkerTexts(const ActionHookParams& hookRecord) {
    if (hookRecord.type != eActionHook_NewTurn)
        return;
    for (const std::int32_t markerId : activeMarkers)
        play_screen().setMarkerCaption(markerId, getMarkerText());
}

// The centre flag is ignored here. Entries with fewer than two parts are skipped silently, and
// entries that are not whole numbers are logged and skipped.
void Objective::getExtraMarkerPositions(std::vector<zul::Point>& out) const {
    for (const std::string& entry : extraMarkers) {
        zul::Point cell;
        bool centre = false;
        try {
            if (parse_marker_position(entry, cell, centre))
                out.push_back(cell);
        } catch (const std::exception& e) {
            ZUL_LOG_ERROR("qvx::campaign::Objective::getExtraMarkerPositions")
                << "the marker " << entry << " is no position: " << e.what();
        }
    }
}

Campaign::Campaign() { resetFields(); }

void Campaign::clear() {
    ZUL_LOG_INFO("qvx::campaign::Campaign::clear") << "Campaign::clear()";
    ActionHookTracker& tracker = game_hook_tracker();
    // Listeners are removed before anything is released, so the tracker never keeps pointing at an
    // objective that is being dropped.
    for (const ObjectivePtr& objective : objectives)
        remove_objective_listener(objective);
    if (tracker.isBusy()) {
        // The tracker is handing a hook to a listener: it erases the removed ones itself before
        // its next step, and until then they must live.
        retired_.insert(retired_.end(), objectives.begin(), objectives.end());
    } else {
        // With the tracker idle, the removed listeners are erased now, and objectives kept from an
        // earlier busy clear can be let go.
        tracker.eraseRemovedListeners();
        retired_.clear();
    }
    // resetFields leaves retired_ alone, so objectives kept above outlive the reset.
    resetFields();
}

void Campaign::resetFields() {
    objectives.clear();
    description.clear();
    map.clear();
    name.clear();
    uuid.clear();
    armies.clear();
    welcomes.clear();
    welcomeOutcome = ObjectiveOutcome();
    phases.clear();
    // Players 0 to 5 start at phase -1, so getPlayerObjectives finds an entry for each of them.
    for (int player = 0; player <= 5; ++player)
        phases[player] = -1;
    preconditionCheck = false;
    // Both generators go back to kFirst, so the next objective id and unit id handed out are
    // 100000 again.
    objectiveIds = IdGenerator();
    unitIds = IdGenerator();
    aiCommands.clear();
    pendingRestore.clear();
}

namespace {

// Whether the tag was found is dropped: a missing tag leaves out with the value it already had.
void read_optional_text(const zul::xml::XmlElementPtr& element, const char* tag, std::string& out) {
    try_read_child_string(element, tag, out);
}

}  // namespace

ObjectivePtr Campaign::readObjective(const zul::xml::XmlElementPtr& element) {
    // A null element throws before an objective is made or an id is taken.
    if (!element)
        throw XmlTagNoFoundException("", "Objective");
    auto objective = std::make_shared<Objective>();
    Objective& o = *objective;
    int number = 0;
    // number is reused for every int read and is copied into a field only when that read
    // succeeded.
    const bool hasId = try_read_child_int(element, "Id", number);
    if (hasId)
        o.id = number;
    if (try_read_child_int(element, "Phase", number))
        o.phase = number;
    try_read_child_bool(element, "AddAsGlobal", o.addAsGlobal);
    try_read_child_bool(element, "Hidden", o.hidden);
    try_read_child_bool(element, "Winning", o.winning);
    if (try_read_child_int(element, "BonusScore", number))
        o.bonusScore = number;
    if (!try_read_child_bool(element, "ShowAsCompleted", o.showAsCompleted))
        o.showAsCompleted = !o.hidden || o.bonusScore != 0;
    // Only an objective that is both hidden and never shown as completed may leave out its Name;
    // every other one requires it.
    if (o.hidden && !o.showAsCompleted)
        read_optional_text(element, "Name", o.name);
    else
        read_child_string(element, "Name", o.name);
    o.player = current_player != nullptr ? current_player->getId() : 0;
    if (try_read_child_int(element, "Player", number))
        o.player = number;
    // A missing TurnLimit leaves turns at 0, and such an objective never expires.
    o.turnLimit.readFrom(element->findChild("TurnLimit"));
    o.difficulty.readFrom(element);
    read_child_string(element, "SuccessMessage", o.successMessage);
    read_optional_text(element, "Description", o.description);
    read_optional_text(element, "SuccessMessagePic", o.successMessagePic);
    read_optional_text(element, "SuccessDialogConfig", o.successDialogConfig);
    read_optional_text(element, "FailMessage", o.failMessage);
    read_optional_text(element, "FailMessagePic", o.failMessagePic);
    read_optional_text(element, "FailDialogConfig", o.failDialogConfig);
    read_child_enum(element, "Hook", action_hook_names, &o.hook);
    // The whole required element is kept as text and parsed again on each hook of the objective's
    // kind.
    o.hookParams = get_required_xml_child(element, "HookParams")->toString();
    read_optional_text(element, "Marker", o.marker);
    std::string markers;
    if (try_read_child_string(element, "ExtraMarkers", markers) && !markers.empty()) {
        std::istringstream words(markers);
        std::string word;
        // ExtraMarkers is split on any whitespace, so each word is one "x|y" entry.
        while (words >> word)
            o.extraMarkers.push_back(word);
    }
    // The default titles are built from getName, so an objective with no name gets "Unknown
    // objective succeeded!".
    if (!try_read_child_string(element, "SuccessTitle", o.successTitle))
        o.successTitle = o.getName() + " succeeded!";
    if (!try_read_child_string(element, "FailTitle", o.failTitle))
        o.failTitle = o.getName() + " failed!";
    readOutcome(element, o);
    // The id last: an element refused above takes none.
    if (!hasId)
        o.id = objectiveIds.take();
    return objective;
}

ObjectivePtr Campaign::readObjectiveFromText(const std::string& text) {
    const zul::xml::XmlElementPtr root = parse_xml_text(text);
    if (!root)
        return nullptr;
    return readObjective(root);
}

void Campaign::readOutcome(const zul::xml::XmlElementPtr& element, Objective& objective) {
    // The outcomes are read into a local vector first, so if any child throws, none of them are
    // appended.
    std::vector<ObjectiveOutcome> read;
    for (const zul::xml::XmlElementPtr& child : element->find_children("Outcome")) {
        read.emplace_back();
        read.back().readFrom(child);
    }
    objective.outcomes.insert(objective.outcomes.end(), read.begin(), read.end());
    ZUL_LOG_INFO("qvx::campaign::Campaign::readOutcome")
        << "Campaign::readOutcome() for " << objective.getName() << " "
        << objective.outcomes.size();
}


void Campaign::getPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const {
    // A player with no phase entry gets nothing, even phase-independent objectives.
    const auto found = phases.find(player);
    if (found == phases.end())
        return;
    for (const ObjectivePtr& objective : objectives)
        if (objective->player == player &&
            (objective->phase == found->second || objective->phase == -2) &&
            objective->state != 1)
            out.push_back(objective);
}

void Campaign::getCompletedPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const {
    // The phase is not checked here, so completions from earlier phases are listed as well.
    for (const ObjectivePtr& objective : objectives)
        if (objective->player == player && objective->isCompleted())
            out.push_back(objective);
}

void Campaign::getAllCompletedObjectives(std::vector<ObjectivePtr>& out) const {
    const char* const where = "qvx::campaign::Campaign::getAllCompletedObjectives";
    ZUL_LOG_INFO(where) << "All Completed objectives:";
    for (const ObjectivePtr& objective : objectives)
        if (objective->isCompleted()) {
            ZUL_LOG_INFO(where) << objective->toString();
            out.push_back(objective);
        }
}

const PlayerWelcome* Campaign::getPlayerWelcome(int player) const {
    const auto found = welcomes.find(player);
    return found == welcomes.end() ? nullptr : &found->second;
}

std::string describe_objective(Objective& objective, int turn) {
    std::string text = objective.getDescription();
    if (objective.isCompleted()) {
        const int since = turn - objective.getFinishTurn();
        // Worked example: finished on turn 4 and asked on turn 7 gives "3 turn(s) ago". Asked on
        // turn 4, or earlier, gives "this turn".
        const std::string when = since < 1 ? "this turn" : std::to_string(since) + " turn(s) ago";
        text += "\n\nObjective completed with " + std::string(objective.hasSucceeded() ? "success" : "failure") +
                " on " + std::to_string(objective.getFinishTurn()) + " turn (" + when + ").";
        return text;
    }
    const int left = objective.turnsLeft(turn);
    // turnsLeft is 0 without a limit, and 0 or less adds no expiry line.
    if (left == 1)
        text += "\n\nObjective expires next turn!";
    else if (left > 1)
        text += "\n\nObjective expires in " + std::to_string(left) + " turns.";
    // The ritual's count stands in the listener's progress, not in the hook's parameters.
    const std::string progress = actionhook::read_progress_text(objective.getProgress());
    // Empty progress text adds no progress line.
    if (!progress.empty())
        text += "\nProgress: " + progress + ".";
    return text;
}

int Campaign::assignUnitId(Unit& unit) {
    // The id is given only once: a unit that already has the skill keeps its level, so repeated
    // calls return the same id.
    if (!unit.skills.has(eUnitIdSkill))
        unit.addSkill(eUnitIdSkill, unitIds.take(), false, "");
    return unit.getUnitId();
}

DialogPicture parse_dialog_picture(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        // The text is split on every '|' and empty parts are kept. "a|b|ALPHA" gives three parts
        // with alpha true. "a" or an empty text gives one part and no picture, while "a|" gives
        // two parts, the second empty.
        const std::string::size_type bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (parts.size() < 2)
        return DialogPicture();
    const bool alpha = parts.size() >= 3 && boost::algorithm::iequals(parts[2], "alpha");
    return play_screen().dialogPicture(parts[0], parts[1], alpha);
}

}  // namespace campaign

// This is the campaign held by the current game logic, the same object that clear and start work
// on.
campaign::Campaign& game_campaign() { return game::current_game_logic().campaign; }

}  // namespace qvx
