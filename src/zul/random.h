// The game's one random generator and the dice over it.
//
// A linear congruential generator with a single process-wide state, values 0..32767. Battles
// seed it and keep the seed so that a replay repeats the battle, so every random choice of the
// game goes through here (never through the C library's rand(), whose range and sequence
// differ between systems). All functions may be called from several threads.
#ifndef ZUL_RANDOM_H
#define ZUL_RANDOM_H

#include <cstdint>

namespace zul {

constexpr std::int32_t kRandMax = 32767;

// Restarts the sequence; the state before the first seeding is as if seeded with 1.
void srand(std::uint32_t seed);

// The next raw value, 0..32767: state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
std::int32_t rand15();

// A d6, d3 and d2 roll: 1..6, 1..3, 1..2.
std::int32_t random_d6();
std::int32_t random_d3();
std::int32_t random_d2();

// A value from min to max, both included: rand15() % (max - min + 1) + min. Small ranges lean
// very slightly to their low values; a range wider than 32768 values never reaches its upper
// part. When max < min the answer is min.
std::int32_t random_range(std::int32_t min, std::int32_t max);

}  // namespace zul

#endif
