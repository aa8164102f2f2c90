// Narrow phase: hand-checked cases, then a seeded comparison against an independent distance
// computed by alternating projections between the two convex shapes.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/shapes.h"

namespace {

using namespace engine::shapes;

glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// The box takes half extents, so this one has edges of length 1, and two of them side by side
// touch when their centres are 1 apart.
Box UnitBox(const glm::vec3& at, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
    return Box{at, rot, glm::vec3(0.5f)};
}

struct OverlapCase {
    const char* name;
    Shape a;
    Shape b;
    bool overlaps;
};
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapTable : public ::testing::TestWithParam<OverlapCase> {};

// Checks both argument orders, because the answer for a pair of different shapes must not depend
// on which one comes first.
TEST_P(OverlapTable, MatchesGeometryBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
    EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTable,
    ::testing::Values(
        OverlapCase{"SpheresTouching", Sphere{{0, 0, 0}, 1}, Sphere{{2, 0, 0}, 1}, true},
        OverlapCase{"SpheresApart", Sphere{{0, 0, 0}, 1}, Sphere{{2.01f, 0, 0}, 1}, false},
        OverlapCase{"SphereNearBoxFace", Sphere{{0.9f, 0, 0}, 0.45f}, UnitBox({0, 0, 0}), true},
        OverlapCase{"SphereOffBoxCorner", Sphere{{0.9f, 0.9f, 0}, 0.5f}, UnitBox({0, 0, 0}),
                    false},  // corner distance 0.566
        OverlapCase{"SphereAgainstRotatedBoxCorner", Sphere{{1.1f, 0, 0}, 0.45f},
                    UnitBox({0, 0, 0}, AboutY(45)), true},  // corner at 0.707
        OverlapCase{"SphereInsideBox", Sphere{{0.1f, 0, 0}, 0.01f}, UnitBox({0, 0, 0}), true},
        OverlapCase{"BoxesFaceToFace", UnitBox({0, 0, 0}), UnitBox({1, 0, 0}), true},
        OverlapCase{"BoxesApart", UnitBox({0, 0, 0}), UnitBox({1.01f, 0, 0}), false},
        OverlapCase{"RotatedBoxCornerReaches", UnitBox({0, 0, 0}),
                    UnitBox({1.2f, 0, 0}, AboutY(45)), true},
        OverlapCase{"RotatedBoxCornerShort", UnitBox({0, 0, 0}), UnitBox({1.25f, 0, 0}, AboutY(45)),
                    false},
        OverlapCase{"BoxDiagonalGap", UnitBox({0, 0, 0}, AboutZ(45)),
                    UnitBox({1.2f, 1.2f, 0}, AboutZ(45)),
                    false},  // faces 1.7 apart on the diagonal
        OverlapCase{"CapsuleThroughBox", Capsule{{-3, 0, 0}, {3, 0, 0}, 0.1f}, UnitBox({0, 0, 0}),
                    true},
        OverlapCase{"CapsuleAlongBoxEdge", Capsule{{-3, 0.7f, 0.7f}, {3, 0.7f, 0.7f}, 0.25f},
                    UnitBox({0, 0, 0}), false},  // edge distance 0.283
        OverlapCase{"CapsuleGrazingBoxEdge", Capsule{{-3, 0.7f, 0.7f}, {3, 0.7f, 0.7f}, 0.3f},
                    UnitBox({0, 0, 0}), true},
        OverlapCase{"CapsulesCrossing", Capsule{{-1, 0, 0}, {1, 0, 0}, 0.1f},
                    Capsule{{0, -1, 0.15f}, {0, 1, 0.15f}, 0.1f}, true},
        OverlapCase{"CapsulesParallelApart", Capsule{{-1, 0, 0}, {1, 0, 0}, 0.2f},
                    Capsule{{-1, 0.5f, 0}, {1, 0.5f, 0}, 0.2f}, false},
        OverlapCase{"SphereAtCapsuleEnd", Sphere{{0, 1.9f, 0}, 0.5f},
                    Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f}, true},
        OverlapCase{"SphereBeyondCapsuleEnd", Sphere{{0, 2.1f, 0}, 0.5f},
                    Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn about y widens the box in x and z to the half diagonal, sqrt(0.5), and leaves y at 0.5.
// The capsule's bounds add the radius to its end points: 1 + 0.5 = 1.5.
TEST(ShapeBounds, CoverRotatedAndScaledShapes) {
    const auto box = BoundsOf(UnitBox({1, 0, 0}, AboutY(45)));
    EXPECT_NEAR(box.max.x, 1.0f + std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(box.min.z, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(box.max.y, 0.5f, 1e-5f);
    const auto cap = BoundsOf(Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f});
    EXPECT_EQ(cap.min, glm::vec3(-0.5f, -1.5f, -0.5f));
    EXPECT_EQ(cap.max, glm::vec3(0.5f, 1.5f, 0.5f));
}

// The distance and normal matter only when a hit is expected; for misses they are placeholders
// that the test does not read. The direction need not be of unit length, as the test normalises
// it.
struct RayCase {
    const char* name;
    Shape shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float max_distance;
    bool hits;
    float distance;
    glm::vec3 normal;
};
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTable, EntersAtTheNearSurface) {
    const auto& c = GetParam();
    auto hit = Raycast(c.shape, c.origin, glm::normalize(c.direction), c.max_distance);
    // Must be an assertion that stops the test: if the hit state were wrong, the checks below
    // would compare against placeholders or read an empty optional.
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) return;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f);
    // The reported point must agree with the distance, so it is rebuilt from origin and direction
    // instead of being listed in every case.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)),
                0.0f, 1e-4f);
}

// Far beyond any shape in the table, so that a miss is due to geometry, except in the case that
// sets its own limit.
constexpr float kFar = 1000.0f;

// Distances run to the near surface: 5 - 1 = 4 for the sphere, 10 - 0.5 = 9.5 for the box top, 10
// - 1.5 = 8.5 for the capsule cap. On the turned box the ray runs 0.2 off the corner along z,
// where the slanted face lies at x = -(0.707 - 0.2) = -0.507, giving about 4.493 and a diagonal
// normal. Rays that start inside a shape are misses.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTable,
    ::testing::Values(
        RayCase{
            "SphereFront", Sphere{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, kFar, true, 4, {0, 0, -1}},
        RayCase{"SphereMissed", Sphere{{0, 2, 5}, 1}, {0, 0, 0}, {0, 0, 1}, kFar, false, 0, {}},
        RayCase{"SphereBehind", Sphere{{0, 0, -5}, 1}, {0, 0, 0}, {0, 0, 1}, kFar, false, 0, {}},
        RayCase{"SphereTooFar", Sphere{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        RayCase{"SphereFromInside", Sphere{{0, 0, 0}, 1}, {0, 0, 0}, {0, 0, 1}, kFar, false, 0, {}},
        RayCase{"BoxTop", UnitBox({0, 0, 0}), {0, 10, 0}, {0, -1, 0}, kFar, true, 9.5f, {0, 1, 0}},
        RayCase{"RotatedBoxCorner",
                UnitBox({0, 0, 0}, AboutY(45)),
                {-5, 0, 0.2f},
                {1, 0, 0},
                kFar,
                true,
                5 - (std::sqrt(0.5f) - 0.2f),
                glm::normalize(glm::vec3(-1, 0, 1))},
        RayCase{
            "BoxParallelOutside", UnitBox({0, 0, 0}), {-5, 0.6f, 0}, {1, 0, 0}, kFar, false, 0, {}},
        RayCase{"BoxFromInside", UnitBox({0, 0, 0}), {0, 0, 0}, {1, 0, 0}, kFar, false, 0, {}},
        RayCase{"CapsuleBody",
                Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
                {-5, 0.5f, 0},
                {1, 0, 0},
                kFar,
                true,
                4.5f,
                {-1, 0, 0}},
        RayCase{"CapsuleCap",
                Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
                {0, 10, 0},
                {0, -1, 0},
                kFar,
                true,
                8.5f,
                {0, 1, 0}},
        RayCase{"CapsuleMissed",
                Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
                {-5, 1.6f, 0},
                {1, 0, 0},
                kFar,
                false,
                0,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- seeded comparison ------------------------------------------------------------------------

glm::vec3 Project(const Shape& shape, const glm::vec3& p) {
    // Returns the closest point of the shape to p, which is p itself when it lies inside. The
    // early return also covers a point at the exact centre, where the division by len would
    // otherwise be by zero.
    if (const auto* s = std::get_if<Sphere>(&shape)) {
        const glm::vec3 d = p - s->center;
        const float len = glm::length(d);
        return len <= s->radius ? p : s->center + d * (s->radius / len);
    }
    if (const auto* b = std::get_if<Box>(&shape)) {
        // The conjugate undoes the rotation only for a unit quaternion. In the box's own frame the
        // closest point is a clamp on each axis, which is then rotated and moved back.
        const glm::vec3 local = glm::conjugate(b->rotation) * (p - b->center);
        return b->center + b->rotation * glm::clamp(local, -b->half_extents, b->half_extents);
    }
    const auto& c = std::get<Capsule>(shape);
    const glm::vec3 ab = c.b - c.a;
    const float len2 = glm::dot(ab, ab);
    // Finds the closest place on the capsule's axis, with t limited to the segment. When both ends
    // coincide the length is zero, so t is set to 0 and the capsule acts as a sphere.
    const float t = len2 > 0 ? glm::clamp(glm::dot(p - c.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 axis = c.a + ab * t;
    const glm::vec3 d = p - axis;
    const float len = glm::length(d);
    return len <= c.radius ? p : axis + d * (c.radius / len);
}

// Alternating projections between two closed convex sets converge to a closest pair.
std::pair<glm::vec3, glm::vec3> ClosestPairByProjections(const Shape& a, const Shape& b) {
    // The starting point is arbitrary. When the shapes overlap, p and q close in on a shared point
    // and their distance tends to zero. The round count is fixed with no convergence check, so
    // callers have to allow for a remaining error.
    glm::vec3 p = Project(a, glm::vec3(0.0f));
    glm::vec3 q = Project(b, p);
    for (int i = 0; i < 2000; ++i) {
        p = Project(a, q);
        q = Project(b, p);
    }
    return {p, q};
}

// max over the shape of dot(n, x).
float Support(const Shape& shape, const glm::vec3& n) {
    // The length of n scales the radius, so the result is also right for a vector that is not of
    // unit length.
    if (const auto* s = std::get_if<Sphere>(&shape))
        return glm::dot(n, s->center) + s->radius * glm::length(n);
    if (const auto* b = std::get_if<Box>(&shape)) {
        float extent = 0.0f;
        for (int i = 0; i < 3; ++i) {
            glm::vec3 axis(0.0f);
            axis[i] = 1.0f;
            // Each box axis adds its half extent times its share along n. For a unit box turned 45
            // degrees about y and n along x, that is 0.5 * 0.707 twice, or 0.707. The absolute
            // value picks whichever side of the box faces n.
            extent += b->half_extents[i] * std::abs(glm::dot(n, b->rotation * axis));
        }
        return glm::dot(n, b->center) + extent;
    }
    const auto& c = std::get<Capsule>(shape);
    // A dot product is linear along the segment, so its maximum is at one of the two ends.
    return std::max(glm::dot(n, c.a), glm::dot(n, c.b)) + c.radius * glm::length(n);
}

// Moves the surface inward by the margin; a capsule keeps its end points and loses only radius.
// The margin must stay below every radius and half extent. The smallest made here is a capsule
// radius of 0.1, against a margin of 0.002.
Shape Shrunk(const Shape& shape, float margin) {
    if (const auto* s = std::get_if<Sphere>(&shape)) return Sphere{s->center, s->radius - margin};
    if (const auto* b = std::get_if<Box>(&shape))
        return Box{b->center, b->rotation, b->half_extents - glm::vec3(margin)};
    const auto& c = std::get<Capsule>(shape);
    return Capsule{c.a, c.b, c.radius - margin};
}

// The third value exists because the reference is itself approximate: near contact it must be able
// to abstain instead of blaming the code under test.
enum class Verdict { Apart, Overlapping, Unsure };

// Apart: a plane separates the shapes by more than a margin (a certificate). Overlapping: the
// shapes shrunk by the margin still share a point. Anything else is too close to call.
Verdict Judge(const Shape& a, const Shape& b) {
    constexpr float kMargin = 2e-3f;
    auto [p, q] = ClosestPairByProjections(a, b);
    const glm::vec3 n = q - p;
    // Skips nearly coincident points, whose difference gives no reliable direction and could be a
    // zero vector that cannot be normalised.
    if (glm::length(n) > kMargin) {
        const glm::vec3 unit = glm::normalize(n);
        // Compares the furthest extent of a along the direction with the nearest extent of b. For
        // unit spheres at x = 0 and x = 3 that is 1 + 0.002 < 2, so they are apart. The proof
        // holds for any direction that separates them, so it does not depend on the projections
        // having fully converged.
        if (Support(a, unit) + kMargin < -Support(b, -unit)) return Verdict::Apart;
    }
    auto [sp, sq] = ClosestPairByProjections(Shrunk(a, kMargin), Shrunk(b, kMargin));
    // The two points lie in the shrunken shapes and differ by less than 1e-5, far below the 2e-3
    // margin, so each is also inside both full-size shapes. A pair that only grazes fails this and
    // falls through to Unsure.
    if (glm::length(sp - sq) < 1e-5f) return Verdict::Overlapping;
    return Verdict::Unsure;
}

// Centres stay within 2 units of the origin on each axis and sizes run from 0.2 to 1.5, so random
// pairs give both overlaps and gaps.
Shape RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const glm::vec3 center(pos(rng), pos(rng), pos(rng));
    // Normalising is required, since Project relies on the conjugate being the inverse. A rotation
    // is drawn for spheres too, although they do not use it.
    glm::quat rot = glm::normalize(glm::quat(unit(rng), unit(rng), unit(rng), unit(rng)));
    switch (rng() % 3) {
        case 0: return Sphere{center, size(rng)};
        case 1: return Box{center, rot, glm::vec3(size(rng), size(rng), size(rng))};
        default: {
            // The drawn size is half the length of the axis, so the end points are 0.4 to 3 units
            // apart. The radius is halved to between 0.1 and 0.75.
            const glm::vec3 half = rot * glm::vec3(0, size(rng), 0);
            return Capsule{center - half, center + half, size(rng) * 0.5f};
        }
    }
}

TEST(ShapeOverlapProperty, AgreesWithIndependentDistanceOnSeededPairs) {
    // The fixed seed makes every run of the same build test the same pairs, so a failing pair
    // number can be found again.
    std::mt19937 rng(20240611u);
    int decided = 0;
    for (int i = 0; i < 1500; ++i) {
        const Shape a = RandomShape(rng);
        const Shape b = RandomShape(rng);
        const Verdict verdict = Judge(a, b);
        // Pairs too close to call are left out instead of counted as agreement.
        if (verdict == Verdict::Unsure) continue;
        ++decided;
        // The message gives the pair's number and the variant index of each shape, which tells
        // which kinds of shape disagreed.
        ASSERT_EQ(Overlaps(a, b), verdict == Verdict::Overlapping)
            << "pair " << i << " kinds " << a.index() << "/" << b.index();
        ASSERT_EQ(Overlaps(b, a), verdict == Verdict::Overlapping) << "pair " << i << " swapped";
    }
    // Guards against an empty pass: if the reference abstained too often the loop would check
    // little and still succeed, so at least 1401 of the 1500 pairs must be decided.
    EXPECT_GT(decided, 1400);
}

}  // namespace
