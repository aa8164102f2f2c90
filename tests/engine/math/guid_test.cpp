/*
 * Checks that NewGuidText builds well-formed ids from a Random and that IsGuidText accepts only
 * that form. Seeded or scripted generators make the results repeatable.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/guid.h"

namespace {

using engine::IsGuidText;
using engine::NewGuidText;
using engine::Random;

TEST(GuidText, HasTheThirtySixCharacterRandomForm) {
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const std::string id = NewGuidText(random);
        ASSERT_TRUE(IsGuidText(id)) << id;
        EXPECT_EQ(id[14], '4') << id;                                          // version 4
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;  // variant 10
    }
}

TEST(GuidText, TheSameSeedMakesTheSameIdsAndEachTakesFourWords) {
    Random a(2024), b(2024);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = NewGuidText(a);
        EXPECT_EQ(id, NewGuidText(b));
        EXPECT_TRUE(seen.insert(id).second) << "repeated " << id;
    }
    // One generator makes an id while its twin draws four words. If the next word of both agrees,
    // the id used up exactly four.
    Random c(2024), d(2024);
    NewGuidText(c);
    for (int i = 0; i < 4; ++i)
        d.NextUInt32();
    EXPECT_EQ(c.NextUInt32(), d.NextUInt32());
}

TEST(GuidText, WordsMapToDigitsInOrder) {
    Random scripted = Random::Scripted({0x01234567u, 0x89abcdefu, 0x01234567u, 0xfedcba98u});
    // The words' hex digits run through in order, but two are partly fixed: the c that opens the
    // third group becomes 4, and the 0 that opens the fourth becomes 8.
    EXPECT_EQ(NewGuidText(scripted), "01234567-89ab-4def-8123-4567fedcba98");
}

struct TextCase {
    const char* name;
    const char* text;
    bool valid;
};

class GuidTextCheck : public ::testing::TestWithParam<TextCase> {};

TEST_P(GuidTextCheck, AcceptsOnlyTheLowercaseGroupedForm) {
    EXPECT_EQ(IsGuidText(GetParam().text), GetParam().valid) << GetParam().text;
}

// The rows with a plus sign and without the first dash still have 36 characters, so checking the
// length alone would not reject them.
INSTANTIATE_TEST_SUITE_P(
    Texts, GuidTextCheck,
    ::testing::Values(TextCase{"Grouped", "00000000-0000-4000-8000-000000000001", true},
                      TextCase{"LastGroupShort", "00000000-0000-4000-8000-00000000000", false},
                      TextCase{"LastGroupLong", "00000000-0000-4000-8000-0000000000011", false},
                      TextCase{"Uppercase", "00000000-0000-4000-8000-00000000000A", false},
                      TextCase{"PlusForDash", "00000000-0000-4000+8000-000000000001", false},
                      TextCase{"FirstDashMissing", "0000000000000-4000-8000-000000000001", false},
                      TextCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
