/*
 * Runs a cost-ordered search over a matrix's cell array, using OpenList for the order and the
 * cells themselves for state, parent, cost and key. findPath checks the endpoints and primes the
 * start cell. It then alternates popBest, which takes and closes the cheapest cell, with
 * expandNode, which opens or cheapens that cell's neighbours. This goes on until the target turns
 * up as a neighbour or the list runs empty, and buildPath then walks the parents back from the
 * target. cells_ and preparer_ hold only during one findPath call, because open and expandNode
 * turn pointers into indexes against cells_.
 */
#include "zul/path_finder.h"


#include "zul/format.h"
#include "zul/log.h"

namespace zul {

namespace {

bool is_diagonal_step(const Point& a, const Point& b) { return a.x != b.x && a.y != b.y; }

// Reached by a diagonal step: has a parent and differs from it in both coordinates.
bool reached_diagonally(const AbstractCell& cell) {
    return cell.parent && is_diagonal_step(cell.position, cell.parent->position);
}

}  // namespace

int direction_code(const Point& position, const Point& previous) {
    // y grows southward: position (3, 4) after previous (3, 5) gives d = (0, -1), code 1 (north).
    const Point d = position - previous;
    if (d.x == 0 && d.y == -1) return 1;
    if (d.x == 0 && d.y == 1) return 2;
    if (d.x == -1 && d.y == 0) return 3;
    if (d.x == 1 && d.y == 0) return 4;
    if (d.x == -1 && d.y == -1) return 5;
    if (d.x == 1 && d.y == -1) return 6;
    if (d.x == -1 && d.y == 1) return 7;
    if (d.x == 1 && d.y == 1) return 8;
    return 0;
}

int direction_code(const AbstractCell& cell, const AbstractCell& previous) {
    return direction_code(cell.position, previous.position);
}

bool PathFinder::NodeCompare::operator()(const AbstractCell* a, const AbstractCell* b) const {
    if (a->key != b->key)
        return a->key < b->key;
    // Two straight or two diagonal cells with equal keys compare false both ways, so neither goes
    // first.
    return reached_diagonally(*b) && !reached_diagonally(*a);
}

std::array<Point, 8> PathFinder::neighbours(const Point& p) {
    const int x = p.x;
    const int y = p.y;
    // The first four are the straight steps and the last four the diagonal ones, in the same order
    // as kDx and kDy in expandNode.
    return {Point(x + 1, y),     Point(x, y + 1),     Point(x - 1, y),     Point(x, y - 1),
            Point(x - 1, y + 1), Point(x + 1, y - 1), Point(x + 1, y + 1), Point(x - 1, y - 1)};
}

PathStepList PathFinder::findPath(Matrix<AbstractCell>& matrix, const Point& start, const Point& target,
                                  int flag) {
    return findPath(matrix, start, target, flag, nullptr);
}

PathStepList PathFinder::findPath(Matrix<AbstractCell>& matrix, const Point& start, const Point& target,
                                  int /*flag*/, CellPreparer* preparer) {
    result_.clear();
    // Cleared first, so a refused call returns an empty list and getResult shows no path from an
    // earlier search.
    start_ = target_ = current_ = nullptr;
    done_ = false;
    reached_ = false;

    if (start == target || start == g_invalid_point || target == g_invalid_point || !matrix.contains(start) ||
        !matrix.contains(target)) {
        ZUL_LOG_WARNING("zul::PathFinder::findPath")
            << Format("PathFinder::findPath(start=%1%, target=%2%) failed parameter check") % start.toString() %
                   target.toString();
        return result_;
    }

    cells_ = matrix.cells().data();
    preparer_ = preparer;
    // Sizes openSeq_ to the cell count; this must happen before the first open.
    open_.reset(matrix.getSize());
    target_ = &matrix.at(target);
    start_ = &matrix.at(start);
    // Both end cells are prepared before the search writes into them; later prepare calls must
    // leave them alone.
    if (preparer_ != nullptr) {
        preparer_->prepare(*target_, static_cast<std::uint32_t>(target_ - cells_));
        preparer_->prepare(*start_, static_cast<std::uint32_t>(start_ - cells_));
    }
    // The start is used whatever its state, with cost 0, and is opened as a straight entry.
    start_->state = AbstractCell::eFree;
    start_->key = 0;
    start_->pathCost = 0;
    open(start_, false);

    while (!done_) {
        if (!popBest())
            break;
        expandNode(matrix);
    }

    // reached_ is set only when the target was met, so an emptied open list leaves the result
    // empty.
    if (reached_)
        buildPath(matrix.getSize());
    // Empties the open list so that no seqs from this search carry over into the next.
    open_.reset(0);
    cells_ = nullptr;
    preparer_ = nullptr;
    return result_;
}

void PathFinder::open(AbstractCell* cell, bool diagonal) {
    open_.push(static_cast<std::uint32_t>(cell - cells_), cell->key, diagonal);
}

bool PathFinder::popBest() {
    std::uint32_t index = 0;
    if (!open_.pop(index)) {
        done_ = true;  // no path
        return false;
    }
    current_ = cells_ + index;
    current_->state = AbstractCell::eClosed;
    return true;
}

void PathFinder::expandNode(const Matrix<AbstractCell>& matrix) {
    // The neighbours in the order of neighbours(); the last four are the diagonal steps.
    static constexpr int kDx[8] = {1, 0, -1, 0, -1, 1, 1, -1};
    static constexpr int kDy[8] = {0, 1, 0, -1, 1, -1, 1, -1};
    const std::uint32_t width = matrix.getWidth();
    const std::uint32_t height = matrix.getHeight();
    const Point at = current_->position;
    for (int i = 0; i < 8; ++i) {
        // A coordinate of -1 wraps to 4294967295, so the unsigned bounds test below also rejects
        // steps off the top and left edges.
        const std::uint32_t x = static_cast<std::uint32_t>(at.x + kDx[i]);
        const std::uint32_t y = static_cast<std::uint32_t>(at.y + kDy[i]);
        if (x >= width || y >= height)
            continue;
        // Matches Matrix's row order, y * width + x.
        const std::uint32_t index = y * width + x;
        AbstractCell* cell = cells_ + index;
        // Prepared before any field is read, diagonalAllowed included.
        if (preparer_ != nullptr)
            preparer_->prepare(*cell, index);
        const bool diagonal = i >= 4;
        if (diagonal && !(current_->diagonalAllowed && cell->diagonalAllowed))
            continue;
        // The target is taken before the state check, so a barred target is still reached; the
        // search ends on this first sight, whatever other routes remain open.
        if (cell == target_) {
            target_->parent = current_;
            done_ = true;
            reached_ = true;
            return;
        }
        if (cell->state != AbstractCell::eFree)
            continue;
        const int cost = current_->pathCost + AbstractCell::stepCost(*current_, *cell);
        // A cell that is eFree and not open is reached for the first time here; closed cells were
        // skipped above.
        if (open_.isOpen(index) && cost >= cell->pathCost)
            continue;  // open already, and no cheaper through here
        cell->parent = current_;
        cell->pathCost = cost;
        // The key is the cost alone, with no estimate added.
        cell->key = cost;
        open(cell, diagonal);
    }
}

void PathFinder::buildPath(std::size_t maxSteps) {
    // The chain ends at the start; the bound only guards against cells that were not reset.
    std::size_t steps = 0;
    // push_front gives walking order from the cell after the start to the target; maxSteps, the
    // cell count, bounds the walk.
    for (AbstractCell* cell = target_; cell != start_ && cell->parent && steps < maxSteps; cell = cell->parent, ++steps)
        result_.push_front(PathStep{direction_code(*cell, *cell->parent), cell->freeMove, cell->position.x,
                                    cell->position.y});
}

}  // namespace zul
