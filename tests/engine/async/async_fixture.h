#pragma once
// A fresh World per test with the asynchronous modules, a capturing log and a phase probe, so
// tests can say exactly where something ran: Stamp() reads "<frame>:<phase>" with phases
// physics-step, physics-end (after a step's contacts), tasks, frame, routines, late, render, end
// (end of frame), audio, and "outside" between frames.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/async_modules.h"
#include "engine/base/component.h"
#include "engine/base/log.h"
#include "engine/base/module.h"
#include "engine/base/world.h"

namespace asynctest {

using Trace = std::vector<std::string>;

std::string& CurrentPhase();
// "<frame>:<phase>" now.
std::string Stamp();

// Labels the module phases; installed before the asynchronous modules so its label is set
// before they resume anything in the same hook.
class PhaseProbe final : public engine::EngineModule {
public:
    void OnInput() override { CurrentPhase() = "input"; }
    void OnPhysicsRoutines() override { CurrentPhase() = "physics-end"; }
    void OnTasks() override { CurrentPhase() = "tasks"; }
    void OnRoutines() override { CurrentPhase() = "routines"; }
    void OnAnimate() override { CurrentPhase() = "animate"; }
    void OnRender() override { CurrentPhase() = "render"; }
    void OnEndOfFrame() override { CurrentPhase() = "end"; }
    void OnAudio() override { CurrentPhase() = "audio"; }
};

// Labels the component phases (runs first in each of them).
class PhaseProbeComponent final : public engine::Component {
    RW_COMPONENT("Tests.Async.PhaseProbeComponent")
    static constexpr int kExecutionOrder = -100000;
    void OnPhysicsStep() override { CurrentPhase() = "physics-step"; }
    void OnFrame() override { CurrentPhase() = "frame"; }
    void OnLateFrame() override { CurrentPhase() = "late"; }
};

// A component to own routines; runs `on_frame` in its OnFrame when set.
class Host : public engine::Component {
    RW_COMPONENT("Tests.Async.Host")
    std::function<void()> on_frame;
    void OnFrame() override {
        if (on_frame) on_frame();
    }
};

// Sets `*flag` when destroyed: put one in a coroutine to see its frame go away.
struct Sentinel {
    explicit Sentinel(std::shared_ptr<bool> flag) : flag(std::move(flag)) {}
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { *flag = true; }
    std::shared_ptr<bool> flag;
};

class AsyncTest : public ::testing::Test {
protected:
    AsyncTest();
    ~AsyncTest() override;

    engine::World& world() { return *world_; }
    engine::CapturingLogSink& log() { return *log_; }
    // One frame; 0.02 s holds exactly one physics step.
    void Frame(double seconds = 0.02);
    void Frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i)
            Frame(seconds);
    }
    // A host component on a new active object.
    Host* MakeHost(const std::string& name = "Host");
    // Destroys the World now (its modules with it).
    void DestroyWorld();

    std::shared_ptr<engine::CapturingLogSink> log_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

}  // namespace asynctest
