/*
 * Checks the text form of saved data: date-times in UTC with microseconds, a versioned JSON
 * document whose entries each carry their kind, and the test for valid UTF-8. Values go out to
 * text and back, and fixed expected texts keep the two directions from drifting together. Text
 * that breaks the format gives an empty optional instead of a partial result, and for documents
 * also a reason. The tests call free functions on plain values, so they need no fixture set-up.
 */
#include "engine/save/save_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "tests/support/case_name.h"

namespace engine {
namespace {

using std::chrono::microseconds;
using namespace std::string_literals;
using std::chrono::sys_days;

// A time point counted in whole days. Adding hours or microseconds converts it to the finer unit,
// so the tests build their instants by addition.
constexpr auto kDay = sys_days{std::chrono::year{2026} / 12 / 26};

// ---- Date-time text ----

struct TimeText {
    SaveTime instant;
    std::string_view text;
};

class SaveTimeFormat : public ::testing::TestWithParam<TimeText> {};

TEST_P(SaveTimeFormat, FormatsAndParsesBack) {
    EXPECT_EQ(FormatSaveTime(GetParam().instant), GetParam().text);
    EXPECT_EQ(ParseSaveTime(GetParam().text), GetParam().instant);
}

// One microsecond before the epoch belongs to the last second of 1969, so splitting an instant
// into date and time has to round down, not towards zero. 86399 seconds is one second short of a
// day and gives 23:59:59 on a leap day.
INSTANTIATE_TEST_SUITE_P(
    Instants, SaveTimeFormat,
    ::testing::Values(
        TimeText{SaveTime{}, "1970-01-01T00:00:00.000000Z"},
        TimeText{kDay + std::chrono::hours{3} + std::chrono::minutes{55} + microseconds{123456},
                 "2026-12-26T03:55:00.123456Z"},
        TimeText{SaveTime{microseconds{-1}}, "1969-12-31T23:59:59.999999Z"},
        TimeText{sys_days{std::chrono::year{2024} / 2 / 29} + std::chrono::seconds{86399},
                 "2024-02-29T23:59:59.000000Z"}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

TEST(SaveTimeParse, TakesShorterFractions) {
    EXPECT_EQ(ParseSaveTime("2026-12-26T00:00:00Z"), SaveTime{kDay});
    // Fraction digits count from the left: .5 means 500000 microseconds, and .123 below means
    // 123000, not 123.
    EXPECT_EQ(ParseSaveTime("2026-12-26T00:00:00.5Z"), kDay + microseconds{500000});
    EXPECT_EQ(ParseSaveTime("2026-12-26T00:00:00.123Z"), kDay + microseconds{123000});
}

class SaveTimeRejects : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SaveTimeRejects, BadText) {
    EXPECT_EQ(ParseSaveTime(GetParam()), std::nullopt);
}

// The grammar is strict: a capital T, a final Z with nothing after it, and one to six digits after
// a point. Dates have to exist, so 30 February fails, and leap seconds are not accepted. The last
// two texts are well formed, but they lie outside what 64-bit nanoseconds around 1970 can hold,
// roughly 1677 to 2262.
INSTANTIATE_TEST_SUITE_P(Texts, SaveTimeRejects,
                         ::testing::Values("", "2026-12-26", "2026-02-30T00:00:00Z",
                                           "2026-13-01T00:00:00Z", "2026-12-26T24:00:00Z",
                                           "2026-12-26T23:60:00Z", "2026-12-26T23:59:60Z",
                                           "2026-12-26T00:00:00.1234567Z", "2026-12-26T00:00:00.Z",
                                           "2026-12-26T00:00:00", "2026-12-26T00:00:00+00:00",
                                           "2026-12-26T00:00:00Z ", "2026-12-26t00:00:00Z",
                                           "2026-12-26T0a:00:00Z", "9999-12-31T00:00:00Z",
                                           "1000-01-01T00:00:00Z"),
                         [](const auto& info) { return rwtest::SpelledName(info.param); });

TEST(SaveTimeConversion, FloorsToMicrosecondsAndClampsToClockRange) {
    using std::chrono::nanoseconds;
    using Clock = std::chrono::system_clock;
    // 1999 ns goes down to 1 microsecond and is not rounded to 2. On the next line -1 ns goes down
    // to -1, where cutting off the fraction would give 0.
    EXPECT_EQ(ToSaveTime(Clock::time_point{nanoseconds{1999}}), SaveTime{microseconds{1}});
    EXPECT_EQ(ToSaveTime(Clock::time_point{nanoseconds{-1}}), SaveTime{microseconds{-1}});
    // The earliest clock value floors below the clock's range; it must still convert back.
    const SaveTime earliest = ToSaveTime(Clock::time_point::min());
    // The minimum of -9223372036854775808 ns would floor to -9223372036854776 microseconds, which
    // is 192 ns before the clock begins. Without the clamp, converting it back would overflow.
    EXPECT_GE(Clock::time_point{earliest}, Clock::time_point::min());
    // The stamp stops at whole seconds, so the 999 microseconds vanish. It has no colons, which
    // Windows does not allow in file names.
    EXPECT_EQ(FormatFileStamp(Clock::time_point{kDay + std::chrono::hours{3} +
                                                std::chrono::minutes{55} + microseconds{999}}),
              "20261226T035500Z");
}

// ---- Documents ----

TEST(SaveDocument, WritesTheDocumentedForm) {
    const SaveEntries entries{{"b", true},
                              {"a", int32_t{-5}},
                              {"f", 0.5f},
                              {"s", std::string("текст")},
                              {"t", SaveTime{kDay}},
                              {"l", std::vector<std::string>{"x", ""}},
                              {"n", std::numeric_limits<float>::infinity()}};
    // The entries were given out of order and come out sorted by key, so equal content gives equal
    // text. JSON has no infinite number, so that float is written as the text "Infinity".
    EXPECT_EQ(SerializeSaveDocument(entries),
              R"({"version":1,"entries":{"a":{"int":-5},"b":{"bool":true},"f":{"float":0.5},)"
              R"("l":{"strings":["x",""]},"n":{"float":"Infinity"},"s":{"string":"текст"},)"
              R"("t":{"datetime":"2026-12-26T00:00:00.000000Z"}}})");
}

TEST(SaveDocument, EveryValueSurvivesARoundTrip) {
    // Picks values at the edges of each kind: both int limits, the largest and the smallest
    // positive float, an empty key and an empty list. The s suffix on the long string keeps its
    // embedded zero character, where a plain literal would end. NaN is absent because it would
    // make the comparison of whole maps fail.
    const SaveEntries entries{
        {"", std::string("empty key")},
        {"bool", false},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"float max", std::numeric_limits<float>::max()},
        {"float tiny", std::numeric_limits<float>::denorm_min()},
        {"float tenth", 0.1f},
        {"float -inf", -std::numeric_limits<float>::infinity()},
        {"string", "quote \" backslash \\ newline \n nul \0 end"s},
        {"time", SaveTime{microseconds{-123456789}}},
        {"list", std::vector<std::string>{}},
    };
    std::string error;
    const auto parsed = ParseSaveDocument(SerializeSaveDocument(entries), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(*parsed, entries);
}

TEST(SaveDocument, NaNAndNegativeZeroSurvive) {
    // These two need checks of their own: NaN is not equal to itself, and -0.0 equals 0.0, so
    // comparing with == would fail for the first and miss a lost sign in the second.
    const SaveEntries entries{{"nan", std::numeric_limits<float>::quiet_NaN()}, {"zero", -0.0f}};
    const auto parsed = ParseSaveDocument(SerializeSaveDocument(entries));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(std::isnan(std::get<float>(parsed->at("nan"))));
    EXPECT_TRUE(std::signbit(std::get<float>(parsed->at("zero"))));
}

TEST(SaveDocument, IgnoresUnknownTopLevelMembersAndWhiteSpace) {
    const auto parsed =
        ParseSaveDocument(" {\"note\":[1], \"entries\" : {\"k\":{\"int\":3}}, \"version\":1}\n");
    ASSERT_TRUE(parsed);
    // Extra members are tolerated only beside version and entries; inside an entry an unknown kind
    // is an error. The order of the members does not matter.
    EXPECT_EQ(*parsed, (SaveEntries{{"k", int32_t{3}}}));
}

struct RejectCase {
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string_view text;
};

class SaveDocumentRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(SaveDocumentRejects, WithAReason) {
    std::string error;
    EXPECT_EQ(ParseSaveDocument(GetParam().text, &error), std::nullopt);
    // Rejection alone is not enough: the caller must also get a text to report.
    EXPECT_FALSE(error.empty());
}

// The binary text is given with its length of 3, since it starts with a zero byte and would
// otherwise count as empty. The two int cases lie one step beyond each end of the 32-bit range.
// "nan" fails because float texts need an exact spelling such as "Infinity".
INSTANTIATE_TEST_SUITE_P(
    Documents, SaveDocumentRejects,
    ::testing::Values(
        RejectCase{"empty", ""}, RejectCase{"garbage", "garbage"},
        RejectCase{"binary", std::string_view("\0\xff\xfe", 3)}, RejectCase{"array", "[]"},
        RejectCase{"null", "null"},
        RejectCase{"truncated", R"({"version":1,"entries":{"a":{"int":5}})"},
        RejectCase{"no_version", R"({"entries":{}})"},
        RejectCase{"version_2", R"({"version":2,"entries":{}})"},
        RejectCase{"version_as_text", R"({"version":"1","entries":{}})"},
        RejectCase{"no_entries", R"({"version":1})"},
        RejectCase{"entries_array", R"({"version":1,"entries":[]})"},
        RejectCase{"entry_not_an_object", R"({"version":1,"entries":{"a":5}})"},
        RejectCase{"entry_without_kind", R"({"version":1,"entries":{"a":{}}})"},
        RejectCase{"entry_with_two_kinds",
                   R"({"version":1,"entries":{"a":{"int":1,"bool":true}}})"},
        RejectCase{"unknown_kind", R"({"version":1,"entries":{"a":{"long":1}}})"},
        RejectCase{"int_above_range", R"({"version":1,"entries":{"a":{"int":2147483648}}})"},
        RejectCase{"int_below_range", R"({"version":1,"entries":{"a":{"int":-2147483649}}})"},
        RejectCase{"int_with_fraction", R"({"version":1,"entries":{"a":{"int":1.5}}})"},
        RejectCase{"bool_as_number", R"({"version":1,"entries":{"a":{"bool":1}}})"},
        RejectCase{"float_out_of_range", R"({"version":1,"entries":{"a":{"float":1e39}}})"},
        RejectCase{"float_as_text", R"({"version":1,"entries":{"a":{"float":"nan"}}})"},
        RejectCase{"string_as_number", R"({"version":1,"entries":{"a":{"string":3}}})"},
        RejectCase{"datetime_not_an_instant",
                   R"({"version":1,"entries":{"a":{"datetime":"yesterday"}}})"},
        RejectCase{"datetime_as_number", R"({"version":1,"entries":{"a":{"datetime":12345}}})"},
        RejectCase{"strings_with_a_number", R"({"version":1,"entries":{"a":{"strings":["x",2]}}})"},
        RejectCase{"strings_not_a_list", R"({"version":1,"entries":{"a":{"strings":"x"}}})"},
        RejectCase{"string_not_utf8", "{\"version\":1,\"entries\":{\"a\":{\"string\":\"\xff\"}}}"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
    std::string_view text;
    bool valid;
};

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, Classifies) {
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// The rejected texts cover different faults: a continuation byte alone, an overlong form of the
// slash (C0 AF), a three-byte sequence cut after two, the surrogate U+D800 (ED A0 80), U+110000,
// which is one past the last code point, and a byte that UTF-8 does not use. The empty text is
// valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Check,
    ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain", true}, Utf8Case{"Привет", true},
                      Utf8Case{"\xF0\x9F\x8C\x8A", true}, Utf8Case{"\x80", false},
                      Utf8Case{"\xC0\xAF", false}, Utf8Case{"\xE2\x82", false},
                      Utf8Case{"\xED\xA0\x80", false}, Utf8Case{"\xF4\x90\x80\x80", false},
                      Utf8Case{"\xFF", false}),
    [](const auto& info) { return rwtest::SpelledName(info.param.text); });

}  // namespace
}  // namespace engine
