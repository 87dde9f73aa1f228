// The engine's door to the wall clock. Battles seed the random generator with the clock's
// seconds (and keep the seed in their replay), so whatever installs a fixed clock here makes
// every battle of a run repeat: tests do, and so does qv_turnsim, whose --seed run must repeat
// byte for byte. Until one is installed the default answers the wall clock's seconds.
#ifndef QV_APP_COMMON_CLOCK_SERVICE_H
#define QV_APP_COMMON_CLOCK_SERVICE_H

#include <cstdint>

#include "app/common/services.h"

namespace qvx {

class ClockService {
public:
    virtual ~ClockService() = default;
    // Seconds since 1 January 1970 (UTC).
    virtual std::int64_t seconds();
};

// A clock that always answers the same second.
class FixedClock : public ClockService {
public:
    explicit FixedClock(std::int64_t second) : second_(second) {}
    std::int64_t seconds() override { return second_; }

private:
    std::int64_t second_;
};

ClockService& clock();
void install_clock_service(ClockService* service);

using ScopedClockService = ScopedService<ClockService, clock, install_clock_service>;

}  // namespace qvx

#endif
