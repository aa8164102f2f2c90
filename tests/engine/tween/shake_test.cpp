/*
 * Checks that shakes and punches stay within their strength, end on the value they began with and
 * can be repeated from a seed. The parameterized suite runs position, rotation and scale shakes
 * through one test body, where each case supplies the call that starts the shake and the function
 * that measures the offset from the base. The later tests look at fading, seeding, snapping,
 * punches and killing through single position or scale tweens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/euler.h"
#include "tests/engine/tween/tween_test_support.h"

namespace {

using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;
using tweentest::TweenTest;

// Not zero on any axis, so a shake that ended at the origin instead of at its base would be
// noticed.
const glm::vec3 kBase{1.5f, -2.0f, 0.25f};

struct ShakeCase {
    const char* name;
    std::function<TweenHandle(Transform&)> start;
    std::function<glm::vec3(const Transform&)> offset;  // from the base value
    glm::vec3 bound;                                    // largest offset per axis
};

class Shakes : public TweenTest, public ::testing::WithParamInterface<ShakeCase> {
protected:
    // Gives the node a rotation and scale away from the identity. RotationOffset and ScaleOffset
    // repeat these values as their base, so they have to be changed together.
    Transform& Target() {
        Transform& t = Make("Node", kBase);
        t.SetLocalRotation(engine::EulerDegreesToQuat({10.0f, 20.0f, 30.0f}));
        t.SetLocalScale(glm::vec3(2.0f));
        return t;
    }
};

glm::vec3 PositionOffset(const Transform& t) {
    return t.localPosition() - kBase;
}
glm::vec3 ScaleOffset(const Transform& t) {
    return t.localScale() - glm::vec3(2.0f);
}
glm::vec3 RotationOffset(const Transform& t) {
    const glm::quat base = engine::EulerDegreesToQuat({10.0f, 20.0f, 30.0f});
    // The rotation still left after undoing the base, so its angles are the shake alone.
    const glm::quat delta = glm::inverse(base) * t.localRotation();
    glm::vec3 e = engine::QuatToEulerDegrees(delta);
    // Angles above 180 are moved to the negative side: 359.5 becomes -0.5. Otherwise a small swing
    // backward would look like almost a full turn and break the bound.
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180.0f) e[i] -= 360.0f;
    return e;
}

// A shake moves within its strength on every axis while it runs and ends exactly on the base.
TEST_P(Shakes, StayWithinStrengthAndEndExactlyOnTheBase) {
    const auto& c = GetParam();
    Transform& t = Target();
    // The start values are read back from the node, so the exact comparisons at the end use what
    // it really stored.
    const glm::vec3 position = t.localPosition();
    const glm::quat rotation = t.localRotation();
    const glm::vec3 scale = t.localScale();
    TweenHandle h = c.start(t).OnComplete(Record("done"));
    // Without this flag a shake that never moved would pass the bound check.
    bool moved = false;
    for (int frame = 0; frame < 29; ++frame) {  // 1/60 s frames inside a 0.5 s shake
        Frame();
        const glm::vec3 offset = c.offset(t);
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(std::abs(offset[i]), c.bound[i] + 1e-3f) << frame;
        moved = moved || glm::length(offset) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    // Frame 30 ends at about 0.5 s. The one after it gets past the end even if summing 1/60 s
    // falls slightly short.
    Frames(2);
    // All three properties are compared, so a position shake that disturbed the rotation or scale
    // fails too.
    EXPECT_EQ(t.localPosition(), position);
    EXPECT_EQ(t.localRotation(), rotation);
    EXPECT_EQ(t.localScale(), scale);
    EXPECT_THAT(calls, ::testing::ElementsAre("done"));
    EXPECT_FALSE(h.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Tween, Shakes,
    ::testing::Values(
        ShakeCase{"Position",
                  [](Transform& t) { return Tweens::ShakePosition(t, 0.5f, 0.25f, 10, 90); },
                  PositionOffset, glm::vec3(0.25f)},
        ShakeCase{"PositionOnOneAxis",
                  [](Transform& t) {
                      return Tweens::ShakePosition(t, 0.5f, glm::vec3(0.0f, 0.5f, 0.0f), 10, 90);
                  },
                  PositionOffset, glm::vec3(0.0f, 0.5f, 0.0f)},
        ShakeCase{"Rotation",
                  [](Transform& t) { return Tweens::ShakeRotation(t, 0.5f, 1.0f, 10, 90); },
                  RotationOffset, glm::vec3(1.0f)},
        ShakeCase{"Scale", [](Transform& t) { return Tweens::ShakeScale(t, 0.5f, 0.2f, 10, 120); },
                  ScaleOffset, glm::vec3(0.2f)},
        ShakeCase{"FullyRandom",
                  [](Transform& t) { return Tweens::ShakePosition(t, 0.5f, 0.25f, 30, 180); },
                  PositionOffset, glm::vec3(0.25f)}),
    [](const auto& info) { return std::string(info.param.name); });

class ShakeTest : public TweenTest {
protected:
    // The offsets of a 1 s position shake, one per 1/60 s frame.
    std::vector<glm::vec3> Trajectory(Transform& t, bool fade_out, int vibrato = 10) {
        // The strength is 1, so the offsets are also fractions of the full strength.
        Tweens::ShakePosition(t, 1.0f, 1.0f, vibrato, 90, false, fade_out);
        std::vector<glm::vec3> out;
        for (int i = 0; i < 60; ++i) {
            Frame();
            out.push_back(t.localPosition() - kBase);
        }
        return out;
    }
};

TEST_F(ShakeTest, FadeOutShrinksTheLastSegments) {
    Transform& t = Make("Node", kBase);
    // Vibrato 5 over 1 s: five segments; the last runs from a point at 1/5 strength to the base.
    const auto faded = Trajectory(t, true, 5);
    // Index 48 is the state after 49 frames, about 0.817 s, and so the first sample inside the
    // last segment, which starts at 0.8 s.
    for (size_t i = 48; i < faded.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::abs(faded[i][axis]), 0.2f + 1e-4f);
}

TEST_F(ShakeTest, ShakesRepeatForTheSameSeedAndDifferForAnother) {
    Transform& t = Make("Node", kBase);
    // Seeding comes before each run because shakes draw from the module's shared generator.
    // Offsets are taken from kBase, so the runs compare only if each starts there.
    module().random().SetSeed(7);
    const auto first = Trajectory(t, false);
    module().random().SetSeed(7);
    const auto again = Trajectory(t, false);
    module().random().SetSeed(8);
    const auto other = Trajectory(t, false);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ShakeTest, SnappedShakeUsesWholeUnits) {
    Transform& t = Make("Node", {3.0f, 1.0f, -2.0f});
    Tweens::ShakePosition(t, 0.5f, 3.0f, 10, 90, true);
    // Forty frames are about 0.67 s, so the check also covers the frames after the 0.5 s shake has
    // ended. The base itself is in whole units, so returning to it keeps the rule.
    for (int i = 0; i < 40; ++i) {
        Frame();
        const glm::vec3 p = t.localPosition();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(p[axis], std::round(p[axis]));
    }
    EXPECT_EQ(t.localPosition(), glm::vec3(3.0f, 1.0f, -2.0f));
}

TEST_F(ShakeTest, PunchSwingsTowardThePunchFirstAndSettlesOnTheBase) {
    Transform& t = Make("Node");
    Tweens::PunchScale(t, glm::vec3(0.5f), 1.0f, 2, 0.0f);
    Frames(4, 1.0 / 60.0);
    EXPECT_GT(t.localScale().x, 1.0f);
    // Starts above 1.5, the base plus the whole punch, so the first sample replaces it. The 4 + 56
    // frames cover the full second.
    float lowest = 2.0f;
    for (int i = 0; i < 56; ++i) {
        Frame();
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_GE(lowest, 1.0f) << "no elasticity: never swings below the base";
    Frames(2);
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

TEST_F(ShakeTest, KillingAShakeMidwayLeavesTheOffsetWhereItWas) {
    Transform& t = Make("Node", kBase);
    auto h = Tweens::ShakePosition(t, 0.5f, 0.25f);
    Frames(5);
    const glm::vec3 there = t.localPosition();
    // If the node were still on its base, the comparison below would prove nothing.
    ASSERT_NE(there, kBase);
    h.Kill();
    Frames(40);
    EXPECT_EQ(t.localPosition(), there);
}

}  // namespace
