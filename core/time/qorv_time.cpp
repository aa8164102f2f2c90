/*
 * Keeps named stopwatches as start ticks in a map held by the current world, and reads the wall
 * clock as whole seconds. Starting a name overwrites its entry; reading one subtracts the entry
 * from the same real-time clock.
 */
#include "core/time/qorv_time.h"

#include <chrono>
#include <map>

#include "engine/base/time.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMicrosecond = 10;

struct QorvTimeStatics {
    // Stopwatch name -> start, in 100 ns ticks of the engine's real-time clock.
    std::map<std::string, int64_t, std::less<>> Timers;
};

QorvTimeStatics& Statics() {
    return engine::World::Current().Statics<QorvTimeStatics>();
}

int64_t NowTicks() {
    return engine::Time::realtimeUs() * kTicksPerMicrosecond;
}

}  // namespace

void QorvTime::StartTimer(std::string_view name) {
    auto& timers = Statics().Timers;
    const int64_t now = NowTicks();
    // The map's transparent comparison looks up a string_view directly, so a std::string is built
    // only for a new name.
    if (auto it = timers.find(name); it != timers.end())
        it->second = now;
    else
        timers.emplace(std::string(name), now);
}

float QorvTime::GetTime(std::string_view name) {
    const auto& timers = Statics().Timers;
    const auto it = timers.find(name);
    if (it == timers.end()) return 0.0f;
    // Subtracting as 64-bit integers before the cast keeps short spans precise however large the
    // clock has grown; 25000000 ticks give 2.5.
    return static_cast<float>(NowTicks() - it->second) / static_cast<float>(kTicksPerSecond);
}

int64_t QorvTime::CurrentTimeUtc() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               engine::Time::LocalNow().time_since_epoch())
        .count();
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
