/*
 * Checks the time helpers in a pinned setting: the fixture fixes TZ and feeds the engine a wall
 * clock held in a member, so expected texts do not depend on the machine's own zone or clock.
 * Tables drive formatting, parsing and Unix counts; the round trips chain the helpers, from text
 * to DateTime to text and back, and compare instants. Stopwatches are driven by engine frames
 * instead. TZ belongs to the whole process, so what a test sets has to be undone before the next
 * one runs.
 */
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/time/qorv_rfc3339_time.h"
#include "core/time/qorv_time.h"
#include "core/time/qorv_unix_time.h"
#include "engine/base/time.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace Qorv::QorvCore::Scripts::QorvUtilities::Time;
using std::chrono::milliseconds;

// Central European time: +01:00 in winter, +02:00 from the last Sunday of March.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// The fraction counts in ticks of 100 ns, so Ticks{1234567} is .1234567 s; milliseconds convert to
// it without loss. A Utc value needs no zone, so it may be built before the fixture has set one.
DateTime Utc(int y, int mo, int d, int h, int mi, int s, Ticks fraction = Ticks{0}) {
    return DateTime::FromFields(y, mo, d, h, mi, s, DateTimeKind::Utc, fraction);
}

class TimeHelpersTest : public rwtest::EngineTest {
protected:
    // Saves the zone, replaces it, then installs the clock; the saving has to come first or the
    // original TZ is lost.
    void SetUp() override {
        // getenv returns a pointer into the environment, which the setenv below may invalidate, so
        // the text is copied. A variable that was not set leaves the optional empty, which differs
        // from one set to an empty string.
        if (const char* tz = std::getenv("TZ")) saved_zone_ = tz;
        setenv("TZ", kZone, 1);
        // The C library keeps the zone it last read; tzset makes it take up the new TZ.
        tzset();
        // The lambda captures the fixture and reads the member at each call, so a test moves the
        // clock simply by assigning wall_clock_.
        engine::Time::SetWallClock([this] { return wall_clock_; });
    }
    void TearDown() override {
        // The installed lambda points into this fixture, which is destroyed after TearDown, so it
        // must be replaced before then.
        engine::Time::SetWallClock({});
        if (saved_zone_)
            setenv("TZ", saved_zone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Reads 07:08:09 in UTC and 08:08:09 in the fixture's winter zone, the two texts the tests
    // below expect for the present.
    std::chrono::system_clock::time_point wall_clock_ =
        std::chrono::system_clock::time_point(std::chrono::seconds{1709622489});  // 2024-03-05

    // Empty means TZ was not set before the test, and TearDown then removes the variable rather
    // than writing an empty one.
    std::optional<std::string> saved_zone_;
};

// Values are made inside the test, once the fixture has set the zone: a Local value resolves its
// offset when it is made.
using MakeDateTime = DateTime (*)();

struct FormatCase {
    const char* name;
    // A plain function pointer, so the table's lambdas can capture nothing; the test body calls it
    // after SetUp has run.
    MakeDateTime value;
    const char* expected;
};

class FormatTable : public TimeHelpersTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTable, FormatsWithTheZoneOfItsKind) {
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(GetParam().value()), GetParam().expected);
}

// The two autumn rows share the reading 02:30 and differ in how they are made. Built from fields
// it is the first pass, +02:00; converted from 01:30Z, after the change at 01:00Z, it is the
// second, +01:00. The last row would read 00:30 on the first day of year 10000, which four year
// digits cannot hold, so UTC is written. MinValue is written with Z even when its kind is Local.
INSTANTIATE_TEST_SUITE_P(
    Rfc3339, FormatTable,
    ::testing::Values(
        FormatCase{"UtcDropsFraction", [] { return Utc(2024, 3, 5, 7, 8, 9, milliseconds{500}); },
                   "2024-03-05T07:08:09Z"},
        FormatCase{"LocalWinter",
                   [] { return DateTime::FromFields(2024, 3, 5, 8, 8, 9, DateTimeKind::Local); },
                   "2024-03-05T08:08:09+01:00"},
        FormatCase{"LocalSummer",
                   [] { return DateTime::FromFields(2024, 7, 1, 12, 0, 0, DateTimeKind::Local); },
                   "2024-07-01T12:00:00+02:00"},
        FormatCase{
            "Unspecified",
            [] { return DateTime::FromFields(2024, 3, 5, 7, 8, 9, DateTimeKind::Unspecified); },
            "2024-03-05T07:08:09"},
        FormatCase{"MinValue", [] { return DateTime::MinValue(); }, "0001-01-01T00:00:00Z"},
        FormatCase{"MinValueOfAnyKind",
                   [] { return DateTime::MinValue().WithKind(DateTimeKind::Local); },
                   "0001-01-01T00:00:00Z"},
        FormatCase{"LastDay", [] { return DateTime::MaxValue().WithKind(DateTimeKind::Utc); },
                   "9999-12-31T23:59:59Z"},
        // A reading the zone shows twice takes its first occurrence, a skipped one the offset
        // in force before the change.
        FormatCase{"LocalRepeatedHourFirstOccurrence",
                   [] { return DateTime::FromFields(2024, 10, 27, 2, 30, 0, DateTimeKind::Local); },
                   "2024-10-27T02:30:00+02:00"},
        FormatCase{"LocalSkippedHour",
                   [] { return DateTime::FromFields(2024, 3, 31, 2, 30, 0, DateTimeKind::Local); },
                   "2024-03-31T02:30:00+01:00"},
        FormatCase{"LocalFromTheRepeatedHoursSecondPass",
                   [] { return Utc(2024, 10, 27, 1, 30, 0).ToLocalTime(); },
                   "2024-10-27T02:30:00+01:00"},
        FormatCase{"LocalReadingPastTheCalendarIsWrittenInUtc",
                   [] { return Utc(9999, 12, 31, 23, 30, 0).ToLocalTime(); },
                   "9999-12-31T23:30:00Z"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    // These values are built when the table is registered, before any SetUp, so they have to be
    // Utc: a Local one would take its offset from whatever zone the process started in.
    std::optional<DateTime> instant;  // the UTC instant read, or none when the text is refused
};

class ParseTable : public TimeHelpersTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, ReadsTheInstantAsLocalTimeOrKeepsNow) {
    // Starts from a Utc value in 2000 so that a parse leaving the result untouched fails both the
    // kind check and the comparison with Now().
    DateTime result = DateTime::FromFields(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const bool ok = QorvRfc3339Time::TryParseRfc3339(GetParam().text, result);
    ASSERT_EQ(ok, GetParam().instant.has_value());
    // Holds for refused text too: the result is overwritten with a Local value either way.
    EXPECT_EQ(result.kind(), DateTimeKind::Local);
    if (ok) {
        // One side is Local and the other Utc, so their instants are compared, not their clock
        // readings.
        EXPECT_EQ(result.ToInstant(), GetParam().instant->ToInstant());
    } else {
        // Exact equality works because the wall clock stands still between the parse and this
        // call.
        EXPECT_EQ(result, DateTime::Now());
        EXPECT_EQ(QorvRfc3339Time::ToRfc3339(result), "2024-03-05T08:08:09+01:00");
    }
}

// An offset is subtracted to reach UTC: 01:38:09.5-05:30 becomes 07:08:09.5, and 00:30 on the 6th
// at +01:00 becomes 23:30 on the 5th. Nine fraction digits are cut, not rounded: .123456789 gives
// 1234567 ticks, where rounding would give 1234568. Second 60 and hour 24 are refused rather than
// carried into the next minute or day.
INSTANTIATE_TEST_SUITE_P(
    Rfc3339, ParseTable,
    ::testing::Values(
        ParseCase{"MillisecondsWithOffset", "2024-03-05T09:08:09.123+02:00",
                  Utc(2024, 3, 5, 7, 8, 9, milliseconds{123})},
        ParseCase{"WholeSecondsZ", "2024-03-05T07:08:09Z", Utc(2024, 3, 5, 7, 8, 9)},
        ParseCase{"SevenDigits", "2024-03-05T07:08:09.1234567Z",
                  Utc(2024, 3, 5, 7, 8, 9, Ticks{1234567})},
        ParseCase{"NanosecondsCutToTicks", "2024-03-05T07:08:09.123456789Z",
                  Utc(2024, 3, 5, 7, 8, 9, Ticks{1234567})},
        ParseCase{"LowerCaseSeparators", "2024-03-05t07:08:09z", Utc(2024, 3, 5, 7, 8, 9)},
        ParseCase{"NegativeOffset", "2024-03-05T01:38:09.5-05:30",
                  Utc(2024, 3, 5, 7, 8, 9, milliseconds{500})},
        ParseCase{"ZonelessIsUtc", "2024-03-05T07:08:09", Utc(2024, 3, 5, 7, 8, 9)},
        ParseCase{"UniversalSortable", "2024-03-05 07:08:09Z", Utc(2024, 3, 5, 7, 8, 9)},
        ParseCase{"OffsetCrossesMidnight", "2024-03-06T00:30:00+01:00", Utc(2024, 3, 5, 23, 30, 0)},
        ParseCase{"Empty", "", std::nullopt}, ParseCase{"NoneText", nullptr, std::nullopt},
        ParseCase{"Garbage", "yesterday", std::nullopt},
        ParseCase{"Month13", "2024-13-05T07:08:09Z", std::nullopt},
        ParseCase{"February30", "2024-02-30T00:00:00Z", std::nullopt},
        ParseCase{"Hour24", "2024-03-05T24:00:00Z", std::nullopt},
        ParseCase{"LeapSecond", "2024-03-05T07:08:60Z", std::nullopt},
        ParseCase{"OffsetTooLarge", "2024-03-05T07:08:09+15:00", std::nullopt},
        ParseCase{"TrailingText", "2024-03-05T07:08:09Z and more", std::nullopt},
        ParseCase{"EmptyFraction", "2024-03-05T07:08:09.Z", std::nullopt},
        ParseCase{"ShortYear", "24-03-05T07:08:09Z", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeHelpersTest, PatternsAreTheElevenInTheirOrder) {
    const auto& patterns = QorvRfc3339Time::DateTimePatterns();
    // An ASSERT, because the indexing below needs the entries to exist.
    ASSERT_EQ(patterns.size(), 11u);
    EXPECT_EQ(patterns[0], "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
    EXPECT_EQ(patterns[6], "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fK");
    EXPECT_EQ(patterns[7], "yyyy'-'MM'-'dd'T'HH':'mm':'ssK");
    // The first pattern appears twice on purpose of position: dropping the repeat would shift the
    // two entries after it and change the count.
    EXPECT_EQ(patterns[8], patterns[0]);
    EXPECT_EQ(patterns[9], "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
    EXPECT_EQ(patterns[10], "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
}

// Both kinds print one instant, 07:08:09Z, and the offset accounts for the hour between the
// readings. Now() and UtcNow() take the same path from the pinned clock.
TEST_F(TimeHelpersTest, TheSameInstantAsLocalCarriesTheOffsetInPlaceOfZ) {
    const DateTime utc = Utc(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(utc), "2024-03-05T07:08:09Z");
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(utc.ToLocalTime()), "2024-03-05T08:08:09+01:00");
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(DateTime::Now()), "2024-03-05T08:08:09+01:00");
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(DateTime::UtcNow()), "2024-03-05T07:08:09Z");
}

// Every text whose instant lies in the calendar parses in every zone, and what it parses to is
// written back as text of exactly that instant, whatever was parsed before.
struct ZoneCase {
    const char* name;
    const char* tz;
};

class ZoneRoundTrip : public TimeHelpersTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneRoundTrip, ParsedTextsFormatBackToTheirInstant) {
    // Replaces the zone SetUp chose; TearDown still restores the one saved before either.
    setenv("TZ", GetParam().tz, 1);
    tzset();
    // The first two texts lie at the ends of the calendar, where a zone behind UTC would read
    // before year 1 and a zone ahead of it past year 9999. The others lie near clock changes.
    const std::vector<std::pair<const char*, DateTime>> texts = {
        {"0001-01-01T00:00:00Z", Utc(1, 1, 1, 0, 0, 0)},
        {"9999-12-31T23:59:59Z", Utc(9999, 12, 31, 23, 59, 59)},
        {"2024-10-27T00:30:00Z", Utc(2024, 10, 27, 0, 30, 0)},  // the repeated hour in Europe
        {"2024-10-27T01:30:00Z", Utc(2024, 10, 27, 1, 30, 0)},
        {"2024-11-03T05:30:00Z", Utc(2024, 11, 3, 5, 30, 0)},  // and in North America
        {"2024-11-03T06:30:00Z", Utc(2024, 11, 3, 6, 30, 0)},
        {"2024-03-31T01:30:00+00:00", Utc(2024, 3, 31, 1, 30, 0)},
        {"2024-04-07T02:30:00.25+11:00", Utc(2024, 4, 6, 15, 30, 0, milliseconds{250})},
    };
    std::vector<std::string> forwards;
    for (const auto& [text, instant] : texts) {
        SCOPED_TRACE(text);
        DateTime parsed;
        ASSERT_TRUE(QorvRfc3339Time::TryParseRfc3339(text, parsed));
        EXPECT_EQ(parsed.ToInstant(), instant.ToInstant());
        const std::string written = QorvRfc3339Time::ToRfc3339(parsed);
        DateTime again;
        ASSERT_TRUE(QorvRfc3339Time::TryParseRfc3339(written, again)) << written;
        // Compared in whole seconds because the written text drops the fraction: the row with .25
        // comes back without it and still matches.
        EXPECT_EQ(QorvUnixTime::ToUnixTime(again), QorvUnixTime::ToUnixTime(instant)) << written;
        // Writing what was just read must give the same text, so a second trip changes nothing
        // further.
        EXPECT_EQ(QorvRfc3339Time::ToRfc3339(again), written);
        forwards.push_back(written);
    }
    // Going backwards gives each text a different predecessor, so an offset remembered from an
    // earlier conversion would show up here. The test and decrement are one step because an
    // unsigned i is never below zero; with eight texts it visits 7 down to 0.
    for (size_t i = texts.size(); i-- > 0;) {
        DateTime parsed;
        ASSERT_TRUE(QorvRfc3339Time::TryParseRfc3339(texts[i].first, parsed));
        EXPECT_EQ(QorvRfc3339Time::ToRfc3339(parsed), forwards[i]) << "in reverse order";
    }
}

// POSIX zone strings count hours west of UTC as positive, so <+14>-14 is fourteen hours ahead and
// EST5EDT five behind. The last zone is 4:56:02 behind; an RFC 3339 offset has no seconds, yet the
// written text must still name the exact instant.
INSTANTIATE_TEST_SUITE_P(
    Rfc3339, ZoneRoundTrip,
    ::testing::Values(ZoneCase{"Utc", "UTC0"}, ZoneCase{"CentralEurope", kZone},
                      ZoneCase{"NorthAmericaEast", "EST5EDT,M3.2.0,M11.1.0"},
                      ZoneCase{"FarEast", "<+14>-14"}, ZoneCase{"FarWest", "<-12>12"},
                      ZoneCase{"QuarterHour", "<+0545>-5:45"},
                      ZoneCase{"HalfHourSummer", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"},
                      ZoneCase{"MeanTimeWithSeconds", "<LMT>4:56:02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeHelpersTest, TheRepeatedHourKeepsEachInstantsOwnOffset) {
    struct Pass {
        const char* text;
        const char* written;
        int offset_hours;
    };
    // Both instants read 02:30 locally: 01:30Z plus one hour and 00:30Z plus two. The reading
    // alone cannot tell them apart, so the value has to carry its offset.
    const Pass passes[] = {{"2024-10-27T01:30:00Z", "2024-10-27T02:30:00+01:00", 1},
                           {"2024-10-27T00:30:00Z", "2024-10-27T02:30:00+02:00", 2}};
    // The second round lets the later pass be parsed after the earlier one as well, so both orders
    // are covered.
    for (int round = 0; round < 2; ++round) {
        for (const Pass& p : passes) {
            DateTime parsed;
            ASSERT_TRUE(QorvRfc3339Time::TryParseRfc3339(p.text, parsed));
            EXPECT_EQ(QorvRfc3339Time::ToRfc3339(parsed), p.written) << p.text;
            EXPECT_EQ(parsed.offset(), std::chrono::hours{p.offset_hours}) << p.text;
        }
    }
}

// The value has whole seconds, so the text loses nothing and full equality can be asked for:
// 12:00+02:00 is 10:00Z both ways.
TEST_F(TimeHelpersTest, FormattedTextParsesBackToTheSameInstant) {
    const DateTime summer = DateTime::FromFields(2024, 7, 1, 12, 0, 0, DateTimeKind::Local);
    DateTime parsed;
    ASSERT_TRUE(QorvRfc3339Time::TryParseRfc3339(QorvRfc3339Time::ToRfc3339(summer), parsed));
    EXPECT_EQ(parsed, summer);
    EXPECT_EQ(QorvUnixTime::ToUnixTime(parsed), QorvUnixTime::ToUnixTime(summer));
}

TEST_F(TimeHelpersTest, UnixEpochRoundTrips) {
    const DateTime epoch = QorvUnixTime::ToDateTime(0);
    EXPECT_EQ(epoch.kind(), DateTimeKind::Utc);
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(epoch), "1970-01-01T00:00:00Z");
    EXPECT_EQ(QorvUnixTime::ToUnixTime(epoch), 0);
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(QorvUnixTime::ToDateTime(1709622489)),
              "2024-03-05T07:08:09Z");
}

struct UnixCase {
    const char* name;
    MakeDateTime value;
    int64_t seconds;
};

class UnixTable : public TimeHelpersTest, public ::testing::WithParamInterface<UnixCase> {};

TEST_P(UnixTable, CountsWholeSecondsTowardZero) {
    EXPECT_EQ(QorvUnixTime::ToUnixTime(GetParam().value()), GetParam().seconds);
}

// Truncation shows before the epoch: half a second before gives 0 and one and a half gives -1,
// where rounding down would give -1 and -2. The Unspecified row would come out 3600 lower if it
// were read in the fixture's zone.
INSTANTIATE_TEST_SUITE_P(
    Unix, UnixTable,
    ::testing::Values(
        UnixCase{"Utc", [] { return Utc(2024, 3, 5, 7, 8, 9, milliseconds{999}); }, 1709622489},
        UnixCase{"LocalIsConverted",
                 [] { return DateTime::FromFields(2024, 3, 5, 8, 8, 9, DateTimeKind::Local); },
                 1709622489},
        UnixCase{
            "UnspecifiedReadsAsUtc",
            [] { return DateTime::FromFields(2024, 3, 5, 7, 8, 9, DateTimeKind::Unspecified); },
            1709622489},
        UnixCase{"HalfSecondBeforeEpoch",
                 [] { return Utc(1969, 12, 31, 23, 59, 59, milliseconds{500}); }, 0},
        UnixCase{"OneAndAHalfBeforeEpoch",
                 [] { return Utc(1969, 12, 31, 23, 59, 58, milliseconds{500}); }, -1},
        UnixCase{"MinValue", [] { return DateTime::MinValue(); }, -62135596800}),
    [](const auto& info) { return std::string(info.param.name); });

// Each limit is tested with its neighbour one second outside, so a bound off by one fails.
TEST_F(TimeHelpersTest, UnixSecondsOutsideTheCalendarAreRefused) {
    EXPECT_EQ(QorvUnixTime::ToDateTime(-62135596800), DateTime::MinValue());
    EXPECT_THROW(QorvUnixTime::ToDateTime(-62135596801), std::out_of_range);
    EXPECT_EQ(QorvRfc3339Time::ToRfc3339(QorvUnixTime::ToDateTime(253402300799)),
              "9999-12-31T23:59:59Z");
    EXPECT_THROW(QorvUnixTime::ToDateTime(253402300800), std::out_of_range);
    // Scaling this many seconds to a finer 64-bit unit would overflow, so a range check made after
    // scaling would come too late.
    EXPECT_THROW(QorvUnixTime::ToDateTime(INT64_MAX), std::out_of_range);
}

TEST_F(TimeHelpersTest, StopwatchesCountUnscaledEngineTime) {
    // A name that was never started reads zero; the same check at the end shows it stays zero
    // after time has passed.
    EXPECT_EQ(QorvTime::GetTime("never"), 0.0f);
    QorvTime::StartTimer("load");
    // Quarter seconds are exact in binary, so ten of them add up to 2.5 without drift.
    Frames(10, 0.25);
    EXPECT_FLOAT_EQ(QorvTime::GetTime("load"), 2.5f);

    // Neither a frozen game nor a wall-clock jump moves a stopwatch off real time.
    engine::Time::SetTimeScale(0.0f);
    wall_clock_ -= std::chrono::hours{5};
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(QorvTime::GetTime("load"), 3.0f);

    // Starting a running name again discards its 3.0 seconds and counts from now.
    QorvTime::StartTimer("load");
    EXPECT_EQ(QorvTime::GetTime("load"), 0.0f);
    Frame(0.5);
    EXPECT_FLOAT_EQ(QorvTime::GetTime("load"), 0.5f);
    EXPECT_EQ(QorvTime::GetTime("never"), 0.0f);
}

TEST_F(TimeHelpersTest, CurrentTimeUtcReadsTheWallClockPast2038) {
    EXPECT_EQ(QorvTime::CurrentTimeUtc(), 1709622489);
    // This is above 2147483647, the largest signed 32-bit count, so a narrower type anywhere on
    // the way would change it. The extra 900 ms must be dropped, not rounded up.
    wall_clock_ = std::chrono::system_clock::time_point(std::chrono::seconds{2208988800}) +
                  milliseconds{900};  // 2040-01-01
    EXPECT_EQ(QorvTime::CurrentTimeUtc(), 2208988800);
}

}  // namespace
