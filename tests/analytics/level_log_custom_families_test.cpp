/*
 * Checks that the level, log, custom and purchase calls turn their arguments into the right event
 * record. In the table test each call goes through Sent, which empties the recorder, runs the call
 * and returns the one record that arrived, ready for its kind, level type and keys to be compared.
 * Further tests look at the types of the stored values, at call order and at where a failure in a
 * subscriber ends up. On that last point the families differ: level, log and custom calls pass the
 * fault to the unobserved hook, while purchase calls let it reach their caller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/analytics_errors.h"
#include "analytics/custom_events.h"
#include "analytics/qorv_analytics_game.h"
#include "analytics/qorv_analytics_in_app.h"
#include "analytics/qorv_analytics_log_events.h"
#include "tests/analytics/analytics_fixture.h"
#include "tests/analytics/family_test_helpers.h"

namespace {

using rwtest::ParamKeys;
using rwtest::ThenStamps;
using rwtest::Runtime::InvalidCastError;
using rwtest::Runtime::ParamValue;
using rwtest::Runtime::QorvAnalyticsEventType;
using Kind = QorvAnalyticsEventType;
using Level = ::Qorv::QorvCore::Scripts::GameAnalytics::Game::QorvAnalyticsGame;
using LogEvents = ::Qorv::QorvCore::Scripts::GameAnalytics::LogEvents::QorvAnalyticsLogEvents;
using Custom = ::Qorv::QorvCore::Scripts::GameAnalytics::CustomEvents::CustomEvents;
using InApp = ::Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics::QorvAnalyticsInApp;

// One row of the table: a call with its arguments bound in, and what the delivered record should
// look like.
struct FamilyCase {
    const char* name;
    std::function<void()> send;
    Kind kind;
    // Undefined in the rows outside the level family, which checks that those calls leave the
    // level field alone.
    Level::EventType level_type;
    std::vector<std::string> keys;  // before the stamps
};

class EventFamiliesTest : public rwtest::AnalyticsTest {
protected:
    // Subscribed when the fixture is built, before the test body, so it stands ahead of handlers
    // that a test adds and still receives an event when one of those throws.
    rwtest::EventRecorder recorder_;

    // The one record the call delivered, already when the call returned.
    const rwtest::Runtime::QorvGameEvent& Sent(const std::function<void()>& send) {
        // Clearing first makes a size of 1 mean exactly one event from this call. The returned
        // reference points into the recorder, so it is good only until the next call to Sent, and
        // a test must finish with one record before sending another.
        recorder_.Clear();
        send();
        EXPECT_EQ(recorder_.events().size(), 1u);
        return recorder_.events().back();
    }
};

TEST_F(EventFamiliesTest, EachOperationDeliversItsKindAndKeysInOrderBeforeReturning) {
    auto reward = std::make_shared<Level::Reward>("coins", 10);
    // The families treat absent values differently. Level calls leave out missing and empty texts:
    // the restart row passes "", "forest", "" and "Lake", and only levelCollection2 and
    // missionName remain. A score of 0 counts as given and is sent. Funnel calls skip an absent
    // label but write an empty one, while debug, prediction and cohort calls write their keys even
    // when the values are absent.
    const std::vector<FamilyCase> cases = {
        {"start, minimal",
         [] { Level::LevelStart(5, 1); },
         Kind::Level,
         Level::EventType::Start,
         {"missionID", "missionAttempt"}},
        {"start, score 0 is sent",
         [] { Level::LevelStart(5, 1, 0); },
         Kind::Level,
         Level::EventType::Start,
         {"missionID", "missionAttempt", "userScore"}},
        {"restart, empty texts left out",
         [] { Level::LevelRestart(2, 3, std::nullopt, "", "forest", "", "Lake"); },
         Kind::Level,
         Level::EventType::Restart,
         {"missionID", "missionAttempt", "levelCollection2", "missionName"}},
        {"fail adds progress",
         [] { Level::LevelFail(1, 1, 7, "a", "b", "c", "d", 40); },
         Kind::Level,
         Level::EventType::Fail,
         {"missionID", "missionAttempt", "userScore", "missionProgress", "levelCollection1",
          "levelCollection2", "missionType", "missionName"}},
        {"complete, everything",
         [reward] { Level::LevelComplete(3, 2, 100, reward, "a", "b", "c", "d", 90); },
         Kind::Level,
         Level::EventType::Complete,
         {"missionID", "missionAttempt", "userScore", "missionProgress", "reward",
          "levelCollection1", "levelCollection2", "missionType", "missionName"}},
        {"complete, nothing optional",
         [] { Level::LevelComplete(3, 2); },
         Kind::Level,
         Level::EventType::Complete,
         {"missionID", "missionAttempt"}},
        {"debug, absent message",
         [] { LogEvents::DebugEvent(std::nullopt); },
         Kind::Debug,
         Level::EventType::Undefined,
         {"message"}},
        {"error",
         [] { LogEvents::ErrorEvent(LogEvents::EventType::Critical, "boom"); },
         Kind::Error,
         Level::EventType::Undefined,
         {"message", "errorType"}},
        {"funnel, step only",
         [] { Custom::FunnelEvent(3); },
         Kind::Funnel,
         Level::EventType::Undefined,
         {"funnelStep"}},
        {"funnel, empty label is written",
         [] { Custom::FunnelEvent(3, ""); },
         Kind::Funnel,
         Level::EventType::Undefined,
         {"funnelStep", "funnelLabel"}},
        {"funnel, everything",
         [] { Custom::FunnelEvent(2, "tutorial", 10, 4); },
         Kind::Funnel,
         Level::EventType::Undefined,
         {"funnelStep", "funnelLabel", "funnelValue", "missionID"}},
        {"funnel, level without label",
         [] { Custom::FunnelEvent(2, std::nullopt, std::nullopt, 4); },
         Kind::Funnel,
         Level::EventType::Undefined,
         {"funnelStep", "missionID"}},
        {"prediction, absent values written",
         [] { Custom::PredictionResult(std::nullopt, std::nullopt, ParamValue(), ParamValue()); },
         Kind::ML,
         Level::EventType::Undefined,
         {"modelName", "modelVersion", "modelInput", "modelOutput"}},
        {"cohort, absent values written",
         [] { Custom::AbCohort(std::nullopt, std::nullopt); },
         Kind::ABTest,
         Level::EventType::Undefined,
         {"experimentName", "experimentCohort"}},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& e = Sent(c.send);
        EXPECT_EQ(e.QorvAnalyticsEventType, c.kind);
        EXPECT_EQ(e.EventType, c.level_type);
        // None of these families deals with ads, so the ad format has to stay unset in each row.
        EXPECT_EQ(e.QorvAnalyticsAdType, rwtest::Analytics::Ad::QorvAnalyticsAdFormat::Undefined);
        // Compares the full list, so an extra key, a missing key or a changed order all fail.
        EXPECT_EQ(ParamKeys(e), ThenStamps(c.keys));
    }
    // An exception inside these calls does not reach the test, so this is where a fault would show
    // even though the record had already arrived.
    EXPECT_TRUE(unobserved_.empty());
}

TEST_F(EventFamiliesTest, LevelValuesKeepTheirTypes) {
    const auto& start = Sent([] { Level::LevelStart(5, 1, 0); });
    // Level calls store the mission number as text, 5 becoming "5", while the attempt and the
    // score stay integers. A provider that reads missionID as an int from a level event gets an
    // exception.
    EXPECT_EQ(start.TryGetParam<std::string>("missionID"), "5");
    EXPECT_THROW(start.TryGetParam<int32_t>("missionID"), InvalidCastError);
    EXPECT_EQ(start.TryGetParam<int32_t>("missionAttempt"), 1);
    EXPECT_EQ(start.TryGetParam<int32_t>("userScore"), 0);

    auto reward = std::make_shared<Level::Reward>("coins", 10);
    const auto& complete =
        Sent([&] { Level::LevelComplete(3, 2, 100, reward, {}, {}, {}, {}, 90); });
    // The reward arrives as the same object that was passed in, so changing it after the call
    // would also change what a subscriber has kept.
    EXPECT_EQ(complete.TryGetParam<std::shared_ptr<Level::Reward>>("reward"), reward);
    EXPECT_EQ(complete.TryGetParam<int32_t>("missionProgress"), 90);
}

TEST_F(EventFamiliesTest, LogAndCustomValuesKeepTheirTypes) {
    // The key is there but its value holds nothing, which is different from a missing key.
    EXPECT_TRUE(Sent([] { LogEvents::DebugEvent(std::nullopt); })
                    .EventParams->Find("message")
                    ->IsNothing());

    const auto& error = Sent([] { LogEvents::ErrorEvent(LogEvents::EventType::Critical, "boom"); });
    EXPECT_EQ(error.TryGetParam<std::string>("message"), "boom");
    // The error type is stored by number, so Critical can be read either as 5 or as the enum.
    EXPECT_EQ(error.TryGetParam<int32_t>("errorType"), 5);
    EXPECT_EQ(error.TryGetParam<LogEvents::EventType>("errorType"), LogEvents::EventType::Critical);

    const auto& funnel = Sent([] { Custom::FunnelEvent(2, "tutorial", 10, 4); });
    EXPECT_EQ(funnel.TryGetParam<int32_t>("funnelStep"), 2);
    EXPECT_EQ(funnel.TryGetParam<std::string>("funnelLabel"), "tutorial");
    EXPECT_EQ(funnel.TryGetParam<int32_t>("funnelValue"), 10);
    EXPECT_EQ(funnel.TryGetParam<int32_t>("missionID"), 4);
    // Here missionID is an integer, unlike in level events, where the same key holds text. Code
    // that reads this key has to look at the event kind first.
    EXPECT_THROW(funnel.TryGetParam<std::string>("missionID"), InvalidCastError);
    // An empty label survives as empty text and does not turn into nothing.
    EXPECT_EQ(Sent([] { Custom::FunnelEvent(3, ""); }).TryGetParam<std::string>("funnelLabel"), "");

    auto input = std::make_shared<std::vector<float>>(std::vector<float>{0.5f, 1.5f});
    const auto& ml = Sent(
        [&] { Custom::PredictionResult("churn", "v2", ParamValue::Object(input), ParamValue(7)); });
    // The vector is held by pointer, and the read must name exactly the type it was stored with.
    EXPECT_EQ(ml.TryGetParam<std::shared_ptr<std::vector<float>>>("modelInput"), input);
    EXPECT_EQ(ml.TryGetParam<int32_t>("modelOutput"), 7);
    EXPECT_EQ(ml.TryGetParam<std::string>("modelName"), "churn");

    const auto& cohort = Sent([] { Custom::AbCohort("shop", std::nullopt); });
    EXPECT_EQ(cohort.TryGetParam<std::string>("experimentName"), "shop");
    // The key is written even without a cohort, and reading it as text gives an empty optional and
    // not an empty string.
    EXPECT_EQ(cohort.TryGetParam<std::string>("experimentCohort"), std::nullopt);
}

TEST_F(EventFamiliesTest, ConsecutiveCallsArriveInCallOrder) {
    Level::LevelStart(1, 1);
    LogEvents::DebugEvent("second");
    Custom::AbCohort("x", "y");
    // Lets the tasks behind the calls run to their end, so the count of 3 also shows that none of
    // them sends anything later.
    Frames(2);
    ASSERT_EQ(recorder_.events().size(), 3u);
    EXPECT_EQ(recorder_.events()[0].QorvAnalyticsEventType, Kind::Level);
    EXPECT_EQ(recorder_.events()[1].QorvAnalyticsEventType, Kind::Debug);
    EXPECT_EQ(recorder_.events()[2].QorvAnalyticsEventType, Kind::ABTest);
    // Compares neighbours instead of fixed numbers, so the test holds whatever number the first
    // event gets.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(recorder_.events()[i].TryGetParam<int32_t>("sequenceId"),
                  recorder_.events()[i - 1].TryGetParam<int32_t>("sequenceId") + 1);
}

TEST_F(EventFamiliesTest, ASubscriberFailureGoesToTheUnobservedHookNotTheCaller) {
    rwtest::Analytics::QorvAnalytics::OnLogEvent().Add(
        [](rwtest::Runtime::QorvGameEvent) { throw std::runtime_error("provider down"); });
    // One call from each family that keeps faults away from its caller.
    const std::vector<std::function<void()>> sends = {
        [] { Level::LevelFail(4, 2); },
        [] { LogEvents::ErrorEvent(LogEvents::EventType::Error, "x"); },
        [] { Custom::FunnelEvent(1); },
    };
    for (const auto& send : sends)
        EXPECT_NO_THROW(send());
    Frame();
    // One fault for each call shows that none is lost or reported twice, and that a failed call
    // does not stop the next one from sending.
    ASSERT_EQ(unobserved_.size(), sends.size());
    for (const auto& error : unobserved_)
        EXPECT_EQ(rwtest::Message(error), "provider down");
}

TEST_F(EventFamiliesTest, PurchaseFamilyCallsLogEventDirectlySoFailuresReachTheCaller) {
    rwtest::Analytics::QorvAnalytics::OnLogEvent().Add(
        [](rwtest::Runtime::QorvGameEvent) { throw std::runtime_error("provider down"); });
    // No task stands between this call and LogEvent, so game code that reports a purchase has to
    // expect exceptions from subscribers.
    EXPECT_THROW(InApp::InAppPurchase(1, "consumable", "gems"), std::runtime_error);
    InApp::Transaction t("id", "name");
    // The overload that takes a transaction must behave like the one with separate arguments.
    EXPECT_THROW(InApp::InAppPurchase(t), std::runtime_error);
    // The fault takes only one way out: having reached the caller, it must not be reported to the
    // hook as well.
    EXPECT_TRUE(unobserved_.empty());
}

}  // namespace
