// The cost-ordered search for a path between two cells of a matrix of AbstractCells.
//
// The search has no distance estimate: it expands the cheapest open cell first and ends as
// soon as the target turns up as a neighbour of an expanded cell. The target is reached
// whatever its state; other barred (and closed) cells are never entered. A diagonal step is
// possible only when both of its cells allow diagonals.
#ifndef ZUL_PATH_FINDER_H
#define ZUL_PATH_FINDER_H

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "zul/abstract_cell.h"
#include "zul/matrix.h"
#include "zul/open_list.h"
#include "zul/point.h"

namespace zul {

// One step of a found path: how the step enters the cell, the cell's freeMove flag and the
// cell's position.
struct PathStep {
    int direction;
    bool freeMove;
    int x;
    int y;
};

using PathStepList = std::list<PathStep>;

// The direction code of a move from `previous` to `position`: 1 north, 2 south, 3 west,
// 4 east, 5 north-west, 6 north-east, 7 south-west, 8 south-east, 0 for anything else
// (no move, or a jump). Codes 1 to 4 are straight steps.
int direction_code(const Point& position, const Point& previous);
int direction_code(const AbstractCell& cell, const AbstractCell& previous);

// Fills the cells of a search as the search first reaches them, for a matrix whose cells are
// not filled beforehand (the search then costs only the cells it reaches). prepare is called
// once or more per cell and search, before the search reads the cell; it must reset and fill
// the cell on its first call of a search and leave it alone on later ones.
class CellPreparer {
public:
    virtual ~CellPreparer() = default;
    virtual void prepare(AbstractCell& cell, std::uint32_t index) = 0;
};

class PathFinder {
public:
    // The open list's order: the smaller key first; on equal keys a cell reached by a straight
    // step (or the start) before one reached by a diagonal step.
    struct NodeCompare {
        bool operator()(const AbstractCell* a, const AbstractCell* b) const;
    };

    // Finds a path from start to target and returns its steps in walking order, from the
    // first cell after the start up to and including the target; empty when there is no path.
    //
    // Start equal to target, either of them (-1, -1) or outside the matrix is refused with a
    // Warning line and an empty path. The start cell is used whatever its state.
    //
    // The cells must have been reset and filled since the last search: untouched cells need
    // no parent and state eFree or eBarred. They keep what the search wrote into them (keys,
    // costs, parents, closed states) until the owner resets them.
    //
    // `flag` is accepted for the callers that pass it (always 1) and has no effect.
    //
    // The open list is a priority queue with an index of the open cells (OpenList): a search
    // takes time in proportion to the cells it reaches. A cell that is already open takes the
    // current cell as its parent when the way through it is cheaper. Among open cells that
    // NodeCompare cannot tell apart the one opened first is expanded first.
    PathStepList findPath(Matrix<AbstractCell>& matrix, const Point& start, const Point& target, int flag = 1);
    // The same search over cells that the preparer fills as they are reached (null: every cell
    // is filled already).
    PathStepList findPath(Matrix<AbstractCell>& matrix, const Point& start, const Point& target, int flag,
                          CellPreparer* preparer);

    // The eight neighbours of p: east, south, west, north, south-west, north-east, south-east,
    // north-west.
    static std::array<Point, 8> neighbours(const Point& p);

    // The last search's result.
    const PathStepList& getResult() const { return result_; }

private:
    void open(AbstractCell* cell, bool diagonal);
    bool popBest();
    void expandNode(const Matrix<AbstractCell>& matrix);
    void buildPath(std::size_t maxSteps);

    OpenList open_{AbstractCell::defaultStepCost()};
    AbstractCell* cells_ = nullptr;
    CellPreparer* preparer_ = nullptr;
    PathStepList result_;
    AbstractCell* start_ = nullptr;
    AbstractCell* target_ = nullptr;
    AbstractCell* current_ = nullptr;
    bool done_ = false;
    bool reached_ = false;
};

}  // namespace zul

#endif
