/*
 * A circle stores its rim, rasterized once in the constructor, and contains, getArea and the
 * circle-list helpers all test points against it. Grid cells are indexed rows first: cellOrigin
 * turns an index into an offset, cellRect and getCellRects build on it, and cellIndexAt maps a
 * point back to an index.
 */
#include "zul/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zul {

void Rect::getPoints(std::vector<Point>& out) const {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            out.emplace_back(x, y);
}

std::vector<Point> rasterize_circle(const Point& centre, int radius) {
    // The midpoint circle in its two-step error form, one point per quadrant each round.
    std::vector<Point> rim;
    const int cx = centre.x;
    const int cy = centre.y;
    int x = -radius;
    int y = 0;
    int err = 2 - 2 * radius;
    do {
        rim.emplace_back(cx - x, cy + y);
        rim.emplace_back(cx - y, cy - x);
        rim.emplace_back(cx + x, cy - y);
        rim.emplace_back(cx + y, cy + x);
        // Both steps test the error from before this round, so a diagonal step moves x and y
        // together; with radius 1 the first round takes x to 0 and y to 1 and ends the loop.
        const int e = err;
        if (e > x) {
            ++x;
            err += 2 * x + 1;
        }
        if (e <= y) {
            ++y;
            err += 2 * y + 1;
        }
    } while (x < 0);
    return rim;
}

Circle::Circle(const Point& centre, int radius, bool neighbours) : centre_(centre), radius_(radius) {
    if (radius == 1 && neighbours) {
        const int x = centre.x;
        const int y = centre.y;
        rim_ = {Point(x - 1, y - 1), Point(x + 1, y + 1), Point(x + 1, y - 1), Point(x - 1, y + 1),
                Point(x, y - 1),     Point(x, y + 1),     Point(x + 1, y),     Point(x - 1, y)};
    } else {
        rim_ = rasterize_circle(centre, radius);
    }
}

bool Circle::contains(const Point& p) const {
    // On the rim, or enclosed by rim points on both sides of its row and of its column.
    bool right = false, left = false, below = false, above = false;
    for (const Point& r : rim_) {
        if (r == p)
            return true;
        if (r.y == p.y) {
            if (r.x > p.x)
                right = true;
            else
                left = true;
        }
        if (r.x == p.x) {
            if (r.y > p.y)
                below = true;
            else
                above = true;
        }
    }
    // All four sides are needed, so a cell whose row has rim cells only to its right stays
    // outside.
    return right && left && below && above;
}

void Circle::getArea(std::vector<Point>& out) const {
    // Each cell of the square is tested once, so one circle's area holds no point twice.
    for (int y = centre_.y - radius_; y <= centre_.y + radius_; ++y)
        for (int x = centre_.x - radius_; x <= centre_.x + radius_; ++x)
            if (contains(Point(x, y)))
                out.emplace_back(x, y);
}

void circles_area(const std::vector<Circle>& circles, std::vector<Point>& out) {
    std::vector<Point> all;
    for (const Circle& c : circles)
        c.getArea(all);
    // Since no point repeats within one circle, unique only removes a point where one circle's
    // last point equals the next circle's first; points already in out are never compared.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    out.insert(out.end(), all.begin(), all.end());
}

bool circles_contain(const Point& p, const std::vector<Circle>& circles) {
    return std::any_of(circles.begin(), circles.end(), [&p](const Circle& c) { return c.contains(p); });
}

void Grid::getCellOrigins(const Point& tl, std::vector<Point>& out) const {
    out.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.emplace_back(tl.x + c * cellWidth, tl.y + r * cellHeight);
}

Point Grid::cellOrigin(int i) const {
    // The i-th origin of the rows-first list laid at (0, 0).
    if (i < 0 || columns <= 0 || rows <= 0 ||
        static_cast<std::int64_t>(i) >= static_cast<std::int64_t>(columns) * rows)
        return g_invalid_point;
    // Example: 3 columns of 10x5 cells, i = 4 gives column 1, row 1, so (10, 5).
    return Point(i % columns * cellWidth, i / columns * cellHeight);
}

Rect Grid::cellRect(int i) const {
    const Point o = cellOrigin(i);
    if (o == g_invalid_point)
        return g_invalid_rect;
    // The far corner is the next cell's origin, so with inclusive corners neighbouring rects share
    // an edge column or row.
    return Rect(o.x, o.y, o.x + cellWidth, o.y + cellHeight);
}

void Grid::getCellRects(const Point& tl, std::vector<Rect>& out) const {
    const int count = columns > 0 && rows > 0 ? columns * rows : 0;
    for (int i = 0; i < count; ++i) {
        const Point o = cellOrigin(i);
        if (o != g_invalid_point)
            out.emplace_back(tl.x + o.x, tl.y + o.y, tl.x + o.x + cellWidth, tl.y + o.y + cellHeight);
    }
}

int Grid::cellIndexAt(const Point& tl, const Point& p) const {
    // An empty grid, or one of cells without size, has no cell to hit (and the proportions
    // below would divide by zero).
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return -1;
    const int w = cellWidth * columns;
    const int h = cellHeight * rows;
    if (p.x < tl.x || p.x > tl.x + w || p.y < tl.y || p.y > tl.y + h)
        return -1;
    const int dx = std::abs(std::abs(tl.x) - std::abs(p.x));
    const int dy = std::abs(std::abs(tl.y) - std::abs(p.y));
    // This is dx * columns / w truncated: 4 columns of width 10 and dx 25 give 62.5 / 25 = 2.5, so
    // column 2; dx 40 gives 4.
    const int column = static_cast<int>((dx * 100.0 / w) / (100.0 / columns));
    const int row = static_cast<int>((dy * 100.0 / h) / (100.0 / rows));
    return row * columns + column;
}

double scale_keep_ratio(double w0, double h0, double w, double h) {
    // The casts truncate, so a side strictly between -1 and 1 counts as missing: w0 200, h0 100, w
    // 50, h 0 gives 25.
    if (static_cast<int>(h) == 0)
        return w * h0 / w0;
    if (static_cast<int>(w) == 0)
        return h * w0 / h0;
    return 0;
}

}  // namespace zul
