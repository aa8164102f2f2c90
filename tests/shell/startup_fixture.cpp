/*
 * Runs the whole application inside a world owned by the test, with log output captured instead of
 * printed to stderr. Start replaces the world and starts the application in it over the same data
 * folder, so values saved by one run are there for the next in the same test. Loader and
 * OpenScenes read through world_ and need a Start before them.
 */
#include "tests/shell/startup_fixture.h"

#include "core/base/qorv_root_for_singletons.h"
#include "shell/game_settings/qorv_game_settings.h"

namespace startuptest {

using namespace Qorv::QorvCore::Scripts::Core;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;
using Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons;

void StartupTest::SetUp() {
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(log_);
}

void StartupTest::TearDown() {
    // The world goes while the sink is still attached and stderr is still off, so whatever its
    // destruction logs is captured and not printed.
    world_.reset();
    engine::Log::RemoveSink(log_);
    engine::Log::SetStderrEnabled(true);
}

void StartupTest::Start(std::vector<engine::StartupModule> extra_modules) {
    world_.reset();  // the world before goes first: a world restores the one current before it
    world_ = std::make_unique<engine::World>();
    ApplicationOptions options;
    options.content_root = RW_CONTENT_DIR;
    options.data_folder = data_.string();
    options.extra_modules = std::move(extra_modules);
    StartApplication(*world_, options);
}

QorvLoader* StartupTest::Loader() {
    return world_->FindFirstOfType<QorvLoader>(true);
}

QorvGameSettingsSo* StartupTest::SettingsAsset() {
    if (!QorvGameSettings::HasInstance()) return nullptr;
    return QorvGameSettings::Instance()->qorvGameSettingsSo.get();
}

std::vector<std::string> StartupTest::OpenScenes() {
    std::vector<std::string> names;
    for (auto* s : world_->openScenes())
        names.push_back(s->name());
    return names;
}

std::vector<std::string> StartupTest::RootChildren() {
    std::vector<std::string> names;
    for (auto* c : QorvRootForSingletons::Instance()->children())
        names.push_back(c->gameObject().name());
    return names;
}

}  // namespace startuptest
