/*
 * Moves the computer's armies the way a player's are moved, by repeated one-cell calls to
 * move_army, with ai_busy held by a Busy guard for the length of each move. PathProbe swaps an
 * army's selection for its own units just long enough to plan, then totals the move and energy
 * costs along that plan. moveArmy probes every selected unit and groups units by the plan to their
 * first step. It cuts each group into batches that fit an own army met there and hands each batch
 * to walkArmy, which steps, draws and paces. gatherUnits drives moveArmy army by army, rescanning
 * the disposition after each army that moves.
 */
#include "ai/army_moves.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "ai/disposition.h"
#include "ai/human_players.h"
#include "ai/trace.h"
#include "app/common/army_services.h"
#include "app/common/end_turn.h"
#include "app/common/quorvane_config.h"
#include "app/common/services.h"
#include "app/common/turn_services.h"
#include "army/army.h"
#include "army/path_planning.h"
#include "army/unit.h"
#include "world/game_state.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/turn_cycle.h"
#include "zul/log.h"
#include "zul/system.h"

bool ai_busy = false;

namespace {
// Registers ai_busy with the reset of the world stage, which sets the flag back to false.
const qvx::GameStateReset ai_busy_reset(qvx::GameStage::kWorld, "ai_busy", [] { ai_busy = false; },
                                        qvx::keep_aside(ai_busy));

// Milliseconds on the steady clock, which never goes backwards, so the step delays in walkArmy do
// not jump when the wall clock is changed.
std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ai_busy for the length of a move, cleared (or given back to an enclosing move) on every way
// out.
class Busy {
public:
    Busy() : before_(ai_busy) { ai_busy = true; }
    ~Busy() { ai_busy = before_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool before_;
};

// The pause after a step the viewer saw: ARMY_SPEED x 5 seconds, 0.25 by default.
std::int64_t shown_step_delay() {
    // A missing configuration or an exception while reading the setting keeps the default.
    float speed = 0.25f;
    try {
        if (configuration)
            speed = configuration->get_config_army_speed();
    } catch (const std::exception&) {
    }
    // A value that is not finite or lies outside 0 to 10 falls back to 0.25, so the delay lies
    // between 0 and 50000 ms; the default gives 0.25 x 5 x 1000 = 1250 ms.
    if (!std::isfinite(speed) || speed < 0.0f || speed > 10.0f)
        speed = 0.25f;
    return static_cast<std::int64_t>(speed * 5.0 * 1000.0);
}

}  // namespace

namespace ai {

// --- PathProbe -------------------------------------------------------------------------------

bool PathProbe::planTo(const zul::Point& cell) {
    // Cleared first, so an army already on the cell leaves the path empty and remainingPoints then
    // charges nothing.
    path.clear();
    if (army->getPosition() == cell)
        return true;
    // The planner plans for the army's selected units, so the probe's units are selected for the
    // call and the army's own selection flags are put back afterwards.
    const auto flags = army->selected;
    army->selectUnits(units);
    find_army_path(*army, cell, path);
    army->selected = flags;
    // A plan that stops short of the cell counts as failure.
    return !path.empty() && path.back() == cell;
}

std::pair<int, int> PathProbe::remainingPoints() const {
    int moves = 0;
    int energy = 0;
    bool first = true;
    // Each unit pays for every path cell from its own points, and the result is the worst unit's:
    // units with 10 and 6 move points on a path costing 3 and 4 keep 3 and -1, giving -1. With no
    // units the result is (0, 0).
    for (const Unit* unit : units) {
        int mp = unit->moves;
        int ep = unit->energy;
        const bool flies = unit->canFly();
        for (const zul::Point& p : path) {
            const MapPos* cell = get_map_pos(p);
            const MoveCost cost = cell == nullptr ? MoveCost()
                                  : flies         ? cell->getFlyingCost()
                                                  : cell->getMovementCostForUnit(*unit);
            // A closed cell ends the probe at once, for all units.
            if (cost.isClosed())
                return {-1, -1};
            mp -= cost.mp;
            if (!unit->isTireless())
                ep -= cost.ep;
        }
        moves = first ? mp : std::min(moves, mp);
        energy = first ? ep : std::min(energy, ep);
        first = false;
    }
    return {moves, energy};
}

bool PathProbe::canStartMoving() const {
    const std::pair<int, int> left = remainingPoints();
    return left.first >= 0 && left.second >= 0;
}

bool stepThroughGate(const zul::Point& gate, Army* army) {
    if (army == nullptr || army->getSelectedUnits().empty())
        return false;
    // No plan is made: move_army is called once for the gate cell and its answer is returned as it
    // is.
    const Busy busy;
    trace() << "AI step through gate " << gate.toString() << " from " << army->getPosition().toString() << "\n";
    return move_army(army, gate.x, gate.y);
}

// --- moveArmy --------------------------------------------------------------------------------

bool moveArmy(const zul::Point& target, Army* army, int maxSteps) {
    if (army == nullptr)
        return false;
    const zul::Point start = army->getPosition();
    if (start == target)
        return true;
    const Busy busy;
    // Taken once, before any batch moves, so later batches still know their units after earlier
    // batches have left the cell.
    const std::vector<Unit*> selected = army->getSelectedUnits();
    if (selected.empty()) {
        trace() << "AI moveArmy() army " << army->id << " has zero units selected\n";
        return false;
    }
    trace() << "AI moveArmy() " << selected.size() << " units from army at " << start.toString() << "\n";

    struct Batch {
        std::vector<Unit*> units;
        std::vector<zul::Point> path;
    };
    std::map<std::string, Batch> byFirstStep;  // in ascending text order of the keys
    const double straight = zul::distance(start, target);
    for (Unit* unit : selected) {
        PathProbe probe(army, {unit});
        // Any unit without a full path, or with one longer than twice the straight distance,
        // aborts the whole move before anything moves; for a target 5 cells away a path of 11
        // cells is rejected.
        if (!probe.planTo(target) || static_cast<double>(probe.path.size()) > 2.0 * straight) {
            trace() << "AI moveArmy() failed to find path to pos " << target.toString() << "\n";
            return false;
        }
        // Replanning to the path's first cell leaves probe.path as the plan to that step alone, so
        // the points check and the grouping key below concern only the first step.
        probe.planTo(probe.path.front());
        if (!probe.canStartMoving()) {
            trace() << "AI moveArmy() not enough mp/ep to start moving\n";
            return false;
        }
        std::string key;
        for (const zul::Point& p : probe.path)
            key += p.toString();
        Batch& batch = byFirstStep[key];
        batch.units.push_back(unit);
        batch.path = probe.path;
    }

    bool result = true;
    for (const auto& [key, group] : byFirstStep) {
        // The batch size shrinks to the free room of any own army on the group's path, so a batch
        // can join it; an own army of 3 units there leaves kMaxUnits - 3.
        int maxUnits = Army::kMaxUnits;
        int counted = 0;
        for (const zul::Point& p : group.path) {
            ++counted;
            const MapPos* cell = get_map_pos(p);
            const Army* there = cell != nullptr ? cell->getArmy() : nullptr;
            if (there != nullptr && there->owner == army->owner)
                maxUnits = std::min(maxUnits, Army::kMaxUnits - there->getUnitCount());
            // With a step limit, only the cells of the first maxSteps steps are looked at.
            if (maxSteps >= 0 && counted >= maxSteps)
                break;
        }
        trace() << "AI moveArmy() " << key << ": " << group.units.size() << " units, maxUnits: " << maxUnits << "\n";
        std::vector<Unit*> batch;
        for (std::size_t i = 0; i < group.units.size(); ++i) {
            batch.push_back(group.units[i]);
            // A batch is handed on when it reaches maxUnits or when the group's last unit has
            // joined it.
            if (static_cast<int>(batch.size()) != maxUnits && i + 1 != group.units.size())
                continue;
            // The batch's units stand in the army left on the starting cell.
            Army* mover = batch.front()->army;
            // After an earlier batch has walked, the remembered army may be gone or away from the
            // start, so any army on the start cell takes over.
            if (mover == nullptr || !mover->isInUse() || mover->getPosition() != start) {
                const MapPos* cell = get_map_pos(start);
                mover = cell != nullptr ? cell->getAnyArmy() : nullptr;
            }
            if (mover == nullptr) {
                trace() << "AI moveArmy() lost army at pos " << start.toString() << "\n";
                return false;
            }
            mover->selectUnits(batch);
            // Planned again, now for the whole batch and all the way to the target, into the
            // army's own path that walkArmy follows.
            find_army_path(*mover, target, mover->path);
            // A short walk only marks the result; the remaining batches still move.
            if (!walkArmy(mover, maxSteps))
                result = false;
            batch.clear();
        }
    }
    return result;
}

// --- walkArmy --------------------------------------------------------------------------------

bool walkArmy(Army* army, int maxSteps) {
    if (army == nullptr || army->path.empty())
        return false;
    const zul::Point destination = army->path.back();
    qvx::DisplayService& display = qvx::display();
    qvx::PlayScreenService& screen = qvx::play_screen();
    const bool onScreen = display.isPlayStateCurrent();
    // Only a game with exactly one human player sees the walk, through the previous human player's
    // fog of war.
    const bool shown = onScreen && has_one_human_player();
    Player* viewer = shown ? PlayerUtil::getPreviousHumanPlayer() : nullptr;
    // On the play screen every pass sleeps the game loop's interval; off it the loop runs without
    // sleeping.
    const std::uint32_t pause = onScreen ? static_cast<std::uint32_t>(get_config_game_loop_sleep()) : 0;
    FramePace pace;
    // Both start at 0, so the first step is taken on the first pass with no blocking dialog open.
    std::int64_t stepDelay = 0;
    std::int64_t lastStep = 0;
    int steps = 0;
    bool done = false;
    for (;;) {
        if (onScreen && !shown)
            computer_turn_frame();
        else if (onScreen && pace.due()) {
            screen.setWaitCursor(true);
            draw_turn_frame();
            screen.setWaitCursor(false);
        }
        // Nothing steps while a blocking dialog is open, though frames keep being drawn.
        if (!display.hasBlockingDialog() && now_ms() - lastStep >= stepDelay) {
            lastStep = now_ms();
            // done is tested only once the delay after the last step has run out, so a visible
            // last step still gets its full pause before the walk returns.
            if (done)
                break;
            const bool stepped = move_army(army, army->path.front().x, army->path.front().y);
            if (!army->isInUse() || army->path.empty() || !stepped) {
                done = true;
            } else {
                ++steps;
                // With maxSteps -1 steps never equals it, so there is no limit.
                done = steps == maxSteps;
            }
            // The fog is refreshed after every step; only a step the viewer can see moves the
            // camera and is paused for.
            if (shown && army->isInUse()) {
                update_fog_of_war(viewer);
                if (army->isVisible()) {
                    stepDelay = shown_step_delay();
                    screen.centerCameraOn(army->x, army->y);
                    selected_army = army;
                } else {
                    stepDelay = 0;
                }
            }
        }
        if (pause != 0)
            zul::system::sleep(pause);
    }
    if (!army->isInUse())
        return false;
    // Stopping at maxSteps counts as success even short of the destination.
    return army->getPosition() == destination || steps == maxSteps;
}

// --- gatherUnits -----------------------------------------------------------------------------

void gatherUnits(const zul::Point& target, Disposition& disposition, const std::vector<Unit*>& units) {
    // Each pass moves at most one army, then looks again; armies that cannot move end it. Every
    // move spends points, so the passes end; the bound only guards a turn against a fault.
    constexpr int kMaxPasses = 1000;
    int passes = 0;
    for (bool moved = true; moved; ++passes) {
        if (passes == kMaxPasses) {
            ZUL_LOG_WARNING("ai::gatherUnits") << "still gathering after " << kMaxPasses << " moves: stopped";
            return;
        }
        moved = false;
        std::vector<Army*> armies;
        disposition.getArmies(armies, kOwnUnits);
        // The stable sort keeps the disposition's order among armies at the same distance.
        std::stable_sort(armies.begin(), armies.end(), [&target](const Army* a, const Army* b) {
            return zul::distance(target, a->getPosition()) < zul::distance(target, b->getPosition());
        });
        for (Army* army : armies) {
            trace() << "AI pos: " << army->getPosition().toString() << ", num units: " << army->getUnitCount() << "\n";
            // Selects those of the given units this army holds; an army holding none is passed
            // over.
            army->selectUnits(units);
            const int count = army->getSelectedUnitCount();
            if (count == 0)
                continue;
            trace() << "AI selected: " << count << "\n";
            const zul::Point before = army->getPosition();
            moveArmy(target, army, -1);
            // An army that is gone or stands on another cell counts as a move: the disposition is
            // stale, so it is rescanned and the next pass starts again from the nearest army.
            if (!army->isInUse() || army->getPosition() != before) {
                disposition.scan();
                moved = true;
                break;
            }
        }
    }
}

}  // namespace ai
