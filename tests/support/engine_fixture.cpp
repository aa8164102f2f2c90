#include "tests/support/engine_fixture.h"

#include "engine/engine_modules.h"

namespace rwtest {

EngineTest::EngineTest() : log_(std::make_shared<engine::CapturingLogSink>()) {
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(log_);
    world_ = std::make_unique<engine::World>();
    engine::InstallDefaultModules(*world_);
}

EngineTest::~EngineTest() {
    world_.reset();
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace rwtest
