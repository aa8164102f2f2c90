#pragma once
// The frame-loop module of the outside-service stand-ins. It delivers their asynchronous answers
// (task completions, events, finished operations) in a later frame, never inside the call that
// asked for them.
//
// The services keep their per-run state in the World's statics: each World is one run of the
// application, so a new World starts every service afresh (uninitialised, signed out, no
// listeners), while scripted server data and failure scripts, which stand for the outside world,
// are process-wide and kept until their Reset.
//
// Deliveries run in the task phase (OnTasks), after the task scheduler's own pass, so a task
// awaiting a delivered completion resumes inside that phase and a routine polling it sees it done
// in the routine phase of the same frame. Install it after the asynchronous-flow modules.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/module.h"
#include "engine/base/world.h"

namespace sdk {

class SdkModule final : public engine::EngineModule {
public:
    explicit SdkModule(engine::World& world) : world_(world) {}
    SdkModule(const SdkModule&) = delete;
    SdkModule& operator=(const SdkModule&) = delete;

    // The current World's module, installed on first use when the application has not installed
    // it. Throws std::logic_error when there is no World or when called off the main thread.
    static SdkModule& Current();

    // Runs `action` in the task phase of the frame `frames` frames after the current one
    // (`frames` < 1 counts as 1); between frames, the last frame counts as the current one, so
    // 1 means the next Step.
    // Actions due in the same frame run in posting order; one that throws is written to the
    // exception log and the others still run. Actions left when the World ends are dropped.
    void Post(int frames, std::function<void()> action);
    size_t pendingCount() const { return pending_.size(); }

    void OnTasks() override;

private:
    struct Pending {
        int64_t due_frame;
        std::function<void()> action;
    };

    engine::World& world_;
    std::vector<Pending> pending_;
};

// Installs the module; does nothing when the World already has one.
void InstallSdkModule(engine::World& world);

}  // namespace sdk
