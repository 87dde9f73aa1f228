// Integer plane geometry beside zul::Point: rectangles with inclusive corners, circles of cells
// (the areas of spells, action hooks and indirect fire) and grids of equal cells on the screen.
#ifndef ZUL_GEOMETRY_H
#define ZUL_GEOMETRY_H

#include <vector>

#include "zul/point.h"

namespace zul {

// A rectangle whose both corners belong to it: it covers x1..x2 and y1..y2. Its width is
// x2 - x1, so a rectangle of width w covers w + 1 columns.
struct Rect {
    int x1;
    int y1;
    int x2;
    int y2;

    constexpr Rect() : x1(0), y1(0), x2(0), y2(0) {}
    constexpr Rect(int ax1, int ay1, int ax2, int ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}
    constexpr Rect(const Point& topLeft, const Point& bottomRight)
        : x1(topLeft.x), y1(topLeft.y), x2(bottomRight.x), y2(bottomRight.y) {}

    constexpr bool operator==(const Rect& o) const {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    constexpr int getWidth() const { return x2 - x1; }
    constexpr int getHeight() const { return y2 - y1; }
    constexpr Point topLeft() const { return Point(x1, y1); }
    constexpr Point bottomRight() const { return Point(x2, y2); }
    constexpr Point getSize() const { return Point(x2 - x1, y2 - y1); }

    // Shifts both corners.
    Rect& move(const Point& d) { return move(d.x, d.y); }
    Rect& move(int dx, int dy) {
        x1 += dx;
        y1 += dy;
        x2 += dx;
        y2 += dy;
        return *this;
    }
    // Moves the bottom-right corner outwards by d.
    Rect& grow(const Point& d) {
        x2 += d.x;
        y2 += d.y;
        return *this;
    }
    // Moves the bottom-right corner inwards by d, never past the top-left corner.
    Rect& shrink(const Point& d) {
        x2 -= d.x;
        if (x2 < x1)
            x2 = x1;
        y2 -= d.y;
        if (y2 < y1)
            y2 = y1;
        return *this;
    }

    constexpr bool contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
    constexpr bool contains(const Point& p) const { return contains(p.x, p.y); }

    // Appends every point of the rectangle, row by row from y1 to y2, each row from x1 to x2.
    void getPoints(std::vector<Point>& out) const;
};

// (-1, -1, -1, -1): no rectangle.
inline constexpr Rect g_invalid_rect(-1, -1, -1, -1);

// The rectangle (x, y, x + width, y + height).
constexpr Rect make_rect(int x, int y, int width, int height) {
    return Rect(x, y, x + width, y + height);
}

// The rim of a midpoint circle, four points per round and repeats kept: radius 0 gives the
// centre four times, radius 1 the four straight neighbours (east, south, west, north).
std::vector<Point> rasterize_circle(const Point& centre, int radius);

// A circle of cells. Its rim is computed once; the cells it contains are the rim and every
// cell enclosed by rim cells both in its row and in its column.
class Circle {
public:
    // With radius 1 and neighbours set the rim is the eight cells around the centre; otherwise
    // it is the rasterized circle (so radius 1 alone gives the four straight neighbours).
    Circle(const Point& centre, int radius, bool neighbours);

    const Point& getCentre() const { return centre_; }
    int getRadius() const { return radius_; }
    const std::vector<Point>& getRim() const { return rim_; }

    bool contains(const Point& p) const;

    // Appends the contained points of the bounding square, row by row (out is not cleared).
    void getArea(std::vector<Point>& out) const;

private:
    Point centre_;
    int radius_;
    std::vector<Point> rim_;
};

// Appends the areas of all circles in list order, dropping a point equal to the one just
// before it (a point covered by two circles that are not adjacent in the list stays twice).
void circles_area(const std::vector<Circle>& circles, std::vector<Point>& out);

// True when some circle of the list contains p.
bool circles_contain(const Point& p, const std::vector<Circle>& circles);

// Equal cells laid out row by row. A grid has no position of its own: the operations that
// place cells take the grid's top-left point.
struct Grid {
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;

    constexpr Grid() : columns(0), rows(0), cellWidth(0), cellHeight(0) {}
    constexpr Grid(int aColumns, int aRows, int aCellWidth, int aCellHeight)
        : columns(aColumns), rows(aRows), cellWidth(aCellWidth), cellHeight(aCellHeight) {}
    // From (columns, rows) and (cell width, cell height).
    constexpr Grid(const Point& count, const Point& cellSize)
        : columns(count.x), rows(count.y), cellWidth(cellSize.x), cellHeight(cellSize.y) {}

    // Clears out and appends the top-left point of every cell laid at tl, rows first.
    void getCellOrigins(const Point& tl, std::vector<Point>& out) const;

    // The offset of cell i from the grid's corner; g_invalid_point when i is out of range.
    Point cellOrigin(int i) const;

    // The rectangle of cell i relative to the grid's corner; g_invalid_rect when out of range.
    Rect cellRect(int i) const;

    // Appends the rectangle of every cell laid at tl (out is not cleared).
    void getCellRects(const Point& tl, std::vector<Rect>& out) const;

    // The index of the cell under p for the grid laid at tl, or -1 outside it. The right and
    // bottom edges count as inside: a point on the right edge answers the index after the
    // row's last cell. A grid without cells answers -1.
    int cellIndexAt(const Point& tl, const Point& p) const;
};

// The missing side of a proportional resize of a w0 x h0 box: the height that goes with
// width w when h is 0, the width that goes with height h when w is 0, else 0.
double scale_keep_ratio(double w0, double h0, double w, double h);

}  // namespace zul

#endif
