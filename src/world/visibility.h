// Marking the cells an army or a site sees, for the fog of war. The seen level of a cell
// (MapPos::visibility) is only ever raised here; update_fog_of_war clears it first.
//
// A mark of radius r around an object covers four filled discs of radius r, one on the
// middle of each side of the object's footprint (for a one-cell object all four coincide on
// its cell). A disc of radius r holds the cells (dx, dy) from its centre with
// dx * dx + dy * dy < r * r + r, and its centre. Walks the grid directly: no allocation.
//
// A side's sight may be reckoned apart from the cells (the screen shows one side's while the
// turn reckons with another's): while a SightApart stands, the marks made on its thread go to
// its own levels instead.
#ifndef QV_WORLD_VISIBILITY_H
#define QV_WORLD_VISIBILITY_H

#include <cstdint>

class Army;
class MapObj;

// The marks of this thread go to `levels` (one per cell of the grid, row by row, as
// map_cells()) for the object's lifetime; the cells' own fog is left as it is.
class SightApart {
public:
    explicit SightApart(std::int32_t* levels);
    ~SightApart();
    SightApart(const SightApart&) = delete;
    SightApart& operator=(const SightApart&) = delete;

private:
    std::int32_t* outer_;
};

// The seen level the marks raise at the cell (x, y) of the grid: the cell's own, or the
// standing SightApart's.
std::int32_t& marked_level(int x, int y);

// Raises the cells within radius of the object's footprint to level (cells off the grid are
// skipped, higher levels kept).
void mark_seen(const MapObj& object, int radius, int level);
// The marks of an object that sees with these ranges: vision at level 1, detection at 2; with
// detection above 0 radius 1 at level 3, and at level 4 too with close sight; its own cell 4.
void mark_seen_cells(const MapObj& object, int vision, int detection, bool closeSight);
// An army sees with the largest vision and detection ranges of its live units (and close
// sight when its flag is set; a new army has none).
void mark_army_seen(const Army& army);

#endif
