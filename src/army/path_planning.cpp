/*
 * Plans army paths over a grid of path-finder cells that mirrors the map. A filler writes each
 * cell's weight and barred state for the army that plans. LandMoveStep is used for walking or
 * flying armies, and ShipMoveStep when the army's transport has kind 1. Army::planPath refills the
 * whole shared AbstractMap, searches it and stores the non-free steps in the army. find_army_path
 * keeps a grid of its own that LazyGrid fills only as the finder reaches cells, and hands the
 * steps back instead. Both keep a static finder, so a plan must finish before the next one starts.
 */
#include "army/path_planning.h"

#include <algorithm>
#include <functional>

#include "app/common/services.h"
#include "app/common/user_messages.h"
#include "army/army.h"
#include "army/movement.h"
#include "army/unit.h"
#include "army/unit_deployer.h"
#include "army/unit_kinds.h"
#include "rules/skill_enums.h"
#include "sites/basic_sites.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"
#include "zul/path_finder.h"

namespace {

// The army registered on the cell (either place).
const Army* registered_army(const MapPos& pos) {
    // The first place wins when both are taken, so a cell holding two armies is judged by its
    // first army only.
    return pos.first_army != nullptr ? pos.first_army : pos.second_army;
}

}  // namespace

// Each cell learns its own coordinates here; LazyGrid::prepare later uses cell.position to find
// the matching map cell.
AbstractMap::AbstractMap(int width, int height)
    : zul::Matrix<zul::AbstractCell>(static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height)) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).position = zul::Point(x, y);
}

AbstractMap& AbstractMap::instance() {
    // The grid survives between calls and is rebuilt only when the clamped size changes, so old
    // cell contents remain until fill_grid overwrites them. A negative map size gives an empty
    // grid, and a map wider than map_grid_width is cut to map_grid_width.
    static AbstractMap grid;
    const int width = std::clamp<int>(map_width, 0, map_grid_width);
    const int height = std::clamp<int>(map_height, 0, map_grid_height);
    if (static_cast<int>(grid.getWidth()) != width || static_cast<int>(grid.getHeight()) != height)
        grid = AbstractMap(width, height);
    return grid;
}

LandMoveStep::LandMoveStep(const Army& army) : army_(army) {
    // The movement skills are gathered only for a walking ordinary army; fliers and other kinds
    // keep the default, empty skills_. A missing owner counts as not a computer player.
    const std::vector<Unit*> selected = army.getSelectedUnits();
    flying_ = !units_include_non_flier(selected, selected);
    if (!flying_ && army.kind == Army::kOrdinary)
        skills_ = collect_common_skills(selected, eMovementSkillCategory);
    const Player* player = PlayerUtil::getPlayerById(army.owner);
    computer_ = player != nullptr && player->isComputer();
    arachnid_ = army.hasUnitOfRace(unit_kinds::kArachnid);
}

// This is a first-come cache with eight slots: a matching terrain returns its stored pair, and an
// empty slot is filled with the new one. When all eight slots hold other terrains, the pair is
// computed each time without being stored. fill is const, which is why pairs_ is mutable.
MoveCost LandMoveStep::openGroundPair(const Terrain& terrain) const {
    for (auto& entry : pairs_) {
        if (entry.first == &terrain)
            return entry.second;
        if (entry.first == nullptr) {
            entry = {&terrain, flying_ ? terrain.getFlyingCost() : terrain.getMoveCost(skills_)};
            return entry.second;
        }
    }
    return flying_ ? terrain.getFlyingCost() : terrain.getMoveCost(skills_);
}

void LandMoveStep::fill(zul::AbstractCell& cell, const MapPos& pos) const {
    cell.reset();
    const StaticMapObj* site = get_static_obj_on(&pos);
    const Terrain* terrain = pos.getTerrain();
    MoveCost pair;
    // The cached terrain pair stands only for cells that have neither a site nor a road, or for
    // fliers. Any other walking step asks the cell itself, because a site or road changes its
    // cost.
    if (terrain != nullptr && (flying_ || (site == nullptr && !pos.hasRoad())))
        pair = openGroundPair(*terrain);
    else
        pair = flying_ ? pos.getFlyingCost() : pos.getMovementCost(skills_);
    int weight = pair.mp;
    bool barred = pair.isClosed();
    if (site != nullptr && site->coversArmies) {
        // Whether the site is foreign is judged against the current player, not the army's owner.
        if (site->isCapturable() && site->owner != current_player_index)
            barred = true;
        else if (!site->isEnterableAt(&pos))
            barred = true;
    }
    if (const Army* there = registered_army(pos); there != nullptr && there != &army_) {
        // A non-ordinary army is barred by any other army. An ordinary army is barred by other
        // players' armies, and by its own player's army when the selected units would not fit. For
        // a computer player it is also barred when that army has fewer than two free slots.
        if (army_.kind != Army::kOrdinary) {
            barred = true;
        } else if (there->owner == current_player_index) {
            const UnitDeployer deployer;
            if (!deployer.checkRoom(army_.getSelectedUnits(), there).ok)
                barred = true;
            else if (computer_ && Army::kMaxUnits - there->getUnitCount() < 2)
                barred = true;
        } else {
            barred = true;
        }
    }
    // Swamp replaces the weight rather than adding to it, and the web multiplies the result. For
    // example, a swamp cell of 2 move points weighs 6, and with a web and no arachnid it weighs
    // 30. A gate then overrides both with 0.
    if (terrain != nullptr && terrain->getKind() == Terrain::kSwamp)
        weight = 3 * pair.mp;
    if (site != nullptr && !arachnid_ && dynamic_cast<const SpiderWeb*>(site) != nullptr)
        weight *= 5;
    if (site != nullptr) {
        const bool gate = site->isGateCell(&pos);
        cell.setFreeMove(gate);
        cell.setDiagonalAllowed(!gate);
        if (gate)
            weight = 0;
    }
    // Weight and barring are set independently, so a barred cell still carries its weight.
    cell.cost = weight;
    cell.state = barred ? zul::AbstractCell::eBarred : zul::AbstractCell::eFree;
}

void ShipMoveStep::fill(zul::AbstractCell& cell, const MapPos& pos) const {
    cell.reset();
    int weight = pos.getSwimmingCost().mp;
    bool barred = true;
    // A cell stays barred unless it is water with no registered army. On such a cell, a site other
    // than a bridge also keeps it barred.
    if (pos.isWaterTile() && registered_army(pos) == nullptr) {
        const StaticMapObj* site = get_static_obj_on(&pos);
        if (site == nullptr) {
            barred = false;
        } else if (dynamic_cast<const Bridge*>(site) != nullptr) {
            barred = false;
            cell.setFreeMove(true);
            weight = 0;
        }
    }
    cell.cost = weight;
    cell.state = barred ? zul::AbstractCell::eBarred : zul::AbstractCell::eFree;
}

namespace {

template <class Filler>
void fill_grid(AbstractMap& grid, const Filler& filler) {
    const int width = static_cast<int>(grid.getWidth());
    const int height = static_cast<int>(grid.getHeight());
    // The grid and the map are walked in step, one pointer each. This relies on each row's MapPos
    // cells lying contiguously from get_map_pos(0, y), at least as wide as the grid.
    zul::AbstractCell* cell = grid.cells().data();
    for (int y = 0; y < height; ++y) {
        const MapPos* pos = get_map_pos(0, y);
        for (int x = 0; x < width; ++x)
            filler.fill(*cell++, *pos++);
    }
}

}  // namespace

void Army::planPath(const zul::Point& target) {
    const zul::Point start = getPosition();
    // A target on the army's own cell, or an invalid target, is dropped silently; a target outside
    // the grid or with no path gets a message.
    if (target == start || target == invalid_pos)
        return;
    AbstractMap& grid = AbstractMap::instance();
    if (!grid.contains(start) || !grid.contains(target)) {
        qvx::display().showUserMessage(eMsg_CanNotFindPath);
        return;
    }
    if (transport != nullptr && transport->kind == 1)
        fill_grid(grid, ShipMoveStep());
    else
        fill_grid(grid, LandMoveStep(*this));
    // One finder for every plan: its open list keeps its storage (plans run on the game thread).
    static zul::PathFinder finder;
    const zul::PathStepList steps = finder.findPath(grid, start, target, 1);
    // On any failure the army's existing path is left as it was.
    if (steps.empty()) {
        qvx::display().showUserMessage(eMsg_CanNotFindPath);
        return;
    }
    path.clear();
    // Free-move steps, such as gates and bridges, are dropped, so the stored path lists only the
    // cells that cost a step.
    for (const zul::PathStep& step : steps)
        if (!step.freeMove)
            path.push_back(zul::Point(step.x, step.y));
}

namespace {

// A grid of its own for find_army_path, filled lazily: a cell is filled for the plan under way
// when its stamp is not the plan's.
class LazyGrid : public zul::CellPreparer {
public:
    // The grid for a plan of the filler, sized to the map in play.
    template <class Filler>
    AbstractMap& begin(const Filler& filler) {
        const int width = std::clamp<int>(map_width, 0, map_grid_width);
        const int height = std::clamp<int>(map_height, 0, map_grid_height);
        if (static_cast<int>(grid_.getWidth()) != width || static_cast<int>(grid_.getHeight()) != height) {
            grid_ = AbstractMap(width, height);
            // The stamps are reset together with the grid, and every cell starts unfilled.
            stamps_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
            stamp_ = 0;
        }
        // Each plan gets a fresh stamp, so every cell looks unfilled without clearing the grid. If
        // the stamp wraps from its maximum to 0, never-filled cells (stamp 0) would look filled,
        // so all stamps are zeroed and counting restarts at 1.
        if (++stamp_ == 0) {  // wrapped: no cell may look filled
            std::fill(stamps_.begin(), stamps_.end(), 0);
            stamp_ = 1;
        }
        // The filler is captured by reference, so it must outlive the search that calls prepare;
        // find_army_path keeps it alive across findPath.
        fill_ = [&filler](zul::AbstractCell& cell, const MapPos& pos) { filler.fill(cell, pos); };
        return grid_;
    }

    // Here index is the cell's position in stamps_. A cell is filled at most once per plan, on its
    // first visit by the finder.
    void prepare(zul::AbstractCell& cell, std::uint32_t index) override {
        if (stamps_[index] == stamp_)
            return;
        stamps_[index] = stamp_;
        fill_(cell, *get_map_pos(cell.position));
    }

private:
    AbstractMap grid_;
    std::vector<std::uint32_t> stamps_;
    std::uint32_t stamp_ = 0;
    std::function<void(zul::AbstractCell&, const MapPos&)> fill_;
};

}  // namespace

bool find_army_path(const Army& army, const zul::Point& target, std::vector<zul::Point>& path) {
    // The path is emptied first, so every early return leaves it empty.
    path.clear();
    const zul::Point start = army.getPosition();
    if (target == start || target == invalid_pos)
        return false;
    static LazyGrid lazy;
    static zul::PathFinder finder;
    zul::PathStepList steps;
    // Each branch builds its own filler, so the filler lives on the stack until its findPath
    // returns.
    if (army.transport != nullptr && army.transport->kind == 1) {
        const ShipMoveStep filler;
        AbstractMap& grid = lazy.begin(filler);
        if (!grid.contains(start) || !grid.contains(target))
            return false;
        steps = finder.findPath(grid, start, target, 1, &lazy);
    } else {
        const LandMoveStep filler(army);
        AbstractMap& grid = lazy.begin(filler);
        if (!grid.contains(start) || !grid.contains(target))
            return false;
        steps = finder.findPath(grid, start, target, 1, &lazy);
    }
    for (const zul::PathStep& step : steps)
        if (!step.freeMove)
            path.push_back(zul::Point(step.x, step.y));
    // A path made only of free-move steps also returns false.
    return !path.empty();
}

void Army::replanPath() {
    // Only an army that already has a path replans, toward that path's last cell. If the new plan
    // fails, the old path stays.
    if (!path.empty())
        planPath(getPathEnd());
}
