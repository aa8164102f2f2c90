// Typed reads of configuration values and the JSON form of server data.
#include <string>

#include <gtest/gtest.h>

#include "sdk/config_values.h"
#include "tests/support/case_name.h"

namespace {

using sdk::ConfigValues;

// Holds one value of each kind, so that each typed read can be tried on its own kind and on a
// wrong one.
const ConfigValues kValues = {{"f", 2.5f}, {"i", int32_t{7}}, {"b", true}, {"s", std::string("x")}};

TEST(ConfigValuesTest, TypedReadsReturnTheStoredValueOrTheFallback) {
    // The fallback of -1 differs from all the stored numbers, so a returned -1 can only mean that
    // the read was refused. A bool is not read as a number, and a value of the wrong kind acts
    // like a missing one.
    EXPECT_FLOAT_EQ(sdk::ConfigFloat(kValues, "f", -1), 2.5f);
    EXPECT_FLOAT_EQ(sdk::ConfigFloat(kValues, "i", -1), 7.0f);  // an integer widens to float
    EXPECT_FLOAT_EQ(sdk::ConfigFloat(kValues, "b", -1), -1.0f);
    EXPECT_FLOAT_EQ(sdk::ConfigFloat(kValues, "missing", -1), -1.0f);
    EXPECT_EQ(sdk::ConfigInt(kValues, "i", -1), 7);
    EXPECT_EQ(sdk::ConfigInt(kValues, "f", -1), -1);  // no narrowing
    EXPECT_TRUE(sdk::ConfigBool(kValues, "b", false));
    EXPECT_FALSE(sdk::ConfigBool(kValues, "s", false));
    EXPECT_EQ(sdk::ConfigString(kValues, "s", "d"), "x");
    EXPECT_EQ(sdk::ConfigString(kValues, "i", "d"), "d");
}

TEST(ConfigValuesTest, JsonMembersBecomeValuesOfTheirKind) {
    std::string error;
    // The number 3000000000 is above the int32 limit of 2147483647, so it is kept as a float
    // instead of wrapping round.
    auto values =
        sdk::ParseConfigJson(R"({"b":false,"i":-3,"big":3000000000,"f":0.25,"s":"text"})", &error);
    // The reads below dereference the result, so the test must stop here if parsing failed.
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(values->at("b"), sdk::ConfigValue(false));
    EXPECT_EQ(values->at("i"), sdk::ConfigValue(int32_t{-3}));
    EXPECT_EQ(values->at("big"), sdk::ConfigValue(3000000000.0f));
    EXPECT_EQ(values->at("f"), sdk::ConfigValue(0.25f));
    EXPECT_EQ(values->at("s"), sdk::ConfigValue(std::string("text")));
}

// The reason is matched in part: either the general complaint about the text, or the quoted name
// of the member at fault.
struct BadJsonCase {
    const char* text;
    const char* reason_part;
};

class BadJsonTable : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(BadJsonTable, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(sdk::ParseConfigJson(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().reason_part), std::string::npos) << error;
}

// One bad member refuses the whole text, even beside a good one such as "a":1. Null, lists and
// objects have no matching kind of value. The largest float is about 3.4e38, so 1e39 and -4e38 are
// refused instead of turning into infinity.
INSTANTIATE_TEST_SUITE_P(
    ConfigJson, BadJsonTable,
    ::testing::Values(
        BadJsonCase{"{\"a\":", "not valid JSON"}, BadJsonCase{"", "not valid JSON"},
        BadJsonCase{"[1,2]", "not a JSON object"}, BadJsonCase{R"({"a":1,"n":null})", "\"n\""},
        BadJsonCase{R"({"list":[1]})", "\"list\""}, BadJsonCase{R"({"o":{}})", "\"o\""},
        BadJsonCase{R"({"cooldown":1e39})", "\"cooldown\""},
        BadJsonCase{R"({"huge":-4e38})", "\"huge\""},
        BadJsonCase{R"({"wide":1000000000000000000000000000000000000000})", "\"wide\""}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

}  // namespace
