// Per-frame costs of everything that runs code once a frame, each against the engine's own
// per-frame call over the same number of objects:
// - the engine's OnFrame call against a plain loop of virtual calls (the floor);
// - the framework's update queue (QorvUpdateLoop) against the engine's call;
// - a routine and a task that each wait one frame, resumed every frame, and a bare coroutine
//   resumed from a list, the floor under both;
// and the cost of ending routines that share one owner, per routine, as their number grows.
// Every world here has only the asynchronous modules, so a frame holds the calls and little else.
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/bench_world.h"
#include "bench/support/plain_callee.h"
#include "bench/support/ratio_report.h"
#include "core/base/qorv_behavior.h"
#include "engine/async/routine.h"
#include "engine/async/task_waits.h"
#include "engine/base/object.h"
#include "tests/support/allocation_counter.h"

namespace {

using Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior::QorvTestUpdate;
using Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior::QorvUpdateLoop;
using rwbench::BenchWorld;
using rwbench::Modules;

// --- the floor: a plain loop of virtual calls ---------------------------------------------------

void BM_PlainVirtualLoop(benchmark::State& state) {
    const auto n = state.range(0);
    std::vector<std::unique_ptr<rwbench::PlainCallee>> callees;
    for (int64_t i = 0; i < n; ++i)
        callees.push_back(rwbench::MakePlainCallee());
    for (auto _ : state) {
        for (auto& c : callees)
            c->OnFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// --- the engine's per-frame call ----------------------------------------------------------------

struct Ticker : engine::Component {
    RW_COMPONENT("Bench.Ticker")
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

// Runs frames of `world` in the timed loop and reports allocations per frame.
void TimeFrames(benchmark::State& state, BenchWorld& world, int64_t callees) {
    world.Frames(3);  // start phase, first calls, warm lists
    rwalloc::AllocationScope allocations;
    for (auto _ : state)
        world.Frame();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.count()),
                                                        benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * callees);
}

void BM_EngineFrameCall(benchmark::State& state) {
    BenchWorld world(Modules::Async);
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::Object::Create("Ticker")->AddComponent<Ticker>();
    TimeFrames(state, world, state.range(0));
}

// --- the framework's update queue ----------------------------------------------------------------

void BM_UpdateQueue(benchmark::State& state) {
    BenchWorld world(Modules::Async);
    QorvUpdateLoop::InstantiateSingleton(true);
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::Object::Create("Behaviour")->AddComponent<QorvTestUpdate>();
    TimeFrames(state, world, state.range(0));
}

// --- routines and tasks that wait one frame ------------------------------------------------------

struct Spinner : engine::Component {
    RW_COMPONENT("Bench.Spinner")
    int ticks = 0;
    static engine::Routine Spin(Spinner* self) {
        for (;;) {
            ++self->ticks;
            co_await engine::NextFrame();
        }
    }
};

void BM_RoutineResume(benchmark::State& state) {
    BenchWorld world(Modules::Async);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* spinner = engine::Object::Create("Spinner")->AddComponent<Spinner>();
        engine::StartRoutine(*spinner, Spinner::Spin(spinner));
    }
    TimeFrames(state, world, state.range(0));
}

engine::FireAndForget SpinTask(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await engine::Yield();
    }
}

void BM_TaskResume(benchmark::State& state) {
    BenchWorld world(Modules::Async);
    std::vector<int> ticks(static_cast<size_t>(state.range(0)));
    for (int& t : ticks)
        SpinTask(&t);
    TimeFrames(state, world, state.range(0));
}

// --- the floor under both: a bare coroutine that files itself on a list, resumed from it ---------
// No scheduler, no thread check, no clock: what resuming any coroutine once a frame costs.

struct BareResumeList {
    std::vector<std::coroutine_handle<>> waiting, resuming;
};

struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };
};

struct FileOn {
    BareResumeList* list;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { list->waiting.push_back(h); }
    void await_resume() const noexcept {}
};

BareCoroutine BareSpin(BareResumeList* list, int* ticks) {
    for (;;) {
        ++*ticks;
        co_await FileOn{list};
    }
}

void BM_BareCoroutineResume(benchmark::State& state) {
    BareResumeList list;
    std::vector<int> ticks(static_cast<size_t>(state.range(0)));
    for (int& t : ticks)
        BareSpin(&list, &t);
    for (auto _ : state) {
        list.resuming.swap(list.waiting);
        for (std::coroutine_handle<> h : list.resuming)
            h.resume();
        list.resuming.clear();
    }
    for (std::coroutine_handle<> h : list.waiting)
        h.destroy();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- ending routines that share one owner -------------------------------------------------------

engine::Routine OneFrame() {
    co_await engine::NextFrame();
}

// Starts `range(0)` one-frame routines on one component and runs the frame in which they all end.
void BM_RoutineEndOnOneOwner(benchmark::State& state) {
    BenchWorld world(Modules::Async);
    auto* owner = engine::Object::Create("Owner")->AddComponent<Ticker>();
    world.Frames(2);
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i)
            engine::StartRoutine(*owner, OneFrame());
        world.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int64_t kSizes[] = {100, 1000, 10000};

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
}

BENCHMARK(BM_PlainVirtualLoop)->Apply(Sizes);
BENCHMARK(BM_EngineFrameCall)->Apply(Sizes);
BENCHMARK(BM_UpdateQueue)->Apply(Sizes);
BENCHMARK(BM_RoutineResume)->Apply(Sizes);
BENCHMARK(BM_TaskResume)->Apply(Sizes);
BENCHMARK(BM_BareCoroutineResume)->Apply(Sizes);
BENCHMARK(BM_RoutineEndOnOneOwner)->Arg(1000)->Arg(20000);

}  // namespace

int main(int argc, char** argv) {
    using rwbench::Goal;
    const std::vector<rwbench::Ratio> ratios = {
        {"engine per-frame call / plain virtual loop, 10,000 objects",
         {"BM_EngineFrameCall/10000"},
         {"BM_PlainVirtualLoop/10000"},
         Goal::AtMost,
         1.5},
        {"update queue / engine per-frame call, 10,000 behaviours",
         {"BM_UpdateQueue/10000"},
         {"BM_EngineFrameCall/10000"},
         Goal::AtMost,
         1.5},
        {"one-frame routine resume / engine per-frame call, 10,000",
         {"BM_RoutineResume/10000"},
         {"BM_EngineFrameCall/10000"},
         Goal::AtMost,
         3.0},
        {"one-frame task resume / engine per-frame call, 10,000",
         {"BM_TaskResume/10000"},
         {"BM_EngineFrameCall/10000"},
         Goal::AtMost,
         2.0},
        {"bare coroutine resume (the floor of both) / engine per-frame call, 10,000",
         {"BM_BareCoroutineResume/10000"},
         {"BM_EngineFrameCall/10000"}},
        {"ending routines on one owner, per routine: 20,000 / 1,000",
         {"BM_RoutineEndOnOneOwner/20000", 20000},
         {"BM_RoutineEndOnOneOwner/1000", 1000},
         Goal::AtMost,
         2.0},
    };
    const std::vector<rwbench::CounterLimit> limits = {
        {"allocations per frame, engine calls", "BM_EngineFrameCall/10000", "allocs/frame", 0},
        {"allocations per frame, update queue", "BM_UpdateQueue/10000", "allocs/frame", 0},
        {"allocations per frame, routine resumes", "BM_RoutineResume/10000", "allocs/frame", 0},
        {"allocations per frame, task resumes", "BM_TaskResume/10000", "allocs/frame", 0},
    };
    return rwbench::RunBenchmarks(argc, argv, ratios, limits);
}
