#pragma once
// A whole start-up from the project's own designer data, stepped in 20 ms frames (one physics
// step each), with a private save folder and a capturing log.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "shell/qorv_application.h"
#include "tests/support/temp_folder.h"

namespace startuptest {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new run of the application over the same save folder.
    void Start(std::vector<engine::StartupModule> extra_modules = {});
    void Frame() { world_->Step(20000); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    Qorv::QorvCore::Scripts::Core::QorvLoader* Loader();
    // The loaded game settings asset (none before the settings service has started).
    Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo* SettingsAsset();
    std::vector<std::string> OpenScenes();
    std::vector<std::string> RootChildren();

    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    rwtest::TempFolder folder_{"rw-startup"};
    const std::filesystem::path data_ = folder_.path();
    std::unique_ptr<engine::World> world_;
};

}  // namespace startuptest
