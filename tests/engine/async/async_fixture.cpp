/*
 * Builds and tears down the World that the asynchronous tests run in, with the log sink added
 * first so that it also catches boot messages. The current phase is one static string that the
 * probes overwrite.
 */
#include "tests/engine/async/async_fixture.h"

#include "engine/async/task_scheduler.h"
#include "engine/base/object.h"
#include "engine/base/time.h"

namespace asynctest {

std::string& CurrentPhase() {
    static std::string phase = "outside";
    return phase;
}

std::string Stamp() {
    return std::to_string(engine::Time::frameCount()) + ":" + CurrentPhase();
}

AsyncTest::AsyncTest() : log_(std::make_shared<engine::CapturingLogSink>()) {
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(log_);
    world_ = std::make_unique<engine::World>();
    world_->InstallModule(std::make_unique<PhaseProbe>());
    engine::InstallAsyncModules(*world_);
    world_->SetBuildList({"Main", "Second"});
    world_->RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
    world_->RegisterSceneBuilder("Second", [](engine::Scene&) { return true; });
    world_->Boot({});
    engine::Object::Create("Probe")->AddComponent<PhaseProbeComponent>();
    CurrentPhase() = "outside";
}

AsyncTest::~AsyncTest() {
    // The World goes first, while the exception handler and the sink are still in place for
    // whatever its teardown reports.
    DestroyWorld();
    engine::Tasks::SetUnobservedExceptionHandler(nullptr);
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderrEnabled(true);
}

void AsyncTest::Frame(double seconds) {
    world_->StepSeconds(seconds);
    // Without this, the last phase's label would stay and mark code that runs between frames.
    CurrentPhase() = "outside";
}

Host* AsyncTest::MakeHost(const std::string& name) {
    return engine::Object::Create(name)->AddComponent<Host>();
}

void AsyncTest::DestroyWorld() {
    world_.reset();
    CurrentPhase() = "outside";
}

}  // namespace asynctest
