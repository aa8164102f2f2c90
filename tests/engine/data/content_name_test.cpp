/*
 * Runs one table of content names through the validity check and the path lookup, which must
 * agree: a name has a path exactly when it is valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.h"

namespace {

// The label becomes the test's name, so it must be unique and made of letters and digits, while
// the name itself may hold any bytes.
struct NameCase {
    std::string label;
    std::string name;
    bool valid;
};

class ContentNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ContentNames, OnlyNamesInsideTheContentFolderHaveAPath) {
    const NameCase& c = GetParam();
    EXPECT_EQ(engine::Content::IsValidName(c.name), c.valid);
    EXPECT_EQ(engine::Content::PathOf(engine::ContentKind::Asset, c.name).has_value(), c.valid);
}

// Dots are refused only where "." or ".." is a whole part, so "a..b/c.d" passes. The Nul case
// gives its length, 5, because a string built from the bare literal would end at "Ma" and be
// valid.
INSTANTIATE_TEST_SUITE_P(
    Names, ContentNames,
    ::testing::Values(
        NameCase{"Plain", "GameSettings", true}, NameCase{"SubFolder", "Rewards/Day1", true},
        NameCase{"DotsInsideAPart", "a..b/c.d", true}, NameCase{"Cyrillic", "Настройки", true},
        NameCase{"Empty", "", false}, NameCase{"Absolute", "/etc/passwd", false},
        NameCase{"TrailingSlash", "Rewards/", false}, NameCase{"EmptyPart", "Rewards//Day1", false},
        NameCase{"ParentPart", "Rewards/../../secret", false},
        NameCase{"CurrentPart", "./Main", false}, NameCase{"Backslash", "Rewards\\Day1", false},
        NameCase{"LineBreak", "Main\n", false}, NameCase{"Nul", std::string("Ma\0in", 5), false},
        NameCase{"Del", "Main\x7f", false}),
    [](const auto& info) { return info.param.label; });

}  // namespace
