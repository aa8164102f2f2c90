// The start-up, frame by frame, from the start-up stages to the splash unloaded, with 20 ms
// frames (one physics step each) and the project's own designer data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save/persistent_data.h"
#include "engine/save/save_store.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/shell/startup_fixture.h"

using ::testing::ElementsAre;

namespace {

using namespace Qorv::QorvCore::Scripts::Core;
using State = QorvLoader::QorvLoaderState;
using Core = QorvGameCore::CoreState;

using StartupTimelineTest = startuptest::StartupTest;

TEST_F(StartupTimelineTest, FirstLaunchRunsEveryStateInItsFrame) {
    Start();
    // Before frame 1: the core services exist under the root, in creation order.
    EXPECT_THAT(
        RootChildren(),
        ElementsAre("[Qorv] Qorv.QorvCore.Scripts.QorvAsync.Threads."
                    "QorvMainThreadDispatcherPlayMode",
                    "[Qorv] Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvBehavior.QorvUpdateLoop",
                    "[Qorv] Qorv.QorvCore.Scripts.QorvAsync.QorvRoutines",
                    "[Qorv] Qorv.QorvCore.Scripts.QorvAsync.QorvRoutineQueue",
                    "[Qorv] Qorv.QorvCore.Scripts.GameSettings.QorvGameSettings",
                    "[Qorv] Qorv.QorvCore.Qorv.QorvCore.Scripts.GameAnalytics.Application."
                    "QorvAnalyticsApplication"));
    EXPECT_EQ(QorvGameCore::State(), Core::LoadedWaitSystems);
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot"));
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Loader()->State(), State::Unknown);

    Frame();  // 1: the splash arrives and becomes active; the gate passes and issues the request
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "[Qorv]SplashScreen"));
    EXPECT_EQ(world_->activeScene()->name(), "[Qorv]SplashScreen");
    EXPECT_EQ(Loader()->State(), State::Unknown);

    Frame();  // 2: the save-load self-test and analytics, in one call chain
    EXPECT_EQ(Loader()->State(), State::LoadingAnalytics);
    EXPECT_EQ(engine::PersistentData::SaveStore().GetInt("Qorv_load_i", 0), 1);
    EXPECT_FALSE(QorvLoader::AnalyticsInitializeFuncList().has_value());

    Frame();  // 3: the splash has reported itself loaded, so no wait; then the modules
    EXPECT_EQ(Loader()->State(), State::LoadingAdditionalSystems);
    Frame();  // 4
    Frame();  // 5
    EXPECT_EQ(Loader()->State(), State::LoadingAdditionalSystems);
    Frame();  // 6: the in-game list, then the loading steps
    EXPECT_EQ(Loader()->State(), State::LoadingExternalPackages);
    Frame();  // 7: 1 ms later, the windows are built and the game would take over
    EXPECT_EQ(Loader()->State(), State::LoadedCore);
    EXPECT_EQ(QorvGameCore::State(), Core::LoadedAllSystems);
    EXPECT_EQ(world_->FindObject("Main Camera"), nullptr) << "destroyed at the end of frame 7";

    Frame();  // 8: one frame after the finish callback
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Loader()->State(), State::LoadedGame);
    for (int f = 9; f <= 12; ++f)
        Frame();
    EXPECT_NE(Loader(), nullptr);
    Frame();  // 13: 0.1 s after LoadedGame the loader is gone and its lists are released
    EXPECT_EQ(Loader(), nullptr);
    EXPECT_FALSE(QorvLoader::UpdateStateLoaderFuncList().has_value());
    EXPECT_TRUE(QorvLoader::AfterAnalyticsInitializeFuncList().has_value());

    for (int f = 14; f <= 50; ++f) {
        Frame();
        if (f < 50) {
            ASSERT_THAT(OpenScenes(), ElementsAre("Boot", "[Qorv]SplashScreen")) << f;
        }
    }
    Frame();  // 51: the splash unload requested at 1 s has finished
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot"));
    EXPECT_EQ(log_->ErrorCount(), 0u)
        << ::testing::PrintToString(log_->Texts(engine::LogLevel::Error));
}

TEST_F(StartupTimelineTest, LaunchCounterAddsOnePerLaunch) {
    for (int launch = 1; launch <= 2; ++launch) {
        Start();
        for (int f = 0; f < 3; ++f)
            Frame();
        EXPECT_EQ(engine::PersistentData::SaveStore().GetInt("Qorv_load_i", 0), launch);
        world_.reset();
    }
}

TEST_F(StartupTimelineTest, SaveLoadMismatchIsReportedAndLoadingGoesOn) {
    Start();
    QorvLoader::SetCounterStore(
        {[](const std::string&, int) { return 7; }, [](const std::string&, int) {}});
    for (int f = 0; f < 8; ++f)
        Frame();
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error,
                               "<color=red>[[Qorv] loading error: ] LoadingSaveLoad save load "
                               "error:8!=7</color>"));
    EXPECT_EQ(Loader()->State(), State::LoadedGame);
}

}  // namespace
