// The price of entering a cell: move points and energy points. Move points of 0 mean that the
// cell cannot be entered that way.
#ifndef QV_WORLD_MOVE_COST_H
#define QV_WORLD_MOVE_COST_H

#include <cstdint>

struct MoveCost {
    std::int32_t mp = 0;
    std::int32_t ep = 0;

    constexpr MoveCost() = default;
    constexpr MoveCost(std::int32_t move_points, std::int32_t energy) : mp(move_points), ep(energy) {}

    constexpr bool isClosed() const { return mp == 0; }
    constexpr bool operator==(const MoveCost& o) const { return mp == o.mp && ep == o.ep; }
    constexpr bool operator!=(const MoveCost& o) const { return !(*this == o); }
};

#endif
