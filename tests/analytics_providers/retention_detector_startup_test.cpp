/*
 * Boots an empty "Main" scene with the retention detector's start-up module alone and checks what
 * its first-priority loader action does. Booting only puts the action in the loader's list; the
 * tests then run that list themselves with RunGuarded, and only then should the detector's times
 * match the save store.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/qorv_retention_detector.h"
#include "analytics_providers/qorv_retention_detector_startup.h"
#include "engine/save/persistent_data.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/support/data_folder_test.h"

namespace {

using Detector = ::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetector;
using Loader = ::Qorv::QorvCore::Scripts::Core::QorvLoader;

class RetentionDetectorStartupTest : public rwtest::DataFolderTest {
protected:
    RetentionDetectorStartupTest() : DataFolderTest("rw-retention") {}

    void Boot() {
        BootEmptyScenes(
            {"Main"},
            {::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetectorStartupModule()});
    }
};

TEST_F(RetentionDetectorStartupTest, TheFirstPriorityActionLoadsTheStoredTimes) {
    auto& store = engine::PersistentData::SaveStore();
    // Both times go into the save store before the list runs, because the action reads the store
    // once, at that moment.
    store.SetString("GameAnalytics_install_time", "03/01/2024 10:00:00");
    store.SetString("GameAnalytics_last_login_time", "03/02/2024 11:00:00");

    Boot();
    const auto& list = Loader::SystemsInitializeFuncListFirstPriority();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    // Still empty although the store already holds a value: the boot itself must not load
    // anything, or the check after RunGuarded would prove nothing about the action.
    EXPECT_EQ(Detector::install_time(), "");

    ::Qorv::QorvCore::Scripts::Core::RunGuarded(list);
    EXPECT_EQ(Detector::install_time(), "03/01/2024 10:00:00");
    EXPECT_EQ(Detector::last_login_time(), "03/02/2024 11:00:00");
}

TEST_F(RetentionDetectorStartupTest, WithNothingStoredTheTimesStayEmpty) {
    Boot();
    ::Qorv::QorvCore::Scripts::Core::RunGuarded(Loader::SystemsInitializeFuncListFirstPriority());
    EXPECT_EQ(Detector::install_time(), "");
    EXPECT_EQ(Detector::last_login_time(), "");
    // Loading must not write a default back: a key that was missing before the action is still
    // missing after it, so a first start stays recognisable in the store.
    EXPECT_FALSE(engine::PersistentData::SaveStore().Has("GameAnalytics_install_time"));
}

}  // namespace
