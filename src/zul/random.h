// The game's one random generator and the dice over it.
//
// A linear congruential generator with a single process-wide state, values 0..32767. Battles
// seed it and keep the seed so that a replay repeats the battle, so every random choice of the
// game goes through here (never through the C library's rand(), whose range and sequence
// differ between systems). All functions may be called from several threads.
#ifndef ZUL_RANDOM_H
#define ZUL_RANDOM_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zul {

constexpr std::int32_t kRandMax = 32767;

// Restarts the sequence; the state before the first seeding is as if seeded with 1.
void srand(std::uint32_t seed);

// The next raw value, 0..32767: state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
std::int32_t rand15();

// The sequence moves on by count draws at once, as count calls of rand15 whose values nobody
// reads would move it (a script's values are used up first).
void skip_draws(std::uint32_t count);

// A d6, d3 and d2 roll: 1..6, 1..3, 1..2.
std::int32_t random_d6();
std::int32_t random_d3();
std::int32_t random_d2();

// A value from min to max, both included: rand15() % (max - min + 1) + min. Small ranges lean
// very slightly to their low values; a range wider than 32768 values never reaches its upper
// part. When max < min the answer is min.
std::int32_t random_range(std::int32_t min, std::int32_t max);

// Tests fix the draws of a rule by hand: while a script is alive, rand15 answers the script's
// raw values in order, and the generator's own sequence once they are used up. One script at
// a time, on the thread that draws; never installed by the game itself. A newer script takes
// over from the one before; destroying the older one then leaves the newer one in force.
class RandomScript {
public:
    explicit RandomScript(std::vector<std::int32_t> values);
    ~RandomScript();
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    // The scripted values not drawn yet.
    std::size_t remaining() const { return values_.size() - next_; }

private:
    friend std::int32_t rand15();
    friend void skip_draws(std::uint32_t count);
    std::vector<std::int32_t> values_;
    std::size_t next_ = 0;
};

}  // namespace zul

#endif
