#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "analytics/qorv_retention_detector.h"
#include "analytics_providers/qorv_retention_detector_startup.h"
#include "engine/save/persistent_data.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/support/engine_fixture.h"

namespace {

using Detector = ::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetector;
using Loader = ::Qorv::QorvCore::Scripts::Core::QorvLoader;

class RetentionDetectorStartupTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rw-retention-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        engine::PersistentData::SetFolder(folder_);
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
    }
    void TearDown() override {
        world_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
};

TEST_F(RetentionDetectorStartupTest, TheFirstPriorityActionLoadsTheStoredTimes) {
    auto& store = engine::PersistentData::SaveStore();
    store.SetString("GameAnalytics_install_time", "03/01/2024 10:00:00");
    store.SetString("GameAnalytics_last_login_time", "03/02/2024 11:00:00");

    world().Boot({::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetectorStartupModule()});
    const auto& list = Loader::SystemsInitializeFuncListFirstPriority();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(Detector::install_time(), "");

    ::Qorv::QorvCore::Scripts::Core::RunGuarded(list);
    EXPECT_EQ(Detector::install_time(), "03/01/2024 10:00:00");
    EXPECT_EQ(Detector::last_login_time(), "03/02/2024 11:00:00");
}

TEST_F(RetentionDetectorStartupTest, WithNothingStoredTheTimesStayEmpty) {
    world().Boot({::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetectorStartupModule()});
    ::Qorv::QorvCore::Scripts::Core::RunGuarded(Loader::SystemsInitializeFuncListFirstPriority());
    EXPECT_EQ(Detector::install_time(), "");
    EXPECT_EQ(Detector::last_login_time(), "");
    EXPECT_FALSE(engine::PersistentData::SaveStore().Has("GameAnalytics_install_time"));
}

}  // namespace
