/*
 * Checks when the retention detector sends a custom analytics event and what it does to the two
 * stored times. A test typically writes install and last login texts into the save store, has the
 * detector load them, sets the wall clock and runs the check. The recorder then shows what was
 * sent, and the save store shows which times moved. Stored times, clock settings and expected
 * values share one text form, so they are compared as plain strings. The detector is used through
 * static calls, so its state does not belong to the fixture object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/qorv_retention_detector.h"
#include "engine/base/time.h"
#include "engine/save/persistent_data.h"
#include "tests/analytics/analytics_fixture.h"
#include "tests/analytics/family_test_helpers.h"

namespace {

using Detector = ::Qorv::QorvCore::Scripts::GameAnalytics::QorvRetentionDetector;
using rwtest::Runtime::QorvAnalyticsEventType;

// Returned by Stored for a key with no entry, so that a missing entry cannot pass for a stored
// empty text.
constexpr const char* kAbsent = "<absent>";

class RetentionDetectorTest : public rwtest::AnalyticsTest {
protected:
    rwtest::EventRecorder recorder_;

    // Sets the wall clock to a time in the stored form ("MM/dd/yyyy HH:mm:ss", UTC).
    static void SetNow(const std::string& text) {
        const auto time = Detector::ParseTime(text);
        // A failed ASSERT returns from this helper only, which must therefore return void; the
        // calling test goes on with the clock it had before.
        ASSERT_TRUE(time) << text;
        // The lambda holds its own copy of the parsed time because it is called after SetNow has
        // returned. The clock stands still until the next SetNow.
        engine::Time::SetWallClock(
            [t = *time] { return std::chrono::system_clock::time_point(t); });
    }
    static std::string Stored(std::string_view key) {
        return engine::PersistentData::SaveStore().GetString(key, kAbsent);
    }
    // Writes past the detector, as if an earlier run had left these times; the detector's own copy
    // is not touched here.
    static void Store(const std::string& install, const std::string& last) {
        engine::PersistentData::SaveStore().SetString(Detector::kInstallTimeKey, install);
        engine::PersistentData::SaveStore().SetString(Detector::kLastLoginTimeKey, last);
    }
    // Takes the first parameter key of each custom event in sending order and skips other event
    // types. This relies on the day key coming before the stamps in the event's parameters.
    std::vector<std::string> RetentionKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : recorder_.events())
            if (e.QorvAnalyticsEventType == QorvAnalyticsEventType::Custom)
                keys.push_back(e.EventParams->begin()->first);
        return keys;
    }
};

TEST_F(RetentionDetectorTest, FirstCheckStoresNowAsBothTimesAndSendsNothing) {
    SetNow("03/07/2024 14:05:09");
    Detector::LoadLocal();
    EXPECT_EQ(Detector::install_time(), "");
    Detector::TryLogRetention();
    EXPECT_EQ(Stored(Detector::kInstallTimeKey), "03/07/2024 14:05:09");
    EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), "03/07/2024 14:05:09");
    EXPECT_TRUE(recorder_.events().empty());
}

// One stored state, one clock time and the day key expected from the check; nullopt means that no
// event may be sent.
struct DayCase {
    const char* name;
    const char* install;
    const char* last;
    const char* now;
    std::optional<std::string> key;
};

// An event needs two things: a calendar day other than that of the last login, and a count of
// whole 24-hour days since the install that is in the filter. From 03/01 10:00:00 to 03/04
// 09:59:59 only 2 whole days have passed, so nothing is sent; one second later it would be 3.
TEST_F(RetentionDetectorTest, RetentionDaysAcrossDayBoundaries) {
    // The midnight row is 3 days, 12 hours and 1 minute after the install, although the last login
    // was two minutes earlier. The leap year row counts 6 days from 02/23 to 02/29 and one more to
    // 03/01, which gives 7.
    const std::vector<DayCase> cases = {
        {"day 3 on a new day", "03/01/2024 10:00:00", "03/03/2024 09:00:00", "03/04/2024 10:00:00",
         "d3_retained"},
        {"just short of 3 whole days", "03/01/2024 10:00:00", "03/02/2024 09:00:00",
         "03/04/2024 09:59:59", std::nullopt},
        {"one minute past midnight is a new day", "03/01/2024 12:00:00", "03/04/2024 23:59:00",
         "03/05/2024 00:01:00", "d3_retained"},
        {"same calendar day sends nothing", "03/01/2024 00:10:00", "03/04/2024 00:30:00",
         "03/04/2024 23:00:00", std::nullopt},
        {"day count outside the filter", "03/01/2024 10:00:00", "03/02/2024 10:00:00",
         "03/03/2024 10:00:00", std::nullopt},
        {"across a year boundary", "12/29/2023 12:00:00", "12/31/2023 20:00:00",
         "01/01/2024 13:00:00", "d3_retained"},
        {"across February of a leap year", "02/23/2024 08:00:00", "02/28/2024 08:00:00",
         "03/01/2024 08:00:00", "d7_retained"},
        {"day 20", "01/01/2024 00:00:00", "01/15/2024 00:00:00", "01/21/2024 00:00:00",
         "d20_retained"},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives a row, so without this the events of earlier rows would be counted
        // again.
        recorder_.Clear();
        Store(c.install, c.last);
        // Brings the detector's copy in line with the row just stored, replacing what the previous
        // row left there.
        Detector::LoadLocal();
        SetNow(c.now);
        Detector::TryLogRetention();
        EXPECT_EQ(RetentionKeys(),
                  c.key ? std::vector<std::string>{*c.key} : std::vector<std::string>{});
        // The install time stays as it was in each row, while the last login moves to now whether
        // or not an event was sent.
        EXPECT_EQ(Stored(Detector::kInstallTimeKey), c.install);
        EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), c.now);
    }
}

// 03/01 10:00 to 03/06 11:00 is 5 days and 1 hour, hence d5. The day is told by the key alone,
// whose value is nothing, and the timestamp stamp follows the same test clock.
TEST_F(RetentionDetectorTest, TheEventHoldsOneKeyWithNothingPlusTheStamps) {
    Store("03/01/2024 10:00:00", "03/02/2024 10:00:00");
    Detector::LoadLocal();
    SetNow("03/06/2024 11:00:00");
    Detector::TryLogRetention();
    ASSERT_EQ(recorder_.events().size(), 1u);
    const auto& e = recorder_.events().front();
    EXPECT_EQ(e.QorvAnalyticsEventType, QorvAnalyticsEventType::Custom);
    EXPECT_EQ(e.EventType, rwtest::Analytics::Game::QorvAnalyticsGameEventType::Undefined);
    EXPECT_EQ(rwtest::ParamKeys(e), rwtest::ThenStamps({"d5_retained"}));
    EXPECT_TRUE(e.EventParams->Find("d5_retained")->IsNothing());
    EXPECT_EQ(e.TryGetParam<std::string>("timestamp"), "03/06/2024 11:00:00");
}

// With nothing stored, the first check writes 08:00 to both keys. The second finds an install time
// and must leave it alone.
TEST_F(RetentionDetectorTest, SecondCheckOnTheSameDayOnlyMovesTheLastLogin) {
    SetNow("03/07/2024 08:00:00");
    Detector::TryLogRetention();
    SetNow("03/07/2024 21:30:00");
    Detector::TryLogRetention();
    EXPECT_TRUE(recorder_.events().empty());
    EXPECT_EQ(Stored(Detector::kInstallTimeKey), "03/07/2024 08:00:00");
    EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), "03/07/2024 21:30:00");
}

// One stored time ahead of the clock is enough to stop the check. In the first pair the install is
// exactly 3 days old and would otherwise count as d3, yet nothing is sent or written.
TEST_F(RetentionDetectorTest, AClockSetBackWarnsAndChangesNothing) {
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"03/01/2024 10:00:00", "03/05/2024 10:00:00"},  // before the last login
        {"03/05/2024 10:00:00", "03/01/2024 10:00:00"},  // before the install
    };
    for (const auto& [install, last] : stored) {
        // Cleared for each pair, so the warning has to come from this pair's check.
        log().Clear();
        Store(install, last);
        Detector::LoadLocal();
        SetNow("03/04/2024 10:00:00");
        Detector::TryLogRetention();
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                                   "Retention check failed. User went back in time."));
        EXPECT_EQ(Stored(Detector::kInstallTimeKey), install);
        EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), last);
    }
    EXPECT_TRUE(recorder_.events().empty());
}

// Without LoadLocal the detector must still find the stored install time before it decides that
// this is a first run; otherwise it would overwrite 03/01 with now and lose the d3 event.
TEST_F(RetentionDetectorTest, ACheckBeforeLoadLocalKeepsTheStoredInstallTime) {
    Store("03/01/2024 10:00:00", "03/02/2024 10:00:00");
    SetNow("03/04/2024 12:00:00");
    Detector::TryLogRetention();
    EXPECT_EQ(Stored(Detector::kInstallTimeKey), "03/01/2024 10:00:00");
    EXPECT_EQ(RetentionKeys(), std::vector<std::string>{"d3_retained"});
}

// The first text has the wrong shape, the second the right shape but month 13 and day 45. Each
// gives one error, and the check then stores now for both, as on a first run.
TEST_F(RetentionDetectorTest, ACorruptStoredTimeIsReportedAndResetToNow) {
    Store("not a date", "13/45/2024 10:00:00");
    Detector::LoadLocal();
    SetNow("03/04/2024 12:00:00");
    EXPECT_NO_THROW(Detector::TryLogRetention());
    EXPECT_EQ(log().Texts(engine::LogLevel::Error).size(), 2u);
    EXPECT_EQ(Stored(Detector::kInstallTimeKey), "03/04/2024 12:00:00");
    EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), "03/04/2024 12:00:00");
    EXPECT_TRUE(recorder_.events().empty());

    // Exactly 3 days after the reset, which shows that the replaced install time serves as the new
    // starting point.
    SetNow("03/07/2024 12:00:00");
    Detector::TryLogRetention();
    EXPECT_EQ(RetentionKeys(), std::vector<std::string>{"d3_retained"});
}

// The last login is written only after the event has gone out. When a handler throws, the stored
// value still names 03/02, so the day is not marked as checked.
TEST_F(RetentionDetectorTest, ASubscriberFailureReachesTheCallerAndKeepsTheLastLogin) {
    Store("03/01/2024 10:00:00", "03/02/2024 10:00:00");
    Detector::LoadLocal();
    SetNow("03/04/2024 12:00:00");
    rwtest::Analytics::QorvAnalytics::OnLogEvent().Add(
        [](rwtest::Runtime::QorvGameEvent) { throw std::runtime_error("provider down"); });
    EXPECT_THROW(Detector::TryLogRetention(), std::runtime_error);
    EXPECT_EQ(Stored(Detector::kLastLoginTimeKey), "03/02/2024 10:00:00");
}

TEST_F(RetentionDetectorTest, TheDayFilterIsTheSetOfReportedDays) {
    EXPECT_EQ(Detector::retentionDayFlags().size(), 6u);
    for (int day : {0, 1, 2, 4, 6, 21})
        EXPECT_FALSE(Detector::PassesDayFilter(day)) << day;
    for (int day : {3, 5, 7, 10, 15, 20})
        EXPECT_TRUE(Detector::PassesDayFilter(day)) << day;
    // The accessor returns a reference to the detector's own set, so this assignment changes what
    // PassesDayFilter accepts from the next call on.
    Detector::retentionDayFlags() = {Detector::DayFlags::Day_10};
    EXPECT_FALSE(Detector::PassesDayFilter(3));
    EXPECT_TRUE(Detector::PassesDayFilter(10));
}

// A leap day survives the round trip. The refused texts include well-shaped ones that name no real
// time, such as 02/29/2023 and hour 24, and near misses such as missing leading zeros or a
// trailing Z.
TEST(RetentionTimeTextTest, ParsesOnlyTheStoredForm) {
    EXPECT_EQ(Detector::FormatTime(*Detector::ParseTime("02/29/2024 23:59:59")),
              "02/29/2024 23:59:59");
    for (const char* bad : {"", "2024-03-07 14:05:09", "02/30/2024 10:00:00", "02/29/2023 10:00:00",
                            "03/07/2024 24:00:00", "3/7/2024 14:05:09", "03/07/2024 14:05:09Z",
                            "03/07/2024T14:05:09", "ab/07/2024 14:05:09"})
        EXPECT_FALSE(Detector::ParseTime(bad)) << bad;
}

}  // namespace
