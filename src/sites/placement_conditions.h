// The questions that the random placement of sites asks cell by cell: may a site stand here?
// A condition also carries one placement run's state: how many sites are still to place, the
// candidate cells still to try (taken from the back), the owner of the new sites and how the
// run ended.
//
//     ConditionCollection mills(15, deploy_rect, owner);
//     mills.add(new ArmyCondition(15, deploy_rect, owner, false));
//     mills.add(new NearTerrainCondition(15, deploy_rect, owner, &MapPos::isPlains, &MapPos::isWaterTile));
//
// The terrain tests refuse a cell that holds a site or a road, whatever its tile.
#ifndef QV_SITES_PLACEMENT_CONDITIONS_H
#define QV_SITES_PLACEMENT_CONDITIONS_H

#include <cstdint>
#include <memory>
#include <vector>

#include "zul/geometry.h"
#include "zul/point.h"

class MapPos;
class Player;

namespace stobj {
namespace algo {

// One of MapPos's tile tests (isPlains, isWaterTile, isHills, isSwampTile, isPlantTile,
// isMineTile).
using TileTest = bool (MapPos::*)() const;

class ConditionBase {
public:
    // The run's states.
    static constexpr int kRunning = 0;
    static constexpr int kOutOfCells = 1;
    static constexpr int kComplete = 2;

    ConditionBase(int count_, const zul::Rect& rect_, Player* owner_)
        : count(count_), rect(rect_), owner(owner_) {}
    virtual ~ConditionBase() = default;
    // Fills cells with the candidates of rect.
    virtual void collectCandidates() = 0;
    // A site may be placed on the cell.
    virtual bool isSatisfied(const MapPos& cell) const = 0;

    std::int32_t count;  // sites still to place
    std::int32_t state = kRunning;
    zul::Rect rect;                 // the candidate area, corners inclusive
    std::vector<zul::Point> cells;  // candidates still to try; the run takes from the back
    Player* owner;                  // owner of the new sites (may be null)
};

// Candidates: the rectangle's cells row by row.
class Condition : public ConditionBase {
public:
    using ConditionBase::ConditionBase;
    void collectCandidates() override;
};

// The cell's tile passes the test and the cell has no site and no road. Candidates shuffled.
class TerrainCondition : public Condition {
public:
    TerrainCondition(int count_, const zul::Rect& rect_, Player* owner_, TileTest test)
        : Condition(count_, rect_, owner_), terrainTest(test) {}
    void collectCandidates() override;
    bool isSatisfied(const MapPos& cell) const override;

    TileTest terrainTest;
};

// As TerrainCondition, and a cell of the 3 x 3 square around it (itself included, cells off
// the loaded map left out) passes the second test.
class NearTerrainCondition : public TerrainCondition {
public:
    NearTerrainCondition(int count_, const zul::Rect& rect_, Player* owner_, TileTest test, TileTest near)
        : TerrainCondition(count_, rect_, owner_, test), nearTest(near) {}
    bool isSatisfied(const MapPos& cell) const override;

    TileTest nearTest;
};

// An army stands openly on the cell (wantArmy) or none does (not wantArmy). Garrisons and
// armies aboard a transport do not count.
class ArmyCondition : public Condition {
public:
    ArmyCondition(int count_, const zul::Rect& rect_, Player* owner_, bool want)
        : Condition(count_, rect_, owner_), wantArmy(want) {}
    bool isSatisfied(const MapPos& cell) const override;

    bool wantArmy;
};

// Some site stands on the eight cells around (wantObjects), or none does; the site on the
// cell itself and cells off the loaded map do not count. With byCategory only sites of that walk-through category count
// (0 solid sites, 1 the ones armies walk through).
class WithStaticMapObjectsNearby : public Condition {
public:
    WithStaticMapObjectsNearby(int count_, const zul::Rect& rect_, Player* owner_, bool want, bool filter,
                               int category_)
        : Condition(count_, rect_, owner_), wantObjects(want), byCategory(filter), category(category_) {}
    bool isSatisfied(const MapPos& cell) const override;

    bool wantObjects;
    bool byCategory;
    std::int32_t category;
};

// All members hold (every member is asked). Its candidates are the rectangle's cells
// shuffled; the members take the collection's rectangle. An empty collection accepts every
// cell. Copies share the members.
class ConditionCollection : public ConditionBase {
public:
    using ConditionBase::ConditionBase;
    // Takes ownership of a new condition.
    void add(ConditionBase* condition) { conditions.emplace_back(condition); }
    void collectCandidates() override;
    bool isSatisfied(const MapPos& cell) const override;

    std::vector<std::shared_ptr<ConditionBase>> conditions;
};

}  // namespace algo
}  // namespace stobj

#endif
