// The object pool against making and destroying objects: in every iteration a batch of pickups
// is taken from the pool (or instantiated from the same template), lives for a frame, is
// returned to the pool (or destroyed at once), and another frame runs. Only the takes and
// returns (or the copies and destroys) are timed; the frames are not, and neither is freeing
// the destroyed objects' memory at the end of the frame, which flatters the copies. The template is
// a pickup as the level has them: a kinematic body, a trigger sphere, a pool listener and a child
// with a per-frame component. Allocations are counted per take-and-return pair once the pool is
// warm.
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/support/bench_world.h"
#include "bench/support/ratio_report.h"
#include "engine/base/object.h"
#include "engine/physics/physics.h"
#include "game/i_pool.h"
#include "game/pool_manager.h"
#include "tests/support/allocation_counter.h"

namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using rwbench::BenchWorld;

constexpr int kBatch = 64;

struct PickupListener : engine::Component, Qorv_Rillwright::Scripts::Core::Interface::IPool {
    RW_COMPONENT("Bench.PickupListener")
    int spawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { --spawns; }
};

struct Spinner : engine::Component {
    RW_COMPONENT("Bench.Spinner")
    float angle = 0.0f;
    void OnFrame() override { angle += 1.0f; }
};

engine::Object* MakePickupTemplate() {
    engine::Object* pickup = engine::Object::CreateTemplate("PickupWood");
    pickup->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    pickup->AddComponent<engine::SphereCollider>(0.3f)->SetTrigger(true);
    pickup->AddComponent<PickupListener>();
    engine::Object* mesh = engine::Object::CreateTemplate("Mesh");
    mesh->AddComponent<Spinner>();
    mesh->transform().SetParent(&pickup->transform(), false);
    return pickup;
}

glm::vec3 Spot(int i) {
    return {static_cast<float>(i % 8) * 2.0f, 0.0f, static_cast<float>(i / 8) * 2.0f};
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns the seconds spent taking and returning.
double TakeAndReturnBatch(BenchWorld& world, engine::Object* pickup) {
    engine::Object* taken[kBatch];
    auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i)
        taken[i] = PoolManager::GetPool(pickup, Spot(i));
    double seconds = SecondsSince(start);
    world.Frame();
    start = Clock::now();
    for (engine::Object* o : taken)
        PoolManager::SetPool(o);
    seconds += SecondsSince(start);
    world.Frame();
    return seconds;
}

void BM_PoolTakeReturn(benchmark::State& state) {
    BenchWorld world;
    engine::Object* pickup = MakePickupTemplate();
    for (int warm = 0; warm < 3; ++warm)
        TakeAndReturnBatch(world, pickup);
    rwalloc::AllocationScope allocations;
    for (auto _ : state)
        state.SetIterationTime(TakeAndReturnBatch(world, pickup));
    const double pairs = static_cast<double>(state.iterations()) * kBatch;
    state.counters["allocs/pair"] = static_cast<double>(allocations.count()) / pairs;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_InstantiateDestroy(benchmark::State& state) {
    BenchWorld world;
    engine::Object* pickup = MakePickupTemplate();
    world.Frame();
    rwalloc::AllocationScope allocations;
    engine::Object* made[kBatch];
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            made[i] = world.world().Instantiate(*pickup, Spot(i), glm::quat(1, 0, 0, 0));
        double seconds = SecondsSince(start);
        world.Frame();
        start = Clock::now();
        for (engine::Object* o : made)
            engine::DestroyImmediate(o);
        seconds += SecondsSince(start);
        world.Frame();
        state.SetIterationTime(seconds);
    }
    const double pairs = static_cast<double>(state.iterations()) * kBatch;
    state.counters["allocs/pair"] = static_cast<double>(allocations.count()) / pairs;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_PoolTakeReturn)->UseManualTime();
BENCHMARK(BM_InstantiateDestroy)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    const std::vector<rwbench::Ratio> ratios = {
        {"instantiate and destroy / pool take and return, per pickup",
         {"BM_InstantiateDestroy"},
         {"BM_PoolTakeReturn"},
         rwbench::Goal::AtLeast,
         3.0},
    };
    const std::vector<rwbench::CounterLimit> limits = {
        {"allocations per pool take and return, warm", "BM_PoolTakeReturn", "allocs/pair", 0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios, limits);
}
