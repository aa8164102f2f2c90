// Frames of the shipped application, booted from content/ with the executable's own start-up
// table on a fresh save folder, at 60 Hz:
// - a steady frame once the loader has handed over and the splash is gone: the framework (UI
//   windows, analytics time and heartbeat, the ad scheduler, the dispatcher) around the first
//   level, which nobody touches;
// - a level frame while the autoplay bot plays the shipped levels one after another. Only the
//   world's step is timed and counted: the bot reads the level and moves its finger before each
//   frame, which on a device is the player's hand and costs the game nothing. Frames without a
//   level in play (loading, a level's end sequence and the next level's load) run untimed.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/application_boot.h"
#include "autoplay/bot.h"
#include "bench/support/ratio_report.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "sdk/app_review.h"
#include "sdk/drav_fjorn_sdk.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "tests/support/allocation_counter.h"

namespace {

using CoreState = Qorv::QorvCore::Scripts::Core::QorvGameCore::CoreState;
using Qorv::QorvCore::Scripts::Core::QorvGameCore;
using rillwright::autoplay::Bot;

constexpr int64_t kFrameUs = 16667;
constexpr uint32_t kSeed = 11;
// Far more frames than a level's end sequence and the next level's load take.
constexpr int kMaxFramesBetweenLevels = 60 * 60;

// Counts error lines and keeps none, so that the count adds no allocation to a frame that logs.
class ErrorCountingSink final : public engine::LogSink {
public:
    void Write(const engine::LogLine& line) override {
        if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Exception)
            ++errors_;
    }
    size_t errors() const { return errors_; }

private:
    std::atomic<size_t> errors_ = 0;
};

// The application started on a fresh save folder, with the error lines of the run counted; the
// folder and the log sink go when it ends.
class BenchApplication {
public:
    explicit BenchApplication(const std::string& name)
        : data_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        engine::Log::AddSink(log_);
        sdk::ReviewManager::Reset();
        sdk::DefaultAnalytics::Reset();
        world_ = std::make_unique<engine::World>();
        rillwright::BootApplication(*world_, {RW_CONTENT_DIR, data_.string(), kSeed, {}});
    }
    ~BenchApplication() {
        world_.reset();
        engine::Log::RemoveSink(log_);
        std::filesystem::remove_all(data_);
    }
    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

    engine::World& world() { return *world_; }
    // Error lines so far, the world's teardown included once it has gone.
    size_t errors() const { return log_->errors(); }
    void End() { world_.reset(); }

private:
    std::filesystem::path data_;
    std::shared_ptr<ErrorCountingSink> log_ = std::make_shared<ErrorCountingSink>();
    std::unique_ptr<engine::World> world_;
};

void BM_ApplicationFrame(benchmark::State& state) {
    BenchApplication app("rillwright-bench-app");
    engine::World& world = app.world();
    for (int i = 0; i < 60 * 30 && QorvGameCore::State() != CoreState::LoadedAllSystems; ++i)
        world.Step(kFrameUs);
    world.RunFrames(60 * 3, kFrameUs);  // the hand-over, the splash's unload, warm buffers
    if (QorvGameCore::State() != CoreState::LoadedAllSystems)
        state.SkipWithError("the application did not finish starting up");
    rwalloc::AllocationScope allocations;
    for (auto _ : state)
        world.Step(kFrameUs);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                        benchmark::Counter::kAvgIterations);
    app.End();
    state.counters["errors"] = static_cast<double>(app.errors());
}

bool LevelInPlay(const Bot& bot) {
    return bot.level() && bot.level()->alive() && !bot.level()->ending();
}

void BM_LevelFrame(benchmark::State& state) {
    BenchApplication app("rillwright-bench-level");
    engine::World& world = app.world();
    Bot bot;
    uint64_t allocations = 0;
    for (auto _ : state) {
        int untimed = 0;
        for (bot.Step(); !LevelInPlay(bot) && untimed < kMaxFramesBetweenLevels; bot.Step()) {
            world.Step(kFrameUs);
            ++untimed;
        }
        if (!LevelInPlay(bot)) {
            state.SkipWithError("no level came into play");
            break;
        }
        const uint64_t allocations_before = rwalloc::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrameUs);
        const auto end = std::chrono::steady_clock::now();
        allocations += rwalloc::AllocationCount() - allocations_before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["levels"] = static_cast<double>(bot.levelsStarted());
    app.End();
    state.counters["errors"] = static_cast<double>(app.errors());
}

BENCHMARK(BM_ApplicationFrame);
BENCHMARK(BM_LevelFrame)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const std::vector<rwbench::Ratio> ratios = {
        {"steady application frame / a 60 Hz frame (16.67 ms)",
         {"BM_ApplicationFrame"},
         {"", 1.0, 16.667e6},
         rwbench::Goal::AtMost,
         0.01},
        {"level frame with the bot playing / a 60 Hz frame (16.67 ms)",
         {"BM_LevelFrame"},
         {"", 1.0, 16.667e6},
         rwbench::Goal::AtMost,
         0.01},
    };
    const std::vector<rwbench::CounterLimit> limits = {
        {"allocations per steady application frame", "BM_ApplicationFrame", "allocs/frame", 0},
        {"error lines logged in the run", "BM_ApplicationFrame", "errors", 0},
        {"allocations per level frame", "BM_LevelFrame", "allocs/frame", 0},
        {"error lines logged while the bot played", "BM_LevelFrame", "errors", 0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios, limits);
}
