/*
 * Answers time queries from the current world's integer microsecond counters. deltaTime and time
 * switch to the fixed-step counters during a physics step, while the microsecond getters keep
 * reading the frame's values. The wall clock is one function shared by all worlds; when it is
 * empty, LocalNow derives the instant from unscaled time.
 */
#include "engine/base/time.h"

#include "engine/base/world.h"

namespace engine {
namespace {

WallClock g_wall_clock;

// 2026-01-01T00:00:00Z: the deterministic default wall clock starts here.
constexpr int64_t kDefaultEpochSeconds = 1767225600;

const TimeState& State() {
    return World::Current().time();
}
float Seconds(int64_t us) {
    // Divides in double and narrows last, since a float holds whole numbers exactly only up to
    // 16777216, under 17 seconds of microseconds.
    return static_cast<float>(static_cast<double>(us) / 1e6);
}
std::chrono::system_clock::time_point SimulatedNow(std::chrono::system_clock::time_point start) {
    return start + std::chrono::microseconds(World::HasCurrent() ? State().unscaled_time_us : 0);
}

}  // namespace

float Time::deltaTime() {
    const auto& s = State();
    return Seconds(s.in_physics_step ? s.fixed_delta_us : s.delta_us);
}
float Time::unscaledDeltaTime() {
    return Seconds(State().unscaled_delta_us);
}
float Time::time() {
    const auto& s = State();
    return Seconds(s.in_physics_step ? s.fixed_time_us : s.time_us);
}
float Time::unscaledTime() {
    return Seconds(State().unscaled_time_us);
}
float Time::fixedDeltaTime() {
    return Seconds(State().fixed_delta_us);
}
float Time::realtimeSinceStartup() {
    return Seconds(State().unscaled_time_us);
}
float Time::timeScale() {
    return static_cast<float>(State().time_scale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, which freezes scaled time.
    World::Current().time().time_scale = scale < 0 ? 0 : scale;
}
void Time::SetFixedDeltaTime(float seconds) {
    World::Current().time().fixed_delta_us = static_cast<int64_t>(seconds * 1e6);
}
int64_t Time::frameCount() {
    return State().frame_count;
}
int64_t Time::deltaUs() {
    return State().delta_us;
}
int64_t Time::timeUs() {
    return State().time_us;
}
int64_t Time::unscaledTimeUs() {
    return State().unscaled_time_us;
}

std::chrono::system_clock::time_point Time::LocalNow() {
    if (g_wall_clock) return g_wall_clock();
    return SimulatedNow(
        std::chrono::system_clock::time_point(std::chrono::seconds(kDefaultEpochSeconds)));
}

WallClock Time::SimulatedWallClock(std::chrono::system_clock::time_point start) {
    // The lambda copies `start` but looks up the world on each call, so it follows whichever world
    // is current then.
    return [start] { return SimulatedNow(start); };
}

void Time::SetWallClock(WallClock clock) {
    g_wall_clock = std::move(clock);
}

}  // namespace engine
