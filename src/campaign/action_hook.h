// Action hooks: records of game events that campaign objectives may wait for (a unit died, an
// army entered a cell ...), posted to the running game's hook tracker, which queues them until
// the play state hands them to the listening objectives.
//
//     qvx::actionhook::post_unit_kill(unit);   // a KillUnit record when the unit has an id
//     qvx::game_hook_tracker().getPostedQueue();
//
// Only the posting side is here so far: the tracker queues what is posted; the listeners, the
// processing of the queue and the matching of records against objectives come with the
// campaigns.
#ifndef QV_CAMPAIGN_ACTION_HOOK_H
#define QV_CAMPAIGN_ACTION_HOOK_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

class Unit;

namespace qvx {

class ActionHookListener;

// Hook types posted so far.
constexpr int eActionHook_HoldCastle = 3;
constexpr int eActionHook_UnitKill = 4;

// The base of every hook record.
class ActionHookParams {
public:
    explicit ActionHookParams(int type_) : type(type_) {}
    virtual ~ActionHookParams() = default;

    std::int32_t type;
    ActionHookListener* listener = nullptr;  // not owned; set while a listener looks at it
};

// The base of the records about one cell of the map.
class ActionHookParams_Square : public ActionHookParams {
public:
    std::int32_t x;
    std::int32_t y;

protected:
    ActionHookParams_Square(int type_, int x_, int y_) : ActionHookParams(type_), x(x_), y(y_) {}
};

// A castle in use at the start of a player's turn, whoever holds it (one record per castle).
class ActionHookParams_HoldCastle : public ActionHookParams_Square {
public:
    ActionHookParams_HoldCastle(int x_, int y_, bool held_)
        : ActionHookParams_Square(eActionHook_HoldCastle, x_, y_), held(held_) {}

    bool held;  // the castle belongs to the player whose turn begins
};

// A unit with a campaign id or a task force was destroyed.
class ActionHookParams_KillUnit : public ActionHookParams {
public:
    ActionHookParams_KillUnit(int unitId_, const std::string& taskForce_)
        : ActionHookParams(eActionHook_UnitKill), unitId(unitId_), taskForce(taskForce_) {}

    std::int32_t unitId;    // the unit's campaign id, -1 without one
    std::string taskForce;  // the unit's task-force name, empty without one
};

class ActionHookTracker {
public:
    using Entry = std::pair<int, std::shared_ptr<ActionHookParams>>;

    // Appends the hook to the hooks posted since the queue was last processed.
    void queueAction(int type, std::shared_ptr<ActionHookParams> params);
    const std::deque<Entry>& getPostedQueue() const { return postedQueue_; }
    void clearPostedQueue() { postedQueue_.clear(); }

private:
    std::deque<Entry> postedQueue_;
};

// The tracker of the running game. The application installs the one of its per-game data;
// until then (and after installing null) the engine's own tracker answers.
ActionHookTracker& game_hook_tracker();
void set_game_hook_tracker(ActionHookTracker* tracker);

namespace actionhook {

// Posts a KillUnit record for a unit being destroyed when it has a campaign id or a task
// force; nothing otherwise.
void post_unit_kill(const Unit* unit);

}  // namespace actionhook

}  // namespace qvx

#endif
