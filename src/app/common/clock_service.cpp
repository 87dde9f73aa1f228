/*
 * Keeps the installed clock behind a global pointer whose default counts whole seconds of the
 * system clock since its epoch; installing null brings that default back.
 */
#include "app/common/clock_service.h"

#include <chrono>

namespace qvx {

std::int64_t ClockService::seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {
ClockService g_default_clock;
ClockService* g_clock = &g_default_clock;
}  // namespace

ClockService& clock() { return *g_clock; }

void install_clock_service(ClockService* service) { g_clock = service ? service : &g_default_clock; }

}  // namespace qvx
