// The path finder on a 100 x 100 map (the largest map), beside the plain form of the same
// search: an open list sorted in full before every pick and searched linearly for every
// neighbour, with path costs summed along the parent chain. Both run on the same maps.
//
// Goals: a whole-map search without a path under 1 ms, a 50-step trip under 300 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <random>
#include <vector>

#include "zul/path_finder.h"

namespace {

using zul::AbstractCell;
using zul::Point;
using CellMatrix = zul::Matrix<AbstractCell>;

constexpr int kSide = 100;

// ---- The quadratic form, kept here only to be measured against --------------------------------

class SortedListFinder {
public:
    zul::PathStepList findPath(CellMatrix& m, const Point& start, const Point& target) {
        result_.clear();
        open_.clear();
        closed_.clear();
        done_ = false;
        target_ = &m.at(target);
        AbstractCell* s = &m.at(start);
        s->state = AbstractCell::eFree;
        open_.push_back(s);
        while (!done_) {
            if (open_.empty())
                break;
            std::sort(open_.begin(), open_.end(), zul::PathFinder::NodeCompare());
            current_ = open_.front();
            current_->state = AbstractCell::eClosed;
            closed_.push_back(current_);
            open_.erase(open_.begin());
            expand(m);
        }
        open_.clear();
        closed_.clear();
        for (AbstractCell* c = target_; c->parent; c = c->parent)
            result_.push_front(
                zul::PathStep{zul::direction_code(*c, *c->parent), c->freeMove, c->position.x, c->position.y});
        return result_;
    }

private:
    void expand(CellMatrix& m) {
        for (const Point& p : zul::PathFinder::neighbours(current_->position)) {
            if (!m.contains(p))
                continue;
            AbstractCell* n = &m.at(p);
            const bool diagonal = p.x != current_->position.x && p.y != current_->position.y;
            if (diagonal && !(current_->diagonalAllowed && n->diagonalAllowed))
                continue;
            if (n == target_) {
                target_->parent = current_;
                done_ = true;
                return;
            }
            if (n->state != AbstractCell::eFree)
                continue;
            if (std::find(open_.begin(), open_.end(), n) == open_.end()) {
                n->parent = current_;
                n->key = AbstractCell::getPathCost(n);
                open_.push_back(n);
            }
        }
    }

    std::vector<AbstractCell*> open_;
    std::vector<AbstractCell*> closed_;
    zul::PathStepList result_;
    AbstractCell* target_ = nullptr;
    AbstractCell* current_ = nullptr;
    bool done_ = false;
};

// ---- Maps ------------------------------------------------------------------------------------

struct Scenario {
    CellMatrix filled;  // the map as the owner fills it before a search
    Point start;
    Point target;
};

CellMatrix open_map() {
    CellMatrix m(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            m.at(x, y).position = Point(x, y);
    return m;
}

// Open ground; the target in a corner walled in by three barred cells: every other cell is
// expanded and no path is found.
Scenario whole_map_no_path() {
    Scenario s{open_map(), Point(0, 0), Point(kSide - 1, kSide - 1)};
    for (const Point& p : {Point(kSide - 2, kSide - 2), Point(kSide - 1, kSide - 2), Point(kSide - 2, kSide - 1)})
        s.filled.at(p).state = AbstractCell::eBarred;
    return s;
}

// Open ground, 50 straight steps from a point on the map's west part to the east.
Scenario trip_open(Point start) { return Scenario{open_map(), start, Point(start.x + 50, start.y)}; }

// Terrain of mixed costs (plains, hills, swamp), scattered barred cells, some bridges without
// diagonals; the target about 50 steps away.
Scenario trip_terrain() {
    Scenario s{open_map(), Point(20, 50), Point(70, 50)};
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> percent(0, 99);
    for (AbstractCell& c : s.filled.cells()) {
        const int r = percent(rng);
        c.cost = r < 60 ? 1 : r < 85 ? 2 : 3;
        if (percent(rng) < 15)
            c.state = AbstractCell::eBarred;
        if (percent(rng) < 2) {
            c.setFreeMove(true);
            c.setDiagonalAllowed(false);
            c.cost = 0;
        }
    }
    s.filled.at(s.start).state = AbstractCell::eFree;
    return s;
}

template <class Finder>
void run(benchmark::State& state, const Scenario& s) {
    Finder finder;
    CellMatrix m = s.filled;
    std::size_t steps = 0;
    std::size_t expanded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.cells() = s.filled.cells();  // the owner's refill before each search
        state.ResumeTiming();
        const zul::PathStepList path = finder.findPath(m, s.start, s.target);
        benchmark::DoNotOptimize(path);
        steps = path.size();
    }
    for (const AbstractCell& c : m.cells())
        expanded += c.state == AbstractCell::eClosed;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["expanded"] = static_cast<double>(expanded);
}

struct HeapFinder {
    zul::PathFinder finder;
    zul::PathStepList findPath(CellMatrix& m, const Point& a, const Point& b) { return finder.findPath(m, a, b, 1); }
};

const Scenario& scenario(int which) {
    static const Scenario all[] = {whole_map_no_path(), trip_open(Point(0, 0)), trip_open(Point(0, 50)),
                                   trip_open(Point(25, 50)), trip_terrain()};
    return all[which];
}

void BM_PathFinder_WholeMapNoPath(benchmark::State& st) { run<HeapFinder>(st, scenario(0)); }
void BM_SortedList_WholeMapNoPath(benchmark::State& st) { run<SortedListFinder>(st, scenario(0)); }
void BM_PathFinder_Trip50FromCorner(benchmark::State& st) { run<HeapFinder>(st, scenario(1)); }
void BM_SortedList_Trip50FromCorner(benchmark::State& st) { run<SortedListFinder>(st, scenario(1)); }
void BM_PathFinder_Trip50FromWestEdge(benchmark::State& st) { run<HeapFinder>(st, scenario(2)); }
void BM_SortedList_Trip50FromWestEdge(benchmark::State& st) { run<SortedListFinder>(st, scenario(2)); }
void BM_PathFinder_Trip50MidMap(benchmark::State& st) { run<HeapFinder>(st, scenario(3)); }
void BM_SortedList_Trip50MidMap(benchmark::State& st) { run<SortedListFinder>(st, scenario(3)); }
void BM_PathFinder_Trip50Terrain(benchmark::State& st) { run<HeapFinder>(st, scenario(4)); }
void BM_SortedList_Trip50Terrain(benchmark::State& st) { run<SortedListFinder>(st, scenario(4)); }

BENCHMARK(BM_PathFinder_WholeMapNoPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedList_WholeMapNoPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFinder_Trip50FromCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedList_Trip50FromCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFinder_Trip50FromWestEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedList_Trip50FromWestEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFinder_Trip50MidMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedList_Trip50MidMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFinder_Trip50Terrain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortedList_Trip50Terrain)->Unit(benchmark::kMicrosecond);

}  // namespace
