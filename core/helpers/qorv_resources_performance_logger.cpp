/*
 * Wraps resource loading calls in a stopwatch and logs how long they took. Each loading method
 * builds a label from its arguments and passes it with a lambda to Timed, which runs the
 * ResourceLoader version, logs the label with the time from FormatElapsed and returns the result.
 * Install sets an instance as the loader of engine::Resources.
 */
#include "core/helpers/qorv_resources_performance_logger.h"

#include <cstdio>

#include "engine/base/log.h"

namespace Qorv::QorvCore {
namespace {

using Clock = std::chrono::steady_clock;

// Changes only the label: for an empty type the loader itself still gets the empty text.
std::string TypeText(std::string_view type) {
    return type.empty() ? std::string("Asset") : std::string(type);
}

std::string AssetText(const engine::Asset* asset) {
    // A destroyed asset also reads as "null", since its name must not be asked for any more.
    if (!asset || !asset->IsAlive()) return "null";
    return asset->name() + " (" + std::string(asset->AssetType()) + ")";
}

// Runs `call`, logs "<label> Time: <elapsed>" and hands back the call's result.
template <class Call>
auto Timed(const std::string& label, Call call) {
    // The label is already built by now, so that work is not measured. If the call throws, nothing
    // is logged.
    const auto start = Clock::now();
    // A void result cannot be stored in a variable, so Unload needs a branch of its own.
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        engine::Log::Info(label + " Time: " +
                          QorvResourcesPerformanceLogger::FormatElapsed(Clock::now() - start));
    } else {
        auto result = call();
        engine::Log::Info(label + " Time: " +
                          QorvResourcesPerformanceLogger::FormatElapsed(Clock::now() - start));
        return result;
    }
}

}  // namespace

std::vector<engine::Asset*> QorvResourcesPerformanceLogger::FindObjectsOfType(
    std::string_view type) {
    // The qualified name picks ResourceLoader's own version, so the lambda does not come back into
    // this method.
    return Timed("FindObjectsOfTypeAll(" + TypeText(type) + ")",
                 [&] { return ResourceLoader::FindObjectsOfType(type); });
}

engine::Asset* QorvResourcesPerformanceLogger::FindShader(std::string_view name) {
    return Timed("FindShaderByName(" + std::string(name) + ")",
                 [&] { return ResourceLoader::FindShader(name); });
}

engine::Asset* QorvResourcesPerformanceLogger::Load(std::string_view name, std::string_view type) {
    return Timed("Load(" + std::string(name) + ", " + TypeText(type) + ")",
                 [&] { return ResourceLoader::Load(name, type); });
}

std::vector<engine::Asset*> QorvResourcesPerformanceLogger::LoadAll(std::string_view type,
                                                                    std::string_view folder) {
    return Timed("LoadAll(" + std::string(folder) + ", " + TypeText(type) + ")",
                 [&] { return ResourceLoader::LoadAll(type, folder); });
}

std::shared_ptr<engine::ResourceRequest> QorvResourcesPerformanceLogger::LoadAsync(
    std::string_view name, std::string_view type) {
    // The time ends when the request is returned; loading that goes on afterwards is not counted.
    return Timed("LoadAsync(" + std::string(name) + ", " + TypeText(type) + ")",
                 [&] { return ResourceLoader::LoadAsync(name, type); });
}

void QorvResourcesPerformanceLogger::Unload(engine::Asset* asset) {
    // Described before the call: the asset is gone afterwards.
    Timed("UnloadAsset(" + AssetText(asset) + ")", [&] { ResourceLoader::Unload(asset); });
}

void QorvResourcesPerformanceLogger::Install() {
    engine::Resources::SetLoader(std::make_shared<QorvResourcesPerformanceLogger>());
}

std::string QorvResourcesPerformanceLogger::FormatElapsed(std::chrono::nanoseconds elapsed) {
    using namespace std::chrono;
    const bool negative = elapsed < nanoseconds{0};
    // Works on the absolute value and drops anything below 100 ns: 1.5 s is 15,000,000 ticks, so
    // second 1 and fraction 5,000,000, printed as "00:00:01.5000000".
    const int64_t ticks = (negative ? -elapsed : elapsed).count() / 100;  // 100 ns ticks
    const int64_t total_seconds = ticks / 10'000'000;
    const int64_t fraction = ticks % 10'000'000;
    const int64_t days_part = total_seconds / 86'400;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%07lld",
                  static_cast<long long>(total_seconds / 3600 % 24),
                  static_cast<long long>(total_seconds / 60 % 60),
                  static_cast<long long>(total_seconds % 60), static_cast<long long>(fraction));
    std::string out = negative ? "-" : "";
    // Days appear only from 24 hours on: 90,061 s prints as "1.01:01:01.0000000".
    if (days_part > 0) out += std::to_string(days_part) + ".";
    return out + buffer;
}

}  // namespace Qorv::QorvCore
