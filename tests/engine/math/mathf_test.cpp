/*
 * Checks the scalar and vector helpers of engine::math, mostly by running tables of inputs with
 * hand-computed results through one loop per test. Exact comparison is used where a function must
 * hand back one of its arguments unchanged, and a tolerance where rounding is expected. Besides
 * ordinary values, the tables hold the degenerate ones: zero vectors, empty ranges, zero or
 * negative steps. The smoothing tests differ in that they carry a velocity from call to call, so
 * their order of calls matters.
 */
#include "engine/math/mathf.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;
namespace m = engine::math;

// Compares axis by axis, so a failure shows which component is off. The tolerance is absolute and
// does not grow with the size of the vectors.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ScalarMoveCase {
    float current, target, maxDelta, expected;
};

TEST(MoveTowardsTest, ScalarCases) {
    const std::vector<ScalarMoveCase> cases = {
        {0.0f, 10.0f, 3.0f, 3.0f},    // a plain step
        {0.0f, -10.0f, 3.0f, -3.0f},  // downward
        {0.0f, 10.0f, 15.0f, 10.0f},  // overshoot lands on target
        {1.0f, 1.5f, 0.5f, 1.5f},     // exactly within reach
        {0.0f, 10.0f, 0.0f, 0.0f},    // zero delta stays
        {0.0f, 10.0f, -2.0f, 0.0f},   // negative delta never moves away
        {5.0f, 5.0f, 0.0f, 5.0f},     // already there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

struct VectorMoveCase {
    Vec3 current, target;
    float maxDelta;
    Vec3 expected;
};

TEST(MoveTowardsTest, VectorCases) {
    // The (3, 4, 0) target is 5 away, so a step of 1 covers a fifth of it and gives (0.6, 0.8, 0).
    // Steps of 5 and 50 both land on the target. In the last row the distance is zero, so there is
    // no direction to divide out.
    const std::vector<VectorMoveCase> cases = {
        {{0, 0, 0}, {3, 4, 0}, 1.0f, {0.6f, 0.8f, 0}}, {{1, 1, 1}, {1, 1, 4}, 2.0f, {1, 1, 3}},
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},       {{0, 0, 0}, {3, 4, 0}, 50.0f, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 0.0f, {0, 0, 0}},       {{0, 0, 0}, {3, 4, 0}, -1.0f, {0, 0, 0}},
        {{2, 2, 2}, {2, 2, 2}, 0.0f, {2, 2, 2}},
    };
    for (const auto& c : cases)
        ExpectNear(m::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

TEST(MoveTowardsTest, SteppingArrivesExactlyOnTarget) {
    // Game code tests arrival with ==, so the last step must return the target bit for bit.
    const Vec3 target(1.1f, 0.3f, -2.7f);
    Vec3 p(-0.4f, 2.0f, 0.9f);
    const float step = 0.13f;
    // The distance is sqrt(18.1), about 4.254, and 4.254 / 0.13 is about 32.7, so the 33rd step is
    // the short one that lands.
    const int expectedSteps = static_cast<int>(std::ceil(m::Distance(p, target) / step));
    int steps = 0;
    // The cap of 1000 turns a step that never lands exactly into a failed check instead of an
    // endless loop.
    while (p != target && steps < 1000) {
        p = m::MoveTowards(p, target, step);
        ++steps;
    }
    EXPECT_EQ(p, target);
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_EQ(m::MoveTowards(Vec2(0, 0), Vec2(0.5f, 0.25f), 1.0f), Vec2(0.5f, 0.25f));
}

// The angle limit here is in radians, unlike the quaternion form of RotateTowards, which takes
// degrees. maxMagnitude limits how far the length may change in one call, separately from the
// turn.
struct VectorRotateCase {
    const char* name;
    Vec3 current, target;
    float maxRadians, maxMagnitude;
    Vec3 expected;
};

TEST(RotateTowardsVectorTest, Cases) {
    // sqrt(0.5) is both the sine and the cosine of 45 degrees, the x and z of forward turned
    // halfway to right.
    const float h = std::sqrt(0.5f);
    const std::vector<VectorRotateCase> cases = {
        {"quarter of the way", m::kForward, m::kRight, m::kPi / 4, 0, {h, 0, h}},
        {"within reach lands", m::kForward, m::kRight, m::kPi, 0, m::kRight},
        {"length kept with zero magnitude delta", 2.0f * m::kForward, 5.0f * m::kRight, m::kPi, 0,
         2.0f * m::kRight},
        {"length moves by its delta", 2.0f * m::kForward, 5.0f * m::kRight, m::kPi, 1,
         3.0f * m::kRight},
        {"opposite turns about up", m::kForward, m::kBack, m::kPi / 2, 0, m::kRight},
        {"zero angle delta keeps direction", m::kForward, m::kRight, 0, 0, m::kForward},
        {"zero current moves like MoveTowards", {0, 0, 0}, {0, 0, 5}, 1, 2, {0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(m::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected);
    }
    const Vec3 target(0.3f, -0.2f, 7.0f);
    // The target is about 0.05 radians away and 0.009 longer, within both limits, so it must come
    // back exactly and not rebuilt from an angle and a length.
    EXPECT_EQ(m::RotateTowards(Vec3(0, 0, 7), target, 1.0f, 1.0f), target);
}

// Shared by two tests. For Lerp, t is the fraction; for InverseLerp it holds the value to locate
// between a and b.
struct LerpCase {
    float a, b, t, clamped, unclamped;
};

TEST(InterpolationTest, LerpClampedAndUnclamped) {
    // With a = 2, b = 4 and t = 1.5 the unclamped result is 2 + 2 * 1.5 = 5, while the clamped one
    // stops at 4. Bounds may run downward, as in the last row.
    const std::vector<LerpCase> cases = {
        {2, 4, 0.5f, 3, 3}, {2, 4, 0, 2, 2},  {2, 4, 1, 4, 4},
        {2, 4, 1.5f, 4, 5}, {2, 4, -1, 2, 0}, {4, 2, 0.25f, 3.5f, 3.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(m::Lerp(c.a, c.b, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(m::LerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.t;
    }
    // t = 1 returns b exactly (a + (b - a) * 1 can be a rounding step off).
    EXPECT_EQ(m::Lerp(0.1f, 0.7f, 1.0f), 0.7f);
    ExpectNear(m::Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3});
    ExpectNear(m::Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), {2, 4, 6});
    ExpectNear(m::LerpUnclamped(Vec3(0), Vec3(2, 4, 6), 2.0f), {4, 8, 12});
}

TEST(InterpolationTest, InverseLerpClampedAndUnclamped) {
    // Falling bounds work through the signs: (3.5 - 4) / (2 - 4) = 0.25. Equal bounds give 0 where
    // the division would be 0 / 0.
    const std::vector<LerpCase> cases = {
        // a, b, value, clamped, unclamped
        {2, 4, 3, 0.5f, 0.5f},      {2, 4, 5, 1, 1.5f}, {2, 4, 1, 0, -0.5f},
        {4, 2, 3.5f, 0.25f, 0.25f}, {3, 3, 3, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(m::InverseLerp(c.a, c.b, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(m::InverseLerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.t;
    }
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

TEST(InterpolationTest, RepeatAndPingPong) {
    // PingPong has a period of twice the length: with length 2, t = 3 folds back to 1 and t = 5.5
    // becomes 1.5. Negative t continues the same pattern, so -0.5 repeats to 1.5 and folds to 0.5.
    // A length of zero or less gives 0 from both.
    const std::vector<WrapCase> cases = {
        {0, 2, 0, 0},          {1, 2, 1, 1},           {2, 2, 0, 2},  {3, 2, 1, 1}, {4, 2, 0, 0},
        {5.5f, 2, 1.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f}, {-1, 2, 1, 1}, {1, 0, 0, 0}, {1, -3, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(m::Repeat(c.t, c.length), c.repeat) << c.t << " / " << c.length;
        EXPECT_FLOAT_EQ(m::PingPong(c.t, c.length), c.pingPong) << c.t << " / " << c.length;
    }
    // -1e-9 + 2 rounds to exactly 2 in float, so a plain wrap would return the length itself and
    // break the half-open range.
    const float r = m::Repeat(-1e-9f, 2.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 2.0f);
}

TEST(InterpolationTest, ClampAndApproximately) {
    EXPECT_EQ(m::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(m::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(m::Clamp01(7.0f), 1.0f);
    EXPECT_EQ(m::Clamp(5.0f, -1.0f, 2.0f), 2.0f);
    EXPECT_TRUE(m::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_TRUE(m::Approximately(0.0f, 1e-7f));
    // The tolerance scales with the values: 0.5 is accepted at a million, where 1e-5 is refused at
    // 1. Near zero a small absolute floor takes over, accepting 1e-7 but not 1e-5.
    EXPECT_TRUE(m::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(m::Approximately(1.0f, 1.00001f));
    EXPECT_FALSE(m::Approximately(0.0f, 1e-5f));
    EXPECT_TRUE(m::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(m::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
}

TEST(SmoothDampTest, ApproachesWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 100; ++i) {  // 2 s at 50 Hz, four smooth times
        // SmoothDamp reads and updates velocity by reference, so the same variable has to be
        // passed on each step for the motion to continue.
        value = m::SmoothDamp(value, 10.0f, velocity, 0.5f, 0.02f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.1f);
    // An assignment yields the variable itself, so this resets velocity to zero and still passes
    // it by reference.
    EXPECT_GT(m::SmoothDamp(0.0f, 10.0f, velocity = 0.0f, 0.5f, 0.02f), 0.0f);

    float still = 3.0f;
    // With a time step of zero, neither the value nor the velocity may change; a velocity computed
    // by dividing by the step would be 0 / 0.
    EXPECT_EQ(m::SmoothDamp(still, 10.0f, velocity = 1.5f, 0.5f, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 1.5f);
}

TEST(SmoothDampTest, MaxSpeedSlowsTheApproach) {
    // Each run owns its velocity. Sharing one would let the free run push the capped one.
    float free = 0.0f, capped = 0.0f, v1 = 0.0f, v2 = 0.0f;
    for (int i = 0; i < 25; ++i) {
        free = m::SmoothDamp(free, 100.0f, v1, 0.5f, 0.02f);
        capped = m::SmoothDamp(capped, 100.0f, v2, 0.5f, 0.02f, 2.0f);
    }
    EXPECT_LT(capped, 2.0f);  // half a second at no more than about 2 units per second
    EXPECT_GT(free, capped);
}

TEST(VectorTest, MagnitudeAndProjection) {
    EXPECT_FLOAT_EQ(m::Distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.0f);
    EXPECT_FLOAT_EQ(m::Distance(Vec2(0, 0), Vec2(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(m::SqrMagnitude(Vec3(1, 2, 2)), 9.0f);
    ExpectNear(m::ClampMagnitude(Vec3(3, 4, 0), 2.5f), {1.5f, 2.0f, 0});
    ExpectNear(m::ClampMagnitude(Vec3(3, 4, 0), 9.0f), {3, 4, 0});
    ExpectNear(m::ClampMagnitude(Vec3(3, 4, 0), -1.0f), {0, 0, 0});
    const Vec2 c = m::ClampMagnitude(Vec2(0, 10), 1.0f);
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    // The normal need not have unit length: the dot product is 10, and 10 / 25 * 5 = 2 removes the
    // whole y part. A zero normal, next, leaves the vector as it was.
    ExpectNear(m::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), {1, 0, 3});
    ExpectNear(m::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 0, 0)), {1, 2, 3});
    // The direction's sign and length cancel out: -6 / 4 * -2 = 3.
    ExpectNear(m::Project(Vec3(1, 2, 3), Vec3(0, 0, -2)), {0, 0, 3});
    // A vector this short counts as zero and gives the zero vector, not a unit vector made from
    // rounding noise.
    ExpectNear(m::SafeNormalize(Vec3(0, 0, 1e-7f)), {0, 0, 0});
    ExpectNear(m::SafeNormalize(Vec3(0, 3, 4)), {0, 0.6f, 0.8f});
}

struct SignedAngleCase {
    Vec3 from, to, axis;
    float expected;
};

TEST(VectorTest, AnglesFollowTheLeftHandedTurn) {
    const std::vector<SignedAngleCase> cases = {
        {m::kForward, m::kRight, m::kUp, 90},  // forward turns right about up
        {m::kForward, m::kLeft, m::kUp, -90},
        {m::kForward, m::kDown, m::kRight, 90},  // forward pitches down about right
        {m::kRight, m::kUp, m::kForward, 90},    // right rolls up about forward
        {m::kForward, Vec3(1, 0, 1), m::kUp, 45},
        {m::kForward, m::kForward, m::kUp, 0},
        {m::kForward, m::kBack, m::kUp, 180},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(m::SignedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
        // Angle has no axis and so no sign; it must equal the size of the signed angle.
        EXPECT_NEAR(m::Angle(c.from, c.to), std::abs(c.expected), 1e-4f);
        // Turning `from` by the signed angle about the axis reaches `to` when both are
        // perpendicular to the axis.
        if (std::abs(glm::dot(c.from, c.axis)) < 1e-6f &&
            std::abs(glm::dot(c.to, c.axis)) < 1e-6f) {
            ExpectNear(m::AngleAxis(c.expected, c.axis) * c.from, m::SafeNormalize(c.to), 1e-5f);
        }
    }
    EXPECT_EQ(m::Angle(Vec3(0), m::kUp), 0.0f);
    // The cosine of this angle differs from 1 by about 5e-9, which float rounds away, so an
    // arccosine of the dot product would return 0 here.
    EXPECT_NEAR(m::Angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f * m::kRadToDeg, 1e-7f);
}

}  // namespace
