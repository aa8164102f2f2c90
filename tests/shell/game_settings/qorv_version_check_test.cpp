/*
 * Table tests for reading and comparing dotted version strings. The first tables fix what
 * PartialVersion returns for one part, including signs, suffixes and unreadable text; the last one
 * runs five comparisons over pairs of versions. The link between them is that a missing or
 * unreadable part counts as 0, which decides how versions of different length or with broken parts
 * compare.
 */
#include <gtest/gtest.h>

#include "shell/game_settings/qorv_version_check.h"
#include "tests/support/case_name.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvVersionCheck;

// The index counts from zero, so index 2 of "1.2.3" is the 3.
struct PartCase {
    const char* version;
    int index;
    int expected;
};

class PartTable : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartTable, ReadsThePart) {
    EXPECT_EQ(QorvVersionCheck::PartialVersion(GetParam().version, GetParam().index),
              GetParam().expected);
}

// A lower-case suffix is cut off, so "1.2.3b4" gives 3, while the upper-case B makes the part
// unreadable and gives 0. Spaces around the digits are ignored. 99999999999 does not fit an int
// and gives 0, as does an index past the last part.
INSTANTIATE_TEST_SUITE_P(Version, PartTable,
                         ::testing::Values(PartCase{"1.2.3", 2, 3}, PartCase{"1.2", 2, 0},
                                           PartCase{"1.x.3", 1, 0}, PartCase{"1.x.3", 2, 3},
                                           PartCase{"1.2.3b4", 2, 3}, PartCase{"2.0.1f1", 2, 1},
                                           PartCase{"1.2.3B4", 2, 0}, PartCase{"1..3", 1, 0},
                                           PartCase{" 7 .8", 0, 7}, PartCase{"-1.2", 0, -1},
                                           PartCase{"99999999999.1", 0, 0}, PartCase{"", 0, 0},
                                           PartCase{"1.2.3", 5, 0}),
                         [](const auto& info) {
                             // Test names must be unique within a suite, and "1.2.3" and "1.x.3"
                             // both appear twice, so the index is part of the name.
                             return rwtest::SpelledName(info.param.version) + "_part_" +
                                    std::to_string(info.param.index);
                         });

// One optional sign before the digits, nothing else: a second sign makes the part unreadable.
struct SignCase {
    // GoogleTest names take only letters, digits and underscores, so the sign cases carry a
    // written name.
    const char* name;
    const char* version;
    int index;
    int expected;
};

class SignTable : public ::testing::TestWithParam<SignCase> {};

TEST_P(SignTable, TakesOneOptionalSign) {
    EXPECT_EQ(QorvVersionCheck::PartialVersion(GetParam().version, GetParam().index),
              GetParam().expected);
}

// The smallest int is the edge case here: its digits without the sign exceed the largest int, so
// reading them as a positive int and negating afterwards would fail.
INSTANTIATE_TEST_SUITE_P(
    Version, SignTable,
    ::testing::Values(SignCase{"Plus", "+1.2", 0, 1}, SignCase{"Minus", "1.-2", 1, -2},
                      SignCase{"PlusThenMinus", "+-1", 0, 0},
                      SignCase{"PlusThenMinusInMinor", "1.+-2", 1, 0},
                      SignCase{"MinusThenPlus", "-+1", 0, 0}, SignCase{"TwoPluses", "++1", 0, 0},
                      SignCase{"TwoMinuses", "--1", 0, 0}, SignCase{"SignAlone", "1.+", 1, 0},
                      SignCase{"SpaceAfterSign", "+ 1", 0, 0},
                      SignCase{"SmallestInt", "-2147483648", 0, -2147483648}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionSignTest, ASecondSignMakesThePartZeroInComparisons) {
    // The second part of "1.+-2" is unreadable and counts as 0, hence equal to "1.0"; "1.-2" is
    // readable as -2 and sorts below it.
    EXPECT_TRUE(QorvVersionCheck::Equal("1.+-2", "1.0"));
    EXPECT_TRUE(QorvVersionCheck::LessThan("1.-2", "1.0"));
}

struct CompareCase {
    const char* a;
    const char* b;
    bool less, less_equal, greater, greater_equal, equal;
};

class CompareTable : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTable, ComparesPartsAsNumbers) {
    const auto& c = GetParam();
    EXPECT_EQ(QorvVersionCheck::LessThan(c.a, c.b), c.less);
    EXPECT_EQ(QorvVersionCheck::LessThanOrEqual(c.a, c.b), c.less_equal);
    EXPECT_EQ(QorvVersionCheck::GreaterThan(c.a, c.b), c.greater);
    EXPECT_EQ(QorvVersionCheck::GreaterThanOrEqual(c.a, c.b), c.greater_equal);
    EXPECT_EQ(QorvVersionCheck::Equal(c.a, c.b), c.equal);
}

// In the first row 2 is less than 10 as a number, though "2" sorts after "10" as text. "1.2"
// equals "1.2.0" because the missing part is 0, and "2.0.1f1" equals "2.0.1" because the suffix is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Version, CompareTable,
    ::testing::Values(CompareCase{"1.2.3", "1.10.0", true, true, false, false, false},
                      CompareCase{"1.2.3", "1.2.3", false, true, false, true, true},
                      CompareCase{"2.0", "1.9.9", false, false, true, true, false},
                      CompareCase{"1.2", "1.2.0", false, true, false, true, true},
                      CompareCase{"2.0.1f1", "2.0.1", false, true, false, true, true}),
    [](const auto& info) {
        return rwtest::SpelledName(info.param.a) + "_vs_" + rwtest::SpelledName(info.param.b);
    });

}  // namespace
