/*
 * Checks the zul geometry types against hand-worked values: Point arithmetic, text and direction
 * names, Rect with inclusive corners, Circle rims and areas rasterized onto whole cells, Grid cell
 * lookup, and scale_keep_ratio. Each test builds small values and compares them with exact
 * expected results, often listed as tables of cases. Several functions append to a vector the
 * caller passes in; the tests seed that vector with a marker point to show whether it is appended
 * to or cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "zul/geometry.h"
#include "zul/point.h"

namespace {

using zul::Circle;
using zul::Grid;
using zul::Point;
using zul::Rect;

TEST(PointTest, ComparesAndComputesCoordinateWise) {
    EXPECT_TRUE(Point(2, 3) == Point(2, 3));
    EXPECT_TRUE(Point(2, 3) != Point(2, 4));
    EXPECT_FALSE(Point(2, 3) != Point(2, 3));
    EXPECT_EQ(Point(), Point(0, 0));
    EXPECT_EQ(Point(1, 2) + Point(10, -20), Point(11, -18));
    EXPECT_EQ(Point(1, 2) - Point(10, -20), Point(-9, 22));
    EXPECT_EQ(Point(3, -4) * 3, Point(9, -12));
    // Integer division per coordinate: 7/2 is 3 and -7/2 is -3, not -4.
    EXPECT_EQ(Point(7, -7) / Point(2, 2), Point(3, -3));  // truncates toward zero
    EXPECT_EQ(zul::g_invalid_point, Point(-1, -1));
}

TEST(PointTest, MovesAndTakesAbsoluteValuesInPlace) {
    Point p(1, 1);
    // Each mover returns the point itself, so the calls chain: (1,1) becomes (3,-4), then (13,-4),
    // then (13,-3).
    p.move(2, -5).moveX(10).moveY(1);
    EXPECT_EQ(p, Point(13, -3));
    EXPECT_EQ(p.abs(), Point(13, 3));
    EXPECT_EQ(p, Point(13, -3));  // abs leaves the point alone
    p.makeAbsolute();
    EXPECT_EQ(p, Point(13, 3));
    EXPECT_TRUE(Point().isZero());
    EXPECT_FALSE(Point(0, 1).isZero());
}

TEST(PointTest, TextForms) {
    EXPECT_EQ(Point(3, -1).toString(), "(3,-1)");
    std::ostringstream out;
    out << Point(3, -1);
    // The stream form is not the same text as toString.
    EXPECT_EQ(out.str(), "x = 3,y = -1");
    EXPECT_EQ(zul::to_string(-42), "-42");
}

TEST(PointTest, DistanceIsEuclidean) {
    // A 3-4-5 triangle, in both argument orders, gives exactly 5.0.
    EXPECT_DOUBLE_EQ(zul::distance(Point(0, 0), Point(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(zul::distance(Point(3, 4), Point(0, 0)), 5.0);
    EXPECT_DOUBLE_EQ(zul::distance(Point(-1, -1), Point(-1, -1)), 0.0);
}

// Smaller y is North and larger y is South; only the sign of each offset counts, so (50,4) from
// (5,5) is still North-East, and the same cell is "here".
TEST(PointTest, DirectionNames) {
    const Point from(5, 5);
    const struct {
        Point to;
        const char* word;
    } cases[] = {
        {{6, 5}, "East"},       {{4, 5}, "West"},       {{5, 4}, "North"},      {{5, 6}, "South"},
        {{6, 4}, "North-East"}, {{4, 4}, "North-West"}, {{6, 6}, "South-East"}, {{4, 6}, "South-West"},
        {{5, 5}, "here"},       {{50, 4}, "North-East"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zul::direction_name(from, c.to), c.word) << c.to.toString();
}

// Both corners are inside, so 0..10 on each axis gives 11 by 11, 121 points.
TEST(RectTest, CornersBelongToTheRectangle) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point(10, 10)));
    EXPECT_TRUE(r.contains(Point(0, 0)));
    EXPECT_FALSE(r.contains(Point(11, 10)));
    EXPECT_FALSE(r.contains(-1, 5));
    EXPECT_EQ(r.getWidth(), 10);
    EXPECT_EQ(r.getHeight(), 10);
    std::vector<Point> points;
    r.getPoints(points);
    EXPECT_EQ(points.size(), 121u);
}

// The marker (9,9) stays first, and the rectangle's points follow with x varying fastest:
// (1,2),(2,2),(1,3),(2,3).
TEST(RectTest, GetPointsAppendsRowByRow) {
    std::vector<Point> points{Point(9, 9)};
    Rect(1, 2, 2, 3).getPoints(points);
    EXPECT_EQ(points, (std::vector<Point>{{9, 9}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

TEST(RectTest, BuildsMovesGrowsAndShrinks) {
    // make_rect takes a width and height, so (5,6) with size 10 by 20 ends at (15,26).
    EXPECT_EQ(zul::make_rect(5, 6, 10, 20), Rect(5, 6, 15, 26));
    EXPECT_EQ(Rect(Point(1, 2), Point(3, 4)), Rect(1, 2, 3, 4));
    const Rect r(1, 2, 5, 9);
    EXPECT_EQ(r.topLeft(), Point(1, 2));
    EXPECT_EQ(r.bottomRight(), Point(5, 9));
    EXPECT_EQ(r.getSize(), Point(4, 7));

    // Each change works on a copy, Rect(r), so r stays (1,2,5,9) for every line.
    EXPECT_EQ(Rect(r).move(Point(10, -1)), Rect(11, 1, 15, 8));
    EXPECT_EQ(Rect(r).move(-1, 1), Rect(0, 3, 4, 10));
    // grow and shrink move only the bottom-right corner: (5,9) plus (2,3) is (7,12), minus (1,1)
    // is (4,8).
    EXPECT_EQ(Rect(r).grow(Point(2, 3)), Rect(1, 2, 7, 12));
    EXPECT_EQ(Rect(r).shrink(Point(1, 1)), Rect(1, 2, 4, 8));
    // Shrinking stops at the top-left corner, on each axis separately: 10-20 gives 0, while 10-3
    // gives 7.
    EXPECT_EQ(Rect(0, 0, 10, 10).shrink(Point(20, 20)), Rect(0, 0, 0, 0));
    EXPECT_EQ(Rect(0, 0, 10, 10).shrink(Point(3, 20)), Rect(0, 0, 7, 0));
    EXPECT_EQ(zul::g_invalid_rect, Rect(-1, -1, -1, -1));
}

// Rim point counts per radius; at radius 0 the rim is the centre itself four times, as the next
// check shows.
TEST(CircleTest, RasterizedRimSizesAndOrder) {
    const struct {
        int radius;
        size_t points;
    } sizes[] = {{0, 4}, {1, 4}, {2, 12}, {3, 16}, {4, 24}, {5, 28}};
    for (const auto& s : sizes)
        EXPECT_EQ(zul::rasterize_circle(Point(0, 0), s.radius).size(), s.points) << s.radius;

    EXPECT_EQ(zul::rasterize_circle(Point(4, 4), 0), std::vector<Point>(4, Point(4, 4)));
    EXPECT_EQ(zul::rasterize_circle(Point(4, 4), 1), (std::vector<Point>{{5, 4}, {4, 5}, {3, 4}, {4, 3}}));

    // The rim order at radius 2 starts with the four points on the axes, right, below, left,
    // above, then goes on around in that rotation.
    const std::vector<Point> rim2{{12, 20}, {10, 22}, {8, 20},  {10, 18}, {12, 21}, {9, 22},
                                  {8, 19},  {11, 18}, {11, 22}, {8, 21},  {9, 18},  {12, 19}};
    EXPECT_EQ(Circle(Point(10, 20), 2, false).getRim(), rim2);
    EXPECT_EQ(Circle(Point(10, 20), 2, true).getRim(), rim2);  // the flag only matters at radius 1
}

// Radius 2 covers the 5 by 5 square around the centre without its four corners: 25 - 4 = 21 cells,
// in row order.
TEST(CircleTest, RadiusTwoCoversTheSquareWithoutItsCorners) {
    const Circle c(Point(10, 20), 2, false);
    std::vector<Point> area;
    c.getArea(area);
    std::vector<Point> expected;
    for (int y = 18; y <= 22; ++y)
        for (int x = 8; x <= 12; ++x)
            if (std::abs(x - 10) != 2 || std::abs(y - 20) != 2)
                expected.emplace_back(x, y);
    EXPECT_EQ(area, expected);
    EXPECT_EQ(area.size(), 21u);
}

// At radius 1 the flag picks the 8 cells around the centre (true) or only the 4 sharing a side
// (false).
TEST(CircleTest, RadiusOneWithAndWithoutTheNeighbourFlag) {
    const Point c(3, 3);
    const Circle eight(c, 1, true);
    EXPECT_EQ(eight.getRim(), (std::vector<Point>{{2, 2}, {4, 4}, {4, 2}, {2, 4}, {3, 2}, {3, 4}, {4, 3}, {2, 3}}));
    const Circle four(c, 1, false);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Point p(c.x + dx, c.y + dy);
            EXPECT_TRUE(eight.contains(p)) << p.toString();
            // The 4-neighbour circle holds the centre and the cells in its row or column.
            EXPECT_EQ(four.contains(p), dx == 0 || dy == 0) << p.toString();
        }
    }
    EXPECT_FALSE(eight.contains(Point(5, 3)));
    EXPECT_FALSE(four.contains(Point(3, 5)));

    std::vector<Point> area{Point(-7, -7)};  // getArea appends
    eight.getArea(area);
    // The marker plus the centre and its 8 neighbours: 1 + 9 = 10.
    EXPECT_EQ(area.size(), 10u);
    EXPECT_EQ(area.front(), Point(-7, -7));
}

TEST(CircleTest, LargerCirclesStayWithinTheirRadiusAndAreSymmetric) {
    // Every contained cell lies within the radius plus rasterization slack, the centre is
    // inside, and the area is mirror-symmetric.
    for (int r = 2; r <= 12; ++r) {
        const Circle c(Point(0, 0), r, true);
        std::vector<Point> area;
        c.getArea(area);
        EXPECT_TRUE(c.contains(Point(0, 0))) << r;
        for (const Point& p : area) {
            // Allows half a cell beyond the radius for cells that the rasterized rim reaches.
            EXPECT_LE(zul::distance(Point(0, 0), p), r + 0.5) << r << " " << p.toString();
            EXPECT_TRUE(c.contains(Point(-p.x, p.y)) && c.contains(Point(p.x, -p.y))) << p.toString();
        }
        EXPECT_FALSE(c.contains(Point(r + 1, 0)));
        // (r,r) lies r times the square root of 2 away, beyond r + 0.5 for every radius tested.
        EXPECT_FALSE(c.contains(Point(r, r)));
    }
}

TEST(CircleTest, AreasOfSeveralCircles) {
    const std::vector<Circle> none;
    std::vector<Point> out;
    zul::circles_area(none, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(zul::circles_contain(Point(0, 0), none));

    // Two radius-0 circles at the same cell: the areas are the centre each, the repeat that
    // follows directly is dropped. Circles apart in the list keep a shared cell twice.
    const std::vector<Circle> same{Circle(Point(1, 1), 0, true), Circle(Point(1, 1), 0, true)};
    out = {Point(9, 9)};
    zul::circles_area(same, out);
    EXPECT_EQ(out, (std::vector<Point>{{9, 9}, {1, 1}}));

    const std::vector<Circle> apart{Circle(Point(1, 1), 0, true), Circle(Point(5, 5), 0, true),
                                    Circle(Point(1, 1), 0, true)};
    out.clear();
    zul::circles_area(apart, out);
    EXPECT_EQ(out, (std::vector<Point>{{1, 1}, {5, 5}, {1, 1}}));

    const std::vector<Circle> two{Circle(Point(0, 0), 1, true), Circle(Point(10, 10), 2, true)};
    // (1,1) is a diagonal neighbour, inside the 8-neighbour first circle; (12,10) lies on the
    // second circle's rim; (5,5) is in neither.
    EXPECT_TRUE(zul::circles_contain(Point(1, 1), two));
    EXPECT_TRUE(zul::circles_contain(Point(12, 10), two));
    EXPECT_FALSE(zul::circles_contain(Point(5, 5), two));
}

// The arguments are columns, rows, cell width and cell height: 3 cells across at steps of 10, 2
// rows at steps of 20.
TEST(GridTest, CellOriginsAndRects) {
    const Grid g(3, 2, 10, 20);
    EXPECT_EQ(Grid(Point(3, 2), Point(10, 20)).cellHeight, 20);
    std::vector<Point> origins{Point(9, 9)};
    g.getCellOrigins(Point(100, 50), origins);  // clears first
    EXPECT_EQ(origins, (std::vector<Point>{{100, 50}, {110, 50}, {120, 50}, {100, 70}, {110, 70}, {120, 70}}));

    EXPECT_EQ(g.cellOrigin(0), Point(0, 0));
    // Cells are numbered row by row: index 4 is column 1 of row 1, at (10,20); indexes below 0 or
    // from columns*rows upward give the invalid point.
    EXPECT_EQ(g.cellOrigin(4), Point(10, 20));
    EXPECT_EQ(g.cellOrigin(6), zul::g_invalid_point);
    EXPECT_EQ(g.cellOrigin(-1), zul::g_invalid_point);
    // Index 5 is column 2 of row 1, from (20,20) to (30,40).
    EXPECT_EQ(g.cellRect(5), Rect(20, 20, 30, 40));
    EXPECT_EQ(g.cellRect(6), zul::g_invalid_rect);

    std::vector<Rect> rects{Rect(1, 1, 1, 1)};
    // The marker rect stays at index 0, so cell k lands at k + 1.
    g.getCellRects(Point(100, 50), rects);  // appends
    ASSERT_EQ(rects.size(), 7u);
    EXPECT_EQ(rects[1], Rect(100, 50, 110, 70));
    EXPECT_EQ(rects[6], Rect(120, 70, 130, 90));

    std::vector<Point> none{Point(1, 1)};
    // With no rows the vector is cleared and nothing is added.
    Grid(3, 0, 10, 10).getCellOrigins(Point(0, 0), none);
    EXPECT_TRUE(none.empty());
}

// Index is row*columns + column, from the offsets to the top-left divided by the cell size.
// (125,65) is offset (25,15), so column 2, row 1, index 5. The right and bottom edges count as
// inside, so an offset of exactly 30 or 20 gives column 3 or row 2.
TEST(GridTest, CellIndexAt) {
    const Grid g(3, 2, 10, 10);
    const Point tl(100, 50);
    const struct {
        Point p;
        int index;
    } cases[] = {
        {{125, 65}, 5}, {{99, 50}, -1}, {{130, 50}, 3},  // right edge: first cell of the next row
        {{100, 50}, 0}, {{109, 59}, 0}, {{110, 60}, 4},  {{131, 50}, -1},
        {{100, 71}, -1}, {{100, 70}, 6},  // bottom edge: past the last cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.cellIndexAt(tl, c.p), c.index) << c.p.toString();
    // A grid without cells has nothing under any point.
    EXPECT_EQ(Grid(0, 2, 10, 10).cellIndexAt(tl, tl), -1);
    EXPECT_EQ(Grid().cellIndexAt(Point(), Point()), -1);
}

// The side given as 0 is worked out from the other: width 50 of 200 gives height 50*100/200 = 25;
// height 50 of 100 gives width 100. When both sides are given, the result is 0.
TEST(GeometryTest, ScaleKeepRatio) {
    EXPECT_DOUBLE_EQ(zul::scale_keep_ratio(200, 100, 50, 0), 25.0);
    EXPECT_DOUBLE_EQ(zul::scale_keep_ratio(200, 100, 0, 50), 100.0);
    EXPECT_DOUBLE_EQ(zul::scale_keep_ratio(200, 100, 50, 50), 0.0);
    EXPECT_DOUBLE_EQ(zul::scale_keep_ratio(200, 100, 50, 0.5), 25.0);  // h truncates to 0
}

}  // namespace
