/*
 * Checks how AnimationCurve evaluates, edits and serialises its keys. A Keyframe is written as
 * time, value, in-tangent, out-tangent, and missing trailing fields are zero. Evaluation is cubic
 * Hermite between neighbouring keys and holds the end values outside them, which depends on the
 * keys staying sorted by time. Bad JSON and keys without a finite time are reported through the
 * log, so the tests that cover them use a fixture that captures it.
 */
#include "engine/math/curve.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/math/log_capture.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

struct Sample {
    float time, value;
};

// Compares with a tolerance of 1e-5, as interpolation rounds. The sample time is added to the
// message because a failure is reported at this helper's line, not at the caller's.
void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples) {
    for (const auto& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "t=" << s.time;
}

TEST(AnimationCurveTest, EmptyAndSingleKey) {
    // A curve without keys evaluates to 0 at any of these times.
    ExpectSamples(AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}});
    // With one key there is no segment to shape, so the tangents 3 and -4 have no effect.
    ExpectSamples(AnimationCurve({{2.0f, 7.0f, 3.0f, -4.0f}}), {{-1, 7}, {2, 7}, {9, 7}});
}

TEST(AnimationCurveTest, LinearTangentsGiveTheLineAndClampOutside) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4),
                  {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.7f, 3.4f}, {2, 4}, {3, 4}});
    // The slope is (1 - 5) / (3 - 1) = -2, so at 2.5 the value is 5 - 2 * 1.5 = 2.
    ExpectSamples(AnimationCurve::Linear(1, 5, 3, 1), {{0, 5}, {2, 3}, {2.5f, 2}, {10, 1}});
}

TEST(AnimationCurveTest, PassesThroughEveryKey) {
    // Uneven spacing and differing in- and out-tangents make sure that a key's value is met
    // exactly whatever the slopes on either side.
    const AnimationCurve curve({{0.0f, 0.4f, 0.0f, 2.0f},
                                {0.3f, 1.0f, -1.0f, 5.0f},
                                {0.8f, -2.0f, 3.0f, 0.0f},
                                {1.5f, 0.5f, 0.0f, 0.0f}});
    for (const Keyframe& key : curve.keys())
        EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value);
}

// Halfway through a segment of length d the value is (v0 + v1) / 2 + d * (out - in) / 8. With
// zeros at both ends, out 2 and in -2 this gives 4 / 8 = 0.5 for d = 1 and 1.0 for d = 2.
TEST(AnimationCurveTest, HermiteUsesBothTangents) {
    // Flat tangents: smoothstep.
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1),
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // Out-tangent 2 and in-tangent -2 between two zeros: a hump of 0.5 at the middle.
    ExpectSamples(AnimationCurve({{0, 0, 0, 2}, {1, 0, -2, 0}}), {{0.5f, 0.5f}});
    // Tangents scale with the segment length: the same hump over 2 seconds is twice as high.
    ExpectSamples(AnimationCurve({{0, 0, 0, 2}, {2, 0, -2, 0}}), {{1.0f, 1.0f}});
    // Only the out-tangent of the left key and the in-tangent of the right key matter.
    ExpectSamples(AnimationCurve({{0, 0, 99, 0}, {1, 1, 0, 99}}), {{0.5f, 0.5f}});
}

TEST(AnimationCurveTest, ConstantHoldsItsValue) {
    ExpectSamples(AnimationCurve::Constant(0, 1, 3.5f), {{-1, 3.5f}, {0.5f, 3.5f}, {2, 3.5f}});
}

TEST(AnimationCurveTest, KeysStaySorted) {
    // The keys are given out of order; the constructor sorts them.
    AnimationCurve curve({{1, 10}, {0, 0}, {2, 20}});
    ASSERT_EQ(curve.size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);

    // AddKey returns the index where the key landed: between 1 and 2 that is index 2. The key at
    // -1 then goes to the front, and the one at 5 ends up last of six, at index 5.
    EXPECT_EQ(curve.AddKey({1.5f, 15}), 2u);
    EXPECT_EQ(curve.AddKey({-1, -10}), 0u);
    EXPECT_EQ(curve.AddKey({5, 50}), 5u);
    for (size_t i = 1; i < curve.size(); ++i) {
        EXPECT_LE(curve.keys()[i - 1].time, curve.keys()[i].time);
    }
    // Takes out the key at -1 that was added above, so the one at time 0 is first again. The bad
    // index 99 is refused and changes nothing.
    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_FALSE(curve.RemoveKey(99));
    EXPECT_EQ(curve.size(), 5u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
}

TEST(AnimationCurveTest, SharedTimeIsAJump) {
    // At exactly the shared time the later key wins, so Evaluate(1) is 5 and not 0. Keys with
    // equal times must therefore keep the order in which they were given.
    const AnimationCurve curve({{0, 0}, {1, 0}, {1, 5}, {2, 5}});
    ExpectSamples(curve, {{0.999f, 0}, {1.0f, 5}, {1.5f, 5}});
    // Two keys at the very start: the later one holds from the start on.
    ExpectSamples(AnimationCurve({{0, 1}, {0, 2}, {1, 2}}), {{-1, 2}, {0, 2}});
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent on either end of a segment holds the left value until the next key: the
    // first segment has it on the out side, the second on the in side. Put into the Hermite
    // formula, infinity would give no finite value.
    const AnimationCurve curve({{0, 1, 0, inf}, {1, 3, 0, 0}, {2, 0, -inf, 0}});
    ExpectSamples(curve, {{0.5f, 1}, {0.99f, 1}, {1, 3}, {1.5f, 3}, {2, 0}});
}

class AnimationCurveJsonTest : public rwtest::LogCaptureTest {};

TEST_F(AnimationCurveJsonTest, RoundTrip) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve curve({{0, 0.4f, 0, 1.5f}, {0.3f, 1, -2, inf}, {1, 2, -inf, 0}});
    // The ordered type keeps members as they were inserted; the plain json type would sort them by
    // name and the text below would not match.
    const nlohmann::ordered_json json = curve.ToJson();
    // JSON has no number for infinity, so it is written as a string. The long decimals are the
    // float values widened to double, which is what lets them read back as the same floats.
    EXPECT_EQ(
        json.dump(),
        R"({"keys":[{"time":0.0,"value":0.4000000059604645,"inTangent":0.0,"outTangent":1.5},)"
        R"({"time":0.30000001192092896,"value":1.0,"inTangent":-2.0,"outTangent":"Infinity"},)"
        R"({"time":1.0,"value":2.0,"inTangent":"-Infinity","outTangent":0.0}]})");
    const auto back = AnimationCurve::FromJson(json);
    ASSERT_TRUE(back.has_value());
    // Exact equality, without a tolerance: a round trip must not lose anything, infinite tangents
    // included.
    EXPECT_EQ(*back, curve);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(AnimationCurveJsonTest, TangentsDefaultToZeroAndKeysAreSorted) {
    const auto curve = AnimationCurve::FromJson(nlohmann::json::parse(
        R"({"keys":[{"time":0.5,"value":1},{"time":0,"value":0,"outTangent":0}]})"));
    ASSERT_TRUE(curve.has_value());
    ASSERT_EQ(curve->size(), 2u);
    EXPECT_EQ(curve->keys()[0], (Keyframe{0, 0, 0, 0}));
    EXPECT_EQ(curve->keys()[1], (Keyframe{0.5f, 1, 0, 0}));
    // An empty key list is valid data and gives an empty curve, unlike a missing "keys" member.
    EXPECT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys":[]})"))->empty());
}

struct BadCurve {
    const char* json;
    const char* fragment;
};

TEST_F(AnimationCurveJsonTest, BadDataIsOneErrorAndNoCurve) {
    // Unknown members are errors, so a misspelling like "outTanget" cannot quietly leave a tangent
    // at 0. 1e300 is a valid double but too large for a float, hence out of range.
    const std::vector<BadCurve> cases = {
        {R"([1, 2])", "must be an object"},
        {R"({})", "\"keys\" must be an array"},
        {R"({"keys": 3})", "\"keys\" must be an array"},
        {R"({"keys": [], "wrap": true})", "unknown curve member \"wrap\""},
        {R"({"keys": [5]})", "key 0 is not an object"},
        {R"({"keys": [{"value": 1}]})", "key 0 \"time\" is missing"},
        {R"({"keys": [{"time": 0, "value": 0}, {"time": 1}]})", "key 1 \"value\" is missing"},
        {R"({"keys": [{"time": 0, "value": "1"}]})", "key 0 \"value\" is not a number"},
        {R"({"keys": [{"time": 0, "value": 1, "outTanget": 2}]})", "unknown member \"outTanget\""},
        {R"({"keys": [{"time": 0, "value": 1, "inTangent": "steep"}]})",
         "\"inTangent\" is not a number"},
        {R"({"keys": [{"time": 1e300, "value": 1}]})", "\"time\" is out of range"},
    };
    for (const auto& c : cases) {
        // Clearing in each round makes the count of one error apply to this case alone.
        log().Clear();
        // The second argument says where the curve comes from, and the error line must start its
        // message with it.
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), "Pickup._scaleCurve"))
            << c.json;
        ASSERT_EQ(log().ErrorCount(), 1u) << c.json;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Pickup._scaleCurve: ")) << c.json;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.fragment))
            << c.json << " logged " << log().Lines().front().text;
    }
}

TEST_F(AnimationCurveJsonTest, KeysWithoutAFiniteTimeAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so such a key has no place in a sorted list. It is
    // dropped with an error and the other two keys remain.
    AnimationCurve curve({{0, 1}, {nan, 5}, {1, 2}});
    EXPECT_EQ(curve.size(), 2u);
    EXPECT_EQ(log().ErrorCount(), 1u);
    // A refused key returns the current size, 2, which is not the index of any key.
    EXPECT_EQ(curve.AddKey({std::numeric_limits<float>::infinity(), 3}), 2u);
    EXPECT_EQ(curve.size(), 2u);
    EXPECT_EQ(log().ErrorCount(), 2u);
    // A NaN time still gives a finite result, the value of the first key.
    EXPECT_FLOAT_EQ(curve.Evaluate(nan), 1.0f);
}

}  // namespace
