#pragma once
// A fresh world per test, quiet standard error and a capturing log. Suites above the engine get
// every default module installed; engine-area suites (built against rw_test_support_base)
// install their own area's modules in SetUp.
// - BootEmptyScenes(names, modules): boots the world with a build list of empty scenes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/scene.h"
#include "engine/base/world.h"

namespace rwtest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::World& world() { return *world_; }
    engine::CapturingLogSink& log() { return *log_; }
    // One 60 Hz frame (or the given delta in seconds).
    void Frame(double seconds = 1.0 / 60.0) { world_->StepSeconds(seconds); }
    void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            Frame(seconds);
    }
    void BootEmptyScenes(const std::vector<std::string>& names,
                         const std::vector<engine::StartupModule>& modules = {}) {
        world_->SetBuildList(names);
        for (const std::string& name : names)
            world_->RegisterSceneBuilder(name, [](engine::Scene&) { return true; });
        world_->Boot(modules);
    }

    std::shared_ptr<engine::CapturingLogSink> log_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace rwtest
