/*
 * Boots a world whose one scene comes from a builder that adds nothing.
 */
#include "bench/support/bench_world.h"

#include "engine/async/async_modules.h"
#include "engine/engine_modules.h"

namespace rwbench {

BenchWorld::BenchWorld(Modules modules) : world_(std::make_unique<engine::World>()) {
    // Modules::None matches neither test, so the world boots with no modules installed here.
    if (modules == Modules::Async) engine::InstallAsyncModules(*world_);
    if (modules == Modules::Default) engine::InstallDefaultModules(*world_);
    world_->SetBuildList({"Main"});
    world_->RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
    world_->Boot({});
}

BenchWorld::~BenchWorld() = default;

}  // namespace rwbench
