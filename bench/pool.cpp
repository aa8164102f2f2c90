// The object pool against making and destroying objects: a batch of pickups is taken from the
// pool and returned to it (or instantiated from the same template and destroyed), then a frame
// runs, in every iteration. The template is a pickup as the level has them: a kinematic body, a
// trigger sphere, a pool listener and a child with a per-frame component. Allocations are counted
// per take-and-return pair once the pool is warm.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.h"
#include "bench/support/bench_world.h"
#include "bench/support/ratio_report.h"
#include "engine/base/object.h"
#include "engine/physics/physics.h"
#include "game/i_pool.h"
#include "game/pool_manager.h"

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

void TakeAndReturnBatch(engine::Object* pickup, engine::Object* (&taken)[kBatch]) {
    for (int i = 0; i < kBatch; ++i)
        taken[i] = PoolManager::GetPool(pickup, Spot(i));
    for (engine::Object* o : taken)
        PoolManager::SetPool(o);
}

void BM_PoolTakeReturn(benchmark::State& state) {
    BenchWorld world;
    engine::Object* pickup = MakePickupTemplate();
    engine::Object* taken[kBatch];
    for (int warm = 0; warm < 3; ++warm) {
        TakeAndReturnBatch(pickup, taken);
        world.Frame();
    }
    rwbench::AllocationScope allocations;
    for (auto _ : state) {
        TakeAndReturnBatch(pickup, taken);
        world.Frame();
    }
    const double pairs = static_cast<double>(state.iterations()) * kBatch;
    state.counters["allocs/pair"] = static_cast<double>(allocations.count()) / pairs;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_InstantiateDestroy(benchmark::State& state) {
    BenchWorld world;
    engine::Object* pickup = MakePickupTemplate();
    world.Frame();
    rwbench::AllocationScope allocations;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            engine::Destroy(world.world().Instantiate(*pickup, Spot(i), glm::quat(1, 0, 0, 0)));
        world.Frame();
    }
    const double pairs = static_cast<double>(state.iterations()) * kBatch;
    state.counters["allocs/pair"] = static_cast<double>(allocations.count()) / pairs;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_PoolTakeReturn);
BENCHMARK(BM_InstantiateDestroy);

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
