// One cell of the path finder's matrix. The owner of the matrix resets and fills every cell
// (cost, barred state, flags) before each search; the search writes keys, costs, parents and
// the closed state.
#ifndef ZUL_ABSTRACT_CELL_H
#define ZUL_ABSTRACT_CELL_H

#include "zul/point.h"

namespace zul {

struct AbstractCell {
    enum State { eFree = 0, eBarred = 1, eClosed = 2 };

    int key = 0;          // the open list's order: the path cost
    int pathCost = 0;     // step costs summed from the start along the parent chain
    int extraCost = 0;    // kept at zero; the search does not use it
    int cost = 0;         // multiplier of the step cost into this cell; 0 means none
    AbstractCell* parent = nullptr;  // the cell this one is reached from
    int state = eFree;    // eFree, eBarred, or eClosed once expanded
    bool freeMove = false;        // a step out of this cell costs nothing (bridges, gates)
    bool diagonalAllowed = true;  // a diagonal step needs it on both cells
    Point position;       // the cell's own coordinates, set once by the owner

    // Clears everything but the position for the next filling.
    void reset();

    void setFreeMove(bool value) { freeMove = value; }
    void setDiagonalAllowed(bool value) { diagonalAllowed = value; }
    AbstractCell* getParent() const { return parent; }

    // Sums the step costs along the parent chain back to the start, stores the sum in the
    // cell's pathCost and returns it. The cell must have a parent.
    static int getPathCost(AbstractCell* p);

    // The cost of the step from `from` into `into`: 0 on the same position or out of a free
    // move cell; else the step cost (the same for straight and diagonal steps), multiplied by
    // the entered cell's cost when that is not 0.
    static int stepCost(const AbstractCell& from, const AbstractCell& into) {
        if (from.position == into.position || from.freeMove)
            return 0;
        // Straight and diagonal steps share one routine.
        const int base = defaultStepCost();
        return into.cost != 0 ? base * into.cost : base;
    }

    // The plain cost of one step, straight or diagonal: 100.
    static int defaultStepCost() { return 100; }
};

}  // namespace zul

#endif
