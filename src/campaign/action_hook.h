// Action hooks: records of game events that campaign objectives may wait for (a turn began, an
// army entered a cell, a unit died, an objective ended ...). Game code posts a record to the
// running game's hook tracker; once per frame the play state lets the tracker hand each queued
// record, one listener at a time, to the listeners (objectives) of the current player, and once
// per turn it lets the listeners whose time is over expire.
//
//     qvx::actionhook::post_unit_kill(unit);          // a KillUnit record when the unit has an id
//     qvx::game_hook_tracker().processQueue(current_player->getId());
//
// A listener asks a record two questions about its own parameters (the children of its
// "HookParams" element): ignoreIf (does the event concern me at all?) and, only when that
// answered false, matchXMLParams (did it go as I wished?). The readers of those parameters are
// campaign/hook_params.h; the tests of whether a condition is already decided are
// campaign/hook_preconditions.h; saving the tracker is campaign/action_hook_archive.h.
//
// Everything here runs on the render thread (the engine's one game thread) and takes no locks.
#ifndef QV_CAMPAIGN_ACTION_HOOK_H
#define QV_CAMPAIGN_ACTION_HOOK_H

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zul/xml.h"

class Army;
class StaticMapObj;
class Unit;

namespace qvx {

class ActionHookListener;

// Hook types. Their names are the texts campaign files use (action_hook_names). Types without
// a record class exist as names only and are never posted.
enum ActionHookType : std::int32_t {
    eActionHook_Undefined = 0,
    eActionHook_NewTurn = 1,
    eActionHook_CaptureObject = 2,
    eActionHook_HoldCastle = 3,
    eActionHook_UnitKill = 4,
    eActionHook_SelectUnit = 5,
    eActionHook_SelectArmy = 6,
    eActionHook_SelectObject = 7,
    eActionHook_CastSpell = 8,
    eActionHook_UseSkill = 9,
    eActionHook_EnterSquare = 10,
    eActionHook_ExploreSite = 11,
    eActionHook_ObjectiveComplete = 12,
    eActionHook_ObjectiveForceComplete = 13,
    eActionHook_Ritual = 14,
    eActionHook_AssembleUnit = 15,
    eActionHook_PlayerLost = 16,
    eActionHook_ActivePlayers = 17,
};
constexpr int kActionHookTypeCount = 18;

// "eActionHook_NewTurn" -> 1 ..., all 18 names (exact case). Read by the objective reader.
extern const std::map<std::string, int> action_hook_names;

// --- Records ---------------------------------------------------------------------------------
//
// A record is made on the heap when its event happens and shared: the tracker's queues and
// every listener handed it hold a pointer, and it goes with the last one. It is never changed
// after posting, except `listener` (rewritten by each listener that looks at it) and a ritual's
// `matched`. A record waiting in the tracker's queues is saved with the tracker
// (action_hook_archive.h).

class ActionHookParams {
public:
    explicit ActionHookParams(int type_) : type(type_) {}
    virtual ~ActionHookParams() = default;

    // True when the event does not concern the listener whose parameters these are. The
    // parameter element may be empty. May throw for parameters that are broken (a required
    // child missing, a number that does not convert): the tracker catches that per listener.
    virtual bool ignoreIf(const zul::xml::XmlElementPtr& params) = 0;
    // Asked only after ignoreIf answered false, with the same element: true when the event
    // fulfils the parameters (the listener succeeds), false when it fails them.
    virtual bool matchXMLParams(const zul::xml::XmlElementPtr& params) = 0;

    std::int32_t type;
    ActionHookListener* listener = nullptr;  // not owned; the listener looking at the record
};

// A human player's turn began (turn_counter).
class ActionHookParams_NewTurn : public ActionHookParams {
public:
    explicit ActionHookParams_NewTurn(int turn_)
        : ActionHookParams(eActionHook_NewTurn), turn(turn_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;

    std::int32_t turn;
};

// The family of records about one map cell: concerns a listener when the cell is among its
// "pos" cells, and then always fulfils it (subclasses refine both answers).
class ActionHookParams_Square : public ActionHookParams {
public:
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;

    std::int32_t x;
    std::int32_t y;

protected:
    ActionHookParams_Square(int type_, int x_, int y_) : ActionHookParams(type_), x(x_), y(y_) {}
};

// A castle in use at the start of a player's turn, whoever holds it (one record per castle).
// Never makes a listener succeed: a listed castle reported not held fails it.
class ActionHookParams_HoldCastle : public ActionHookParams_Square {
public:
    ActionHookParams_HoldCastle(int x_, int y_, bool held_)
        : ActionHookParams_Square(eActionHook_HoldCastle, x_, y_), held(held_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;

    bool held;  // the castle belongs to the player whose turn begins
};

// An army was selected, or two armies were combined (the target's cell).
class ActionHookParams_SelectArmy : public ActionHookParams_Square {
public:
    ActionHookParams_SelectArmy(int x_, int y_)
        : ActionHookParams_Square(eActionHook_SelectArmy, x_, y_) {}
};

// Units were sacrificed for mana at a cell. Unlike other records one event does not decide a
// ritual listener: each sacrifice adds to a count the listener keeps in its progress text
// (HookProgress), and the one that reaches the required number completes it.
class ActionHookParams_Ritual : public ActionHookParams_Square {
public:
    ActionHookParams_Ritual(const std::string& ritual_, const std::string& params_, int x_, int y_)
        : ActionHookParams_Square(eActionHook_Ritual, x_, y_), ritual(ritual_), params(params_) {}
    // Counts the sacrifice for the listener; true (ignore) unless it completes the ritual.
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    // What the last ignoreIf found: a ritual listener that is asked this always gets true.
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;
    // Adds this event's units to the listener's count; true when the required number (the
    // "units" of ritualElement) is reached. The unit is the listener's named unit.
    bool handleRitual(Unit* unit, const zul::xml::XmlElementPtr& ritualElement);

    std::string ritual;  // "sacrifice"
    std::string params;  // "<ritual><units>12 40</units></ritual>": template ids of the units
    bool matched = false;
};

// An army's move ended on a cell: the ids and task forces of its selected units.
class ActionHookParams_EnterSquare : public ActionHookParams_Square {
public:
    ActionHookParams_EnterSquare(int x_, int y_, const std::vector<int>& units_,
                                 const std::vector<std::string>& taskForces_)
        : ActionHookParams_EnterSquare(eActionHook_EnterSquare, x_, y_, units_, taskForces_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;
    // The "unit" id, or the "taskforce" name, of the parameters is among the record's.
    bool hasUnit(const zul::xml::XmlElementPtr& params) const;
    bool hasTaskForce(const zul::xml::XmlElementPtr& params) const;

    std::vector<std::int32_t> units;       // unit ids, in selection order
    std::vector<std::string> taskForces;   // task-force names, in selection order

protected:
    ActionHookParams_EnterSquare(int type_, int x_, int y_, const std::vector<int>& units_,
                                 const std::vector<std::string>& taskForces_)
        : ActionHookParams_Square(type_, x_, y_), units(units_.begin(), units_.end()),
          taskForces(taskForces_) {}
};

// An army captured a site (the site's cell).
class ActionHookParams_CaptureObject : public ActionHookParams_EnterSquare {
public:
    ActionHookParams_CaptureObject(int x_, int y_, const std::vector<int>& units_,
                                   const std::vector<std::string>& taskForces_)
        : ActionHookParams_EnterSquare(eActionHook_CaptureObject, x_, y_, units_, taskForces_) {}
};

// Units searched a ruin (the ruin's cell). Fails a listener whose "unit" was not among them.
class ActionHookParams_ExploreSite : public ActionHookParams_EnterSquare {
public:
    ActionHookParams_ExploreSite(int x_, int y_, const std::vector<int>& units_,
                                 const std::vector<std::string>& taskForces_)
        : ActionHookParams_EnterSquare(eActionHook_ExploreSite, x_, y_, units_, taskForces_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;
};

// A unit with a campaign id or a task force was destroyed.
class ActionHookParams_KillUnit : public ActionHookParams {
public:
    ActionHookParams_KillUnit(int unitId_, const std::string& taskForce_)
        : ActionHookParams(eActionHook_UnitKill), unitId(unitId_), taskForce(taskForce_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;

    std::int32_t unitId;    // the unit's campaign id, -1 without one
    std::string taskForce;  // the unit's task-force name, empty without one
};

// An objective ended, with success or failure.
class ActionHookParams_ObjectiveComplete : public ActionHookParams {
public:
    ActionHookParams_ObjectiveComplete(int objectiveId_, bool result_)
        : ActionHookParams_ObjectiveComplete(eActionHook_ObjectiveComplete, objectiveId_, result_) {}
    bool ignoreIf(const zul::xml::XmlElementPtr& params) override;
    bool matchXMLParams(const zul::xml::XmlElementPtr& params) override;

    std::int32_t objectiveId;
    bool result;

protected:
    ActionHookParams_ObjectiveComplete(int type_, int objectiveId_, bool result_)
        : ActionHookParams(type_), objectiveId(objectiveId_), result(result_) {}
};

// An objective's end is forced (an outcome, a quest, a condition already decided).
class ActionHookParams_ObjectiveForceComplete : public ActionHookParams_ObjectiveComplete {
public:
    ActionHookParams_ObjectiveForceComplete(int objectiveId_, bool result_)
        : ActionHookParams_ObjectiveComplete(eActionHook_ObjectiveForceComplete, objectiveId_,
                                             result_) {}
};

// A human player's turn began: the ids of the active human players, in list order. Fails
// every listener that waits for it.
class ActionHookParams_ActivePlayers : public ActionHookParams {
public:
    explicit ActionHookParams_ActivePlayers(const std::vector<int>& players_)
        : ActionHookParams(eActionHook_ActivePlayers), players(players_.begin(), players_.end()) {}
    bool ignoreIf(const zul::xml::XmlElementPtr&) override { return false; }
    bool matchXMLParams(const zul::xml::XmlElementPtr&) override { return false; }

    std::vector<std::int32_t> players;
};

// A record of the class that posting makes for the hook type, its fields empty; null for a type
// that is never posted. A saved queue's records are made by it and then read.
std::shared_ptr<ActionHookParams> blank_hook_record(int type);

// --- Listeners -------------------------------------------------------------------------------

// What waits for hooks (a campaign objective). The tracker keeps plain pointers and never
// deletes a listener; whoever owns one removes it (removeListener, eraseRemovedListeners)
// before deleting it.
class ActionHookListener {
public:
    virtual ~ActionHookListener() = default;

    // Names the listener in log lines.
    virtual std::string toString() const = 0;
    // The id of the player the listener belongs to.
    virtual int getPlayer() const = 0;
    // True when the listener's time is over at that turn.
    virtual bool isExpired(int turn) = 0;
    virtual void handleActionHook(const std::shared_ptr<ActionHookParams>& hook) = 0;
    virtual void handleExpiration() = 0;

    bool isCompleted() const { return state == 1; }
    void setKeepListening(bool keep) { keepListening = keep; }
    // handleActionHook, then complete.
    void onHook(const std::shared_ptr<ActionHookParams>& hook);
    // handleExpiration, then complete.
    void onExpire();
    void complete();

    // Saved with the listener, in this order (action_hook_archive.h).
    std::int32_t state = 0;      // 0 waiting for a hook, 1 has handled one
    bool keepListening = true;   // cleared when the listener has finished
};

// A listener that counts towards a goal over several hooks (a ritual objective) keeps its
// count in a progress text that survives saving with it. Ritual records reach it through this.
class HookProgress {
public:
    virtual ~HookProgress() = default;
    virtual std::string& getProgress() = 0;
};

// --- The tracker -----------------------------------------------------------------------------

// A forced completion waiting for its player's next turn. Saved.
struct DelayedCancel {
    std::int32_t player = 0;
    std::int32_t objectiveId = 0;
    bool result = false;
};

class ActionHookTracker {
public:
    using Entry = std::pair<int, std::shared_ptr<ActionHookParams>>;
    using ListenerList = std::vector<ActionHookListener*>;

    ActionHookTracker() = default;
    ~ActionHookTracker();
    ActionHookTracker(const ActionHookTracker&) = delete;
    ActionHookTracker& operator=(const ActionHookTracker&) = delete;

    // Back to a new game's tracker: flags clear, nothing registered, queued or kept.
    void reset();
    // The two trackers exchange everything: flags, listeners, queues, forced completions.
    void swap(ActionHookTracker& other);

    // Appends the hook to the hooks posted since the queue was last processed. type is the
    // record's own type.
    void queueAction(int type, std::shared_ptr<ActionHookParams> params);
    // Keeps a forced completion until the player's next turn (onNewTurn).
    void addDelayedCancel(int player, int objectiveId, bool result);

    // Registers the listener for the type under the player its getPlayer names (once; null is
    // ignored).
    void addListener(int type, ActionHookListener* listener);
    // Marks the listener for removal; it stays in its lists (and receives hooks) until
    // eraseRemovedListeners, which the next processQueue runs first.
    void removeListener(ActionHookListener* listener);
    void eraseRemovedListeners();

    // At every player's new turn: queues the forced completions due for the current player
    // and arms the turn's expiry check.
    void onNewTurn();

    // Halts processing (the queue and expiry) until resume; posting goes on.
    void hardStop();
    void resume();
    bool isStopped() const { return stopped; }

    // Hands the queued hooks to the player's listeners: each hook to each listener in
    // registration order, one listener per step. Hooks posted meanwhile wait for the next call.
    // Nothing a listener throws leaves here: the listener is logged and skipped for that hook.
    void processQueue(int player);
    // Once per new turn, after the queue was processed: the player's listeners whose time is
    // over at the turn expire.
    void processExpired(int player, int turn);

    // Inspection (the tool's checks and tests).
    const std::deque<Entry>& getPostedQueue() const { return postedQueue; }
    void clearPostedQueue() { postedQueue.clear(); }
    std::size_t workQueueSize() const { return workQueue.size(); }
    const std::vector<DelayedCancel>& getDelayedCancels() const { return delayedCancels; }
    bool isQueueProcessed() const { return queueProcessed; }
    bool isExpiryDue() const { return expiryDue; }
    bool isBusy() const { return busy; }
    int getListenerCursor() const { return listenerCursor; }
    // The player's listeners for the type; empty when none were registered.
    ListenerList getListeners(int type, int player) const;

    // Writes or reads the saved fields: stopped, queueProcessed, expiryDue, busy (bools), then
    // listenerCursor (int), delayedCancels, workQueue and postedQueue. Defined in
    // campaign/action_hook_archive.h, so that only the saving code pulls in the archive headers.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    void processOneAction(int player);
    void processListener(ActionHookListener* listener, const std::shared_ptr<ActionHookParams>& hook);
    void dropFrontHook();
    std::vector<ActionHookListener*> getExpiredPlayerListeners(int player, int turn);
    void processExpiredListener(ActionHookListener* listener);
    // A blocking dialog is pending and the player is not the neutral player.
    static bool heldByDialog(int player);

    // Saved, in this order.
    bool stopped = false;         // processing halted (hardStop / resume)
    bool queueProcessed = false;  // processQueue ran to its end since the last new turn
    bool expiryDue = false;       // the expiry check of the current turn has not run yet
    bool busy = false;            // processQueue or processExpired is running
    std::int32_t listenerCursor = 0;  // next listener of the front hook's list
    // Not saved: a restored campaign registers its objectives again.
    std::map<int, std::map<int, ListenerList>> listeners;  // type -> player -> listeners
    // Saved (after delayedCancels): a hook posted and not yet handed out outlives a save.
    std::deque<Entry> workQueue;    // hooks being handed out, front first
    std::deque<Entry> postedQueue;  // hooks posted since the last processQueue
    // Saved.
    std::vector<DelayedCancel> delayedCancels;
    // Not saved.
    std::vector<ActionHookListener*> removedListeners;
};

// The tracker of the running game. The application installs the one of its per-game data;
// until then (and after installing null) the engine's own tracker answers.
ActionHookTracker& game_hook_tracker();
void set_game_hook_tracker(ActionHookTracker* tracker);

// --- Posting ---------------------------------------------------------------------------------

namespace actionhook {

// NewTurn with the turn (end_turn, when a human player's turn begins).
void post_new_turn(int turn);
// ActivePlayers with the ids of the active human players (right after NewTurn).
void post_active_players();
// KillUnit for a unit being destroyed when it has a campaign id or a task force; nothing
// otherwise.
void post_unit_kill(const Unit* unit);
// EnterSquare for the cell with the army's selected units; nothing when the army is not in use.
void post_enter_square(int x, int y, const Army* army);
// SelectArmy for the selected army's cell (the play screen's selection).
void post_select_army(int x, int y);
// CaptureObject for the site's cell with the army's selected units; nothing when the army is
// not in use.
void post_capture_object(const StaticMapObj* site, const Army* army);
// ExploreSite for the ruin's cell with the units that searched it.
void post_explore_site(const StaticMapObj* site, const std::vector<Unit*>& units);
// The "sacrifice" ritual of the units at the cell: their template ids in order.
void post_sacrifice(int x, int y, const std::vector<Unit*>& units);
void post_ritual(const std::string& ritual, const std::string& params, int x, int y);
// ObjectiveForceComplete now when the player is the current player, else at that player's
// next turn.
void force_complete_objective(int player, int objectiveId, bool result);

// The campaign ids and the task-force names of the units that have them, in order (the two
// lists need not line up).
std::vector<int> unit_ids_of(const std::vector<Unit*>& units);
std::vector<std::string> task_forces_of(const std::vector<Unit*>& units);

}  // namespace actionhook

}  // namespace qvx

#endif
