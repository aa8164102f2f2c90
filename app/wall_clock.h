#pragma once
// The executable's wall clock. A run reads the machine's real clock, so analytics stamps, the
// retention detector and daily rewards see the real date and time. For a reproducible run the
// clock is fixed instead: it starts at a given UTC instant and advances exactly with the run's
// simulated (unscaled) time, so two runs with the same arguments see the same instants. Tests
// that do not boot the executable's way keep the engine's own injected clock.
#include <chrono>
#include <optional>
#include <string_view>

#include "engine/base/time.h"

namespace rillwright {

// The start of a fixed clock as the command line gives it: "YYYY-MM-DDTHH:MM:SS[.ffffff]Z"
// (UTC, a real calendar date); nullopt when the text is anything else.
std::optional<std::chrono::system_clock::time_point> ParseWallClockStart(std::string_view text);

// The machine's clock, or the clock fixed at `fixed_start`.
engine::WallClock ApplicationWallClock(
    std::optional<std::chrono::system_clock::time_point> fixed_start);

}  // namespace rillwright
