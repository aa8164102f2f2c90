// Every analytics family, driven as its callers drive it, through the GameAnalytics provider into
// the client stand-in, which checks each call by the service's rules: what reaches the service
// is what the provider's mapping promises, and the service rejects none of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/custom_events.h"
#include "analytics_providers/game_analytics_provider.h"
#include "analytics/qorv_analytics_ad.h"
#include "analytics/qorv_analytics_application.h"
#include "analytics/qorv_analytics_game.h"
#include "analytics/qorv_analytics_in_app.h"
#include "analytics/qorv_analytics_log_events.h"
#include "analytics/qorv_retention_detector.h"
#include "engine/base/time.h"
#include "sdk/game_analytics.h"
#include "tests/analytics_providers/analytics_provider_fixture.h"

namespace providertest {
namespace {

namespace ga = sdk::game_analytics;
using Analytics::Ad::QorvAnalyticsAd;
using Analytics::CustomEvents::CustomEvents;
using Analytics::Game::QorvAnalyticsGame;
using Analytics::InAppAnalytics::QorvAnalyticsInApp;
using Analytics::LogEvents::QorvAnalyticsLogEvents;
using Reason = Runtime::QorvAnalyticsAdErrorType;
using Severity = Analytics::LogEvents::QorvAnalyticsLogEventsEventType;
using App =
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::QorvAnalyticsApplication;

// Starts the provider before each test body, so a sent event goes out during the call that sends
// it and its result can be read straight after. Without a start, events would sit in the wrapper's
// queue and the delivered list would stay empty.
class GameAnalyticsFamiliesTest : public GameAnalyticsProviderTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base fixture's own has to be called
        // from here.
        GameAnalyticsProviderTest::SetUp();
        StartedProvider();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a start that did not
        // happen is reported here and not as a list of missing events.
        ASSERT_TRUE(ga::GameAnalytics::IsInitialized());
    }
    // The delivered calls, an error event's fields (they end in the stamps) written "{fields}".
    static std::vector<std::string> DeliveredWithoutFields() {
        std::vector<std::string> out;
        // Taken by value, because the text may be rewritten below.
        for (std::string text : Delivered()) {
            // The range runs from the first opening brace to the last closing one, so braces
            // inside a field's value are swallowed too. "AddErrorEvent(Critical, boom,
            // {message=boom, ...}, false)" becomes "AddErrorEvent(Critical, boom, {fields},
            // false)", which a table can state exactly although the stamps differ between runs.
            // Texts without braces pass through unchanged.
            const size_t open = text.find('{');
            const size_t close = text.rfind('}');
            if (open != std::string::npos && close > open)
                text.replace(open, close - open + 1, "{fields}");
            out.push_back(text);
        }
        return out;
    }
};

struct FamilyCase {
    const char* name;
    // A plain function pointer takes only lambdas that capture nothing. Arguments shared by
    // several rows therefore live at namespace scope, as kNone and kUnknown do, and not as locals
    // of Families().
    void (*send)();
    // Complete texts in delivery order. An empty list is a check of its own: the call must reach
    // the service with nothing at all.
    std::vector<std::string> delivered;
};

class GameAnalyticsFamilyTable : public GameAnalyticsFamiliesTest,
                                 public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(GameAnalyticsFamilyTable, ReachesTheServiceInAFormItTakes) {
    GetParam().send();
    // Checked beside the delivered list, because a rejected event would otherwise show only as a
    // missing text, with no hint of the cause. The rejected entries are printed on failure.
    EXPECT_TRUE(ga::GameAnalytics::RejectedEvents().empty())
        << ::testing::PrintToString(ga::GameAnalytics::RejectedEvents());
    EXPECT_EQ(DeliveredWithoutFields(), GetParam().delivered);
}

// The fixed arguments the ad-network wiring passes.
const Runtime::ParamValue kNone;
constexpr const char* kUnknown = "unknown";

// Builds the expected text of one ad call. Ad("Loaded", "Banner", "net", "home") gives
// "AddAdEvent(Loaded, Banner, net, home, none, false)". With the reason "NoFill" the text reads
// "home, NoFill, none, false)" at its end; a null reason adds nothing, not even an empty slot
// between commas.
std::string Ad(const char* action, const char* type, const char* sdk_name, const char* placement,
               const char* reason = nullptr) {
    return std::string("AddAdEvent(") + action + ", " + type + ", " + sdk_name + ", " + placement +
           (reason ? std::string(", ") + reason : std::string()) + ", none, false)";
}

// Builds one row per call of the families. The lambdas run only inside the test body, after the
// fixture has started the provider. Load failures and show failures both arrive as FailedShow, and
// the Start of an interstitial or rewarded video arrives as a second kind of Show, so those rows
// differ in the call made and not in the action expected. The attempt number of a level call and
// the boss arguments of LevelFail appear in no expected text.
std::vector<FamilyCase> Families() {
    using G = QorvAnalyticsGame;
    using L = QorvAnalyticsLogEvents;
    using A = QorvAnalyticsAd;
    // Ids are cleaned on the way out. A colon inside a level part becomes an underscore ("Zone:2"
    // gives "Zone_2"), and a character outside the accepted set becomes one underscore however
    // many bytes it has, so the six bytes of the Cyrillic word give "___". A debug text keeps its
    // first four colon-separated parts and joins the rest into the fifth: seven parts a to g give
    // "a:b:c:d:e_f_g". A part of 80 characters is cut to 64. A missing score is sent as 0.
    return {
        // Level family.
        {"LevelStart",
         [] { G::LevelStart(5, 1); },
         {"AddProgressionEvent(Start, 5, , , 0, none, false)"}},
        {"LevelStartWithCollections",
         [] { G::LevelStart(5, 1, 7, "World 1", "Zone:2"); },
         {"AddProgressionEvent(Start, 5, World 1, Zone_2, 7, none, false)"}},
        {"LevelStartWithANonLatinCollection",
         [] { G::LevelStart(1, 1, std::nullopt, "\xd0\x9c\xd0\xb8\xd1\x80"); },
         {"AddProgressionEvent(Start, 1, ___, , 0, none, false)"}},
        {"LevelComplete",
         [] { G::LevelComplete(3, 2, 10, std::make_shared<G::Reward>("coins", 5)); },
         {"AddProgressionEvent(Complete, 3, , , 10, none, false)"}},
        {"LevelFailWithOnlyTheSecondCollection",
         [] { G::LevelFail(3, 2, std::nullopt, std::nullopt, "cave", "boss", "Boss fight", 40); },
         {"AddProgressionEvent(Fail, 3, cave, , 0, none, false)"}},
        {"LevelRestartStartsAgain",
         [] { G::LevelRestart(4, 2); },
         {"AddProgressionEvent(Start, 4, , , 0, none, false)"}},
        // Log family.
        {"Debug", [] { L::DebugEvent("tap"); }, {"NewDesignEvent(tap)"}},
        {"DebugWithoutMessage", [] { L::DebugEvent(std::nullopt); }, {"NewDesignEvent(Debug)"}},
        {"DebugOfSevenParts",
         [] { L::DebugEvent("a:b:c:d:e:f:g"); },
         {"NewDesignEvent(a:b:c:d:e_f_g)"}},
        {"DebugOfOtherCharacters",
         [] { L::DebugEvent("50% done, #1 \xc3\xa9t\xc3\xa9"); },
         {"NewDesignEvent(50_ done_ _1 _t_)"}},
        {"DebugPartTooLong",
         [] { L::DebugEvent("x:" + std::string(80, 'y')); },
         {"NewDesignEvent(x:" + std::string(64, 'y') + ")"}},
        {"Error",
         [] { L::ErrorEvent(Severity::Critical, "boom"); },
         {"AddErrorEvent(Critical, boom, {fields}, false)"}},
        {"ErrorOfUndefinedSeverity",
         [] { L::ErrorEvent(Severity::Undefined, "boom"); },
         {"AddErrorEvent(Error, boom, {fields}, false)"}},
        // Custom and purchase families, the application start and retention: not mapped.
        {"Funnel", [] { CustomEvents::FunnelEvent(3, "shop", 10, 4); }, {}},
        {"Prediction", [] { CustomEvents::PredictionResult("m", "1", kNone, kNone); }, {}},
        {"Cohort", [] { CustomEvents::AbCohort("exp", "b"); }, {}},
        {"Purchase", [] { QorvAnalyticsInApp::InAppPurchase(1, "gem", "gems_10"); }, {}},
        {"ApplicationStart", [] { App::Initialize(true, {}); }, {}},
        {"Retention",
         [] {
             Analytics::QorvRetentionDetector::TryLogRetention();
             // Computed once, before the clock is replaced, and captured by value, so the
             // replacement reports one fixed moment 48 hours ahead. The second call then runs on a
             // later day than the first, and neither may reach the service.
             const auto later = engine::Time::LocalNow() + std::chrono::hours{48};
             engine::Time::SetWallClock([later] { return later; });
             Analytics::QorvRetentionDetector::TryLogRetention();
             // The clock is global to the process, so the fixed time has to be taken out again
             // before the next case runs.
             engine::Time::SetWallClock({});
         },
         {}},
        // Ad family, with the arguments the ad-network wiring passes; a hidden advert has no
        // action at the service and is not sent.
        {"BannerLoad",
         [] { A::BannerLoad("home", "net"); },
         {Ad("Loaded", "Banner", "net", "home")}},
        {"BannerLoadFail",
         [] { A::BannerLoadFail("net", Reason::NoFill); },
         {Ad("FailedShow", "Banner", "net", "no_placement", "NoFill")}},
        {"BannerShow", [] { A::BannerShow("home", "net"); }, {Ad("Show", "Banner", "net", "home")}},
        {"BannerShowFail",
         [] { A::BannerShowFail("home", "net", Reason::Offline); },
         {Ad("FailedShow", "Banner", "net", "home", "Offline")}},
        {"BannerHide", [] { A::BannerHide("home"); }, {}},
        {"InterstitialLoad",
         [] { A::InterstitialLoad("interstitial", kUnknown, kNone); },
         {Ad("Loaded", "Interstitial", "unknown", "interstitial")}},
        {"InterstitialLoadFail",
         [] { A::InterstitialLoadFail("interstitial", Reason::Undefined, kNone); },
         {Ad("FailedShow", "Interstitial", "interstitial", "no_placement", "Undefined")}},
        {"InterstitialShow",
         [] { A::InterstitialShow("interstitial", kUnknown, kNone); },
         {Ad("Show", "Interstitial", "unknown", "interstitial")}},
        {"InterstitialShowFail",
         [] { A::InterstitialShowFail("interstitial", kUnknown, kNone, Reason::Undefined); },
         {Ad("FailedShow", "Interstitial", "unknown", "interstitial", "Undefined")}},
        {"InterstitialStart",
         [] { A::InterstitialStart("interstitial", kUnknown, kNone); },
         {Ad("Show", "Interstitial", "unknown", "interstitial")}},
        {"InterstitialEnd", [] { A::InterstitialEnd("interstitial", kUnknown, kNone); }, {}},
        {"InterstitialClick",
         [] { A::InterstitialClick("interstitial", kUnknown, kNone); },
         {Ad("Clicked", "Interstitial", "unknown", "interstitial")}},
        {"RewardVideoLoad",
         [] { A::RewardVideoLoad("reward", kUnknown, kNone); },
         {Ad("Loaded", "RewardedVideo", "unknown", "reward")}},
        {"RewardVideoLoadFail",
         [] { A::RewardVideoLoadFail("reward", kNone, Reason::Undefined); },
         {Ad("FailedShow", "RewardedVideo", "reward", "no_placement", "Undefined")}},
        {"RewardVideoShow",
         [] { A::RewardVideoShow("reward", kUnknown, kNone); },
         {Ad("Show", "RewardedVideo", "unknown", "reward")}},
        {"RewardVideoShowFail",
         [] { A::RewardVideoShowFail("reward", kUnknown, Reason::Undefined, kNone); },
         {Ad("FailedShow", "RewardedVideo", "unknown", "reward", "Undefined")}},
        {"RewardVideoStart",
         [] { A::RewardVideoStart("reward", kUnknown, kNone); },
         {Ad("Show", "RewardedVideo", "unknown", "reward")}},
        {"RewardVideoEnd", [] { A::RewardVideoEnd("reward", kUnknown, kNone); }, {}},
        {"RewardVideoClick",
         [] { A::RewardVideoClick("reward", kUnknown, kNone); },
         {Ad("Clicked", "RewardedVideo", "unknown", "reward")}},
        {"RewardVideoCollect",
         [] { A::RewardVideoCollect("reward", kNone, kNone); },
         {Ad("RewardReceived", "RewardedVideo", "unknown", "reward")}},
    };
}

// GoogleTest needs names that are unique within the suite and made of letters, digits and
// underscores, which limits what a row's name may hold.
INSTANTIATE_TEST_SUITE_P(Families, GameAnalyticsFamilyTable, ::testing::ValuesIn(Families()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAnalyticsFamiliesTest, TheHeartbeatIsADesignEventTheServiceTakes) {
    App::InstantiateSingleton(true);
    // The equality below demands exactly one heartbeat from these 61 frames, so a second one fails
    // the test just as a missing one does.
    Frames(61, 1.0);
    EXPECT_EQ(DeliveredWithoutFields(), std::vector<std::string>{"NewDesignEvent(Heartbeat)"});
    EXPECT_TRUE(ga::GameAnalytics::RejectedEvents().empty());
}

// The framework's ad formats, ad errors and error severities pass to the service by number; the
// two sides' enumerations must agree member by member.
TEST_F(GameAnalyticsFamiliesTest, EnumerationsPassedByNumberNameTheSameMembers) {
    // One counter serves both enumerations, as the format and the error type are each checked over
    // 1 to 6. The value 7 is no known format, and the provider's mapping sends nothing for it.
    for (int32_t f = 1; f <= 6; ++f) {
        const auto format = static_cast<AdFormat>(f);
        // ShowFail is used because a failed advert carries a reason along with its format, so one
        // record tests both conversions.
        Send(AdRecord(format, AdAction::ShowFail, {{"adErrorType", static_cast<Reason>(f)}}));
        const ga::ClientCallRecord& sent = ga::GameAnalytics::Calls().back();
        // Names are compared and not numbers: the number passes through unchanged, so only the
        // names can show that a member was inserted or reordered on one side.
        EXPECT_EQ(ga::ToString(sent.adType), Analytics::Ad::EnumName(format));
        ASSERT_TRUE(sent.noAdReason.has_value());
        EXPECT_EQ(ga::ToString(*sent.noAdReason), Runtime::EnumName(static_cast<Reason>(f)));
    }
    // Severity::Undefined has no place in this loop, because it is sent as Error and its name
    // would not match.
    for (int32_t s = 1; s <= 5; ++s) {
        Send(Record(Kind::Error, {{"message", "m"}, {"errorType", static_cast<Severity>(s)}}));
        EXPECT_EQ(ga::ToString(ga::GameAnalytics::Calls().back().severity),
                  Analytics::LogEvents::EnumName(static_cast<Severity>(s)));
    }
    EXPECT_TRUE(ga::GameAnalytics::RejectedEvents().empty());
}

}  // namespace
}  // namespace providertest
