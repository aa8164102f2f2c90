/*
 * Standard error is muted and the capturing sink attached before the world is built, and the world
 * goes first on teardown, so its last messages are still captured.
 */
#include "tests/support/engine_fixture.h"

#ifndef RW_TEST_BASE_ONLY
#include "engine/engine_modules.h"
#endif

namespace rwtest {

EngineTest::EngineTest() : log_(std::make_shared<engine::CapturingLogSink>()) {
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(log_);
    world_ = std::make_unique<engine::World>();
#ifndef RW_TEST_BASE_ONLY
    engine::InstallDefaultModules(*world_);
#endif
}

EngineTest::~EngineTest() {
    world_.reset();
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace rwtest
