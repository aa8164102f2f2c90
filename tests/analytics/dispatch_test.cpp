/*
 * Checks how one call to LogEvent carries an event record to its subscribers: the stamps it writes
 * into the dictionary, the order of the handlers, the sequence count and what a failure leaves
 * behind. The usual path is to subscribe a recorder or a lambda to the OnLogEvent list, send a
 * record built by Record, and compare what arrived. The list and the sequence index are shared
 * through QorvAnalytics, so tests that expect exact numbers need both to start fresh. Later tests
 * wrap the same call in RunEventTask, which still sends at once but keeps exceptions away from the
 * caller. The last test covers the provider start rule as a truth table.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/analytics_errors.h"
#include "analytics/event_param.h"
#include "analytics/i_analytics_provider.h"
#include "engine/async/task_scheduler.h"
#include "engine/base/time.h"
#include "tests/analytics/analytics_fixture.h"

namespace {

using rwtest::Analytics::QorvAnalytics;
using rwtest::Runtime::EventParamsDictionary;
using rwtest::Runtime::ParamValue;
using rwtest::Runtime::QorvAnalyticsEventType;
using rwtest::Runtime::QorvGameEvent;

// Leaving out params gives a record with a null dictionary, which several tests need. A dictionary
// passed in is shared, not copied, so a test can look at the stamps afterwards through its own
// pointer.
QorvGameEvent Record(QorvAnalyticsEventType kind,
                     std::shared_ptr<EventParamsDictionary> params = nullptr) {
    QorvGameEvent e;
    e.QorvAnalyticsEventType = kind;
    e.EventParams = std::move(params);
    return e;
}

// Reads through EventParams without a null check, so it is only for records that have a
// dictionary, as delivered ones do. Comparing the result with a vector checks the order of the
// keys as well as their presence.
std::vector<std::string> Keys(const QorvGameEvent& e) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : *e.EventParams)
        keys.push_back(key);
    return keys;
}

// Adds the time of day to midnight of the given date, with no time zone involved, so Utc(2024, 3,
// 7, 14, 5, 9) is 14:05:09 UTC on 7 March 2024. The date must exist, as nothing here checks it.
std::chrono::system_clock::time_point Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    return sys_days(year{y} / month{mo} / day{d}) + hours(h) + minutes(mi) + seconds(s);
}

class DispatchTest : public rwtest::AnalyticsTest {};

TEST_F(DispatchTest, EverySubscriberHasTheEventBeforeLogEventReturns) {
    std::vector<std::string> calls;
    auto& list = QorvAnalytics::OnLogEvent();
    // Only the addresses of these two variables matter: they are the ids under which the handlers
    // are added and removed. Their values are not read.
    int first = 0, second = 0;
    list.Add([&](QorvGameEvent) { calls.push_back("first"); }, &first);
    list.Add([&](QorvGameEvent) { calls.push_back("second"); }, &second);
    // An id may be used more than once. The handler still gets its own place at the end of the
    // list instead of joining or replacing the earlier one.
    list.Add([&](QorvGameEvent) { calls.push_back("first again"); }, &first);

    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first again"}));

    // Without this the second comparison would see five entries, three from the first event and
    // two from the next.
    calls.clear();
    list.RemoveById(&first);
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}))
        << "removing takes away the last handler added with that id";
}

TEST_F(DispatchTest, ARecordWithoutDictionaryArrivesWithExactlyTheThreeStamps) {
    rwtest::EventRecorder recorder;
    // Kept in a variable so that the caller's side can be examined after the call. The stamps need
    // a dictionary, so one has to be made for the delivered record alone.
    QorvGameEvent heartbeat = Record(QorvAnalyticsEventType::Heartbeat);
    QorvAnalytics::LogEvent(heartbeat);

    EXPECT_EQ(heartbeat.EventParams, nullptr) << "the caller's record keeps no dictionary";
    ASSERT_EQ(recorder.events().size(), 1u);
    const QorvGameEvent& got = recorder.events()[0];
    EXPECT_EQ(got.QorvAnalyticsEventType, QorvAnalyticsEventType::Heartbeat);
    EXPECT_EQ(Keys(got), (std::vector<std::string>{"timeInApp", "timestamp", "sequenceId"}));
}

TEST_F(DispatchTest, StampsFollowTheCallersEntriesInTheCallersDictionary) {
    rwtest::EventRecorder recorder;
    auto params = std::make_shared<EventParamsDictionary>(
        EventParamsDictionary{{"missionID", "7"}, {"missionAttempt", 2}});
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Level, params));

    ASSERT_EQ(recorder.events().size(), 1u);
    // Comparing addresses shows that the stamps go into the caller's own object. The dictionary
    // passed in with two entries therefore holds five after the call.
    EXPECT_EQ(recorder.events()[0].EventParams.get(), params.get());
    EXPECT_EQ(Keys(recorder.events()[0]),
              (std::vector<std::string>{"missionID", "missionAttempt", "timeInApp", "timestamp",
                                        "sequenceId"}));
}

TEST_F(DispatchTest, StampTypesTimeInAppIsTextSequenceIdIsAnInteger) {
    rwtest::EventRecorder recorder;
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Heartbeat));
    // If nothing arrived, at(0) throws and ends the test here instead of reading past the end.
    const QorvGameEvent& got = recorder.events().at(0);
    EXPECT_EQ(got.TryGetParam<std::string>("timeInApp"), "0") << "first run: nothing stored";
    // A read with the wrong type throws. The text "0" is not parsed into the number 0, so readers
    // must know which stamps are text and which are integers.
    EXPECT_THROW((void)got.TryGetParam<int32_t>("timeInApp"), rwtest::Runtime::InvalidCastError);
    EXPECT_EQ(got.TryGetParam<int32_t>("sequenceId"), 0);
    EXPECT_THROW((void)got.TryGetParam<std::string>("sequenceId"),
                 rwtest::Runtime::InvalidCastError);
}

TEST_F(DispatchTest, SequenceNumbersCountEveryDispatchWithOrWithoutSubscribers) {
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));  // nobody listens: 0
    rwtest::EventRecorder recorder;
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].TryGetParam<int32_t>("sequenceId"), 1);
    EXPECT_EQ(recorder.events()[1].TryGetParam<int32_t>("sequenceId"), 2);
    // The index is the next number to hand out. Numbers 0, 1 and 2 are used up by now, so it reads
    // 3.
    EXPECT_EQ(QorvAnalytics::SequenceIndex(), 3);
}

// Stamping and counting do not depend on anyone listening, so the empty dictionary ends up with
// the three stamps and the index moves from 0 to 1.
TEST_F(DispatchTest, NoSubscriberStillStampsTheCallersDictionary) {
    auto params = std::make_shared<EventParamsDictionary>();
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Error, params));
    EXPECT_EQ(params->Count(), 3u);
    EXPECT_EQ(QorvAnalytics::SequenceIndex(), 1);
}

TEST_F(DispatchTest, AThrowingSubscriberEndsTheDispatchAndKeepsTheNumber) {
    // The order of subscription is the point of this test: the recorder stands before the throwing
    // handler and the lambda with the id &late stands after it, so each side of the failure can be
    // checked.
    rwtest::EventRecorder before;
    int thrower = 0;
    QorvAnalytics::OnLogEvent().Add(
        [](QorvGameEvent) { throw std::runtime_error("provider failed"); }, &thrower);
    std::vector<QorvGameEvent> after;
    int late = 0;
    QorvAnalytics::OnLogEvent().Add([&](QorvGameEvent e) { after.push_back(e); }, &late);

    EXPECT_THROW(QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug)),
                 std::runtime_error);
    EXPECT_EQ(before.events().size(), 1u);
    EXPECT_TRUE(after.empty()) << "later subscribers miss the event";
    // The index moves on only when the dispatch has completed. The recorder has already received
    // number 0 from the failed event and will get 0 again from the next one, so a sequence number
    // can repeat after a failure.
    EXPECT_EQ(QorvAnalytics::SequenceIndex(), 0) << "the failed dispatch leaves its number";

    QorvAnalytics::OnLogEvent().RemoveById(&thrower);
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].TryGetParam<int32_t>("sequenceId"), 0);
}

// All three keys have to be checked before the first stamp is written. If stamps were added one at
// a time, a clash on sequenceId would leave timeInApp and timestamp behind, giving a count of 4
// instead of 2.
TEST_F(DispatchTest, ADictionaryHoldingAStampIsRefusedUntouched) {
    for (std::string_view stamp :
         {rwtest::Runtime::EventParam::TimeInApp, rwtest::Runtime::EventParam::Timestamp,
          rwtest::Runtime::EventParam::SequenceId}) {
        SCOPED_TRACE(std::string(stamp));
        // Made anew for each stamp key, so the empty check below speaks only about this pass.
        rwtest::EventRecorder recorder;
        auto params = std::make_shared<EventParamsDictionary>(
            EventParamsDictionary{{"message", "hi"}, {std::string(stamp), "mine"}});
        EXPECT_THROW(QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug, params)),
                     rwtest::Runtime::DuplicateKeyError);
        EXPECT_TRUE(recorder.events().empty());
        EXPECT_EQ(params->Count(), 2u) << "no stamp was added before the refusal";
        EXPECT_EQ(QorvAnalytics::SequenceIndex(), 0);
    }
}

TEST_F(DispatchTest, SendingTheSameRecordTwiceFailsTheSecondTime) {
    rwtest::EventRecorder recorder;
    // The record and its delivered copy share one dictionary, so the first send leaves its stamps
    // in e. The second send finds them and is refused, which means a record with a dictionary can
    // be sent once and a repeat needs a new one.
    QorvGameEvent e =
        Record(QorvAnalyticsEventType::Debug, std::make_shared<EventParamsDictionary>());
    QorvAnalytics::LogEvent(e);
    EXPECT_THROW(QorvAnalytics::LogEvent(e), rwtest::Runtime::DuplicateKeyError);
    EXPECT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(e.EventParams->Count(), 3u);
}

TEST_F(DispatchTest, TimestampIsTheWallClockInUtcGeneralForm) {
    struct Case {
        std::chrono::system_clock::time_point instant;
        const char* text;
    };
    // The form is month first, zero padded, on a 24-hour clock. Fractions of a second are cut off,
    // not rounded: 999 milliseconds after 23:59:59 on 31 December 2026 still prints as that second
    // and does not roll over into 2027.
    const Case cases[] = {
        {Utc(2024, 3, 7, 14, 5, 9), "03/07/2024 14:05:09"},
        {Utc(2026, 12, 31, 23, 59, 59) + std::chrono::milliseconds(999), "12/31/2026 23:59:59"},
        {Utc(2025, 1, 1, 0, 0, 0), "01/01/2025 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QorvAnalytics::FormatTimestamp(c.instant), c.text);

    // The fixed clock makes the stamp predictable down to the second. It must be set before
    // LogEvent, because the stamp is taken during that call.
    engine::Time::SetWallClock([] { return Utc(2024, 3, 7, 14, 5, 9); });
    rwtest::EventRecorder recorder;
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    EXPECT_EQ(recorder.events().at(0).TryGetParam<std::string>("timestamp"), "03/07/2024 14:05:09");
}

TEST_F(DispatchTest, DebugTextListsKindCountAndEveryParameter) {
    QorvGameEvent e = Record(QorvAnalyticsEventType::Heartbeat,
                             std::make_shared<EventParamsDictionary>(
                                 EventParamsDictionary{{"a", 1}, {"b", ParamValue()}}));
    // The number in the header is the count of dictionary entries, and each entry follows on a
    // line of its own in insertion order. A parameter holding nothing prints as empty text but
    // still counts.
    EXPECT_EQ(QorvAnalytics::DescribeEvent(e),
              "Sending event 'Heartbeat' - EventParams (2)"
              "\nParam 'a' (value: 1))"
              "\nParam 'b' (value: ))");
    // A null dictionary is described as having 0 parameters and is not an error.
    EXPECT_EQ(QorvAnalytics::DescribeEvent(Record(QorvAnalyticsEventType::ABTest)),
              "Sending event 'ABTest' - EventParams (0)");
}

TEST_F(DispatchTest, LogEventCreatesTheApplicationAnalyticsWhenMissing) {
    // Stops the test if an instance is already there, since the check after the call would then
    // prove nothing about creation.
    ASSERT_FALSE(rwtest::AnalyticsApp::HasInstance());
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    ASSERT_TRUE(rwtest::AnalyticsApp::HasInstance());
    EXPECT_EQ(rwtest::AnalyticsApp::Instance()->transform().parent(), nullptr)
        << "made on first use, it belongs to the active scene";
}

TEST_F(DispatchTest, EventsWhileNoInstanceIsHandedOutCarryTheLastKnownTotal) {
    // The stored 41 seconds and the frame of one second below add up to the "42" expected at the
    // end.
    StoreTimeInApp(41);
    rwtest::AnalyticsApp& app = CreateApplication();
    Frame(1.0);
    engine::DestroyImmediate(&app.gameObject());
    ASSERT_TRUE(rwtest::AnalyticsApp::ApplicationIsQuitting());
    // Drops whatever was logged while the application was created and destroyed, so the final
    // check sees only lines caused by LogEvent.
    log().Clear();

    rwtest::EventRecorder recorder;
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Ad));
    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].TryGetParam<std::string>("timeInApp"), "42");
    EXPECT_FALSE(rwtest::AnalyticsApp::HasInstance()) << "nothing is created while quitting";
    EXPECT_TRUE(log().Lines().empty()) << "no warning per event";
}

// --- the Event task ------------------------------------------------------------------------

TEST_F(DispatchTest, EventTasksDeliverInsideTheCallInCallOrder) {
    rwtest::EventRecorder recorder;
    auto send = [](QorvAnalyticsEventType kind) {
        // The kind is captured by value, so the body does not depend on the parameter of send,
        // which is gone when send returns while the task lives on for a frame.
        QorvAnalytics::RunEventTask([kind] { QorvAnalytics::LogEvent(Record(kind)); });
    };
    send(QorvAnalyticsEventType::Funnel);
    // Checking between the two sends, with no frame run, shows that delivery happens inside the
    // call and not on the next frame.
    ASSERT_EQ(recorder.events().size(), 1u);
    send(QorvAnalyticsEventType::ML);
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].QorvAnalyticsEventType, QorvAnalyticsEventType::Funnel);
    EXPECT_EQ(recorder.events()[1].QorvAnalyticsEventType, QorvAnalyticsEventType::ML);

    engine::TaskScheduler* scheduler = engine::TaskScheduler::Current();
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->liveTaskCount(), 2u) << "each task waits one frame before it ends";
    Frame();
    EXPECT_EQ(scheduler->liveTaskCount(), 0u);
    EXPECT_EQ(recorder.events().size(), 2u) << "nothing is sent after the yield";
}

TEST_F(DispatchTest, AnEventTaskNeverLetsAnErrorReachItsCaller) {
    int thrower = 0;
    QorvAnalytics::OnLogEvent().Add(
        [](QorvGameEvent) { throw std::runtime_error("subscriber failed"); }, &thrower);
    EXPECT_NO_THROW(QorvAnalytics::RunEventTask(
        [] { QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug)); }));
    // This fault comes from the body itself, at the second Add, before any event is sent. It shows
    // that the task catches whatever its body throws, not just failures of subscribers.
    EXPECT_NO_THROW(QorvAnalytics::RunEventTask([] {
        auto params = std::make_shared<EventParamsDictionary>();
        params->Add("message", "a");
        params->Add("message", "b");
    }));
    ASSERT_EQ(unobserved_.size(), 2u) << "both faults reach the unobserved-exception hook";
    EXPECT_EQ(rwtest::Message(unobserved_[0]), "subscriber failed");
    // The hook keeps exceptions as pointers, so the type can only be tested by throwing the stored
    // one again.
    EXPECT_THROW(std::rethrow_exception(unobserved_[1]), rwtest::Runtime::DuplicateKeyError);
    // Runs past the frame on which the tasks end, to show that neither fault is reported a second
    // time then.
    Frames(2);
    EXPECT_EQ(unobserved_.size(), 2u);
}

TEST(EventTaskWithoutSchedulerTest, SendsAndEndsAtOnce) {
    // This test does not use the fixture, so it sets up the log itself: output to stderr is off
    // and a capturing sink counts the errors.
    engine::Log::SetStderrEnabled(false);
    auto sink = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(sink);
    {
        engine::World world;  // no async modules
        int received = 0;
        QorvAnalytics::OnLogEvent().Add([&](QorvGameEvent) { ++received; });
        QorvAnalytics::RunEventTask(
            [] { QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug)); });
        EXPECT_EQ(received, 1);
        // Gives a task that was wrongly left waiting a frame in which to go wrong before the error
        // count is read.
        world.StepSeconds(1.0 / 60);
    }
    // Read after the block has ended, so errors logged while the world is torn down count as well.
    EXPECT_EQ(sink->ErrorCount(), 0u) << "no fault from the missing frame loop";
    // Log settings are shared by the whole process, so both are put back for the tests that run
    // later.
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderrEnabled(true);
}

// --- providers -----------------------------------------------------------------------------

TEST(ProviderStartRuleTest, StartsOnlyWithConsentMainSwitchAndEditorRule) {
    struct Case {
        bool consent, main_switch, in_editor, editor_switch, starts;
    };
    // Consent and the main switch are both required, and the editor switch counts only inside the
    // editor. The first row starts with the editor switch off because it is outside the editor,
    // while the third has the same switches inside it and does not start. On failure the inputs
    // print as four digits, 1110 for that third row.
    const Case cases[] = {
        {true, true, false, false, true},  {true, true, true, true, true},
        {true, true, true, false, false},  {false, true, false, false, false},
        {true, false, false, true, false}, {false, false, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rwtest::Analytics::IAnalyticsProvider::ShouldStartService(
                      c.consent, c.main_switch, c.in_editor, c.editor_switch),
                  c.starts)
            << c.consent << c.main_switch << c.in_editor << c.editor_switch;
}

}  // namespace
