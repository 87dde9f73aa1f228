#include "zul/random.h"

#include <atomic>

namespace zul {

namespace {
std::atomic<std::uint32_t> g_state{1};

constexpr std::uint32_t step(std::uint32_t s) { return s * 214013u + 2531011u; }
}  // namespace

void srand(std::uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

std::int32_t rand15() {
    std::uint32_t old = g_state.load(std::memory_order_relaxed);
    std::uint32_t next = step(old);
    while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed))
        next = step(old);
    return static_cast<std::int32_t>((next >> 16) & 0x7FFF);
}

std::int32_t random_d6() { return rand15() % 6 + 1; }
std::int32_t random_d3() { return rand15() % 3 + 1; }
std::int32_t random_d2() { return rand15() % 2 + 1; }

std::int32_t random_range(std::int32_t min, std::int32_t max) {
    if (max < min)
        return min;
    const std::int64_t width = static_cast<std::int64_t>(max) - min + 1;
    return static_cast<std::int32_t>(rand15() % width + min);
}

}  // namespace zul
