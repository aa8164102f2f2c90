// A steady frame of the shipped application: booted from content/ with the executable's own
// start-up table, run until the loader has handed over to the game and the splash is gone, then
// timed frame by frame at 60 Hz. The build's scene list holds no level yet, so the frame is the
// framework's (UI windows, analytics time and heartbeat, the ad scheduler, the dispatcher) around
// an empty game; once levels and the autoplay bot land, the level frame joins it here.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/startup_table.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/ratio_report.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "shell/qorv_application.h"
#include "shell/qorv_game_core.h"

namespace {

using CoreState = Qorv::QorvCore::Scripts::Core::QorvGameCore::CoreState;
using Qorv::QorvCore::Scripts::Core::QorvGameCore;

constexpr int64_t kFrameUs = 16667;

void BM_ApplicationFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "rillwright-bench-app";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(log);
    {
        engine::World world;
        Qorv::QorvCore::Scripts::Core::ApplicationOptions options;
        options.content_root = RW_CONTENT_DIR;
        options.data_folder = data.string();
        options.modules = rillwright::ApplicationStartupModules();
        options.register_types = &rillwright::RegisterApplicationTypes;
        Qorv::QorvCore::Scripts::Core::StartApplication(world, options);
        for (int i = 0; i < 60 * 30 && QorvGameCore::State() != CoreState::LoadedAllSystems; ++i)
            world.Step(kFrameUs);
        world.RunFrames(60 * 3, kFrameUs);  // the hand-over, the splash's unload, warm buffers
        if (QorvGameCore::State() != CoreState::LoadedAllSystems)
            state.SkipWithError("the application did not finish starting up");
        rwbench::AllocationScope allocations;
        for (auto _ : state)
            world.Step(kFrameUs);
        state.counters["allocs/frame"] = benchmark::Counter(
            static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
    }
    state.counters["errors"] = static_cast<double>(log->ErrorCount());
    engine::Log::RemoveSink(log);
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_ApplicationFrame);

}  // namespace

int main(int argc, char** argv) {
    const std::vector<rwbench::Ratio> ratios = {
        {"steady application frame / a 60 Hz frame (16.67 ms)",
         {"BM_ApplicationFrame"},
         {"", 1.0, 16.667e6},
         rwbench::Goal::AtMost,
         0.01},
    };
    const std::vector<rwbench::CounterLimit> limits = {
        {"allocations per steady application frame", "BM_ApplicationFrame", "allocs/frame", 0},
        {"error lines logged in the run", "BM_ApplicationFrame", "errors", 0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios, limits);
}
