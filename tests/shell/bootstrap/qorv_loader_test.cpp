// The loader's rules that the start-up timeline does not pin down: its guards, the analytics
// switch, the splash poll, the overlays' order and the finish callback's single run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/i_analytics_provider.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "tests/shell/startup_fixture.h"

namespace {

using namespace Qorv::QorvCore::Scripts::Core;
using Qorv::QorvCore::Scripts::GameAnalytics::IAnalyticsProvider;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using State = QorvLoader::QorvLoaderState;
using ::testing::ElementsAre;

class RecordingProvider : public IAnalyticsProvider {
public:
    explicit RecordingProvider(std::vector<std::string>* trace) : trace_(trace) {}
    void Initialize(bool consent, engine::Component*) override {
        trace_->push_back(consent ? "initialised" : "initialised without consent");
    }

private:
    std::vector<std::string>* trace_;
};

class LoaderTest : public startuptest::StartupTest {
protected:
    // Starts and runs frame 1: the settings asset is loaded and the loader's first request is
    // issued; its states run from frame 2 on.
    void StartToTheFirstRequest() {
        Start();
        Frame();
        ASSERT_NE(SettingsAsset(), nullptr);
        ASSERT_EQ(Loader()->State(), State::Unknown);
    }
    AnalyticsProviderFactory Factory(std::string name) {
        return [this, name]() -> std::shared_ptr<IAnalyticsProvider> {
            trace.push_back("made " + name);
            return std::make_shared<RecordingProvider>(&trace);
        };
    }
    std::vector<std::string> trace;
};

// A factory that throws or gives none leaves no provider; the others keep their order and the
// loading goes on.
TEST_F(LoaderTest, EachProviderFactoryRunsInsideItsOwnGuard) {
    StartToTheFirstRequest();
    QorvLoader::AppendAnalyticsFactory([]() -> std::shared_ptr<IAnalyticsProvider> {
        throw std::runtime_error("factory failed");
    });
    QorvLoader::AppendAnalyticsFactory(Factory("first"));
    QorvLoader::AppendAnalyticsFactory([] { return std::shared_ptr<IAnalyticsProvider>(); });
    QorvLoader::AppendAnalyticsFactory(Factory("second"));
    Frame();
    EXPECT_THAT(trace, ElementsAre("made first", "made second", "initialised", "initialised"));
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Exception, "factory failed"));
    Frames(5);
    EXPECT_EQ(Loader()->State(), State::LoadedCore) << "loading went on";
}

// Providers are made either way; only the switch on initialises them, and the after-analytics
// actions run in both cases.
class LoaderAnalyticsSwitchTest : public LoaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoaderAnalyticsSwitchTest, AfterAnalyticsActionsRunWhetherOrNotAnalyticsAreOn) {
    StartToTheFirstRequest();
    SettingsAsset()->qorvAnalyticsEnabled = GetParam();
    QorvLoader::AppendAnalyticsFactory(Factory("provider"));
    QorvLoader::AppendAfterAnalytics([this] { trace.push_back("after analytics"); });
    QorvLoader::AppendAfterAnalytics([] { throw std::runtime_error("after failed"); });
    QorvLoader::AppendAfterAnalytics([this] { trace.push_back("after the failure"); });
    Frame();
    if (GetParam())
        EXPECT_THAT(trace, ElementsAre("made provider", "initialised", "after analytics",
                                       "after the failure"));
    else
        EXPECT_THAT(trace, ElementsAre("made provider", "after analytics", "after the failure"));
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Exception, "after failed"));
}

INSTANTIATE_TEST_SUITE_P(Switch, LoaderAnalyticsSwitchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// The debug state looks at the splash flag every 5 frames, not every frame.
TEST_F(LoaderTest, TheSplashFlagIsPolledEveryFiveFrames) {
    StartToTheFirstRequest();
    Frame();  // 2: the save test and analytics
    ASSERT_EQ(Loader()->State(), State::LoadingAnalytics);
    QorvGameSettings::Instance()->splashScreenLoaded = false;
    Frame();  // 3: the debug state finds the splash not loaded
    ASSERT_EQ(Loader()->State(), State::LoadingDebugUi);
    QorvGameSettings::Instance()->splashScreenLoaded = true;
    int frame = 3;
    while (Loader()->State() == State::LoadingDebugUi && frame < 30) {
        Frame();
        ++frame;
    }
    EXPECT_EQ(frame, 8) << "the next look is five frames after the first";
    EXPECT_EQ(Loader()->State(), State::LoadingAdditionalSystems);
}

// The overlays go under the root, the FPS overlay before the console, by the switches of the
// build type (the shipped project is a release build).
struct OverlayCase {
    const char* name;
    bool release_switches, debug_switches, templates;
    std::vector<std::string> placed;
};

class LoaderOverlayTest : public LoaderTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(LoaderOverlayTest, PlacesTheOverlaysOfItsBuildTypeFpsFirst) {
    const OverlayCase& c = GetParam();
    StartToTheFirstRequest();
    auto* asset = SettingsAsset();
    asset->fpsConsoleInRelease = asset->debugConsoleInRelease = c.release_switches;
    asset->fpsConsoleInDebug = asset->debugConsoleInDebug = c.debug_switches;
    if (c.templates) {
        asset->debugConsolePrefab = world_->CreateObject("Console", true);
        asset->fpsConsolePrefab = world_->CreateObject("Fps", true);
    }
    Frames(2);
    ASSERT_EQ(Loader()->State(), State::LoadingAdditionalSystems);
    std::vector<std::string> placed;  // the root's children that are not services
    for (const std::string& name : RootChildren())
        if (name.rfind("[Qorv] ", 0) != 0) placed.push_back(name);
    EXPECT_EQ(placed, c.placed);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, LoaderOverlayTest,
    ::testing::Values(
        OverlayCase{"ReleaseSwitchesOn", true, false, true, {"Fps(Clone)", "Console(Clone)"}},
        OverlayCase{"OnlyTheDebugSwitches", false, true, true, {}},
        OverlayCase{"SwitchesWithoutTemplates", true, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// However often the game calls it, the finish callback's work runs once: a later call does not
// unload a splash scene that is open again by then.
TEST_F(LoaderTest, TheFinishCallbacksWorkRunsOnce) {
    std::function<void()> finish;
    Start();
    QorvLoader::GameStartActionAfterLoadCores() = [&finish](std::function<void()> callback) {
        finish = callback;
        callback();
        callback();
    };
    Frames(60);
    ASSERT_TRUE(finish);
    EXPECT_EQ(Loader(), nullptr);
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot"));

    world_->LoadSceneAsync("[Qorv]SplashScreen");
    Frame();
    ASSERT_THAT(OpenScenes(), ElementsAre("Boot", "[Qorv]SplashScreen"));
    finish();
    Frames(60);
    EXPECT_THAT(OpenScenes(), ElementsAre("Boot", "[Qorv]SplashScreen"));
}

// LoadedCore builds the windows through the action that the window manager's hook set, once and
// before the core state moves on; the game's start action comes after it.
TEST_F(LoaderTest, LoadedCoreBuildsTheWindowsBeforeTheCoreStateMovesOn) {
    Start();
    QorvLoader::BuildWindowsInLoadedCore() = [this] {
        trace.push_back(std::string("windows, core ") +
                        QorvGameCore::ToString(QorvGameCore::State()));
    };
    QorvLoader::GameStartActionAfterLoadCores() = [this](std::function<void()> finish) {
        trace.push_back("start action");
        finish();
    };
    Frames(60);
    EXPECT_THAT(trace, ElementsAre("windows, core LoadedWaitSystems", "start action"));
}

}  // namespace
