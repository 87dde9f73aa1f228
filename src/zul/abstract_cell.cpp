/*
 * Clears a path-finder cell between searches and sums the step costs back along a cell's parent
 * chain.
 */
#include "zul/abstract_cell.h"

#include <cassert>

namespace zul {

void AbstractCell::reset() {
    key = 0;
    pathCost = 0;
    extraCost = 0;
    cost = 0;
    parent = nullptr;
    state = eFree;
    freeMove = false;
    diagonalAllowed = true;
}

int AbstractCell::getPathCost(AbstractCell* p) {
    assert(p->getParent());
    int sum = 0;
    // The walk stops at the start cell, which has no parent, so three plain steps sum to 300.
    for (AbstractCell* cell = p; cell->parent; cell = cell->parent)
        sum += stepCost(*cell->parent, *cell);
    p->pathCost = sum;
    return sum;
}

}  // namespace zul
