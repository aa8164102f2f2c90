// Physics queries and trigger steps as the level grows. The field is a square lattice of static
// sphere colliders 3 units apart on the ground, the density of a level; its size is the
// benchmark's argument. Queries:
// - an overlap that finds nothing, between four lattice points (the grid leaves a handful of
//   candidates), and one that finds one collider;
// - the same miss right after one body has moved (as in a frame where the player walks);
// - a 20-unit diagonal ray above the lattice that hits nothing, a ray along a row that hits the
//   first collider, and an endless diagonal ray above the lattice;
// Trigger steps (one physics step per frame, every contact staying):
// - zones of 100 bodies each, the argument being the number of contacts;
// - 100 contacts among a lattice of the argument's size;
// - disabling and enabling one collider while the argument's number of contacts stand.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "bench/support/bench_world.h"
#include "bench/support/ratio_report.h"
#include "engine/base/object.h"
#include "engine/physics/physics.h"
#include "tests/support/allocation_counter.h"

namespace {

using engine::Physics;
using rwbench::BenchWorld;

constexpr float kSpacing = 3.0f;
constexpr int64_t kBodiesPerZone = 100;

struct ContactCounter : engine::Component {
    RW_COMPONENT("Bench.ContactCounter")
    int stays = 0;
    void OnContactStay(engine::Collider&) override { ++stays; }
};

int64_t Side(int64_t colliders) {
    return static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(colliders))));
}

// `count` static spheres of radius 0.5 on a lattice starting at `origin`.
void MakeLattice(int64_t count, const glm::vec3& origin = glm::vec3(0.0f)) {
    const int64_t side = Side(count);
    for (int64_t i = 0; i < count; ++i) {
        engine::Object* o = engine::Object::Create("Node");
        o->transform().SetPosition(origin + glm::vec3(static_cast<float>(i % side) * kSpacing, 0.0f,
                                                      static_cast<float>(i / side) * kSpacing));
        o->AddComponent<engine::SphereCollider>(0.5f);
    }
}

// The middle of the lattice, on a lattice point.
glm::vec3 Middle(int64_t colliders) {
    const float m = static_cast<float>(Side(colliders) / 2) * kSpacing;
    return {m, 0.0f, m};
}

engine::Object* MakeBody(const glm::vec3& position) {
    engine::Object* o = engine::Object::Create("Body");
    o->transform().SetPosition(position);
    o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
    o->AddComponent<engine::SphereCollider>(0.25f);
    o->AddComponent<ContactCounter>();
    return o;
}

// `contacts` bodies in zones of kBodiesPerZone, each zone a box trigger, placed away from the
// lattice (below it).
void MakeZones(int64_t contacts) {
    const int64_t zones = (contacts + kBodiesPerZone - 1) / kBodiesPerZone;
    for (int64_t z = 0; z < zones; ++z) {
        const glm::vec3 centre(static_cast<float>(z % 100) * 20.0f, -50.0f,
                               static_cast<float>(z / 100) * 20.0f);
        engine::Object* zone = engine::Object::Create("Zone");
        zone->transform().SetPosition(centre);
        zone->AddComponent<engine::BoxCollider>(glm::vec3(8.0f))->SetTrigger(true);
        zone->AddComponent<ContactCounter>();
        for (int64_t b = 0; b < kBodiesPerZone && z * kBodiesPerZone + b < contacts; ++b)
            MakeBody(centre + glm::vec3(static_cast<float>(b % 10) * 0.6f - 3.0f, 0.0f,
                                        static_cast<float>(b / 10) * 0.6f - 3.0f));
    }
}

// One frame of exactly one physics step.
constexpr int64_t kStepUs = 20000;

void BM_OverlapMiss(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    world.Frames(2);
    const glm::vec3 between = Middle(state.range(0)) + glm::vec3(kSpacing / 2, 0, kSpacing / 2);
    engine::Collider* found[8];
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(between, 0.6f, found));
}

void BM_OverlapHit(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    world.Frames(2);
    const glm::vec3 on = Middle(state.range(0));
    engine::Collider* found[8];
    Physics::OverlapSphereNonAlloc(on, 0.6f, found);  // the query's buffers grow once
    rwalloc::AllocationScope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(on, 0.6f, found));
    state.counters["allocs/query"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                        benchmark::Counter::kAvgIterations);
}

void BM_OverlapMissAfterMove(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    engine::Object* walker = MakeBody(glm::vec3(-10.0f, 0.0f, -10.0f));
    world.Frames(2);
    const glm::vec3 between = Middle(state.range(0)) + glm::vec3(kSpacing / 2, 0, kSpacing / 2);
    engine::Collider* found[8];
    float x = -10.0f;
    for (auto _ : state) {
        x = x > 10.0f ? -10.0f : x + 0.1f;
        walker->transform().SetPosition({x, 0.0f, -10.0f});
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(between, 0.6f, found));
    }
}

void BM_RaycastMiss(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    world.Frames(2);
    const glm::vec3 origin = Middle(state.range(0)) + glm::vec3(0.0f, 2.0f, 0.0f);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast(origin, diagonal, 20.0f));
}

void BM_RaycastHit(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    world.Frames(2);
    const glm::vec3 origin = Middle(state.range(0)) + glm::vec3(kSpacing / 2, 0.0f, 0.0f);
    engine::RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast(origin, {1.0f, 0.0f, 0.0f}, hit, 20.0f));
}

void BM_RaycastEndless(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    world.Frames(2);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({0.0f, 2.0f, 0.0f}, diagonal));
}

// Runs one-step frames in the timed loop and reports allocations per step.
void TimeSteps(benchmark::State& state, BenchWorld& world) {
    for (int i = 0; i < 3; ++i)
        world.world().Step(kStepUs);  // enter, then stays; warm buffers
    rwalloc::AllocationScope allocations;
    for (auto _ : state)
        world.world().Step(kStepUs);
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(Physics::Module()->contactCount());
}

void BM_TriggerStep(benchmark::State& state) {
    BenchWorld world;
    MakeZones(state.range(0));
    TimeSteps(state, world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TriggerStepAmongColliders(benchmark::State& state) {
    BenchWorld world;
    MakeLattice(state.range(0));
    MakeZones(100);
    TimeSteps(state, world);
}

void BM_ToggleColliderAmongContacts(benchmark::State& state) {
    BenchWorld world;
    MakeZones(state.range(0));
    engine::Object* lone = MakeBody(glm::vec3(0.0f, 100.0f, 0.0f));
    auto* collider = lone->GetComponent<engine::Collider>();
    for (int i = 0; i < 3; ++i)
        world.world().Step(kStepUs);
    for (auto _ : state) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
}

BENCHMARK(BM_OverlapMiss)->Apply(Sizes);
BENCHMARK(BM_OverlapHit)->Apply(Sizes);
BENCHMARK(BM_OverlapMissAfterMove)->Apply(Sizes);
BENCHMARK(BM_RaycastMiss)->Apply(Sizes);
BENCHMARK(BM_RaycastHit)->Apply(Sizes);
BENCHMARK(BM_RaycastEndless)->Apply(Sizes);
BENCHMARK(BM_TriggerStep)->Apply(Sizes);
BENCHMARK(BM_TriggerStepAmongColliders)->Apply(Sizes);
BENCHMARK(BM_ToggleColliderAmongContacts)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    using rwbench::Goal;
    auto by_size = [](const char* what, const std::string& name, Goal goal, double target,
                      bool per_item = false) {
        const std::string big = name + "/10000";
        const std::string small = name + "/100";
        return rwbench::Ratio{
            what, {big, per_item ? 10000.0 : 1.0}, {small, per_item ? 100.0 : 1.0}, goal, target};
    };
    const std::vector<rwbench::Ratio> ratios = {
        by_size("overlap finding nothing: 10,000 / 100 colliders", "BM_OverlapMiss", Goal::AtMost,
                2.0),
        by_size("overlap finding one: 10,000 / 100 colliders", "BM_OverlapHit", Goal::None, 0),
        by_size("overlap after one move: 10,000 / 100 colliders", "BM_OverlapMissAfterMove",
                Goal::None, 0),
        by_size("20-unit ray finding nothing: 10,000 / 100 colliders", "BM_RaycastMiss", Goal::None,
                0),
        by_size("ray hitting the nearest: 10,000 / 100 colliders", "BM_RaycastHit", Goal::None, 0),
        by_size("endless ray across the field: 10,000 / 100 colliders", "BM_RaycastEndless",
                Goal::None, 0),
        by_size("trigger step, per contact: 10,000 / 100 contacts", "BM_TriggerStep", Goal::AtMost,
                2.0, true),
        {"trigger step, per contact: 100,000 / 100 contacts",
         {"BM_TriggerStep/100000", 100000},
         {"BM_TriggerStep/100", 100},
         Goal::AtMost,
         2.0},
        // Past the caches both sides cost memory reads alike, so this one shows the growth alone.
        {"trigger step, per contact: 100,000 / 10,000 contacts",
         {"BM_TriggerStep/100000", 100000},
         {"BM_TriggerStep/10000", 10000},
         Goal::None,
         0},
        by_size("trigger step of 100 contacts: 10,000 / 100 colliders",
                "BM_TriggerStepAmongColliders", Goal::None, 0),
        by_size("disable and enable one collider: 10,000 / 100 contacts",
                "BM_ToggleColliderAmongContacts", Goal::None, 0),
    };
    const std::vector<rwbench::CounterLimit> limits = {
        {"allocations per overlap query", "BM_OverlapHit/10000", "allocs/query", 0},
        {"allocations per trigger step, 10,000 contacts", "BM_TriggerStep/10000", "allocs/step", 0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios, limits);
}
