/*
 * Serves the process clock through a pointer it does not own, so an installed clock must outlive
 * its use.
 */
#include "platform/clock.h"

#include <chrono>

int64_t SteadyClock::Millisecs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
SteadyClock g_steady;
Clock* g_clock = &g_steady;
}  // namespace

Clock& SystemClock() { return *g_clock; }
void SetSystemClock(Clock* clock) { g_clock = clock ? clock : &g_steady; }
