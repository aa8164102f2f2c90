/*
 * Checks a spline that is sampled by distance travelled rather than by curve parameter. The first
 * group of tests builds splines directly from points and compares position, tangent, up and
 * rotation with values known from geometry, through two shared helpers. The second group runs on a
 * fixture that captures the log, because there the number and text of logged errors are part of
 * the result. Vectors are compared within a tolerance, while point counts, JSON text and error
 * counts must match exactly.
 */
#include "engine/math/spline.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "tests/engine/math/log_capture.h"

namespace {

using engine::Spline;
using engine::SplineSample;
using engine::Vec3;
namespace m = engine::math;

// Compares each component on its own, so a failure names the axis. A tolerance of 0 demands equal
// values, which the JSON round trip uses.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Ties the three direction outputs of a sample together: tangent and up are perpendicular unit
// vectors, and the rotation carries the forward axis onto the tangent and the up axis onto up. It
// does not say which way up points, so callers that care check that separately.
void ExpectConsistentFrame(const SplineSample& s) {
    EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(s.tangent, s.up), 0.0f, 1e-5f);
    ExpectNear(s.rotation * m::kForward, s.tangent, 1e-5f);
    ExpectNear(s.rotation * m::kUp, s.up, 1e-5f);
}

// Starts at (0, 0, radius) and heads towards +X; with 16 points each step is 22.5 degrees. The
// first point is not repeated at the end, so the spline has to be built as closed.
std::vector<Vec3> Circle(float radius, int count) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * m::kPi * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(radius * std::sin(a), 0.0f, radius * std::cos(a));
    }
    return points;
}

TEST(SplineTest, StraightLineHasItsLengthAndEvenPace) {
    const Spline line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false);
    EXPECT_NEAR(line.Length(), 3.0f, 1e-5f);
    EXPECT_EQ(line.SegmentCount(), 3u);
    for (float d : {0.0f, 0.4f, 1.5f, 2.2f, 3.0f}) {
        const SplineSample s = line.Evaluate(d);
        ExpectNear(s.position, {d, 0, 0});
        ExpectNear(s.tangent, m::kRight);
        ExpectNear(s.up, m::kUp);
        ExpectConsistentFrame(s);
    }
    // A path along +X faces a quarter turn about Y away from forward, hence the 90 degree yaw.
    EXPECT_TRUE(m::Approximately(line.Evaluate(1.5f).rotation, m::EulerToQuat({0, 90, 0})));

    // Two points are enough for one segment. This one runs along +Z, the forward axis, so its
    // rotation is the identity.
    const Spline two({{0, 1, 0}, {0, 1, 10}}, false);
    EXPECT_NEAR(two.Length(), 10.0f, 1e-4f);
    ExpectNear(two.Evaluate(5.0f).position, {0, 1, 5});
    EXPECT_TRUE(m::Approximately(two.Evaluate(5.0f).rotation, m::kIdentity));
}

// The gaps are 1, 4 and 0.5 long, and the distances fall in all three as well as on the join at
// 1.0.
TEST(SplineTest, UnevenPointsOnALineStillMeasureByDistance) {
    // The curve's own parameter runs unevenly here; distance must not.
    const Spline line({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {5.5f, 0, 0}}, false);
    EXPECT_NEAR(line.Length(), 5.5f, 1e-4f);
    for (float d : {0.25f, 0.9f, 1.0f, 2.0f, 3.7f, 5.2f}) {
        ExpectNear(line.Evaluate(d).position, {d, 0, 0}, 1e-5f);
    }
}

TEST(SplineTest, OpenSplineClampsDistance) {
    const Spline path({{0, 0, 0}, {2, 0, 1}, {4, 1, 0}}, false);
    const SplineSample start = path.Evaluate(0.0f);
    const SplineSample end = path.Evaluate(path.Length());
    ExpectNear(start.position, {0, 0, 0});
    ExpectNear(end.position, {4, 1, 0});
    ExpectNear(path.Evaluate(-3.0f).position, start.position, 1e-6f);
    ExpectNear(path.Evaluate(path.Length() + 10.0f).position, end.position, 1e-6f);
    ExpectNear(path.Evaluate(-3.0f).tangent, start.tangent, 1e-6f);
    // NaN compares false with every bound, so a plain clamp could let it through; the result must
    // be the start of the path.
    ExpectNear(path.Evaluate(std::numeric_limits<float>::quiet_NaN()).position, start.position);
}

TEST(SplineTest, ClosedSplineWrapsAndPassesThroughItsPoints) {
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    const Spline loop(square, true);
    // The fourth segment leads from the last point back to the first; the same points on an open
    // spline would give three.
    EXPECT_EQ(loop.SegmentCount(), 4u);
    const float length = loop.Length();
    EXPECT_GT(length, 40.0f);  // corners are rounded outward, never cut
    for (size_t k = 0; k < square.size(); ++k) {
        // The square is symmetric, so each side takes a quarter of the length and corner k lies at
        // length * k / 4. Corner 2, for example, is reached half-way round.
        ExpectNear(loop.Evaluate(length * static_cast<float>(k) / 4.0f).position, square[k], 1e-3f);
    }
    // Distance is periodic for a closed spline: one lap more, one lap less or three laps more lead
    // back to the same place, so negative distances wrap too.
    for (float d : {0.0f, 3.0f, 17.5f}) {
        ExpectNear(loop.Evaluate(d + length).position, loop.Evaluate(d).position, 1e-3f);
        ExpectNear(loop.Evaluate(d - length).position, loop.Evaluate(d).position, 1e-3f);
        ExpectNear(loop.Evaluate(d + 3.0f * length).tangent, loop.Evaluate(d).tangent, 1e-3f);
    }
    ExpectNear(loop.Evaluate(length).position, square[0], 1e-3f);
    ExpectNear(loop.Evaluate(-1.0f).position, loop.Evaluate(length - 1.0f).position, 1e-3f);
    // The join is smooth: the tangent just before the end matches the one at the start.
    ExpectNear(loop.Evaluate(length - 1e-3f).tangent, loop.Evaluate(0.0f).tangent, 1e-2f);
}

TEST(SplineTest, CircleThroughSixteenPoints) {
    const Spline circle(Circle(5.0f, 16), true);
    // The circumference is about 31.416. Straight chords between the 16 points would add up to
    // only about 31.214, outside the tolerance, so the curve really has to bulge between its
    // points.
    EXPECT_NEAR(circle.Length(), 2.0f * m::kPi * 5.0f, 0.05f);
    // Forty samples over sixteen segments advance 0.4 of a segment each, so most of them fall
    // between the given points.
    for (int i = 0; i < 40; ++i) {
        const SplineSample s = circle.Evaluate(circle.Length() * static_cast<float>(i) / 40.0f);
        EXPECT_NEAR(glm::length(s.position), 5.0f, 0.1f);
        // Travel is clockwise seen from above, so the tangent is the radius turned right.
        ExpectNear(s.tangent, glm::normalize(glm::cross(m::kUp, s.position)), 0.02f);
        ExpectConsistentFrame(s);
    }
}

TEST(SplineTest, DistanceStepsAreEvenAlongACurve) {
    const Spline path({{0, 0, 0}, {3, 0, 1}, {4, 2, 5}, {-1, 0, 6}, {-2, 3, 9}}, false);
    const float step = path.Length() / 400.0f;
    Vec3 previous = path.Evaluate(0.0f).position;
    float walked = 0.0f;
    for (int i = 1; i <= 400; ++i) {
        const SplineSample s = path.Evaluate(step * static_cast<float>(i));
        const Vec3 chord = s.position - previous;
        // Each chord may differ from the step by 0.2 percent at most. Stepping by raw curve
        // parameter would fail here, since the points are unevenly spaced.
        EXPECT_NEAR(glm::length(chord), step, step * 2e-3f) << "at step " << i;
        // The tangent half-way along the step points along the way travelled.
        const Vec3 middle = path.Evaluate(step * (static_cast<float>(i) - 0.5f)).tangent;
        // A dot product above 0.9999 allows an angle of about 0.8 degrees.
        EXPECT_GT(glm::dot(glm::normalize(chord), middle), 0.9999f) << "at step " << i;
        walked += glm::length(chord);
        previous = s.position;
    }
    EXPECT_NEAR(walked, path.Length(), path.Length() * 1e-4f);
    // After the loop, previous holds the sample at the full length, which must be the last point.
    ExpectNear(previous, {-2, 3, 9});
}

TEST(SplineTest, DegenerateInputs) {
    const Spline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.Evaluate(3.0f).position, {0, 0, 0});
    EXPECT_EQ(empty.Evaluate(3.0f).rotation, m::kIdentity);

    // One point has no segment even when closed, so the length is 0 and the sample is that point.
    const Spline single({{1, 2, 3}}, true);
    EXPECT_EQ(single.Length(), 0.0f);
    ExpectNear(single.Evaluate(1.0f).position, {1, 2, 3});

    // Repeated points are merged; a closing repeat of the first point is dropped.
    const Spline repeated({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(repeated.points().size(), 2u);
    EXPECT_NEAR(repeated.Length(), 1.0f, 1e-5f);
    const Spline closedTwice({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 0}}, true);
    EXPECT_EQ(closedTwice.points().size(), 3u);
    EXPECT_EQ(closedTwice.SegmentCount(), 3u);

    // A vertical path still has a finite frame looking along it.
    const SplineSample up = Spline({{0, 0, 0}, {0, 5, 0}}, false).Evaluate(2.0f);
    ExpectNear(up.position, {0, 2, 0});
    ExpectNear(up.tangent, m::kUp);
    ExpectConsistentFrame(up);
}

class SplineJsonTest : public rwtest::LogCaptureTest {};

TEST_F(SplineJsonTest, RoundTrip) {
    const auto spline = Spline::FromJson(
        nlohmann::json::parse(R"({"closed":true,"points":[[0,0,0],[2,0,0],[2,1,2.5]]})"));
    ASSERT_TRUE(spline.has_value());
    EXPECT_TRUE(spline->closed());
    ASSERT_EQ(spline->points().size(), 3u);
    // Tolerance 0, because 2, 1 and 2.5 are exact in a float.
    ExpectNear(spline->points()[2], {2, 1, 2.5f}, 0.0f);
    // The integers of the input come back as decimals, and the keys appear in alphabetical order,
    // which is how nlohmann::json stores object members.
    EXPECT_EQ(spline->ToJson().dump(),
              R"({"closed":true,"points":[[0.0,0.0,0.0],[2.0,0.0,0.0],[2.0,1.0,2.5]]})");
    const auto again = Spline::FromJson(spline->ToJson());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->points(), spline->points());
    EXPECT_EQ(again->Length(), spline->Length());

    // A missing "closed" member means an open spline.
    const auto open = Spline::FromJson(nlohmann::json::parse(R"({"points":[[0,0,0],[0,0,1]]})"));
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(open->closed());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// One malformed input and a piece of the message it must produce.
struct BadSpline {
    const char* json;
    const char* fragment;
};

TEST_F(SplineJsonTest, BadDataIsOneErrorAndNoSpline) {
    // The value 1e300 is a valid JSON number but does not fit in a float, so it is refused like a
    // non-number. Point indices in the messages count from 0.
    const std::vector<BadSpline> cases = {
        {R"([[0,0,0]])", "must be an object"},
        {R"({"closed":false})", "\"points\" must be an array"},
        {R"({"points":{"a":1}})", "\"points\" must be an array"},
        {R"({"points":[],"closed":"yes"})", "\"closed\" must be true or false"},
        {R"({"points":[],"loop":true})", "unknown spline member \"loop\""},
        {R"({"points":[[0,0,0],[1,0]]})", "point 1 is not [x, y, z]"},
        {R"({"points":[[0,"0",0]]})", "point 0 is not [x, y, z]"},
        {R"({"points":[[0,0,0,0]]})", "point 0 is not [x, y, z]"},
        {R"({"points":[[0,1e300,0]]})", "point 0 is not [x, y, z]"},
    };
    for (const auto& c : cases) {
        // The log is cleared for each case so that the count of one belongs to this input alone.
        log().Clear();
        EXPECT_FALSE(Spline::FromJson(nlohmann::json::parse(c.json), "Road.spline")) << c.json;
        // This must be an ASSERT: the failure message further down reads the first log line, which
        // has to exist.
        ASSERT_EQ(log().ErrorCount(), 1u) << c.json;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Road.spline: ")) << c.json;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.fragment))
            << c.json << " logged " << log().Lines().front().text;
    }
}

TEST_F(SplineJsonTest, PointsThatAreNotFiniteAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    // The constructor drops the infinite point and keeps the other two, leaving a line of length 2
    // and one logged error.
    const Spline spline({{0, 0, 0}, {inf, 0, 0}, {0, 0, 2}}, false);
    EXPECT_EQ(spline.points().size(), 2u);
    EXPECT_NEAR(spline.Length(), 2.0f, 1e-5f);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

}  // namespace
