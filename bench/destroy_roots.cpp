// Destroying N top-level objects, per object, as N grows: one by one in creation order, and by
// unloading the scene that holds them. Each object carries a per-frame component, as level
// objects do. Only the destruction is timed; building the objects is not.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/bench_world.h"
#include "bench/support/ratio_report.h"
#include "engine/base/object.h"
#include "engine/base/scene.h"

namespace {

using rwbench::BenchWorld;
using Clock = std::chrono::steady_clock;

struct Ticker : engine::Component {
    RW_COMPONENT("Bench.Ticker")
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

void MakeRoots(int64_t count) {
    for (int64_t i = 0; i < count; ++i)
        engine::Object::Create("Root")->AddComponent<Ticker>();
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DestroyRootsOneByOne(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) {
        MakeRoots(state.range(0));
        world.Frame();
        auto roots = world.world().activeScene()->GetRootObjects();
        const auto start = Clock::now();
        for (engine::Object* root : roots)
            engine::DestroyImmediate(root);
        state.SetIterationTime(SecondsSince(start));
        world.Frame();  // frees the memory
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnloadSceneOfRoots(benchmark::State& state) {
    BenchWorld world;
    const int64_t count = state.range(0);
    world.world().SetBuildList({"Main", "Level"});
    world.world().RegisterSceneBuilder("Level", [count](engine::Scene&) {
        MakeRoots(count);
        return true;
    });
    for (auto _ : state) {
        world.world().LoadSceneAsync("Level");
        world.Frames(2);
        world.world().UnloadSceneAsync("Level");
        const auto start = Clock::now();
        world.Frame();  // the scene phase unloads it
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DestroyRootsOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    using rwbench::Goal;
    const std::vector<rwbench::Ratio> ratios = {
        {"destroy one by one, per root: 100,000 / 1,000 roots",
         {"BM_DestroyRootsOneByOne/100000", 100000},
         {"BM_DestroyRootsOneByOne/1000", 1000},
         Goal::AtMost,
         2.0},
        {"scene unload, per root: 100,000 / 1,000 roots",
         {"BM_UnloadSceneOfRoots/100000", 100000},
         {"BM_UnloadSceneOfRoots/1000", 1000},
         Goal::AtMost,
         2.0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios);
}
