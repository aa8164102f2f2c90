#pragma once
// Named stopwatches and the current Unix time.
// - StartTimer(name) starts, or restarts, the stopwatch `name` now.
// - GetTime(name): seconds since that stopwatch started, as a 32-bit float; 0 for a name never
//   started. Stopwatches run on the engine's steady real-time clock (unscaled, monotonic), so a
//   change of the wall clock or of daylight saving never makes them jump.
// - CurrentTimeUtc: whole seconds from the Unix epoch to the wall clock's now, cut toward zero,
//   64-bit so that it stays right after January 2038.
// Stopwatches belong to the current world. Main thread only, like the engine clocks they read.
#include <cstdint>
#include <string>
#include <string_view>

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

class QorvTime {
public:
    static void StartTimer(std::string_view name);
    static float GetTime(std::string_view name);
    static int64_t CurrentTimeUtc();
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
