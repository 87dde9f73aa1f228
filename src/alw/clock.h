// The clocks of animations and timed texts: monotonic, so that a change of the system clock
// neither freezes an animation nor ends or prolongs a text.
#ifndef ALW_CLOCK_H
#define ALW_CLOCK_H

#include <chrono>
#include <cstdint>

namespace alw {

inline std::int64_t clock_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whole seconds on the same clock.
inline std::int64_t clock_seconds() { return clock_ms() / 1000; }

}  // namespace alw

#endif
