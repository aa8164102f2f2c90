#pragma once
// A component that appends "<label>.<call>" to a shared trace for every lifecycle call, so tests
// assert orders as lists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/component.h"

namespace rwtest {

using Trace = std::vector<std::string>;

class LifecycleRecorder : public engine::Component {
    RW_COMPONENT("Tests.LifecycleRecorder")
    LifecycleRecorder() = default;
    LifecycleRecorder(std::shared_ptr<Trace> trace, std::string label)
        : trace(std::move(trace)), label(std::move(label)) {}

    std::shared_ptr<Trace> trace;
    std::string label;
    // Optional hook per call name, run after recording (may throw to test guards).
    std::function<void(const std::string& call)> on_call;

    void OnCreated() override { Record("OnCreated"); }
    void OnActivated() override { Record("OnActivated"); }
    void OnStarted() override { Record("OnStarted"); }
    void OnFrame() override { Record("OnFrame"); }
    void OnLateFrame() override { Record("OnLateFrame"); }
    void OnPhysicsStep() override { Record("OnPhysicsStep"); }
    void OnDeactivated() override { Record("OnDeactivated"); }
    void OnDestroyed() override { Record("OnDestroyed"); }
    void OnAppQuit() override { Record("OnAppQuit"); }
    void OnAppPause(bool paused) override { Record(paused ? "OnAppPause(1)" : "OnAppPause(0)"); }

    void Record(const std::string& call);
};

// Same, with a different execution order.
class EarlyRecorder : public LifecycleRecorder {
    RW_COMPONENT("Tests.EarlyRecorder")
    static constexpr int kExecutionOrder = -100;
    using LifecycleRecorder::LifecycleRecorder;
};

// Keeps only the entries that contain `call`.
Trace Only(const Trace& trace, const std::string& call);

}  // namespace rwtest
