// Planning an army's path over the whole map. One grid of path-finder cells (AbstractMap)
// serves every plan: a cell filler writes each cell's weight, barred state and gate flags for
// the army that plans, row by row in the same order as the map's cells, then the path finder
// searches it. An army on land walks or flies (LandMoveStep); a ship sails over open water
// and bridges (ShipMoveStep).
#ifndef QV_ARMY_PATH_PLANNING_H
#define QV_ARMY_PATH_PLANNING_H

#include <array>
#include <utility>
#include <vector>

#include "rules/skill_set.h"
#include "world/move_cost.h"
#include "zul/abstract_cell.h"
#include "zul/matrix.h"

class Army;
class MapPos;
class Terrain;

class AbstractMap : public zul::Matrix<zul::AbstractCell> {
public:
    AbstractMap() = default;
    AbstractMap(int width, int height);

    // The one grid, the size of the map in play: made again whenever the map's size differs
    // from the grid's.
    static AbstractMap& instance();
};

// Fills grid cells for an army on land: the step weight of the walking (or, when every
// selected unit flies, flying) cost; own armies that may not take the selected units, other
// players' armies, foreign sites that keep armies out and closed cells are barred; swamp
// weighs three times, a spider web five times (unless an arachnid walks along); a castle's
// gate is a free step without diagonals.
class LandMoveStep {
public:
    explicit LandMoveStep(const Army& army);
    void fill(zul::AbstractCell& cell, const MapPos& pos) const;

private:
    // The group's pair on open ground of the terrain (no site, no road), worked out once per
    // terrain and plan: the map has eight terrains and up to 10000 cells.
    MoveCost openGroundPair(const Terrain& terrain) const;

    const Army& army_;
    bool flying_ = false;
    bool computer_ = false;
    bool arachnid_ = false;
    qvx::SkillSet skills_;  // the selected units' common movement skills
    mutable std::array<std::pair<const Terrain*, MoveCost>, 8> pairs_{};
};

// Fills grid cells for a ship: open water without an army at its swimming weight; a bridge is
// a free step; everything else barred.
class ShipMoveStep {
public:
    void fill(zul::AbstractCell& cell, const MapPos& pos) const;
};

// The path Army::planPath would plan for the army's selected units, handed back instead of
// stored, without a message when there is none: false and an empty path then. The cells are
// filled only as the search reaches them, so a short plan costs a few cells rather than the
// whole map (the computer players plan many short paths each turn). The army's own path and
// the shared grid are left alone.
bool find_army_path(const Army& army, const zul::Point& target, std::vector<zul::Point>& path);

#endif
