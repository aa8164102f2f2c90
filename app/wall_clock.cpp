/*
 * Turns an optional start instant into a clock function: simulated when the instant is present,
 * the machine's otherwise.
 */
#include "app/wall_clock.h"

#include "engine/save/save_time.h"

namespace rillwright {

std::optional<std::chrono::system_clock::time_point> ParseWallClockStart(std::string_view text) {
    const auto instant = engine::ParseSaveTime(text);
    if (!instant) return std::nullopt;
    // The explicit cast also compiles where the system clock ticks more coarsely than the parsed
    // instant; the excess digits are dropped.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(*instant);
}

engine::WallClock ApplicationWallClock(
    std::optional<std::chrono::system_clock::time_point> fixed_start) {
    if (fixed_start) return engine::Time::SimulatedWallClock(*fixed_start);
    return [] { return std::chrono::system_clock::now(); };
}

}  // namespace rillwright
