/*
 * Fixes the rotation conventions of engine::math and checks that the quaternion helpers agree with
 * each other. The Euler tests settle axis directions and order first; the look, from-to and
 * stepping tests then use those angles as their reference. A quaternion and its negation are the
 * same rotation, so results are mostly compared by the directions they produce or the angle
 * between them. Exact equality is kept for identity fallbacks and for arrival at a target.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace {

using engine::Quat;
using engine::Vec3;
namespace m = engine::math;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A NaN in a single component would spread to each vector the quaternion rotates, so all four are
// tested.
bool IsFinite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    EXPECT_TRUE(m::Approximately(actual, expected))
        << "off by " << m::Angle(actual, expected) << " degrees";
}

struct EulerDirectionCase {
    const char* name;
    Vec3 degrees;
    Vec3 local;
    Vec3 world;
};

TEST(EulerTest, ConventionOnAxes) {
    // The last three rows fix the order. With {90, 90, 0}, X first takes forward down and Y leaves
    // it there; Y first would end at right. With {90, 0, 90}, Z takes right up and X then takes up
    // to forward.
    const std::vector<EulerDirectionCase> cases = {
        {"pitch +90 points forward down", {90, 0, 0}, m::kForward, m::kDown},
        {"pitch -90 points forward up", {-90, 0, 0}, m::kForward, m::kUp},
        {"yaw +90 points forward right", {0, 90, 0}, m::kForward, m::kRight},
        {"yaw -90 points forward left", {0, -90, 0}, m::kForward, m::kLeft},
        {"roll +90 turns right up", {0, 0, 90}, m::kRight, m::kUp},
        {"yaw 180 turns around", {0, 180, 0}, m::kForward, m::kBack},
        // Order: Z, then X, then Y.
        {"X applies before Y", {90, 90, 0}, m::kForward, m::kDown},
        {"Z applies before X", {90, 0, 90}, m::kRight, m::kForward},
        {"Z applies before Y", {0, 90, 90}, m::kRight, m::kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(m::EulerToQuat(c.degrees) * c.local, c.world);
    }
}

TEST(EulerTest, RoundTripKeepsAnglesInRange) {
    // x within (-90, 90) as stored in [0, 360), so the decomposition is unique.
    const std::vector<Vec3> angles = {
        {0, 0, 0},   {10, 20, 30},   {45, 90, 0},  {80, 200, 300}, {300, 10, 350},
        {359, 1, 2}, {0, 359.5f, 0}, {30, 0, 180}, {275, 100, 45}, {5, 270, 90},
    };
    for (const Vec3& e : angles) {
        const Vec3 back = m::QuatToEuler(m::EulerToQuat(e));
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        for (int i = 0; i < 3; ++i) {
            float diff = std::fmod(std::abs(back[i] - e[i]), 360.0f);
            // Measures the gap around the circle: 359.999 read back for 0 is off by 0.001, not by
            // almost 360.
            diff = std::min(diff, 360.0f - diff);
            EXPECT_LT(diff, 1e-2f) << "axis " << i << " gave " << back[i];
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is refused. A tiny negative angle plus 360 rounds to exactly 360 in
            // float, so wrapping has to handle that case.
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(EulerTest, AnyRotationSurvivesConversion) {
    // Including pitch beyond 90 (re-expressed) and the gimbal-lock poles.
    const std::vector<Vec3> angles = {
        {100, 0, 0}, {90, 30, 0}, {90, 30, 40}, {270, 10, 20}, {-45, -45, -45}, {720, 15, -400},
    };
    for (const Vec3& e : angles) {
        const Quat q = m::EulerToQuat(e);
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        // Compares rotations, not angles, because the angles may differ: a pitch of 100 reads back
        // as {80, 180, 180}, and at a pitch of 90 yaw and roll turn about the same axis, so only
        // their combination is fixed. The sign of the quaternion may flip as well, since half of
        // -45 and half of 315 lie 180 degrees apart.
        ExpectSameRotation(m::EulerToQuat(m::QuatToEuler(q)), q);
    }
    // An unnormalised quaternion reads as its rotation.
    const Quat q = m::EulerToQuat({10, 20, 30});
    ExpectNear(m::QuatToEuler(q * 3.0f), m::QuatToEuler(q), 1e-3f);
}

TEST(LookRotationTest, ZeroOrInvalidForwardGivesIdentity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A length of 1e-8 counts as zero, and a single NaN component makes the whole direction
    // invalid.
    for (const Vec3& forward : {Vec3(0), Vec3(1e-8f, 0, 0), Vec3(nan, 0, 1)}) {
        const Quat q = m::LookRotation(forward);
        EXPECT_TRUE(IsFinite(q));
        EXPECT_EQ(q, m::kIdentity);
    }
}

TEST(LookRotationTest, ForwardFollowsDirectionAndUpStaysUp) {
    const std::vector<Vec3> directions = {
        {0, 0, 1}, {1, 0, 0}, {0, 0, -3}, {1, 1, 1}, {-2, 0.5f, 0.1f}, {0.3f, -5, 0.2f},
    };
    for (const Vec3& d : directions) {
        const Quat q = m::LookRotation(d);
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        ExpectNear(q * m::kForward, glm::normalize(d));
        const Vec3 up = q * m::kUp;
        EXPECT_NEAR(glm::dot(up, glm::normalize(d)), 0.0f, 1e-5f);
        // Being perpendicular to forward still leaves up free to roll. This check demands the
        // upper side, and the right vector below fixes the roll completely.
        EXPECT_GT(up.y, 0.0f);
        // The operand order matters: up cross forward gives right in this left-handed setup, and
        // swapping them would give left. None of the directions above is parallel to up, so the
        // cross product is not zero.
        ExpectNear(q * m::kRight, glm::normalize(glm::cross(m::kUp, d)));
    }
    ExpectSameRotation(m::LookRotation(m::kRight), m::EulerToQuat({0, 90, 0}));
    // The direction goes down as much as forward, which is a pitch of +45 because positive pitch
    // points forward down.
    ExpectSameRotation(m::LookRotation(Vec3(0, -1, 1)), m::EulerToQuat({45, 0, 0}));
    // A custom up rolls the rotation about its forward.
    ExpectSameRotation(m::LookRotation(m::kForward, m::kRight), m::EulerToQuat({0, 0, -90}));
}

TEST(LookRotationTest, ParallelOrZeroUpTakesTheShortestTurn) {
    // An up that is zero, or parallel or opposite to forward, leaves no right vector to build
    // from. The roll is then undefined, so the result is the direct turn from forward, as
    // FromToRotation gives it.
    const std::vector<std::pair<Vec3, Vec3>> cases = {
        {m::kUp, m::kUp},        {m::kDown, m::kUp},   {Vec3(0, 0, 5), m::kForward},
        {m::kBack, m::kForward}, {m::kRight, Vec3(0)},
    };
    for (const auto& [forward, up] : cases) {
        const Quat q = m::LookRotation(forward, up);
        EXPECT_TRUE(IsFinite(q));
        ExpectNear(q * m::kForward, glm::normalize(forward));
        ExpectSameRotation(q, m::FromToRotation(m::kForward, forward));
    }
}

TEST(FromToRotationTest, Cases) {
    const std::vector<std::pair<Vec3, Vec3>> cases = {
        {m::kForward, m::kRight}, {m::kForward, Vec3(1, 2, 3)},   {m::kUp, m::kDown},
        {m::kForward, m::kBack},  {Vec3(2, 0, 0), Vec3(2, 0, 0)},
    };
    for (const auto& [from, to] : cases) {
        const Quat q = m::FromToRotation(from, to);
        ExpectNear(q * glm::normalize(from), glm::normalize(to));
        // Reaching the target direction alone would accept an added twist about it. Requiring the
        // rotation angle to equal the angle between the vectors leaves only the shortest turn.
        EXPECT_NEAR(m::Angle(m::kIdentity, q), m::Angle(from, to), 1e-3f);
    }
    // A zero vector has no direction to turn from, so the result is exactly the identity.
    EXPECT_EQ(m::FromToRotation(Vec3(0), m::kUp), m::kIdentity);
    // Opposite horizontal directions turn about up.
    ExpectNear(m::FromToRotation(m::kForward, m::kBack) * m::kUp, m::kUp);
}

TEST(QuatAngleTest, Cases) {
    const Quat yaw30 = m::AngleAxis(30, m::kUp);
    EXPECT_NEAR(m::Angle(m::kIdentity, yaw30), 30.0f, 1e-4f);
    EXPECT_NEAR(m::Angle(yaw30, m::kIdentity), 30.0f, 1e-4f);
    // The negated quaternion is the same rotation, so the angle is 0.
    EXPECT_NEAR(m::Angle(yaw30, -yaw30), 0.0f, 1e-4f);
    // Angle reports the short way round: 270 degrees about up is 90 the other way.
    EXPECT_NEAR(m::Angle(m::kIdentity, m::AngleAxis(270, m::kUp)), 90.0f, 1e-3f);
    EXPECT_NEAR(m::Angle(m::kIdentity, m::AngleAxis(180, m::kRight)), 180.0f, 1e-3f);
    // The cosine of half this angle rounds to 1 in float, so an arccosine of w alone would report
    // no rotation.
    EXPECT_NEAR(m::Angle(m::kIdentity, m::AngleAxis(0.01f, m::kRight)), 0.01f, 1e-5f);
    EXPECT_EQ(m::AngleAxis(45, Vec3(0)), m::kIdentity);
}

// expectedFromStart is the angle in degrees actually turned from the identity, after clamping to
// the target and taking the short way.
struct RotateCase {
    const char* name;
    Quat to;
    float maxDegrees;
    float expectedFromStart;
};

TEST(RotateTowardsQuatTest, Cases) {
    const Quat yaw90 = m::AngleAxis(90, m::kUp);
    const std::vector<RotateCase> cases = {
        {"partial step", yaw90, 30, 30},
        {"exact reach", yaw90, 90, 90},
        {"overshoot clamps", yaw90, 200, 90},
        {"zero step stays", yaw90, 0, 0},
        {"negative step stays", yaw90, -10, 0},
        {"negated target takes the short way", -yaw90, 30, 30},
        {"long rotation the short way", m::AngleAxis(300, m::kUp), 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quat q = m::RotateTowards(m::kIdentity, c.to, c.maxDegrees);
        EXPECT_NEAR(m::Angle(m::kIdentity, q), c.expectedFromStart, 1e-3f);
        // The angle turned and the angle left must add up to the whole, which rules out leaving
        // the arc. The 300 degree target is 60 the short way, so a step of 20 leaves 40.
        EXPECT_NEAR(m::Angle(q, c.to), m::Angle(m::kIdentity, c.to) - c.expectedFromStart, 1e-3f);
    }
    // The partial step stays on the arc: forward turned 30 degrees toward right.
    ExpectNear(m::RotateTowards(m::kIdentity, yaw90, 30) * m::kForward,
               {std::sin(30 * m::kDegToRad), 0, std::cos(30 * m::kDegToRad)});
    // Turning from -q is the same as from q.
    ExpectSameRotation(m::RotateTowards(-m::kIdentity, yaw90, 30),
                       m::RotateTowards(m::kIdentity, yaw90, 30));
}

TEST(RotateTowardsQuatTest, SteppingLandsExactlyOnTarget) {
    const Quat from = m::EulerToQuat({10, 20, 30});
    const Quat to = m::EulerToQuat({40, 200, 5});
    const float total = m::Angle(from, to);
    Quat q = from;
    int steps = 0;
    // Exact inequality, so the loop ends early only if the last step returns the target bit for
    // bit. Two rotations are at most 180 degrees apart, or 26 steps of 7, so the cap of 100 is
    // reached only on failure.
    while (q != to && steps < 100) {
        q = m::RotateTowards(q, to, 7.0f);
        ++steps;
    }
    EXPECT_EQ(q, to);
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 7.0f)));
}

TEST(SlerpTest, HalfwayAndClamped) {
    const Quat yaw90 = m::AngleAxis(90, m::kUp);
    ExpectSameRotation(m::Slerp(m::kIdentity, yaw90, 0.5f), m::AngleAxis(45, m::kUp));
    // The target is negated, yet the halfway point stays the same. Without choosing the nearer
    // sign, the path would go the long way and be 135 degrees round in the other direction.
    ExpectSameRotation(m::Slerp(m::kIdentity, -yaw90, 0.5f), m::AngleAxis(45, m::kUp));
    // t is clamped to [0, 1], so 2 stops at the target and -1 stays at the start.
    ExpectSameRotation(m::Slerp(m::kIdentity, yaw90, 2.0f), yaw90);
    ExpectSameRotation(m::Slerp(m::kIdentity, yaw90, -1.0f), m::kIdentity);
}

}  // namespace
