/*
 * Checks turning text into enum values through three calls that must agree on what is valid: a
 * test, a try-parse, and a parse that warns and falls back to the default. One table takes Stock
 * through names, numbers and malformed text, and a one-byte enum then covers the numeric limits.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/helpers/qorv_enum_util.h"
#include "tests/support/engine_fixture.h"

namespace enumtest {

enum class Stock { None = 0, Wood = 1, Stone = 2 };
RW_ENUM_NAMES(Stock, None, Wood, Stone)

enum class Tiny : unsigned char { Zero, One };
RW_ENUM_NAMES(Tiny, Zero, One)

}  // namespace enumtest

namespace {

using enumtest::Stock;
using enumtest::Tiny;
using Qorv::QorvCore::Scripts::QorvUtilities::QorvEnumUtil;

class EnumUtilTest : public rwtest::EngineTest {};

TEST_F(EnumUtilTest, ParsesInEveryStyle) {
    struct Case {
        std::string text;
        bool parses;
        Stock value;  // the default when it does not parse
    };
    // Names match in any letter case and surrounding spaces are ignored. A number may carry one
    // sign, so +-1 fails, and 99999999999 fails because it does not fit the enum's int.
    const std::vector<Case> cases = {
        {"Wood", true, Stock::Wood},
        {"STONE", true, Stock::Stone},
        {"wOoD", true, Stock::Wood},
        {"  stone ", true, Stock::Stone},
        {"2", true, Stock::Stone},
        {"+1", true, Stock::Wood},
        {"7", true, static_cast<Stock>(7)},  // numbers need not name a member
        {"-3", true, static_cast<Stock>(-3)},
        {"", false, Stock::None},
        {"   ", false, Stock::None},
        {"Iron", false, Stock::None},
        {"Wood2", false, Stock::None},
        {"1x", false, Stock::None},
        {"+-1", false, Stock::None},
        {"Wood,Stone", false, Stock::None},
        {"99999999999", false, Stock::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        log().Clear();
        EXPECT_EQ(QorvEnumUtil::CanBeParsedToEnum<Stock>(c.text), c.parses);

        // Starting from Stone, not the default, shows that a failed parse overwrites the output
        // with None.
        Stock result = Stock::Stone;
        EXPECT_EQ(QorvEnumUtil::TryParseEnum(c.text, result), c.parses);
        EXPECT_EQ(result, c.value);
        EXPECT_TRUE(log().Lines().empty()) << "testing and try-parsing write nothing";

        EXPECT_EQ(QorvEnumUtil::ParseEnum<Stock>(c.text), c.value);
        const auto warnings = log().Texts(engine::LogLevel::Warning);
        if (c.parses) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].rfind("Enum Parsing failed: ", 0), 0u) << warnings[0];
        }
    }
}

// Tiny is stored in an unsigned char, so 255 passes without naming a member, while 256 and -1 fail
// and do not wrap to 0 and 255.
TEST_F(EnumUtilTest, NumbersOutsideTheUnderlyingTypeFail) {
    EXPECT_TRUE(QorvEnumUtil::CanBeParsedToEnum<Tiny>("255"));
    EXPECT_FALSE(QorvEnumUtil::CanBeParsedToEnum<Tiny>("256"));
    EXPECT_FALSE(QorvEnumUtil::CanBeParsedToEnum<Tiny>("-1"));
    EXPECT_EQ(QorvEnumUtil::ParseEnum<Tiny>("ONE"), Tiny::One);
}

}  // namespace
