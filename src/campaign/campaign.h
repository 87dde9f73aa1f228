// The running mission of a campaign game: its objectives, welcomes, phases and id counters.
// Held by the per-game data (game::QuorvaneLogic) and saved with it, after the hook tracker
// (campaign/campaign_archive.h). A game that is not a campaign game keeps a cleared campaign,
// to which quests add their objectives.
//
// A mission file (campaign_file.cpp) is read whole into new records (MissionFile) before
// anything of the running game changes; a file that does not read throws
// qvx::QuorvaneExceptionBase (a missing tag, an unknown name, a value out of range) or
// boost::bad_lexical_cast and leaves the game as it was. Campaign::start sets the new game up
// from it; each frame the play state hands the hooks to the objectives (which end, show their
// message and apply their outcomes, objective_outcome.cpp) and moves the players through their
// phases (campaign_progress.cpp).
#ifndef QV_CAMPAIGN_CAMPAIGN_H
#define QV_CAMPAIGN_CAMPAIGN_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/action_hook.h"
#include "rules/xml_readable.h"
#include "world/game_play_settings.h"
#include "zul/point.h"

class Unit;

namespace qvx {
struct DialogPicture;
namespace campaign {

// Hands out ids: the next one, then one more each time.
struct IdGenerator {
    static constexpr std::int32_t kFirst = 100000;
    std::int32_t next = kFirst;
    std::int32_t take() { return next++; }
};

// How long an objective may stay open once started, and its result when that time is over.
class TurnLimit : public XmlReadable {
public:
    // Required "turns" (int) and "result" (bool); no element changes nothing.
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    std::int32_t turns = 0;  // below 1: never expires
    bool result = false;
};

// The conditions of an outcome: applied on failure (0), success (1) or either way (2).
enum ObjectiveOutcomeCondition : std::int32_t {
    eObjOutcomeCond_Fail = 0,
    eObjOutcomeCond_Success = 1,
    eObjOutcomeCond_Any = 2,
};
// "eObjOutcomeCond_Fail" -> 0 ..., matched exactly.
extern const std::map<std::string, std::int32_t> objective_outcome_conditions;

class Objective;

// What happens when an objective ends: its actions kept as XML text, parsed each time it is
// applied (objective_outcome.cpp).
class ObjectiveOutcome : public XmlReadable {
public:
    // Optional "question" (whole element), required "actions" (whole element), optional
    // "target" (int) and "if" (a condition name; missing or unknown keeps the value).
    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // When the condition accepts the result: the question is asked, then the action elements
    // the answer admits run, kind by kind in a fixed order ("experience", "resources",
    // "armies", "structures", "objectives", "transfer", "skillsets", "effectsets", "dialog",
    // "msg", "aicommands"), each kind in file order. An element that fails is logged at Error
    // level and skipped; the others run.
    void apply(Objective& objective, bool success) const;
    // The id of the answer chosen to the question; -1 without a question or answers.
    int askQuestion() const;

    std::int32_t target = -1;  // the player paid by "resources"; -1 the current player
    std::int32_t condition = eObjOutcomeCond_Any;
    std::string actions;
    std::string question;
};

// A question an outcome asks before its actions: the answers' texts and ids, in file order.
class OutcomeQuestion : public XmlReadable {
public:
    // Required "text", then every "opt" with its required "id" (int) and "text".
    void readFrom(const zul::xml::XmlElementPtr& element) override;
    // The id of the answer chosen; -1 without a text or answers. An index the screen answers
    // outside the list takes the first answer.
    int ask() const;

    std::vector<std::string> optionTexts;
    std::vector<std::int32_t> optionIds;
    std::string text;
};

// Whether an action element takes effect for the answer: always without an answer (below 0)
// or without "opt"; else when the answer is among the ids "opt" lists (separated by spaces).
bool is_action_triggered(const zul::xml::XmlElementPtr& element, int answer);

// The message a player sees on the first turn of a mission.
struct PlayerWelcome {
    std::string text;
    std::string textPic;
    std::string title;
    std::string dialogConfig;
};

class Objective : public ActionHookListener, public HookProgress {
public:
    Objective() = default;
    ~Objective() override;
    Objective(const Objective&) = delete;
    Objective& operator=(const Objective&) = delete;

    // getName + " ( id : " + id + " )".
    std::string toString() const override;
    int getPlayer() const override { return player; }
    // False without a turn limit; else whether the limit has run out at that turn.
    bool isExpired(int turn) override;
    // A hook of its kind that concerns it ends it: with success when the hook matches its
    // parameters, else with failure; a forced completion with its id ends it with the forced
    // result. A new turn rewrites its markers' captions.
    void handleActionHook(const std::shared_ptr<ActionHookParams>& hook) override;
    // Its turn limit ran out: it ends with the limit's result.
    void handleExpiration() override;
    std::string& getProgress() override { return progress; }

    // Shows the success or failure message (when it has a text or a picture), removes the
    // markers and stops listening.
    void showDialog(bool success);
    // Posts ObjectiveComplete, records the turn and result, applies the outcomes; a winning
    // objective ends the mission (victory or defeat, the score, back to the menu).
    void finish(bool success);
    void applyOutcomes(bool success);
    void setStarted(int turn);
    void addActiveMarker(int id);
    void removeActiveMarkers();
    // The markers' caption: the name and, under a turn limit, "[Expires in N turns]" or
    // "[Expires next turn!]" on a second line.
    std::string getMarkerText() const;
    // On a new-turn hook, every marker gets its caption again.
    void refreshMarkerTexts(const ActionHookParams& hook);
    // The cells of the extra markers that read as positions, in order.
    void getExtraMarkerPositions(std::vector<zul::Point>& out) const;

    // The name, or "Unknown objective" when it is empty.
    std::string getName() const;
    const std::string& getDescription() const { return description; }
    std::int32_t getId() const { return id; }
    std::int32_t getHook() const { return hook; }
    const std::string& getHookParams() const { return hookParams; }
    bool isPhaseIndependent() const { return phase == -2; }
    bool isFinished() const { return finishTurn != -1; }
    bool isHidden() const { return hidden; }
    bool isShownAsCompleted() const { return showAsCompleted; }
    bool hasSucceeded() const { return succeeded; }
    std::int32_t getFinishTurn() const { return finishTurn; }
    // The turns until the limit runs out at that turn (start turn + limit - turn); 0 without a
    // limit.
    int turnsLeft(int turn) const { return turnLimit.turns < 1 ? 0 : startTurn + turnLimit.turns - turn; }

    // The fields in their declared order (their saved order is campaign_archive.h's).
    std::int32_t id = 0;
    std::int32_t phase = -2;  // -2: open in every phase
    std::int32_t player = 0;
    bool hidden = false;
    bool winning = false;
    bool addAsGlobal = false;
    bool showAsCompleted = true;
    std::int32_t bonusScore = 0;
    TurnLimit turnLimit;
    std::string name;
    std::string description;
    std::string successMessage;
    std::string successMessagePic;
    std::string successTitle;
    std::string successDialogConfig;
    std::string failMessage;
    std::string failMessagePic;
    std::string failTitle;
    std::string failDialogConfig;
    std::int32_t hook = 0;
    std::string hookParams;  // the whole "HookParams" element as XML text
    std::string progress;
    std::string marker;
    std::vector<std::string> extraMarkers;
    std::vector<ObjectiveOutcome> outcomes;
    GameDifficulty difficulty{GameDifficulty::eAny};
    std::int32_t startTurn = 0;
    std::int32_t finishTurn = -1;
    bool succeeded = false;
    bool started = false;
    std::vector<std::int32_t> activeMarkers;  // not saved
};

using ObjectivePtr = std::shared_ptr<Objective>;

struct MissionFile;

class Campaign {
public:
    Campaign();
    Campaign(Campaign&& other) noexcept = default;
    Campaign& operator=(Campaign&& other) noexcept = default;
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    // Back to a new campaign: its objectives stop listening (the running game's tracker lets
    // them go at once), no objectives, empty texts, phases 0 to 5 at -1, both id generators at
    // their first id.
    void clear();

    // The mission file at the path, read whole and then taken (read_mission_file, take). Throws
    // as read_mission_file, the campaign and the game unchanged.
    void load(const std::string& path);
    // The read mission becomes the running one: the campaign is cleared and takes the
    // mission's campaign; the player set-up, game-play settings, diplomacy and centering the
    // file gave replace the running game's.
    void take(MissionFile&& mission);
    // The objectives of an objective file (its root's "objective" children); none when the file
    // cannot be read. Throws as readObjective.
    std::vector<ObjectivePtr> readObjectivesFile(const std::string& path);

    // A new campaign game begins: objectives the difficulty does not admit are dropped, the
    // players take their slots' control, gold and mana and their alliances, the mission's
    // armies and the map's sites are placed, the AI commands loaded and the welcome outcome
    // applied.
    void start();

    // The play state's checks for the player whose turn it is: a forced completion queued for
    // each open objective that the game already decides (once after each end of turn), and
    // the next phase once every objective of the current one has ended.
    void checkPreconditions(int player);
    void checkPhaseCompletition(int player);
    bool needsPreconditionCheck() const { return preconditionCheck; }
    void setPreconditionCheck(bool check) { preconditionCheck = check; }

    // After a saved game was read whole: the open objectives it listed listen again and show
    // their markers (saved-game loading calls it once the load has succeeded).
    void restoreListeners();

    // One objective from its element (any tag). A missing "Id" takes the next objective id
    // (only once the element has been read whole: a refused element takes no id); "Player"
    // defaults to the current player. Throws as the header says.
    ObjectivePtr readObjective(const zul::xml::XmlElementPtr& element);
    // The objective of the text's root element, or null when the text has no root element.
    // Throws as readObjective.
    ObjectivePtr readObjectiveFromText(const std::string& text);
    // Appends the objective's outcomes ("Outcome" children, in order).
    void readOutcome(const zul::xml::XmlElementPtr& element, Objective& objective);

    // Appends the objective and starts it at once (null: nothing).
    void addObjective(const ObjectivePtr& objective);
    // Appends the player's open objectives of his current phase and the phase-independent ones,
    // in the campaign's order; nothing for a player without a phase entry.
    void getPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const;
    const std::vector<ObjectivePtr>& getObjectives() const { return objectives; }
    // Appends the player's completed objectives (of any phase), in the campaign's order.
    void getCompletedPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const;
    // Appends every completed objective of every player.
    void getAllCompletedObjectives(std::vector<ObjectivePtr>& out) const;
    // The welcome of the player; null when it has none.
    const PlayerWelcome* getPlayerWelcome(int player) const;
    const std::string& getMap() const { return map; }
    const std::string& getUuid() const { return uuid; }

    // The unit's campaign id: its unit-id skill's level, given from unitIds when it has none.
    int assignUnitId(Unit& unit);

    // Writes or reads the saved fields (campaign/campaign_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // The fields in their declared order.
    std::vector<ObjectivePtr> objectives;
    std::string description;
    std::string map;
    std::string name;
    std::string uuid;
    std::string armies;
    std::map<int, PlayerWelcome> welcomes;
    ObjectiveOutcome welcomeOutcome;
    std::map<int, int> phases;
    bool preconditionCheck = false;  // not saved
    IdGenerator objectiveIds;
    IdGenerator unitIds;
    std::string aiCommands;
    // The open objectives by player of a saved game just read (positions in objectives),
    // waiting for restoreListeners. Not saved.
    std::map<int, std::vector<std::int32_t>> pendingRestore;

private:
    // Every field but retired_ as a new campaign's.
    void resetFields();

    // Objectives cleared while the tracker was handing out a hook: they live on until the next
    // clear, so that no listener the tracker still names is gone.
    std::vector<ObjectivePtr> retired_;
};

// What the campaign menus show of a mission file: its header.
struct MissionHeader {
    std::string name;
    std::string description;
    std::string file;
    std::string uuid;
    bool locked = false;
    std::string map;
    std::vector<std::string> unlockedMissions;
    std::vector<std::string> unlockedCampaigns;
};
// Throws as read_mission_file ("read_mission_header() -> campaign root not found!", "...
// root tag is wrong!", a missing "Locked").
MissionHeader read_mission_header(const std::string& path);

// "x|y" or "x|y|c": false with fewer than two parts (the outputs untouched); else the cell and,
// with a third part, the centre flag (third part != 0). Throws boost::bad_lexical_cast for a
// part that is no whole number (mission files are checked for that when read).
bool parse_marker_position(const std::string& text, zul::Point& cell, bool& centre);

// A path a mission file may name: relative, of plain names (no "..", no empty part, no
// backslash, no drive).
bool is_plain_relative_path(const std::string& path);
// A name a file may give as a folder or a file: non-empty, no "/", "\\", ".." or ":".
bool is_plain_name(const std::string& name);
// A Uuid a file may give: non-empty, no blank (profiles keep them separated by blanks).
bool is_plain_uuid(const std::string& uuid);

// One tick of the play state for the player whose turn it is: unless hook processing is
// stopped, the queued hooks and then the expired listeners; once that player's new-turn actions
// are done, the precondition check (once after each end of turn) and the phase check.
void campaign_tick();

// The objective's listeners: its hook kind, ObjectiveForceComplete and NewTurn.
void add_objective_listeners(const ObjectivePtr& objective);
void remove_objective_listener(const ObjectivePtr& objective);
// A forced completion queued when the game already decides the objective.
void precondition_check(const ObjectivePtr& objective);

// What the objectives board says of an objective at that turn: its description, then for a
// completed one "Objective completed with success (failure) on <turn> turn (this turn / <n>
// turn(s) ago).", for an open one the turns left before it expires and its progress
// ("Progress: 12 of 40 (30%).").
std::string describe_objective(Objective& objective, int turn);

// A picture reference "datafile|object" or "datafile|object|alpha" (alpha in any case; further
// parts ignored) as the message dialogs show it; fewer than two parts: no picture.
DialogPicture parse_dialog_picture(const std::string& text);

}  // namespace campaign

// The campaign of the running game (the one game::QuorvaneLogic holds), beside
// game_hook_tracker().
campaign::Campaign& game_campaign();

}  // namespace qvx

#endif
