// The application's own start-up table booted from the shipped designer data, frame by frame,
// to the loader's last state: what the executable runs, checked from inside.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/qorv_analytics.h"
#include "app/startup_table.h"
#include "app/wall_clock.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "sdk/drav_fjorn_sdk.h"
#include "sdk/iron_source.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/qorv_application.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv::QorvCore::Scripts::Core::QorvGameCore;
using Qorv::QorvCore::Scripts::Core::QorvLoader;
using Qorv::QorvCore::Scripts::GameAnalytics::QorvAnalytics;
using Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons;
using ::testing::Contains;
using ::testing::ElementsAreArray;
namespace Runtime = Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
using AdFormat = Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdFormat;
using AdAction = Qorv::QorvCore::Scripts::GameAnalytics::Ad::QorvAnalyticsAdEventType;
using LoaderState = QorvLoader::QorvLoaderState;

// 50 frames to a simulated second. The frame limit below follows from it: 1000 frames of 20000 us
// make 20 s, so changing one without the other changes how long the loader is given.
constexpr int64_t kFrameUs = 20000;
constexpr int kFrameLimit = 1000;  // 20 simulated seconds

// Runs the real start-up table in a world stepped by hand and keeps two records for the tests:
// which stage hooks ran, in order, and which analytics events were raised. Tests call Boot, then
// RunToLoadedGame, then look at the records.
class ApplicationStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(log_);
    }
    // The world goes first, while the sink is still attached and stderr still off, so whatever it
    // logs on the way down is captured. The wall clock is global, so an empty function replaces
    // the one a test may have set before the next test starts.
    void TearDown() override {
        world_.reset();
        engine::Time::SetWallClock({});
        engine::Log::RemoveSink(log_);
        engine::Log::SetStderrEnabled(true);
    }

    // Boots the application's table (each stage hook wrapped so that its call is recorded as
    // "module: stage"), with a first module that records every analytics event of the run.
    void Boot() {
        auto modules = rillwright::ApplicationStartupModules();
        // Iterates by reference, since Wrap replaces each hook in place in this local copy of the
        // table.
        for (auto& module : modules) {
            Wrap(module.name, "register", module.register_at_startup);
            Wrap(module.name, "code loaded", module.on_code_loaded);
            Wrap(module.name, "before splash", module.on_before_splash);
            Wrap(module.name, "before first scene", module.on_before_first_scene);
            Wrap(module.name, "after first scene", module.on_after_first_scene);
        }
        // Added after the wrapping loop, so its own hook appears in neither call list and cannot
        // upset their comparison. It is inserted at the front so that it subscribes before the
        // register hooks of the table run and misses no event they raise.
        engine::StartupModule recorder;
        recorder.name = "AnalyticsRecorder";
        recorder.register_at_startup = [this] {
            QorvAnalytics::OnLogEvent().Add(
                [this](Runtime::QorvGameEvent e) { events_.push_back(e); });
        };
        modules.insert(modules.begin(), recorder);

        world_ = std::make_unique<engine::World>();
        Qorv::QorvCore::Scripts::Core::ApplicationOptions options;
        options.content_root = RW_CONTENT_DIR;
        options.data_folder = data_.path().string();
        options.modules = modules;
        options.register_types = &rillwright::RegisterApplicationTypes;
        Qorv::QorvCore::Scripts::Core::StartApplication(*world_, options);
    }

    // Steps frames until the loader has entered LoadedGame; false when it never does.
    bool RunToLoadedGame() {
        // Steps before it looks, so at least one frame runs after the boot. The loader is looked
        // up again on each pass, which also covers frames in which none exists yet.
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            world_->Step(kFrameUs);
            if (auto* loader = world_->FindFirstOfType<QorvLoader>(true))
                if (loader->State() == LoaderState::LoadedGame) return true;
        }
        return false;
    }

    // Names of the root's direct children only; objects deeper in the tree are not listed.
    std::vector<std::string> RootChildren() const {
        std::vector<std::string> names;
        for (auto* child : QorvRootForSingletons::Instance()->children())
            names.push_back(child->gameObject().name());
        return names;
    }

    // Gives an empty string when no event was recorded, the event has no parameters or there is no
    // "timestamp" among them, so a caller's comparison fails with a readable message instead of
    // dereferencing null.
    std::string FirstTimestamp() const {
        if (events_.empty() || !events_.front().EventParams) return "";
        const auto* stamp = events_.front().EventParams->Find("timestamp");
        return stamp ? stamp->ToText() : "";
    }

    // Leaves an empty hook empty, so the engine still sees that the module has none and no call is
    // expected for it. Otherwise the old hook is copied into the lambda before the assignment
    // replaces it, which keeps the wrapper from calling itself. The call is recorded before the
    // inner hook runs, so a hook that throws still counts as started.
    void Wrap(const std::string& module, const std::string& stage, std::function<void()>& hook) {
        if (!hook) return;
        const std::string call = module + ": " + stage;
        expected_calls_.push_back(call);
        hook = [this, call, inner = hook] {
            calls_.push_back(call);
            inner();
        };
    }

    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    rwtest::TempFolder data_{"rw-app"};
    std::unique_ptr<engine::World> world_;
    // The first is filled while wrapping, module by module; the second while running, in the order
    // the engine makes the calls. They hold the same strings in different orders.
    std::vector<std::string> expected_calls_, calls_;
    std::vector<Runtime::QorvGameEvent> events_;
};

TEST_F(ApplicationStartupTest, EveryModuleOfTheTableStartsAndTheLoaderReachesLoadedGame) {
    Boot();
    ASSERT_TRUE(RunToLoadedGame());
    EXPECT_EQ(QorvGameCore::State(), QorvGameCore::CoreState::LoadedAllSystems);
    // The engine runs the stages one after the other, each over the table in its order.
    std::vector<std::string> by_stage;
    // Regroups the expected calls from module order to stage order. Two modules A and B with two
    // hooks each are wrapped as "A: register", "A: code loaded", "B: register", "B: code loaded"
    // and must run as "A: register", "B: register", "A: code loaded", "B: code loaded". The exact
    // match that follows also catches a hook that is skipped or runs twice.
    for (const char* stage :
         {"register", "code loaded", "before splash", "before first scene", "after first scene"})
        for (const auto& call : expected_calls_)
            if (call.ends_with(std::string(": ") + stage)) by_stage.push_back(call);
    EXPECT_THAT(calls_, ElementsAreArray(by_stage));
    EXPECT_EQ(log_->ErrorCount(), 0u)
        << ::testing::PrintToString(log_->Texts(engine::LogLevel::Error));
}

TEST_F(ApplicationStartupTest, ThePublisherSdkLivesUnderTheRootAndAdCallbacksReachAnalytics) {
    Boot();
    ASSERT_TRUE(RunToLoadedGame());
    EXPECT_THAT(RootChildren(), Contains(sdk::DravFjornSdk::kObjectName));

    // Start-up raises events of its own, so the test counts from here. No frame is stepped between
    // the raise and the check: the SDK callback has to reach analytics within the call.
    const size_t before = events_.size();
    sdk::IronSourceEvents::onInterstitialAdClickedEvent().Raise();
    ASSERT_EQ(events_.size(), before + 1);
    EXPECT_EQ(events_.back().QorvAnalyticsAdType, AdFormat::Interstitial);
    EXPECT_EQ(events_.back().QorvAnalyticsAdEventType, AdAction::Clicked);
    EXPECT_EQ(log_->ErrorCount(), 0u);
}

// The executable's clock: the machine's date, or the fixed start advanced by simulated time.
TEST_F(ApplicationStartupTest, TheFirstAnalyticsStampCarriesTheWallClocksDate) {
    const auto date_of = [](std::chrono::system_clock::time_point t) {
        return QorvAnalytics::FormatTimestamp(t).substr(0, 10);  // "MM/dd/yyyy"
    };
    // The date is taken before and after the run because midnight may fall between them. If it is
    // 05/06 here and 05/07 at the end, a stamp with either date is right.
    const std::string day_before = date_of(std::chrono::system_clock::now());
    // Set before Boot, since the first event is stamped during the run that follows.
    engine::Time::SetWallClock(rillwright::ApplicationWallClock(std::nullopt));
    Boot();
    ASSERT_TRUE(RunToLoadedGame());
    const std::string day_after = date_of(std::chrono::system_clock::now());
    ASSERT_FALSE(events_.empty());
    const std::string stamp_day = FirstTimestamp().substr(0, 10);
    EXPECT_TRUE(stamp_day == day_before || stamp_day == day_after) << FirstTimestamp();
}

TEST_F(ApplicationStartupTest, AFixedWallClockStartsAtTheGivenInstant) {
    // Refused inputs: a day that February does not have, then a text with a space for the "T" and
    // no closing "Z".
    EXPECT_EQ(rillwright::ParseWallClockStart("2031-02-30T07:08:09Z"), std::nullopt);
    EXPECT_EQ(rillwright::ParseWallClockStart("2031-05-06 07:08:09"), std::nullopt);
    // The seconds leave room for the prefix check below: a run lasts at most 20 simulated seconds,
    // so from 07:08:09 the stamp can reach 07:08:29 and the minute cannot change.
    const auto start = rillwright::ParseWallClockStart("2031-05-06T07:08:09Z");
    ASSERT_TRUE(start.has_value());
    engine::Time::SetWallClock(rillwright::ApplicationWallClock(start));
    Boot();
    ASSERT_TRUE(RunToLoadedGame());
    ASSERT_FALSE(events_.empty());
    // The stamp is the start plus the simulated time at the event, a few frames in.
    EXPECT_THAT(FirstTimestamp(), ::testing::StartsWith("05/06/2031 07:08:"));
    // Exact equality holds because no frame is stepped between the two readings. The clock follows
    // unscaled time, so the time scale has no part in it.
    EXPECT_EQ(engine::Time::LocalNow(),
              *start + std::chrono::microseconds(engine::Time::unscaledTimeUs()));
}

}  // namespace
