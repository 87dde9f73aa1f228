// An integer point of the map (cells) or of the screen (pixels): x grows to the east (right),
// y grows to the south (down), so "North" is a smaller y.
//
// Header-only on purpose, with nothing but the standard library: the agents library uses it
// without linking the support library.
#ifndef ZUL_POINT_H
#define ZUL_POINT_H

#include <cmath>
#include <ostream>
#include <string>

namespace zul {

struct Point {
    int x;
    int y;

    constexpr Point() : x(0), y(0) {}
    constexpr Point(int px, int py) : x(px), y(py) {}

    constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }

    // Adds to both coordinates, to x only, to y only; all in place.
    Point& move(int dx, int dy) {
        x += dx;
        y += dy;
        return *this;
    }
    Point& moveX(int dx) {
        x += dx;
        return *this;
    }
    Point& moveY(int dy) {
        y += dy;
        return *this;
    }

    // Replaces both coordinates by their absolute values.
    void makeAbsolute() {
        x = x < 0 ? -x : x;
        y = y < 0 ? -y : y;
    }
    constexpr Point abs() const { return Point(x < 0 ? -x : x, y < 0 ? -y : y); }

    constexpr bool isZero() const { return x == 0 && y == 0; }

    // "(x,y)" with no blanks, for example "(3,-1)".
    std::string toString() const {
        return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
};

// (-1, -1): no position. Failed look-ups return it; the path finder rejects it.
inline constexpr Point g_invalid_point(-1, -1);

constexpr bool operator!=(const Point& a, const Point& b) { return !(a == b); }
constexpr Point operator+(const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); }
constexpr Point operator-(const Point& a, const Point& b) { return Point(a.x - b.x, a.y - b.y); }
constexpr Point operator*(const Point& a, int k) { return Point(a.x * k, a.y * k); }
// Coordinate-wise integer division, truncating toward zero; b must have no zero coordinate.
constexpr Point operator/(const Point& a, const Point& b) { return Point(a.x / b.x, a.y / b.y); }

// Writes "x = 3,y = -1".
inline std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "x = " << p.x << ",y = " << p.y;
}

// Euclidean distance.
inline double distance(const Point& a, const Point& b) {
    const double dx = std::fabs(static_cast<double>(a.x) - b.x);
    const double dy = std::fabs(static_cast<double>(a.y) - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The compass word of `to` seen from `from`: "East", "North-West", ... or "here".
inline std::string direction_name(const Point& from, const Point& to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx > 0 && dy == 0) return "East";
    if (dx < 0 && dy == 0) return "West";
    if (dx == 0 && dy < 0) return "North";
    if (dx == 0 && dy > 0) return "South";
    if (dx > 0 && dy < 0) return "North-East";
    if (dx < 0 && dy < 0) return "North-West";
    if (dx > 0 && dy > 0) return "South-East";
    if (dx < 0 && dy > 0) return "South-West";
    return "here";
}

// The decimal text of a number.
inline std::string to_string(int value) { return std::to_string(value); }

}  // namespace zul

#endif
