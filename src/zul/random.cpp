#include "zul/random.h"

#include <atomic>
#include <utility>

namespace zul {

namespace {
std::atomic<std::uint32_t> g_state{1};
std::atomic<RandomScript*> g_script{nullptr};

constexpr std::uint32_t step(std::uint32_t s) { return s * 214013u + 2531011u; }
}  // namespace

void srand(std::uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

RandomScript::RandomScript(std::vector<std::int32_t> values) : values_(std::move(values)) {
    g_script.store(this, std::memory_order_relaxed);
}

// Only the script in force steps down: one that a newer script replaced (a fixture renewing
// its script assigns the new one before the old one goes) leaves the newer one answering.
RandomScript::~RandomScript() {
    RandomScript* self = this;
    g_script.compare_exchange_strong(self, nullptr, std::memory_order_relaxed);
}

std::int32_t rand15() {
    if (RandomScript* script = g_script.load(std::memory_order_relaxed)) {
        if (script->next_ < script->values_.size())
            return script->values_[script->next_++];
    }
    std::uint32_t old = g_state.load(std::memory_order_relaxed);
    std::uint32_t next = step(old);
    while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed))
        next = step(old);
    return static_cast<std::int32_t>((next >> 16) & 0x7FFF);
}

void skip_draws(std::uint32_t count) {
    RandomScript* script = g_script.load(std::memory_order_relaxed);
    for (; count > 0 && script != nullptr && script->next_ < script->values_.size(); --count)
        ++script->next_;
    // n steps of the generator are one affine step s -> a * s + c (modulo 2^32), composed by
    // squaring.
    std::uint32_t a = 1;
    std::uint32_t c = 0;
    std::uint32_t stepA = 214013u;
    std::uint32_t stepC = 2531011u;
    for (std::uint32_t n = count; n > 0; n >>= 1) {
        if (n & 1u) {
            a = a * stepA;
            c = c * stepA + stepC;
        }
        stepC = stepC * stepA + stepC;
        stepA = stepA * stepA;
    }
    std::uint32_t old = g_state.load(std::memory_order_relaxed);
    while (!g_state.compare_exchange_weak(old, a * old + c, std::memory_order_relaxed)) {
    }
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
