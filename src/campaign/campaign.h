// The running mission of a campaign game: its objectives, welcomes, phases and id counters.
// Held by the per-game data (game::QuorvaneLogic) and saved with it, after the hook tracker
// (campaign/campaign_archive.h). A game that is not a campaign game keeps a cleared campaign,
// to which quests add their objectives.
//
// Objectives are read from campaign XML, which is outside input: every reader here throws
// qvx::QuorvaneExceptionBase (a missing tag, an unknown hook name) or boost::bad_lexical_cast
// (a number or truth value that is none) and leaves the campaign as it was.
//
// What is here today: the records and their readers, appending objectives, the players' open
// objectives and the unit ids. Starting objectives (their listeners and markers), their dialogs
// and outcomes, phases and loading mission files come with the campaigns; until then an
// objective added during play never ends.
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

// What happens when an objective ends: its actions kept as XML text for the campaigns to apply.
class ObjectiveOutcome : public XmlReadable {
public:
    // Optional "question" (whole element), required "actions" (whole element), optional
    // "target" (int) and "if" (a condition name; missing or unknown keeps the value).
    void readFrom(const zul::xml::XmlElementPtr& element) override;

    std::int32_t target = -1;  // the player paid by "resources"; -1 the current player
    std::int32_t condition = eObjOutcomeCond_Any;
    std::string actions;
    std::string question;
};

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
    // An objective listens only once started, which the campaigns do: until then a hook that
    // reaches one is only logged.
    void handleActionHook(const std::shared_ptr<ActionHookParams>& hook) override;
    void handleExpiration() override;
    std::string& getProgress() override { return progress; }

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

class Campaign {
public:
    Campaign();

    // Back to a new campaign: no objectives, empty texts, phases 0 to 5 at -1, both id
    // generators at their first id.
    void clear();

    // One objective from its element (any tag). A missing "Id" takes the next objective id
    // (only once the element has been read whole: a refused element takes no id); "Player"
    // defaults to the current player. Throws as the header says.
    ObjectivePtr readObjective(const zul::xml::XmlElementPtr& element);
    // The objective of the text's root element, or null when the text has no root element.
    // Throws as readObjective.
    ObjectivePtr readObjectiveFromText(const std::string& text);
    // Appends the objective's outcomes ("Outcome" children, in order).
    void readOutcome(const zul::xml::XmlElementPtr& element, Objective& objective);

    // Appends the objective (null: nothing). Starting it is the campaigns' work.
    void addObjective(const ObjectivePtr& objective);
    // Appends the player's open objectives of his current phase and the phase-independent ones,
    // in the campaign's order; nothing for a player without a phase entry.
    void getPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const;
    const std::vector<ObjectivePtr>& getObjectives() const { return objectives; }
    // Appends the player's completed objectives (of any phase), in the campaign's order.
    void getCompletedPlayerObjectives(int player, std::vector<ObjectivePtr>& out) const;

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
};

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
