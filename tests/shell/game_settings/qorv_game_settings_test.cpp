/*
 * Steps an engine world frame by frame to check how the game settings service loads its shared
 * asset and starts the cloud client. The asset is read when the service starts, one frame after
 * creation. The cloud start first passes through a worker hand-over, which tests await with
 * WaitForWorkerHandOver, and then through a wait counted in frames, which ends when
 * InitializeAsync appears in the recorded calls. Two parameterised suites send bad assets and
 * failing cloud calls down that same path, to show that neither half disturbs the other.
 */
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/qorv_log.h"
#include "engine/async/task_scheduler.h"
#include "engine/data/resources.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "tests/shell/game_settings/game_settings_fixture.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;
using sdk::CloudServices;
using sdk::ServicesInitializationState;

const std::string kNotLoaded =
    "<color=red>[QorvGameSettings] QorvSettings Not Loaded == null</color>";

// Counts entries in the client's recorded call list, so it sees how often InitializeAsync was
// asked for, whether or not the call succeeded.
size_t InitializeCalls() {
    const auto& calls = CloudServices::Calls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), "InitializeAsync"));
}

class GameSettingsServiceTest : public settingstest::GameSettingsTest {
protected:
    // The extra text is spliced in before the closing brace, so it has to begin with a comma to
    // keep the JSON valid.
    void WriteSettings(const std::string& extra = "") {
        WriteAsset("QorvGameSettings", R"({"type": "QorvGameSettingsSo",
            "splashScreenColor": "#336699", "gameScenes": ["Level1"])" +
                                           extra + "}");
    }
    // Creates the service as the bootstrap does and runs the frame in which it starts.
    QorvGameSettings* CreateAndStart() {
        QorvGameSettings::InstantiateSingleton(true);
        Frame();
        return QorvGameSettings::Instance();
    }
    // Steps frames until the cloud client was asked to initialise; the frames stepped, or -1.
    int FramesUntilInitializeCalled(int limit = 30) {
        // The frame is stepped before the count is read, so the result is never 0, and a call
        // recorded earlier would come back as 1.
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (InitializeCalls() > 0) return n;
        }
        return -1;
    }
};

TEST_F(GameSettingsServiceTest, StartsWithoutAssetAndSplashNotLoaded) {
    WriteSettings();
    QorvGameSettings::InstantiateSingleton(true);
    QorvGameSettings* settings = QorvGameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->splashScreenLoaded);
    EXPECT_FALSE(settings->qorvGameSettingsSo) << "the asset is loaded at the start, not before";
    EXPECT_EQ(settings->gameObject().name(),
              "[Qorv] Qorv.QorvCore.Scripts.GameSettings.QorvGameSettings");
}

TEST_F(GameSettingsServiceTest, StartLoadsTheSharedSettingsAsset) {
    WriteSettings();
    QorvGameSettings* settings = CreateAndStart();
    ASSERT_TRUE(settings->qorvGameSettingsSo);
    // Loading by name again must give the same pointer: the service holds the shared asset and not
    // a copy of it.
    EXPECT_EQ(settings->qorvGameSettingsSo.get(),
              engine::Resources::Load<QorvGameSettingsSo>("QorvGameSettings"));
    EXPECT_THAT(settings->qorvGameSettingsSo->gameScenes, ::testing::ElementsAre("Level1"));
    // The bytes of #336699 are 51, 102 and 153; divided by 255 they give 0.2, 0.4 and 0.6, and
    // alpha becomes 1 because the text has none.
    EXPECT_EQ(settings->SplashScreenColor(), engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FALSE(settings->splashScreenLoaded);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(GameSettingsServiceTest, ReportsItsVersionFromThePlatform) {
    sdk::Platform::SetVersion("2.3.4");
    EXPECT_EQ(QorvGameSettings::AppVersion(), "2.3.4");
}

struct BadAssetCase {
    const char* label;
    const char* file;  // none: no file at all
};
// GoogleTest finds this overload by argument-dependent lookup; without it the parameter would be
// printed as raw bytes.
void PrintTo(const BadAssetCase& c, std::ostream* os) {
    *os << c.label;
}

class GameSettingsBadAsset : public GameSettingsServiceTest,
                             public ::testing::WithParamInterface<BadAssetCase> {};

TEST_P(GameSettingsBadAsset, ErrorLineOnceAndServicesStillStart) {
    if (GetParam().file) WriteAsset("QorvGameSettings", GetParam().file);
    QorvGameSettings* settings = CreateAndStart();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(WaitForWorkerHandOver());
    EXPECT_GT(FramesUntilInitializeCalled(), 0) << "the cloud start does not depend on the asset";
    // A repeated error line would show up in these extra frames, and the client gets time to
    // answer before its state is read.
    Frames(5);
    EXPECT_EQ(ErrorLinesEqualTo(kNotLoaded), 1u);
    EXPECT_FALSE(settings->qorvGameSettingsSo);
    // Without an asset the colour falls back to zero in all four channels, so it is transparent
    // and not opaque black.
    EXPECT_EQ(settings->SplashScreenColor(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initialized);
}

INSTANTIATE_TEST_SUITE_P(
    GameSettings, GameSettingsBadAsset,
    ::testing::Values(BadAssetCase{"Missing", nullptr}, BadAssetCase{"Malformed", "{\"type\": "},
                      BadAssetCase{"OtherType", R"({"type": "NoSuchSettings"})"},
                      BadAssetCase{"NotAnObject", "[1, 2]"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GameSettingsServiceTest, CloudClientStartsTenFramesLaterOnTheMainThread) {
    // Called directly, with no service object and no asset, so the ten frames measured below
    // belong to InitServices itself.
    QorvGameSettings::InitServices();
    ASSERT_TRUE(WaitForWorkerHandOver());
    EXPECT_EQ(FramesUntilInitializeCalled(), 10);
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initializing);
    Frames(CloudServices::answerLatencyFrames());
    // The client refuses calls off the main thread, so a clean success shows where it ran.
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initialized);
    EXPECT_EQ(InitializeCalls(), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(GameSettingsServiceTest, StartWaitsTenFramesBeforeAskingTheCloudClient) {
    WriteSettings();
    CreateAndStart();
    ASSERT_TRUE(WaitForWorkerHandOver());
    EXPECT_EQ(FramesUntilInitializeCalled(), 10);
}

struct CloudFailureCase {
    const char* label;
    void (*script)();
};
void PrintTo(const CloudFailureCase& c, std::ostream* os) {
    *os << c.label;
}

class GameSettingsCloudFailure : public GameSettingsServiceTest,
                                 public ::testing::WithParamInterface<CloudFailureCase> {};

TEST_P(GameSettingsCloudFailure, IsLoggedAsAnExceptionAndChangesNothingElse) {
    WriteSettings();
    QorvGameSettings* settings = CreateAndStart();
    const QorvGameSettingsSo* asset = settings->qorvGameSettingsSo.get();
    settings->splashScreenLoaded = true;
    // The handler stays installed after the test body ends, so it shares ownership of the counter
    // instead of referring to a local.
    auto unobserved = std::make_shared<int>(0);
    engine::Tasks::SetUnobservedExceptionHandler(
        [unobserved](std::exception_ptr) { ++*unobserved; });
    // The failure has to be armed before the frames below reach the cloud call, which comes on the
    // tenth one.
    GetParam().script();
    ASSERT_TRUE(WaitForWorkerHandOver());
    ASSERT_GT(FramesUntilInitializeCalled(), 0);
    // The three frames beyond the answer leave room for a retry, which the call count below would
    // reveal.
    Frames(CloudServices::answerLatencyFrames() + 3);

    EXPECT_EQ(*unobserved, 0) << "the flow logs its own failure";
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(log().Texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(InitializeCalls(), 1u) << "no retry";
    EXPECT_EQ(settings->qorvGameSettingsSo.get(), asset);
    EXPECT_TRUE(settings->splashScreenLoaded);
    EXPECT_NE(CloudServices::State(), ServicesInitializationState::Initialized);
}

// The first case fails through the outcome of the call, the second throws from the call itself;
// both must end in the same single exception line.
INSTANTIATE_TEST_SUITE_P(
    GameSettings, GameSettingsCloudFailure,
    ::testing::Values(
        CloudFailureCase{"InitialisationFails", [] { CloudServices::FailNextInitializations(); }},
        CloudFailureCase{"CallThrows",
                         [] { CloudServices::ThrowOnNext(sdk::CloudCall::InitializeAsync); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
