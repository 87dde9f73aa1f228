#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "zul/log_capture.h"
#include "zul/path_finder.h"

namespace {

using zul::AbstractCell;
using zul::PathFinder;
using zul::PathStep;
using zul::Point;
using CellMatrix = zul::Matrix<AbstractCell>;

// A matrix whose cells know their positions, as the owner sets them up.
CellMatrix make_map(int width, int height) {
    CellMatrix m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m.at(x, y).position = Point(x, y);
    return m;
}

// Draws a map from rows of text: '#' barred, digits a cost, 'f' free move, 'x' no diagonals.
CellMatrix draw_map(const std::vector<std::string>& rows) {
    CellMatrix m = make_map(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            AbstractCell& c = m.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const char ch = rows[y][x];
            if (ch == '#')
                c.state = AbstractCell::eBarred;
            else if (ch >= '0' && ch <= '9')
                c.cost = ch - '0';
            else if (ch == 'f')
                c.setFreeMove(true);
            else if (ch == 'x')
                c.setDiagonalAllowed(false);
        }
    }
    return m;
}

std::vector<Point> points_of(const zul::PathStepList& path) {
    std::vector<Point> out;
    for (const PathStep& s : path)
        out.emplace_back(s.x, s.y);
    return out;
}

bool is_diagonal(const Point& a, const Point& b) { return a.x != b.x && a.y != b.y; }

// Breadth-first search over the same moves as the path finder (eight neighbours; a diagonal
// needs both cells to allow it; barred cells closed except the target). Answers the number of
// steps to the target, or -1, and the cells reached on the way.
int bfs_steps(const CellMatrix& m, Point start, Point target, std::set<std::pair<int, int>>* reached = nullptr) {
    const int w = static_cast<int>(m.getWidth());
    const int h = static_cast<int>(m.getHeight());
    std::vector<int> dist(static_cast<size_t>(w * h), -1);
    std::deque<Point> queue{start};
    dist[static_cast<size_t>(start.y * w + start.x)] = 0;
    while (!queue.empty()) {
        const Point p = queue.front();
        queue.pop_front();
        if (reached)
            reached->insert({p.x, p.y});
        if (p == target)
            return dist[static_cast<size_t>(p.y * w + p.x)];
        const AbstractCell& from = m.at(p);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Point n(p.x + dx, p.y + dy);
                if ((dx == 0 && dy == 0) || n.x < 0 || n.y < 0 || n.x >= w || n.y >= h)
                    continue;
                const AbstractCell& to = m.at(n);
                if (dx != 0 && dy != 0 && !(from.diagonalAllowed && to.diagonalAllowed))
                    continue;
                if (n != target && to.state == AbstractCell::eBarred)
                    continue;
                int& d = dist[static_cast<size_t>(n.y * w + n.x)];
                if (d < 0) {
                    d = dist[static_cast<size_t>(p.y * w + p.x)] + 1;
                    queue.push_back(n);
                }
            }
        }
    }
    return -1;
}

// Checks a found path against the map as it was before the search.
void expect_valid_path(const CellMatrix& before, Point start, Point target, const zul::PathStepList& path) {
    ASSERT_FALSE(path.empty());
    Point prev = start;
    std::set<std::pair<int, int>> seen{{start.x, start.y}};
    size_t i = 0;
    for (const PathStep& s : path) {
        const Point p(s.x, s.y);
        SCOPED_TRACE("step " + std::to_string(i) + " at " + p.toString());
        ASSERT_TRUE(before.contains(p));
        EXPECT_LE(std::abs(p.x - prev.x), 1);
        EXPECT_LE(std::abs(p.y - prev.y), 1);
        EXPECT_NE(p, prev);
        EXPECT_EQ(s.direction, zul::direction_code(p, prev));
        EXPECT_NE(s.direction, 0);
        const AbstractCell& cell = before.at(p);
        EXPECT_EQ(s.freeMove, cell.freeMove);
        if (p != target) {
            EXPECT_NE(cell.state, AbstractCell::eBarred);
        }
        if (is_diagonal(p, prev)) {
            EXPECT_TRUE(cell.diagonalAllowed && before.at(prev).diagonalAllowed);
        }
        EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "cell visited twice";
        prev = p;
        ++i;
    }
    EXPECT_EQ(prev, target);
}

TEST(MatrixTest, SizeValidityAndBounds) {
    CellMatrix m(3, 2);
    EXPECT_TRUE(m.isValid());
    EXPECT_EQ(m.getSize(), 6u);
    EXPECT_EQ(&m.at(2, 1), &m.at(5));
    EXPECT_THROW(m.at(6), std::out_of_range);
    EXPECT_THROW(m.at(3, 0), std::out_of_range);  // not row 1's first cell
    EXPECT_THROW(m.at(Point(-1, 0)), std::out_of_range);
    EXPECT_FALSE(m.contains(Point(-1, 0)));
    EXPECT_FALSE(m.contains(Point(0, 2)));
    EXPECT_TRUE(m.contains(Point(2, 1)));

    for (const CellMatrix& empty : {CellMatrix(0, 5), CellMatrix(5, 0), CellMatrix()}) {
        EXPECT_FALSE(empty.isValid());
        EXPECT_EQ(empty.getSize(), 0u);
        EXPECT_THROW(empty.at(0), std::out_of_range);
    }
}

TEST(AbstractCellTest, NewAndResetCells) {
    AbstractCell other;
    AbstractCell c;
    EXPECT_EQ(c.key, 0);
    EXPECT_EQ(c.parent, nullptr);
    EXPECT_FALSE(c.freeMove);
    EXPECT_TRUE(c.diagonalAllowed);
    c = {5, 6, 0, 7, &other, AbstractCell::eClosed, true, false, Point(3, 4)};
    c.reset();
    EXPECT_EQ(c.key + c.pathCost + c.extraCost + c.cost + c.state, 0);
    EXPECT_EQ(c.getParent(), nullptr);
    EXPECT_FALSE(c.freeMove);
    EXPECT_TRUE(c.diagonalAllowed);
    EXPECT_EQ(c.position, Point(3, 4));
}

TEST(AbstractCellTest, PathCostAlongTheParentChain) {
    CellMatrix m = make_map(5, 1);
    AbstractCell* c[5];
    for (uint32_t i = 0; i < 5; ++i)
        c[i] = &m.at(i, 0);
    for (int i = 1; i < 5; ++i)
        c[i]->parent = c[i - 1];
    c[2]->cost = 3;  // entering costs 300
    c[3]->cost = 0;  // entering costs 100
    EXPECT_EQ(AbstractCell::getPathCost(c[1]), 100);
    EXPECT_EQ(AbstractCell::getPathCost(c[2]), 400);
    EXPECT_EQ(AbstractCell::getPathCost(c[3]), 500);
    EXPECT_EQ(c[3]->pathCost, 500);
    c[3]->setFreeMove(true);  // the step out of 3 into 4 is free
    EXPECT_EQ(AbstractCell::getPathCost(c[4]), 500);
    EXPECT_EQ(AbstractCell::defaultStepCost(), 100);
}

TEST(PathFinderTest, DirectionCodesAndNeighbourOrder) {
    const Point o(5, 5);
    const struct {
        Point to;
        int code;
    } cases[] = {{{5, 4}, 1}, {{5, 6}, 2}, {{4, 5}, 3}, {{6, 5}, 4}, {{4, 4}, 5},
                 {{6, 4}, 6}, {{4, 6}, 7}, {{6, 6}, 8}, {{5, 5}, 0}, {{7, 5}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(zul::direction_code(c.to, o), c.code) << c.to.toString();
    const auto n = PathFinder::neighbours(o);
    EXPECT_EQ(std::vector<Point>(n.begin(), n.end()),
              (std::vector<Point>{{6, 5}, {5, 6}, {4, 5}, {5, 4}, {4, 6}, {6, 4}, {6, 6}, {4, 4}}));
}

TEST(PathFinderTest, NodeCompareOrdersByKeyThenStraightFirst) {
    CellMatrix m = make_map(3, 3);
    AbstractCell& centre = m.at(1, 1);
    AbstractCell& straight = m.at(2, 1);
    AbstractCell& diagonal = m.at(2, 2);
    straight.parent = &centre;
    diagonal.parent = &centre;
    straight.key = diagonal.key = 100;
    const PathFinder::NodeCompare before;
    EXPECT_TRUE(before(&straight, &diagonal));
    EXPECT_FALSE(before(&diagonal, &straight));
    EXPECT_TRUE(before(&centre, &diagonal));  // no parent counts as straight
    EXPECT_FALSE(before(&straight, &straight));
    diagonal.key = 99;
    EXPECT_TRUE(before(&diagonal, &straight));
}

TEST(PathFinderTest, RefusedArgumentsLogAWarningAndGiveNoPath) {
    CellMatrix m = make_map(10, 10);
    const struct {
        Point start, target;
        const char* message;
    } cases[] = {
        {{4, 7}, {4, 7}, "PathFinder::findPath(start=(4,7), target=(4,7)) failed parameter check"},
        {{-1, -1}, {2, 2}, "PathFinder::findPath(start=(-1,-1), target=(2,2)) failed parameter check"},
        {{2, 2}, {-1, -1}, "PathFinder::findPath(start=(2,2), target=(-1,-1)) failed parameter check"},
        // Outside the matrix, also where the row-order index would land on another row.
        {{10, 0}, {2, 2}, "PathFinder::findPath(start=(10,0), target=(2,2)) failed parameter check"},
        {{2, 2}, {0, 10}, "PathFinder::findPath(start=(2,2), target=(0,10)) failed parameter check"},
        {{2, 2}, {-3, 4}, "PathFinder::findPath(start=(2,2), target=(-3,4)) failed parameter check"},
    };
    for (const auto& c : cases) {
        qvtest::LogCapture log;
        PathFinder finder;
        EXPECT_TRUE(finder.findPath(m, c.start, c.target, 1).empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.text().find("[Warning]"), std::string::npos) << log.text();
        EXPECT_NE(log.text().find("[zul::PathFinder::findPath] "), std::string::npos) << log.text();
        EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
    }
    qvtest::LogCapture log;
    CellMatrix empty(0, 0);
    EXPECT_TRUE(PathFinder().findPath(empty, Point(0, 0), Point(1, 0)).empty());
    EXPECT_TRUE(log.contains("failed parameter check"));
}

TEST(PathFinderTest, NeighbouringTargetIsOneStep) {
    CellMatrix m = make_map(5, 5);
    m.at(3, 1).setFreeMove(true);
    PathFinder finder;
    const auto path = finder.findPath(m, Point(2, 2), Point(3, 1));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path.front().direction, 6);
    EXPECT_TRUE(path.front().freeMove);
    EXPECT_EQ(path.front().x, 3);
    EXPECT_EQ(path.front().y, 1);
    EXPECT_EQ(finder.getResult().size(), 1u);
}

TEST(PathFinderTest, BarredTargetIsReachedButOtherBarredCellsAreNot) {
    CellMatrix m = draw_map({
        ".....",
        ".###.",
        ".#.#.",
        ".....",
    });
    m.at(2, 1).state = AbstractCell::eBarred;
    const CellMatrix before = m;
    const auto path = PathFinder().findPath(m, Point(0, 0), Point(2, 1));
    expect_valid_path(before, Point(0, 0), Point(2, 1), path);
    EXPECT_EQ(points_of(path), (std::vector<Point>{{1, 0}, {2, 1}}));
}

TEST(PathFinderTest, BarredStartIsStillTheStart) {
    CellMatrix m = make_map(4, 1);
    m.at(0, 0).state = AbstractCell::eBarred;
    EXPECT_EQ(points_of(PathFinder().findPath(m, Point(0, 0), Point(3, 0))),
              (std::vector<Point>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST(PathFinderTest, DiagonalStepsNeedBothCellsToAllowThem) {
    CellMatrix open = make_map(3, 3);
    EXPECT_EQ(points_of(PathFinder().findPath(open, Point(0, 0), Point(2, 2))),
              (std::vector<Point>{{1, 1}, {2, 2}}));

    // The target forbids diagonals: the last step is straight.
    CellMatrix m = make_map(3, 3);
    m.at(2, 2).setDiagonalAllowed(false);
    const CellMatrix before = m;
    auto path = PathFinder().findPath(m, Point(0, 0), Point(2, 2));
    expect_valid_path(before, Point(0, 0), Point(2, 2), path);
    EXPECT_EQ(path.size(), 3u);

    // Only straight steps everywhere: the Manhattan distance.
    CellMatrix grid = make_map(6, 6);
    for (AbstractCell& c : grid.cells())
        c.setDiagonalAllowed(false);
    path = PathFinder().findPath(grid, Point(0, 0), Point(5, 4));
    EXPECT_EQ(path.size(), 9u);
    for (const PathStep& s : path)
        EXPECT_LE(s.direction, 4);
}

TEST(PathFinderTest, CostsSteerThePath) {
    // A wall of expensive cells with one cheap gap: the way round is cheaper than through.
    CellMatrix m = draw_map({
        "..9..",
        "..9..",
        "..9..",
        ".....",
    });
    const auto path = points_of(PathFinder().findPath(m, Point(0, 0), Point(4, 0)));
    for (const Point& p : path)
        EXPECT_NE(m.at(p).cost, 9) << p.toString();
}

// Keys are the path costs: 100 a plain step or a step into a cell of cost 0, 300 a step into
// a cell of cost 3, nothing for a step out of a free-move cell.
TEST(PathFinderTest, StepCostsAddUpAlongTheLine) {
    const struct {
        const char* row;
        int costs[3];  // of cells 1, 2 and 3
    } cases[] = {
        {"..3..", {100, 400, 500}},
        {"..0..", {100, 200, 300}},
        {".f...", {100, 100, 200}},
        {".2f1.", {200, 300, 300}},
    };
    for (const auto& c : cases) {
        CellMatrix line = draw_map({c.row});
        EXPECT_EQ(PathFinder().findPath(line, Point(0, 0), Point(4, 0)).size(), 4u);
        for (uint32_t x = 1; x <= 3; ++x) {
            EXPECT_EQ(line.at(x, 0).pathCost, c.costs[x - 1]) << c.row << " cell " << x;
            EXPECT_EQ(line.at(x, 0).key, c.costs[x - 1]) << c.row << " cell " << x;
        }
    }
}

TEST(PathFinderTest, CheaperWayReopensAnOpenCell) {
    // (2,1) is first found from (1,0) for 200. The free-move cell (1,1), expanded after it at
    // the same key, offers it for 100 + 0: the cell takes (1,1) as its parent.
    CellMatrix m = draw_map({
        ".....",
        ".f...",
        ".....",
    });
    const auto path = points_of(PathFinder().findPath(m, Point(0, 0), Point(4, 1)));
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.front(), Point(1, 1));
    EXPECT_EQ(m.at(2, 1).parent, &m.at(1, 1));
    EXPECT_EQ(m.at(2, 1).pathCost, 100);
    EXPECT_EQ(m.at(2, 1).key, 100);
    // Every stored cost agrees with its parent chain.
    for (AbstractCell& c : m.cells()) {
        if (c.parent && &c != &m.at(4, 1)) {
            const int stored = c.pathCost;
            EXPECT_EQ(stored, AbstractCell::getPathCost(&c)) << c.position.toString();
        }
    }
}

TEST(PathFinderTest, StraightReachedCellsAreExpandedFirstOnEvenGround) {
    // From the centre of an open field every first-ring cell costs 100: the four straight ones
    // are expanded before the diagonal ones, so a target two straight steps east is reached
    // from (x+1, y) and the path goes straight.
    CellMatrix m = make_map(9, 9);
    EXPECT_EQ(points_of(PathFinder().findPath(m, Point(4, 4), Point(6, 4))),
              (std::vector<Point>{{5, 4}, {6, 4}}));
    // Target (6,6): diagonal steps are as cheap as straight ones, two steps suffice.
    CellMatrix m2 = make_map(9, 9);
    EXPECT_EQ(PathFinder().findPath(m2, Point(4, 4), Point(6, 6)).size(), 2u);
}

TEST(PathFinderTest, NoPathClosesEveryReachableCell) {
    CellMatrix m = draw_map({
        "...#...",
        "...#...",
        "...#...",
    });
    std::set<std::pair<int, int>> reached;
    EXPECT_EQ(bfs_steps(m, Point(0, 1), Point(6, 1), &reached), -1);
    const auto path = PathFinder().findPath(m, Point(0, 1), Point(6, 1));
    EXPECT_TRUE(path.empty());
    for (const AbstractCell& c : m.cells()) {
        const bool reachable = reached.count({c.position.x, c.position.y}) > 0;
        EXPECT_EQ(c.state == AbstractCell::eClosed, reachable) << c.position.toString();
    }
}

TEST(PathFinderTest, FinderIsReusable) {
    PathFinder finder;
    CellMatrix m = make_map(5, 5);
    EXPECT_EQ(finder.findPath(m, Point(0, 0), Point(4, 0)).size(), 4u);
    for (AbstractCell& c : m.cells())
        c.reset();
    EXPECT_EQ(finder.findPath(m, Point(4, 4), Point(0, 3)).size(), 4u);
    qvtest::LogCapture log;
    EXPECT_TRUE(finder.findPath(m, Point(1, 1), Point(1, 1)).empty());
    EXPECT_TRUE(finder.getResult().empty());
}

// Random maps with walls, costs, free-move and no-diagonal cells: every path found is
// connected, enters no barred cell but the target and keeps the diagonal rule, and a path is
// found exactly when a breadth-first search finds one.
TEST(PathFinderTest, RandomMapsGiveValidPaths) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> percent(0, 99);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = 2 + percent(rng) % 30;
        const int h = 1 + percent(rng) % 30;
        CellMatrix m = make_map(w, h);
        for (AbstractCell& c : m.cells()) {
            if (percent(rng) < 28)
                c.state = AbstractCell::eBarred;
            c.cost = percent(rng) % 4;
            c.setFreeMove(percent(rng) < 5);
            c.setDiagonalAllowed(percent(rng) >= 20);
        }
        const Point start(percent(rng) % w, percent(rng) % h);
        Point target(percent(rng) % w, percent(rng) % h);
        if (target == start)
            target = Point((start.x + 1) % w, start.y);
        const CellMatrix before = m;
        SCOPED_TRACE("round " + std::to_string(round) + " " + start.toString() + " -> " + target.toString());
        const auto path = PathFinder().findPath(m, start, target, 1);
        const bool reachable = bfs_steps(before, start, target) >= 0;
        EXPECT_EQ(!path.empty(), reachable);
        if (!path.empty()) {
            expect_valid_path(before, start, target, path);
            ++found;
        }
    }
    EXPECT_GT(found, 100);
}

// On ground of one cost for every cell (walls allowed) the search takes as few steps as a
// breadth-first search.
TEST(PathFinderTest, UniformCostGivesTheFewestSteps) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + percent(rng) % 40;
        const int h = 2 + percent(rng) % 40;
        const int cost = percent(rng) % 3;
        const int walls = round % 3 == 0 ? 0 : percent(rng) % 35;
        const int noDiagonals = round % 4 == 0 ? 0 : percent(rng) % 30;
        CellMatrix m = make_map(w, h);
        for (AbstractCell& c : m.cells()) {
            c.cost = cost;
            if (percent(rng) < walls)
                c.state = AbstractCell::eBarred;
            c.setDiagonalAllowed(percent(rng) >= noDiagonals);
        }
        const Point start(percent(rng) % w, percent(rng) % h);
        const Point target(percent(rng) % w, (start.y + 1 + percent(rng) % (h - 1)) % h);
        const CellMatrix before = m;
        SCOPED_TRACE("round " + std::to_string(round) + " " + start.toString() + " -> " + target.toString());
        const int steps = bfs_steps(before, start, target);
        const auto path = PathFinder().findPath(m, start, target);
        EXPECT_EQ(static_cast<int>(path.size()), steps < 0 ? 0 : steps);
        if (!path.empty()) {
            expect_valid_path(before, start, target, path);
        }
    }
}

}  // namespace
