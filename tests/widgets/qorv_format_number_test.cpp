// Number abbreviation and the display formatter under it.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "widgets/qorv_culture.h"
#include "widgets/qorv_format_number.h"
#include "widgets/qorv_text_format.h"

namespace {

// Checks number text at three levels: the K/M/B abbreviation, the custom patterns and composite
// strings below it, and the constant form of time spans. Most cases are tables run by one
// parameterised test. Functions called without a culture use the current one, which belongs to the
// world, so those tests either run in a fixture with a fresh world or show what happens without
// one. The others pass QorvCulture::Invariant() and need no world. The comma culture differs from
// the invariant one in decimal separator, sign and group separator, so a hard-coded character
// would show up.
QorvCulture CommaCulture() {
    QorvCulture c;
    c.decimalSeparator = ",";
    c.negativeSign = "\u2212";
    c.groupSeparator = ".";
    return c;
}

struct AbbreviationCase {
    int32_t n;
    const char* text;
};

class FormatNumberTest : public rwtest::EngineTest,
                         public ::testing::WithParamInterface<AbbreviationCase> {};

TEST_P(FormatNumberTest, CutsToTheShownDecimals) {
    EXPECT_EQ(QorvFormatNumber::FormatNumber(GetParam().n), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(AbbreviationCase{999, "999"}, AbbreviationCase{-5, "-5"},
                      AbbreviationCase{0, "0"},
                      AbbreviationCase{std::numeric_limits<int32_t>::min(), "-2147483648"},
                      AbbreviationCase{1000, "1K"}, AbbreviationCase{1234, "1.23K"},
                      AbbreviationCase{1999, "1.99K"}, AbbreviationCase{2000, "2K"},
                      AbbreviationCase{9999, "9.99K"}, AbbreviationCase{10549, "10.5K"},
                      AbbreviationCase{99999, "99.9K"}, AbbreviationCase{100000, "100K"},
                      AbbreviationCase{999999, "999K"}, AbbreviationCase{1000000, "1M"},
                      AbbreviationCase{1234567, "1.23M"}, AbbreviationCase{99999999, "99.9M"},
                      AbbreviationCase{999999999, "999M"}, AbbreviationCase{1000000000, "1B"},
                      AbbreviationCase{2147483647, "2.14B"}),
    [](const auto& info) { return rwtest::CaseName("n", info.param.n); });

TEST(FormatNumberCultureTest, UsesInvariantFormsWithoutAWorld) {
    EXPECT_EQ(QorvFormatNumber::FormatNumber(1234), "1.23K");
}

class FormatCultureTest : public rwtest::EngineTest {};

// The culture is left set at the end; the next test checks that a new world does not inherit it.
TEST_F(FormatCultureTest, WritesTheCurrentCulturesSeparatorAndSign) {
    QorvCulture::SetCurrent(CommaCulture());
    EXPECT_EQ(QorvFormatNumber::FormatNumber(1234), "1,23K");
    EXPECT_EQ(QorvFormatNumber::FormatNumber(-5), "\u22125");
    EXPECT_EQ(QorvFormatCustom(2.25f, "0.0"), "2,3");
}

TEST_F(FormatCultureTest, EachWorldStartsInvariant) {
    EXPECT_EQ(QorvCulture::Current().decimalSeparator, ".");
    EXPECT_EQ(QorvCulture::Current().negativeSign, "-");
}

struct FloatCase {
    float value;
    const char* pattern;
    const char* text;
};

class CustomFloatTest : public ::testing::TestWithParam<FloatCase> {};

// Rounding works on seven significant digits, not on the exact binary value. 0.35f is stored
// slightly below 0.35, but its seven digits read 0.3500000, so it gives "0.4"; 99.95f likewise
// gives "100.0". A negative value that rounds to zero loses its sign: -0.04 gives "0.0".
TEST_P(CustomFloatTest, RoundsHalfAwayFromZeroAfterSevenDigits) {
    EXPECT_EQ(QorvFormatCustom(GetParam().value, GetParam().pattern, QorvCulture::Invariant()),
              GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CustomFloatTest,
    ::testing::Values(FloatCase{2.25f, "0.0", "2.3"}, FloatCase{0.35f, "0.0", "0.4"},
                      FloatCase{-2.25f, "0.0", "-2.3"}, FloatCase{-0.04f, "0.0", "0.0"},
                      FloatCase{12.0f, "0.0", "12.0"}, FloatCase{0.96f, "#.#", "1"},
                      FloatCase{0.096f, "#.#", ".1"}, FloatCase{1234567.0f, "#,#", "1,234,567"},
                      FloatCase{99.95f, "0.0", "100.0"}),
    [](const auto& info) {
        // The pattern needs SpelledName because CaseName would turn both "#.#" and "#,#" into
        // "empty"; 0.96 with "#.#" becomes "0_96_as_hash_dot_hash".
        return rwtest::CaseName(info.param.value) + "_as_" +
               rwtest::SpelledName(info.param.pattern);
    });

TEST(QorvFormatTest, FillsPlaceholdersAndKeepsLiterals) {
    const QorvCulture inv = QorvCulture::Invariant();
    EXPECT_EQ(QorvFormat("lvl {0}", {int64_t{7}}, inv), "lvl 7");
    EXPECT_EQ(QorvFormat("{1}-{0}", {int64_t{1}, std::string("a")}, inv), "a-1");
    // The two commas before the point divide by a thousand twice: 12,345,678 becomes 12.345678,
    // shown as "12.3".
    EXPECT_EQ(QorvFormat("{0:#,,.#}M", {int64_t{12'345'678}}, inv), "12.3M");
}

// In order: an unclosed brace, a stray closing brace, an index past the arguments, an unknown
// pattern for a number, and a number pattern applied to a string.
TEST(QorvFormatTest, RefusesMalformedCompositesAndPatterns) {
    const QorvCulture inv = QorvCulture::Invariant();
    EXPECT_THROW(QorvFormat("{0", {int64_t{1}}, inv), std::invalid_argument);
    EXPECT_THROW(QorvFormat("0}", {int64_t{1}}, inv), std::invalid_argument);
    EXPECT_THROW(QorvFormat("{1}", {int64_t{1}}, inv), std::invalid_argument);
    EXPECT_THROW(QorvFormat("{0:x}", {int64_t{1}}, inv), std::invalid_argument);
    EXPECT_THROW(QorvFormat("{0:0}", {std::string("s")}, inv), std::invalid_argument);
}

struct SpanCase {
    int64_t ticks;
    const char* text;
};

class TimeSpanTest : public ::testing::TestWithParam<SpanCase> {};

// A tick is 100 ns, so 100'000'000 ticks are 10 s. The fraction appears when it is not zero, and
// then with all seven digits; unlike DateType, nothing is rounded to milliseconds.
TEST_P(TimeSpanTest, WritesTheConstantForm) {
    EXPECT_EQ(QorvFormatTimeSpanConstant(GetParam().ticks), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanTest,
    ::testing::Values(SpanCase{0, "00:00:00"}, SpanCase{100'000'000, "00:00:10"},
                      SpanCase{900'610'000'000, "1.01:01:01"},
                      SpanCase{95'000'000, "00:00:09.5000000"}, SpanCase{-50'000'000, "-00:00:05"},
                      SpanCase{std::numeric_limits<int64_t>::max(), "10675199.02:48:05.4775807"}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

}  // namespace
