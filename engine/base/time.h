#pragma once
// Frame time. Everything is held as integer microseconds; float seconds are derived on read.
// - Scaled delta = unscaled delta x time scale; a time scale of 0 freezes scaled time.
// - Inside the physics phase `deltaTime` reads the fixed step.
// - `realtimeSinceStartup` is unscaled, monotonic time from the injectable clock: the headless
//   driver advances it exactly by the deltas it steps with.
// - `LocalNow` is the local wall clock (injectable; by default the simulated clock from a fixed
//   epoch, 2026-01-01T00:00:00Z, so runs are deterministic). It is for display and dates, never
//   for waiting.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

struct TimeState {
    int64_t unscaled_delta_us = 0;
    int64_t delta_us = 0;
    int64_t time_us = 0;           // scaled, since start
    int64_t unscaled_time_us = 0;  // since start
    int64_t fixed_delta_us = 20000;
    int64_t maximum_delta_us = 333333;  // cap of the physics accumulator per frame
    int64_t fixed_time_us = 0;
    double time_scale = 1.0;
    int64_t frame_count = 0;
    bool in_physics_step = false;
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static int64_t frameCount();

    static int64_t deltaUs();
    static int64_t timeUs();
    static int64_t unscaledTimeUs();
    static int64_t realtimeUs() { return unscaledTimeUs(); }

    static std::chrono::system_clock::time_point LocalNow();
    // Replaces the wall clock; an empty function restores the deterministic default.
    static void SetWallClock(WallClock clock);
    // A wall clock that reads `start` plus the current world's unscaled time since start (just
    // `start` while no world exists): the same instants on every run with the same frames.
    static WallClock SimulatedWallClock(std::chrono::system_clock::time_point start);
};

}  // namespace engine
